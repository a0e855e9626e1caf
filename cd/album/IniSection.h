#pragma once
// The one section writer of the album database, used by the album writer and the disc writer alike. A section
// runs from its "[name]" header to the next header; the first section of the name is replaced in place, later
// ones and every other section are copied as they are, and a new section goes at the end.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorvel {

// Larger than any album database; a bigger file is refused rather than read in part.
inline constexpr qint64 kMaxAlbumDatabaseBytes = 64ll << 20;

// The database with `section` (lines without line breaks, its header first) in place of the first section
// whose header names `name`, ignoring case. Lines end in CR LF; an empty line stands before each header and
// after the last section, and runs of empty lines shrink to one.
QByteArray ReplaceIniSection(const QByteArray& database, const QString& name, const QStringList& section);

// The lines of a database file, without line breaks. False when it exists and cannot be read.
bool ReadAlbumDatabase(const QString& path, QByteArray& content);

struct AlbumWriteRetry {
    int Attempts = 6;   // the first try and five more
    int DelayMs = 500;  // between tries, while window events run
    // Asked when every try failed; true starts the tries again. None: give up.
    std::function<bool(const QString& path)> AskRetry;
};

// Reads the database, replaces the section and writes the whole file anew beside it, then renames it into
// place, so a failure at any point leaves the old database as it was. False when the writer gave up.
bool WriteIniSection(const QString& path, const QString& name, const QStringList& section,
                     const AlbumWriteRetry& retry);

}  // namespace quorvel
