#include "foundation/LanguageFile.h"

#include <QList>
#include <QStringDecoder>

namespace quorvel {

namespace {

constexpr int kFirstTextId = 1000;
constexpr int kEndTextId = 2000;
// Ids are small; digits beyond this many cannot make a text id and only risk overflow.
constexpr int kMaxIdDigits = 9;

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five unassigned bytes keep their Latin-1 value.
constexpr char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; }

QStringView Trimmed(QStringView line) {
    qsizetype begin = 0, end = line.size();
    while (begin < end && IsBlank(line[begin])) ++begin;
    while (end > begin && IsBlank(line[end - 1])) --end;
    return line.sliced(begin, end - begin);
}

// The line's leading decimal number, 0 when it has none.
long long LeadingNumber(QStringView line) {
    long long value = 0;
    for (qsizetype i = 0; i < line.size() && i < kMaxIdDigits && line[i].isDigit() && line[i] < u'\x80'; ++i)
        value = value * 10 + (line[i].unicode() - u'0');
    return value;
}

}  // namespace

QString DecodeOutsideText(std::span<const std::uint8_t> bytes) {
    const QByteArrayView view(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    // Stateless: a sequence cut off at the end is an error, so "Caf\xe9" falls back to Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError()) return text;
    text.clear();
    text.reserve(view.size());
    for (const std::uint8_t b : bytes)
        text += QChar(b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : static_cast<char16_t>(b));
    return text;
}

std::map<int, QString> ParseLanguageFile(std::span<const std::uint8_t> bytes) {
    std::map<int, QString> texts;
    if (bytes.size() > kMaxLanguageFileBytes) return texts;
    const QString content = DecodeOutsideText(bytes);
    for (const QStringView rawLine : QStringView(content).split(u'\n')) {
        const QStringView line = Trimmed(rawLine);
        const long long id = LeadingNumber(line);
        if (id < kFirstTextId) continue;
        if (id >= kEndTextId) break;
        const qsizetype open = line.indexOf(u'"');
        // The closing quote ends the line and is not the opening one.
        if (open < 0 || open == line.size() - 1 || !line.endsWith(u'"')) continue;
        texts[static_cast<int>(id)] = line.sliced(open + 1, line.size() - open - 2).toString();
    }
    return texts;
}

}  // namespace quorvel
