#pragma once
// The 18-byte wave format record and the extra bytes after it, read and written byte by byte.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quorvel::av {

constexpr std::size_t WaveFormatSize = 18;
// The largest extra part any format of these libraries carries (MS ADPCM's coefficient table is 32 bytes).
constexpr std::size_t WaveFormatExtraLimit = 256;

constexpr std::uint16_t FormatTagPcm = 1;
constexpr std::uint16_t FormatTagMsAdpcm = 2;
constexpr std::uint16_t FormatTagALaw = 6;
constexpr std::uint16_t FormatTagMuLaw = 7;
constexpr std::uint16_t FormatTagImaAdpcm = 0x11;
constexpr std::uint16_t FormatTagMpegLayer3 = 0x55;

struct WaveFormat {
    std::uint16_t FormatTag = 0;
    std::uint16_t Channels = 0;
    std::uint32_t SamplesPerSec = 0;
    std::uint32_t AvgBytesPerSec = 0;
    std::uint16_t BlockAlign = 0;
    std::uint16_t BitsPerSample = 0;
    std::vector<std::uint8_t> Extra;  // cbSize bytes

    // The record and its extra bytes. `available` bounds what may be read; a cbSize beyond it or beyond
    // WaveFormatExtraLimit is refused.
    static std::optional<WaveFormat> Parse(const void* bytes, std::size_t available);
    static WaveFormat Pcm(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits);

    // Writes the record and its extra bytes; false when `capacity` is too small.
    bool Store(void* bytes, std::size_t capacity) const;
    std::size_t StoredSize() const { return WaveFormatSize + Extra.size(); }
    bool IsPcm() const { return FormatTag == FormatTagPcm; }
};

}  // namespace quorvel::av
