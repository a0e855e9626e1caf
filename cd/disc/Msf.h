#pragma once
// Positions on an audio CD. A position is either a logical block address (Lba, frames from the start of the
// first track's program area) or minutes, seconds and frames (PackedMSF, which counts the 2-second lead-in
// gap too, as drives report it). 75 frames make a second.

#include <QString>
#include <compare>
#include <cstdint>

namespace quorvel {

inline constexpr std::int32_t kFramesPerSecond = 75;
inline constexpr std::int32_t kFramesPerMinute = 60 * kFramesPerSecond;
inline constexpr std::int32_t kFramesPerHour = 60 * kFramesPerMinute;

// A logical block address on the disc.
struct Lba {
    std::int32_t value = 0;
    auto operator<=>(const Lba&) const = default;
};

// Minutes, seconds and frames, as the drive's MSF forms carry them.
struct PackedMSF {
    std::uint16_t Minutes = 0;
    std::uint8_t Seconds = 0;
    std::uint8_t Frames = 0;
    bool operator==(const PackedMSF&) const = default;
};

std::int32_t MSFToFrames(PackedMSF msf);
// Frames below 0 give 00:00:00; minutes are cut to 16 bits.
PackedMSF FramesToMSF(std::int32_t frames);
// Frames add with a carry at 75, seconds with a carry at 60.
PackedMSF MSFAdd(PackedMSF a, PackedMSF b);
// The difference a - b, never below 0.
PackedMSF MSFSubtract(PackedMSF a, PackedMSF b);
int MSFCompare(PackedMSF a, PackedMSF b);
// "mm:ss:ff".
QString MSFToString(PackedMSF msf);
// "mm:ss:ff", or "hh:mm:ss:ff" with `withHours` when the count is more than an hour.
QString FramesToTimeString(std::int32_t frames, bool withHours);

// Whole seconds, truncated toward zero.
std::int32_t FramesToSeconds(std::int32_t frames);
// Minutes x 65536 + seconds x 256 + frames: the per-track term of the CD Player id.
std::int32_t FramesToMSFLong(std::int32_t frames);
// "mm:ss:ff" (or fewer parts, taken from the right); a part that is missing or out of range stays 0.
PackedMSF TextToPackedMSF(const QString& text);
// Upper-case hexadecimal, left-filled with "0" to `width`; a negative value shows its 32 bits.
QString HexPad(std::int64_t value, int width);

}  // namespace quorvel
