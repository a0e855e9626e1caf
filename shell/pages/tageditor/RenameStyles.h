#pragma once
// The names the tag editor can give a file from its tag, one per rename style.

#include <QString>
#include <QStringList>

namespace quorvel {

inline constexpr int kRenameStyleCount = 5;

// "Artist-Song (Comment)", "Artist-Song", "[Artist]-Song", "(Artist)-Song", "00_Artist-Song".
QStringList RenameStyleNames();

// The file name for `style` from the trimmed fields, with `extension` (its dot included) at the end; empty
// when the style needs an artist and a song that are missing. The result is a safe file name.
QString BuildFileNameFromTAG(int style, const QString& artist, const QString& song, const QString& comment,
                             int trackNumber, const QString& extension);

}  // namespace quorvel
