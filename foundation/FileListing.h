#pragma once
// Walking a folder listing one entry at a time. Only one listing is open at a time: a call with a pattern starts
// a new one (closing the previous), calls with an empty pattern give the next entry. Callers that nest listings
// collect one folder's entries first and descend afterwards.

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace quorvel {

struct DirEntry {
    QString Name;
    QString ShortName;  // the name itself: there are no short names here
    QDateTime LastWrite;
    QDateTime Created;
    QDateTime LastAccess;
    std::uint32_t Attributes = 0;  // FileAttribute bits
    std::int64_t Size = 0;
};

// `pattern` is a folder and a file pattern ("/music/*.wav"); the pattern ignores case. Gives the entry's name
// and fills `entry`, or an empty text at the end, which closes the listing. "." and ".." come like any entry.
QString FindFileStep(const QString& pattern, DirEntry& entry);
// The same, skipping entries whose attributes share no bit with `mask`.
QString FindFileMatching(const QString& pattern, std::uint32_t mask, DirEntry& entry);
// Closes the open listing before its end.
void CloseFileListing();

}  // namespace quorvel
