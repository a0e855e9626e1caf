#pragma once
// The disc's titles in the album database: looking a disc up by its CD Player id, storing the disc shown, and
// taking over an album found elsewhere (CDDB, CD-Text).

#include <QString>

#include <array>

#include "cd/album/IniSection.h"

namespace quorvel {

class cAlbumEntry;

inline constexpr int kMaxDiscTracks = 99;

// The part of the current disc's record that names it.
struct DiscTitles {
    int TrackCount = 0;
    QString CDDBId;
    QString CDPlayerId;
    QString AlbumTitle;
    QString Artist;
    QString Genre;
    bool VariousArtists = false;  // track titles hold the track artist, the separator and the song title
    QString Separator;
    std::array<QString, kMaxDiscTracks + 1> TrackTitles;  // 1..99; 0 unused
};

// Fills the titles from the disc's section of the database at `path`. True when the section exists.
bool ReadCDPlayerIni(const QString& path, const QString& cdPlayerId, DiscTitles& disc);
// Stores the disc's section. False when the writer gave up (the database is then as it was).
bool WriteCDPlayerIni(const QString& path, const QString& cdPlayerId, const DiscTitles& disc,
                      const AlbumWriteRetry& retry = {});
// The same on the album database in use (RuntimeState.CDPlayerIniPath).
bool ReadCDPlayerIni(const QString& cdPlayerId, DiscTitles& disc);
bool WriteCDPlayerIni(const QString& cdPlayerId, const DiscTitles& disc, const AlbumWriteRetry& retry = {});
// What the user is asked when the database cannot be written.
QString CDPlayerIniAccessMessage(const QString& path);

// Copies the album's titles and ids into the record; starts, lengths and flags stay. Returns a copy.
DiscTitles AlbumEntryToRecord(cAlbumEntry& album, DiscTitles& disc);

}  // namespace quorvel
