#pragma once
// Sample access shared by the PCM routines: formats read from WAVEFORMATEX areas, samples of any width read
// as signed values and written back saturated.

#include <cstddef>
#include <cstdint>

namespace korvane::pcm {

struct PcmFormat {
    int channels = 0;
    std::uint32_t rate = 0;
    int bits = 0;

    int SampleBytes() const { return bits / 8; }
    int FrameBytes() const { return channels * SampleBytes(); }
};

// Formats the routines handle at all: whole-byte widths of 8 to 32 bits, a channel count they can index.
constexpr int kMaxChannels = 64;

// Reads channels, rate and width; null reads as an empty format.
PcmFormat FormatOf(const void* waveFormat);
bool IsUsable(const PcmFormat& format);

// 8-bit samples are unsigned around 128; wider ones signed little-endian.
std::int32_t ReadSample(const std::uint8_t* at, int bits);
// Stores `value`, clamped to the sample's range.
void WriteSample(std::uint8_t* at, int bits, std::int64_t value);

constexpr std::int64_t MaxOf(int bits) { return (std::int64_t{1} << (bits - 1)) - 1; }
constexpr std::int64_t MinOf(int bits) { return -(std::int64_t{1} << (bits - 1)); }

}  // namespace korvane::pcm
