#pragma once
// The tag every rip job carries for its track, made from the disc record and the tag defaults ("ID3"
// settings: for each of title, artist, album, comment and year, either the disc's value or a fixed text),
// and its conversion to the tag object that compressed files are tagged with.

#include <QString>

#include "audio/naming/TagInfo.h"
#include "cd/disc/AlbumRecord.h"

namespace quorvel {

class TAG;

// The tag of track `trackNumber`; 0 stands for a range of tracks ripped as one file.
TagInfo BuildTrackTag(int trackNumber, const AlbumRecord& album);
// Clears `tag` and fills it from `info`. A year that is not a number gives 0. Always true.
bool TrackTagToTAG(const TagInfo& info, TAG& tag);
// Writes the tag into a compressed file, the kind chosen by its extension (for MP3 Lyrics3 v2 and ID3v1.1).
// The result of the save.
bool WriteTrackTagToFile(const QString& fileName, const TagInfo& info);
bool BuildTrackTagObject(int trackNumber, const AlbumRecord& album, TAG& tag);

}  // namespace quorvel
