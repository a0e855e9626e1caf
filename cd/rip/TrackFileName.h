#pragma once
// Naming a ripped track: the WAV name from the name mask, one name per track for the whole run, and the
// hidden working name a rip writes under until it is finished.

#include <QString>

#include "audio/naming/TagInfo.h"

namespace quorvel {

struct TrackInfo;

// The WAV name and folder of a track. `createFolders` false (a simulated rip, a preview) makes no album
// folder: the folder is then named as it would be.
void BuildTrackFileName(int trackNumber, const TagInfo& tag, QString& folder, QString& name, bool noAlbumFolder,
                        bool createFolders = true);

// The path a track may be written to in this run: `path` itself when no other track has it, else the first
// free "name (2).ext", "name (3).ext", ... The same track keeps the path it was given.
QString ClaimTrackPath(const QString& path, const TrackInfo& track);
// Forgets the names given so far (for tests).
void ForgetClaimedTrackPaths();

// The hidden name beside `finalPath` that a rip writes under: "." + name + ".rip" + extension.
QString RipWorkingPath(const QString& finalPath);
// Removes what an interrupted rip of `finalPath` can have left beside it: its working file, the writers' own
// temporaries of the final and working names, and every temporary of an ended run in its folder.
void RemoveStaleRipFiles(const QString& finalPath);

}  // namespace quorvel
