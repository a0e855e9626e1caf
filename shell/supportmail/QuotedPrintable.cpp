#include "shell/supportmail/QuotedPrintable.h"

namespace quorvel {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool PassesLiterally(unsigned char c) { return (c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t'; }

void EncodeLine(const QByteArray& line, QByteArray& out) {
    // Room for a soft break's "=" at the end of each folded piece.
    constexpr int kPieceLimit = kQuotedPrintableLineLength - 1;
    int column = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const bool last = i == line.size() - 1;
        // Blanks at a line's end would be dropped by the receiving side, so they are encoded there.
        const bool literal = PassesLiterally(c) && !(last && (c == ' ' || c == '\t'));
        const int width = literal ? 1 : 3;
        // The last piece of a line may use the full length, since it needs no soft break.
        const int limit = last ? kQuotedPrintableLineLength : kPieceLimit;
        if (column + width > limit) {
            out += "=\r\n";
            column = 0;
        }
        if (literal) {
            out += static_cast<char>(c);
        } else {
            out += '=';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
        column += width;
    }
}

}  // namespace

QByteArray EncodeQuotedPrintable(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 8);
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const bool broken = end >= 0;
        if (!broken) end = bytes.size();
        qsizetype contentEnd = end;
        if (broken && contentEnd > start && bytes[contentEnd - 1] == '\r') --contentEnd;
        EncodeLine(bytes.mid(start, contentEnd - start), out);
        if (!broken) break;
        out += "\r\n";
        start = end + 1;
    }
    return out;
}

}  // namespace quorvel
