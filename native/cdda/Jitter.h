#pragma once
// Jitter correction: a drive asked to read from sector n may deliver data that starts some frames earlier or
// later. Each block is read so that it overlaps what was already written, and the match finds where, inside
// the written tail, the new block really begins.

#include <cstdint>

namespace korvane {

constexpr std::int32_t kFramesPerSector = 588;  // a frame is one 32-bit word: left sample low, right high
constexpr std::int32_t kSectorBytes = 2352;
// A match must overlap by a sector at least: anything less is too little evidence.
constexpr std::int32_t kMinOverlapFrames = kFramesPerSector;
// Unequal frames a tolerant match may have, per sector of overlap asked for.
constexpr std::int32_t kMismatchesPerSector = 30;

struct JitterMatch {
    bool match = false;
    std::int32_t eraseSectors = 0;  // whole sectors of the new block that repeat the tail
    std::int32_t eraseBytes = 0;    // bytes of the new block that repeat the tail
};

// `tail`: the last `tailFrames` frames already written. `next`: the new block of `nextFrames` frames, asked to
// start `expectedOverlap` frames before the end of the tail. Candidates are tried nearest first, both ways
// from the asked position, up to `radius` frames away, overlapping at least one sector and within the tail. An exact
// candidate (frames differing at most in bit 0 of the word, a drive's rounding of the left sample) wins over a tolerant
// one (fewer than 30 unequal frames per `sectors`).
JitterMatch MatchOverlap(const std::uint32_t* tail, std::int32_t tailFrames, const std::uint32_t* next,
                         std::int32_t nextFrames, std::int32_t expectedOverlap, std::int32_t radius,
                         std::int32_t sectors);

// The block form: `previous` holds `previousSectors` sectors, `next` (`nextSectors` sectors) was asked to start
// `overlap` sectors before its end. The window is the last 2 x overlap sectors of `previous`, so the overlap
// is clamped to half of `previousSectors`; no overlap gives no match.
JitterMatch Match(const std::uint32_t* previous, std::int32_t previousSectors, const std::uint32_t* next,
                  std::int32_t nextSectors, std::int32_t overlap);

}  // namespace korvane
