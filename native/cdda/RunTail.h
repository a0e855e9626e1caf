#pragma once
// What a jitter-corrected read ended with, kept for the read that continues it: an album read track by track
// joins each track to the audio the track before ended with, so the files follow each other with nothing lost
// or repeated whatever each read's displacement. Library-wide, as reads come one at a time.

#include <cstdint>
#include <optional>
#include <vector>

namespace korvane {

struct RunTail {
    std::uint8_t adapter = 0;
    std::uint8_t target = 0;
    std::uint8_t lun = 0;
    std::int32_t endSector = 0;         // the range the read ended at
    std::vector<std::uint32_t> frames;  // the last frames it wrote, byte order already set right
};

// The end of a read that succeeded, for the next read to continue.
void KeepRunTail(RunTail tail);
// The kept end of a read of this drive that ended where `startSector` begins.
std::optional<RunTail> RunTailBefore(std::uint8_t adapter, std::uint8_t target, std::uint8_t lun,
                                     std::int32_t startSector);
void ForgetRunTail();

// CDDA_START_LONE, _ANCHORED or _UNANCHORED of the last read.
void SetStartAnchor(std::int32_t how);
std::int32_t StartAnchor();

}  // namespace korvane
