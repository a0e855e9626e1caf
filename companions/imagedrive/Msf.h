#pragma once
// Disc positions. A logical block address counts sectors from the start of track 1's program area; the
// minute:second:frame form that drives and cue sheets speak counts 150 frames more (the two-second lead-in).

#include <cstdint>

namespace quorvel {

constexpr int kFramesPerSecond = 75;
constexpr int kSecondsPerMinute = 60;
constexpr std::int32_t kMsfOffset = 150;
constexpr std::uint32_t kRawSectorBytes = 2352;
constexpr std::uint32_t kDataSectorBytes = 2048;

struct Msf {
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;
    std::uint8_t frames = 0;
};

// Frames counted from the start of a file or disc, without the lead-in offset (cue sheet INDEX times).
constexpr std::int32_t MsfFrames(int minutes, int seconds, int frames) {
    return (minutes * kSecondsPerMinute + seconds) * kFramesPerSecond + frames;
}

constexpr Msf LbaToMsf(std::int32_t lba) {
    const std::int32_t f = lba + kMsfOffset;
    return Msf{static_cast<std::uint8_t>(f / (kFramesPerSecond * kSecondsPerMinute)),
               static_cast<std::uint8_t>((f / kFramesPerSecond) % kSecondsPerMinute),
               static_cast<std::uint8_t>(f % kFramesPerSecond)};
}

constexpr std::int32_t MsfToLba(int minutes, int seconds, int frames) {
    return MsfFrames(minutes, seconds, frames) - kMsfOffset;
}

}  // namespace quorvel
