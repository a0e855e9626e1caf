#pragma once
// The table of contents of the selected drive and the CD-player commands. Every procedure passes the busy
// guard under its own name.

#include <cstdint>

#include "cd/disc/Toc.h"
#include "cd/drives/DriveRecord.h"
#include "cd/parse/DriveAnswers.h"

namespace quorvel {

// Reads the table of contents of `drive`. On any failure the table is left empty: no entry of an earlier disc
// survives a failed read.
bool ReadTOC(DriveRecord& drive);
const Toc& CurrentToc();
void ClearCurrentToc();

bool ASPIGetDiscProperties(DiscInfo& info);
// Entry k (1-based) of the table.
bool ASPIGetTrackProperties(int k, TOCEntry& entry);

bool ASPIPlayAudioMSF(PackedMSF start, PackedMSF end);
// Pauses, or resumes with `pause` false.
bool ASPIAudioPause(bool pause);
bool ASPIAudioStop();
bool ASPIEject();
bool ASPILoadTry();

// The drive's current position. Status Idle clears track, index and position; a failure gives Failed.
bool ASPIReadPositionMSF(PlayPosition& position);
bool ASPIPositionReadable();
// With `remaining`, the position becomes the time left on the disc.
bool ASPIReadPositionRemaining(PlayPosition& position, bool remaining);
// The position within the current track, or with `remaining` the time left of the track.
bool ASPIReadTrackPosition(PlayPosition& position, bool remaining);
bool ASPIPreviousTrack();
bool ASPINextTrack();
bool ASPIRelativeSeek(std::int32_t frames);

}  // namespace quorvel
