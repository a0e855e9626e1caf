#pragma once
// The per-track tag record that travels with every rip and compress job, and its conversions to and from
// the WAV tag pairs and the TAG object.

#include <QString>

#include <cstdint>

#include "audio/wav/WavExtendedInfo.h"

namespace quorvel {

class TAG;

struct TagInfo {
    QString SongTitle;
    QString Artist;
    QString AlbumTitle;
    QString Year;
    QString Comment;
    QString Genre;  // a GenreTable name, "Unknown" for none
    std::int32_t TrackNumber = 0;
    QString AlbumArtist;
    std::int32_t PeakValue = 0;  // 0 or -1: not measured
    std::int32_t Reserved = 0;
    std::int32_t SourceTotalTracks = 0;
    bool operator==(const TagInfo&) const = default;
};

QString GetTagInfoSongTitle(const TagInfo& info);
QString GetTagInfoArtist(const TagInfo& info);
// The ten pairs, keys "SONG" to "SOURCETOTALTRACKS". Always true.
bool IDToAttachInfo(const TagInfo& info, AttachInfo& pairs);
// A fresh record (PeakValue -1) filled from the pairs. Always true.
bool AttachInfoToID(const AttachInfo& pairs, TagInfo& info);
// Clears the tag and fills it from the pairs. Always true.
bool AttachInfoToTAG(const AttachInfo& pairs, TAG& tag);
// True when the WAV file has readable pairs; `info` is cleared otherwise.
bool ReadAttachInfo(const QString& wavFileName, TagInfo& info);
// Tags a compressed file from the pairs of its source WAV file (ID3v1.1 and Lyrics3 for MPEG). False when
// the WAV file has no pairs or the save failed; true without writing when the pairs name no artist or title.
bool TagFileFromWavExtendedInfo(const QString& wavFileName, const QString& targetFileName);

// The leading decimal number of a text ("7abc" gives 7), 0 when it has none.
std::int32_t LeadingInteger(const QString& text);

}  // namespace quorvel
