#pragma once
// Writes a disc as one BIN file and its cue sheet: the demo disc and the test discs are made with it.

#include <cstdint>
#include <string>
#include <vector>

#include "CueSheet.h"

namespace quorvel {

struct CueBinTrack {
    TrackMode mode = TrackMode::Audio;
    std::string title;
    std::string performer;
    std::uint8_t control = 0;           // kControlPreEmphasis, kControlCopyPermitted, kControlFourChannel
    std::int32_t pregapSectors = 0;     // zero sectors stored in the file between INDEX 00 and INDEX 01
    std::vector<std::uint8_t> sectors;  // whole raw sectors: 16-bit little-endian stereo, or raw data sectors
};

struct CueBinDisc {
    std::string title;
    std::string performer;
    std::vector<CueBinTrack> tracks;
};

// Writes folder/name.bin and folder/name.cue, each the atomic way. False, with `error` set, when a write fails
// or a track is not a whole number of sectors.
bool WriteCueBin(const std::string& folder, const std::string& name, const CueBinDisc& disc, std::string* error);

// A raw mode 1 sector: sync, header with the sector's address, 2048 user bytes. EDC and ECC are left zero,
// which nothing in the suite checks.
std::vector<std::uint8_t> MakeMode1Sector(std::int32_t lba, const std::uint8_t* user);

}  // namespace quorvel
