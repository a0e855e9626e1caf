#pragma once
// A file whose content does not match its extension: the tag editor offers to rename it to the extension its
// content has, and a WAV file that only wraps MPEG audio can be unwrapped into a plain MPEG file.

#include <QString>

namespace quorvel {

class cFile;

// Asks, then puts the extension right. Gives the name to select afterwards, or empty when nothing changed.
QString FixFileExtension(const cFile& file);

// Replaces the file by the MPEG audio in its WAV data chunk, which starts at `dataStart` (counted from
// 1). The new content is
// written under a temporary name beside it and takes the file's place only when complete. False (logged) on
// any failure; the file is then as it was.
bool ConvertWaveMP3ToMP3(const QString& path, qint64 dataStart);

}  // namespace quorvel
