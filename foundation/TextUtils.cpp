#include "foundation/TextUtils.h"

#include <cmath>

namespace quorvel {

QString TrimNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QString TrimBuffer(const QString& text, int n) {
    if (n < 1) return {};
    if (n <= text.size() && text[n - 1] == QChar(u'\0')) return text.left(n - 1);
    return text.left(n);
}

QString TrimText(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == QLatin1Char(' ')) ++start;
    while (end > start && text[end - 1] == QLatin1Char(' ')) --end;
    return text.mid(start, end - start);
}

QString HexPad(std::uint32_t number, int width) {
    return QStringLiteral("%1").arg(number, width, 16, QLatin1Char('0')).toUpper();
}

std::uint32_t SwapLongBytes(std::uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

std::int32_t BytesToLong(const QString& text) {
    if (text.size() < 4) return 0;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | (text[i].unicode() & 0xFFu);
    return static_cast<std::int32_t>(value);
}

bool IsValidEmail(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    return at >= 0 && text.indexOf(QLatin1Char('.'), at) >= 0;
}

QString NextLine(const QString& text, int& position) {
    const qsizetype start = position <= 0 ? 0 : position - 1;
    const qsizetype end = text.indexOf(QStringLiteral("\r\n"), start);
    if (end < 0) {
        position = 0;
        return text.mid(start);
    }
    position = static_cast<int>(end) + 3;
    return text.mid(start, end - start);
}

QString ShortenText(const QString& text, int n) {
    if (text.size() <= n) return text;
    const auto keep = static_cast<qsizetype>(std::max(0.0, std::nearbyint(n / 2.0 - 2.0)));
    return text.left(keep) + QStringLiteral("...") + text.right(keep);
}

QString ReplaceAll(const QString& text, const QString& pattern, const QString& replacement) {
    if (pattern.isEmpty()) return text;
    QString out = text;
    const bool selfContaining = replacement.contains(pattern);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = out.indexOf(pattern, selfContaining ? from : 0);
        if (at < 0) return out;
        out.replace(at, pattern.size(), replacement);
        from = at + replacement.size();
    }
}

bool IsWordChar(QChar c) { return c == QLatin1Char('\'') || c.toUpper() != c.toLower(); }

QString CapitalizeText(const QString& text, int mode) {
    switch (mode) {
        case 1: {
            QString out = text;
            bool inWord = false;
            for (QChar& c : out) {
                if (IsWordChar(c)) {
                    c = inWord ? c.toLower() : c.toUpper();
                    inWord = true;
                } else {
                    inWord = false;
                }
            }
            return out;
        }
        case 2:
            return text.toUpper();
        case 3:
            return text.toLower();
        default:
            return {};
    }
}

QString SecondsToText(std::int64_t seconds) {
    if (seconds <= 0) return QStringLiteral("00:00:00");
    const auto two = [](std::int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(seconds / 3600) + QLatin1Char(':') + two(seconds / 60 % 60) + QLatin1Char(':') + two(seconds % 60);
}

void QuickSortLongs(std::vector<std::int32_t>& values, int first, int last) {
    if (first < 0 || last >= static_cast<int>(values.size())) return;
    while (first < last) {
        const std::int32_t pivot = values[static_cast<std::size_t>(first + (last - first) / 2)];
        int i = first;
        int j = last;
        while (i <= j) {
            while (values[static_cast<std::size_t>(i)] > pivot) ++i;
            while (values[static_cast<std::size_t>(j)] < pivot) --j;
            if (i <= j) std::swap(values[static_cast<std::size_t>(i++)], values[static_cast<std::size_t>(j--)]);
        }
        // The smaller side recursively, the larger one in this loop: the depth stays logarithmic.
        if (j - first < last - i) {
            QuickSortLongs(values, first, j);
            first = i;
        } else {
            QuickSortLongs(values, i, last);
            last = j;
        }
    }
}

QString HtmlToText(const QString& text) {
    QString out;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), pos);
        if (open < 0) break;
        const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0) break;
        out += text.mid(pos, open - pos);
        const QString tag = text.mid(open + 1, close - open - 1).trimmed().toUpper();
        if (tag == QLatin1String("P") || tag == QLatin1String("/TITLE")) out += QStringLiteral("\r\n");
        pos = close + 1;
    }
    return out;
}

}  // namespace quorvel
