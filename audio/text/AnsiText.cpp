#include "audio/text/AnsiText.h"

#include "foundation/LanguageFile.h"

namespace quorvel {

namespace {

// Bytes 80h..9Fh of Windows-1252; 0 marks the five bytes the code page leaves undefined.
constexpr char16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int ByteOf(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == c) return 0x80 + i;
    return -1;
}

}  // namespace

QString DecodeWindows1252(std::span<const std::uint8_t> bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (const std::uint8_t b : bytes) {
        // The undefined bytes keep their own code point, as the code page's own conversion does.
        const char16_t c = (b >= 0x80 && b < 0xA0 && kHighControls[b - 0x80] != 0) ? kHighControls[b - 0x80] : b;
        out.append(QChar(c));
    }
    return out;
}

QByteArray EncodeWindows1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is one character the code page lacks: one "?", not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
        const int b = ByteOf(c.unicode());
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

bool FitsWindows1252(const QString& text) {
    for (const QChar c : text)
        if (ByteOf(c.unicode()) < 0) return false;
    return true;
}

QByteArray EncodeStoredText(const QString& text) {
    return FitsWindows1252(text) ? EncodeWindows1252(text) : text.toUtf8();
}

QString DecodeStoredText(std::span<const std::uint8_t> bytes) { return DecodeOutsideText(bytes); }

}  // namespace quorvel
