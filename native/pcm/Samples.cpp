/*
 * Converts between raw PCM bytes and signed integers. FormatOf takes the layout from a wave
 * header, IsUsable decides whether the sample routines can handle it, and ReadSample and
 * WriteSample then work on one sample at a time.
 */
#include "pcm/Samples.h"

#include "os/ByteReader.h"

namespace korvane::pcm {

namespace {
constexpr std::size_t kWaveFormatBytes = 16;  // up to and including wBitsPerSample
}

PcmFormat FormatOf(const void* waveFormat) {
    PcmFormat format;
    if (!waveFormat) return format;
    // The area must hold at least 16 bytes; nothing beyond them is read.
    quorvel::ByteReader r(waveFormat, kWaveFormatBytes);
    r.Skip(2);  // format tag
    format.channels = r.U16LE();
    format.rate = r.U32LE();
    r.Skip(6);  // average bytes per second, block align
    format.bits = r.U16LE();
    return format;
}

bool IsUsable(const PcmFormat& format) {
    const bool width = format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32;
    return width && format.channels >= 1 && format.channels <= kMaxChannels;
}

std::int32_t ReadSample(const std::uint8_t* at, int bits) {
    switch (bits) {
        case 8:
            return static_cast<std::int32_t>(at[0]) - 128;
        case 16:
            return static_cast<std::int16_t>(at[0] | (at[1] << 8));
        case 24: {
            const std::uint32_t u = at[0] | (at[1] << 8) | (static_cast<std::uint32_t>(at[2]) << 16);
            // Shifting up puts bit 23 in the sign position and shifting back spreads it: FF FF FF
            // gives -1.
            return static_cast<std::int32_t>(u << 8) >> 8;
        }
        default:
            return static_cast<std::int32_t>(at[0] | (at[1] << 8) | (at[2] << 16) |
                                             (static_cast<std::uint32_t>(at[3]) << 24));
    }
}

void WriteSample(std::uint8_t* at, int bits, std::int64_t value) {
    // Clamping must precede narrowing, or large sums would wrap. At 8 bits, 200 becomes 127 and is
    // stored as 255.
    if (value > MaxOf(bits)) value = MaxOf(bits);
    if (value < MinOf(bits)) value = MinOf(bits);
    if (bits == 8) {
        at[0] = static_cast<std::uint8_t>(value + 128);
        return;
    }
    const auto u = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    for (int i = 0; i < bits / 8; ++i) at[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

}  // namespace korvane::pcm
