#pragma once
// Where the current disc's titles come from besides the disc itself: the album database, and, for a disc
// that nobody has named yet, the automatic CDDB queue that a later lookup works through.

#include <QString>

#include "cd/disc/CurrentDisc.h"

namespace quorvel {

// Puts the disc into the queue file at `queueFile` (a disc without audio tracks is not queued). False when it
// was not queued.
bool QueueAutoCDDB(const AlbumRecord& disc, const QString& queueFile);
// The same on the running program's queue file.
bool QueueAutoCDDB(const AlbumRecord& disc);

// Reads titles from the album database in use and queues unknown discs in the program's queue file.
class DiscTitleLookup : public DiscTitleSources {
public:
    bool ReadCDPlayerIni(const QString& cdPlayerId, AlbumRecord& disc) override;
    void QueueAutoCDDB(const AlbumRecord& disc) override;
};

// Makes ReadCurrentDisc use the album database and the queue; the program does this once at start-up.
void InstallDiscTitleLookup();

}  // namespace quorvel
