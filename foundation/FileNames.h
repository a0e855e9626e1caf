#pragma once
// Turning a title (from a disc, a tag or CDDB) into a file name.

#include <QString>

namespace quorvel {

// The longest name SanitizeFileName gives, in UTF-8 bytes: a file system's 255, less room for an extension and
// a counter that callers add.
inline constexpr int kNameRoomForSuffix = 32;
inline constexpr int kMaxSanitizedNameBytes = 255 - kNameRoomForSuffix;

// The text made into one harmless file name: the characters that cannot or should not stand in a name are
// replaced as they always were ("*" "_", "?" removed, '"' "'", "/" "_", ":" ".", ";" ",", ">" ")", "<" "(",
// "|" "_", and blanks "_" when the Replace Space option is set); so are backslashes and control characters,
// by "_". The result is never empty, "." or "..", and is cut between characters to kMaxSanitizedNameBytes.
QString SanitizeFileName(const QString& text);

}  // namespace quorvel
