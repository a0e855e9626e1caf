#pragma once
// The table of contents of the disc in the selected drive: one entry per track and the disc's summary.

#include <cstdint>
#include <vector>

#include "cd/disc/Msf.h"

namespace quorvel {

inline constexpr int kMaxTracks = 99;

struct TOCEntry {
    std::uint8_t TrackNumber = 0;
    std::uint8_t IsData = 0;  // control bit 04h
    Lba StartLBA;
    std::int32_t LengthFrames = 0;  // never negative
    PackedMSF StartMSF;
    bool PreEmphasis = false;    // control bit 01h
    bool CopyPermitted = false;  // control bit 02h
    bool FourChannel = false;    // control bit 08h
    std::uint8_t ADR = 0;
    bool operator==(const TOCEntry&) const = default;
};

struct DiscInfo {
    std::uint8_t FirstTrack = 0;
    std::uint8_t TrackCount = 0;
    std::int32_t TotalFrames = 0;  // lead-out minus the first track's start
    Lba LeadOut;
    bool operator==(const DiscInfo&) const = default;
};

struct Toc {
    DiscInfo Disc;
    std::vector<TOCEntry> Tracks;  // Tracks[k - 1] is the k-th track of the disc
    bool operator==(const Toc&) const = default;
};

}  // namespace quorvel
