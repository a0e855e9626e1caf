#pragma once
// Where a compression writes: a unique temporary file in the destination folder while the encoder runs, and a
// final name that is never the source itself nor the output of another source of this run.

#include <QString>

namespace quorvel {

// The prefix of the temporary outputs (".quorvel-" + pid + "-" + six letters or digits); the name also keeps
// the final extension, for encoders that look at it.
inline constexpr char kTempOutputPrefix[] = ".quorvel-";

// Creates an empty file of a fresh unique name in `folder` ending in ".extension"; empty when the folder
// refuses it.
QString CreateTempOutput(const QString& folder, const QString& extension);

// `folder`/`base`.`extension`, or "base (2).extension" and upwards when that names the source (the same file)
// or the output another source took in this run. The name fits a file system's 255 bytes with its counter
// and extension, and never begins with a dot.
QString ChooseOutputName(const QString& folder, const QString& base, const QString& extension, const QString& source);
// Notes that `output` now belongs to `source` for the rest of the run.
void TakeOutputName(const QString& output, const QString& source);
// Forgets the names taken (a test's fresh run).
void ForgetOutputNames();

// True when both paths name one existing file (the same inode).
bool SameFile(const QString& a, const QString& b);

}  // namespace quorvel
