#pragma once
// Turning a title (from a disc, a tag or CDDB) into a file name.

#include <QString>

namespace quorvel {

// The longest file name a file system takes, in UTF-8 bytes.
inline constexpr int kMaxFileNameBytes = 255;
// The longest name SanitizeFileName gives, in UTF-8 bytes: a file system's 255, less room for what is added
// to it on the way to a finished file: an extension and a counter (" (999)"), the rip's working name ("." and
// ".rip") and the file writer's temporary around that ("." and ".quorvel-<pid>-XXXXXX").
inline constexpr int kNameRoomForSuffix = 48;
inline constexpr int kMaxSanitizedNameBytes = kMaxFileNameBytes - kNameRoomForSuffix;

// The text made into one harmless file name: the characters that cannot or should not stand in a name are
// replaced as they always were ("*" "_", "?" removed, '"' "'", "/" "_", ":" ".", ";" ",", ">" ")", "<" "(",
// "|" "_", and blanks "_" when the Replace Space option is set); so are backslashes and control characters,
// by "_". A leading dot becomes "_", so no title makes a hidden file. The result is never empty, "." or "..",
// and is cut between characters to kMaxSanitizedNameBytes.
QString SanitizeFileName(const QString& text);
// The same for a name's stem, followed by its extension (".wav", cleaned of the same characters but never cut
// nor hidden): a long title loses its end, never its extension. A stem that cleans to nothing gives the
// extension alone, for the caller to choose a name.
QString SanitizeFileName(const QString& stem, const QString& extension);
// A name typed whole ("Artist-Song.mp3"): cleaned as above, keeping the short extension after its last dot.
QString SanitizeTypedFileName(const QString& name);

// `stem` + `suffix` as a name of at most kMaxFileNameBytes: the stem is cut between characters to make room
// for the suffix (a counter and an extension, always kept), and a leading dot becomes "_". For names made from
// a file that already exists, whose characters need no cleaning.
QString FitFileName(const QString& stem, const QString& suffix);

}  // namespace quorvel
