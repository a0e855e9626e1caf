#pragma once
// Small text and number helpers shared by the whole program. None keeps state. Positions in texts are 1-based
// where the callers have always counted that way (NextLine).

#include <QString>
#include <cstdint>
#include <vector>

namespace quorvel {

// The text up to its first NUL; the whole text when it has none.
QString TrimNul(const QString& text);
// The first n characters, or n - 1 when the n-th is a NUL; empty when n < 1.
QString TrimBuffer(const QString& text, int n);
// Without leading and trailing blanks.
QString TrimText(const QString& text);
// Upper-case hexadecimal, at least `width` digits.
QString HexPad(std::uint32_t number, int width);
std::uint32_t SwapLongBytes(std::uint32_t value);
// The first four characters as the bytes of a little-endian 32-bit value; 0 for a shorter text.
std::int32_t BytesToLong(const QString& text);
inline bool HasFlag(std::int64_t value, std::int64_t mask) { return (value & mask) > 0; }
template <typename T, typename U>
T AddInPlace(T& variable, U amount) {
    return variable = static_cast<T>(variable + amount);
}
template <typename T, typename U>
T SubtractInPlace(T& variable, U amount) {
    return variable = static_cast<T>(variable - amount);
}
template <typename T>
T MaxValue(T a, T b) {
    return a > b ? a : b;
}
inline int BoolToCheckValue(bool value) { return value ? 1 : 0; }
// An "@" and a "." after it.
bool IsValidEmail(const QString& text);
// The line at `position` (1-based; 0 counts as 1) up to the next CR LF. `position` moves past the CR LF, or
// becomes 0 when no line break follows (the rest of the text is then the line).
QString NextLine(const QString& text, int& position);
// A text longer than n: its first and last (n / 2 - 2) characters around "...".
QString ShortenText(const QString& text, int n);
// Every occurrence replaced, including those a replacement forms with its neighbours; when the replacement holds
// the pattern itself, the search goes on after each inserted replacement, so it always ends.
QString ReplaceAll(const QString& text, const QString& pattern, const QString& replacement);
// 1: each word capitalised (letters and apostrophes make words); 2: upper case; 3: lower case; else empty.
QString CapitalizeText(const QString& text, int mode);
bool IsWordChar(QChar c);
// "hh:mm:ss", two digits each at least; 0 or less gives "00:00:00".
QString SecondsToText(std::int64_t seconds);
// Sorts values[first..last] in place into descending order.
void QuickSortLongs(std::vector<std::int32_t>& values, int first, int last);
// Tags removed; a "P" or "/TITLE" tag becomes CR LF. Text after the last tag is dropped.
QString HtmlToText(const QString& text);

}  // namespace quorvel
