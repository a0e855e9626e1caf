#pragma once
// The description of one disc: what its table of contents gave, its identifiers, and its titles.

#include <QString>
#include <array>
#include <cstdint>

#include "cd/disc/Msf.h"

namespace quorvel {

struct AlbumTrackEntry {
    QString Title;  // with VariousArtists: track artist, separator, song title
    std::uint32_t StartLBA = 0;
    PackedMSF StartMSF;
    std::int32_t Length = 0;  // frames
    bool Audio = false;
    bool CopyProtected = false;
    bool operator==(const AlbumTrackEntry&) const = default;
};

struct AlbumRecord {
    std::int16_t TrackCount = 0;
    std::int32_t TotalFrames = 0;
    std::int32_t LeadOut = 0;
    QString CDDBId;
    QString AltCDDBId;
    QString CDPlayerId;
    QString AlbumTitle;
    QString Artist;
    QString Genre;
    bool VariousArtists = false;
    QString Separator;
    // Tracks[1] to Tracks[99]; Tracks[0] is unused.
    std::array<AlbumTrackEntry, 100> Tracks{};
    std::int16_t SelectedTracks = 0;
    bool operator==(const AlbumRecord&) const = default;
};

void ClearAlbumRecord(AlbumRecord& album);

// Computes and stores the CDDB id, the alternative CDDB id and the CD Player id; returns the CDDB id. An empty
// record gives "0" for both and is left as it is.
QString CalculateDiscIds(QString& cdPlayerIdOut, AlbumRecord& album);
// The start frame of every track, then the lead-out, separated by single blanks.
QString BuildCDDBQueryToc(const AlbumRecord& album);

// With various artists and the separator in the title: the trimmed text before it; otherwise the album's
// artist (track 0, a range ripped as one, included).
QString GetTrackArtist(const AlbumRecord& album, int n);
QString GetTrackSongTitle(const AlbumRecord& album, int n);

}  // namespace quorvel
