/*
 * Cleans text on its way to the server and splits what comes back. CommandSafe, CommandWord and
 * UrlEncode guard outgoing commands, each for a different place in them; DecodeReplyLine and
 * ParseCDDBCommand turn received bytes into words. The functions keep no state.
 */
#include "cd/cddb/CddbText.h"

#include "cd/album/AlbumText.h"

namespace quorvel {

namespace {

// The reply keeps no more parameters than this.
constexpr int kMaxParameters = 20;

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

QString UrlEncode(const QString& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString out;
    for (const char c : text.toUtf8()) {
        if (IsUnreserved(c)) {
            out += QLatin1Char(c);
        } else {
            // A plain char may be signed, and a byte above 7F would then give a negative index
            // into kHex.
            const auto b = static_cast<unsigned char>(c);
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[b >> 4]);
            out += QLatin1Char(kHex[b & 15]);
        }
    }
    return out;
}

// Replaces one character by one blank, so running it again on its own result, as Send and then
// SendLine do, changes nothing.
QString CommandSafe(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85))
            c = QLatin1Char(' ');
    return out;
}

// Drops other characters instead of blanking them, since a blank would split the word into two
// parameters. The result may be empty.
QString CommandWord(const QString& word) {
    QString out;
    for (const QChar c : word)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_'))
            out += c;
    return out;
}

QStringList ParseCDDBCommand(int protocolLevel, const QString& line, int maxParameters) {
    QStringList words;
    if (protocolLevel < 1 || protocolLevel > 4) return words;
    // Zero or a negative maximum counts as 1, which returns the whole line from its first
    // non-blank.
    const int limit = std::clamp(maxParameters, 1, kMaxParameters - 1);
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && line[i] == QLatin1Char(' ')) ++i;
        if (i >= n) break;
        // With limit 3, "rock 0300c802 Some Title" gives "rock", "0300c802" and "Some Title".
        if (words.size() + 1 == limit) {
            words << line.mid(i);  // the last parameter holds the rest of the line
            break;
        }
        const qsizetype start = i;
        while (i < n && line[i] != QLatin1Char(' ')) ++i;
        words << line.mid(start, i - start);
    }
    return words;
}

QString DecodeReplyLine(const QByteArray& line) { return DecodeAlbumLine(line); }

}  // namespace quorvel
