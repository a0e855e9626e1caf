#pragma once
// The per-track tag an album keeps: the fields of the audio tag object that the album, CDDB and CD-Text sides
// fill and read. Kept as a plain value so a track list copies deeply by assignment.

#include <QString>

namespace quorvel {

struct AlbumTag {
    QString SongTitle;
    QString Artist;  // the track's own artist
    QString AlbumTitle;
    QString AlbumArtist;
    QString Genre;
    int Year = 0;
    int TrackNumber = 0;
    bool operator==(const AlbumTag&) const = default;
};

}  // namespace quorvel
