#include "cd/album/AlbumText.h"

#include <QStringDecoder>

namespace quorvel {

namespace {

// The characters Windows-1252 puts at 80h..9Fh; 0 where the code page has none.
constexpr char16_t kHighRow[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool ToWindows1252(QChar c, char& out) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        out = static_cast<char>(u);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighRow[i] != 0 && kHighRow[i] == u) {
            out = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

}  // namespace

QByteArray EncodeAlbumLine(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        char b = 0;
        if (!ToWindows1252(c, b)) return text.toUtf8();
        out.append(b);
    }
    return out;
}

QString DecodeAlbumLine(const QByteArray& bytes) {
    // Stateless: a sequence cut off at the end of the line is an error, not something to wait for.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    text.clear();
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const char16_t high = b >= 0x80 && b < 0xA0 ? kHighRow[b - 0x80] : 0;
        text += QChar(high != 0 ? high : static_cast<char16_t>(b));
    }
    return text;
}

QString OneLine(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar(0x2028) || c == QChar(0x2029)) c = QLatin1Char(' ');
    return out;
}

}  // namespace quorvel
