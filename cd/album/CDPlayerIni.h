#pragma once
// The disc's titles in the album database: looking a disc up by its CD Player id, storing the disc shown, and
// taking over an album found elsewhere (CDDB, CD-Text).

#include <QString>

#include "cd/album/IniSection.h"
#include "cd/disc/AlbumRecord.h"

namespace quorvel {

class cAlbumEntry;

inline constexpr int kMaxDiscTracks = 99;

// Fills the titles from the disc's section of the database at `path`. True when the section exists. The
// track count, positions and identifiers stay those the disc gave.
bool ReadCDPlayerIni(const QString& path, const QString& cdPlayerId, AlbumRecord& disc);
// Stores the disc's section. False when the writer gave up (the database is then as it was).
bool WriteCDPlayerIni(const QString& path, const QString& cdPlayerId, const AlbumRecord& disc,
                      const AlbumWriteRetry& retry = {});
// The same on the album database in use (RuntimeState.CDPlayerIniPath). Without an AskRetry of its own the
// writer asks the user Retry or Cancel (CDPlayerIniAccessMessage) each time the database cannot be written.
bool ReadCDPlayerIni(const QString& cdPlayerId, AlbumRecord& disc);
bool WriteCDPlayerIni(const QString& cdPlayerId, const AlbumRecord& disc, const AlbumWriteRetry& retry = {});
// What the user is asked when the database cannot be written.
QString CDPlayerIniAccessMessage(const QString& path);

// Copies the album's texts into the record. The track count, starts, lengths, flags and identifiers stay
// those of the disc in the drive: an album found elsewhere names a disc, it does not describe it. Returns a
// copy.
AlbumRecord AlbumEntryToRecord(cAlbumEntry& album, AlbumRecord& disc);

}  // namespace quorvel
