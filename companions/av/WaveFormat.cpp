/*
 * Converts between WaveFormat and its little-endian byte layout field by field, so neither struct
 * padding nor the host's byte order affects the result.
 */
#include "WaveFormat.h"

#include <cstring>

#include "os/ByteReader.h"

namespace quorvel::av {

std::optional<WaveFormat> WaveFormat::Parse(const void* bytes, std::size_t available) {
    if (!bytes || available < WaveFormatSize) return std::nullopt;
    ByteReader in(bytes, available);
    WaveFormat format;
    format.FormatTag = in.U16LE();
    format.Channels = in.U16LE();
    format.SamplesPerSec = in.U32LE();
    format.AvgBytesPerSec = in.U32LE();
    format.BlockAlign = in.U16LE();
    format.BitsPerSample = in.U16LE();
    const std::uint16_t extra = in.U16LE();
    // The extra size comes from the input, so it is bounded before that many bytes are requested.
    if (extra > WaveFormatExtraLimit) return std::nullopt;
    const auto tail = in.Bytes(extra);
    if (!in.Ok()) return std::nullopt;
    format.Extra.assign(tail.begin(), tail.end());
    return format;
}

WaveFormat WaveFormat::Pcm(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits) {
    WaveFormat format;
    format.FormatTag = FormatTagPcm;
    format.Channels = channels;
    format.SamplesPerSec = rate;
    // Two channels of 16 bits give 2 * 16 / 8 = 4 bytes per block, and at 44100 Hz 176400 bytes
    // per second.
    format.BlockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    format.AvgBytesPerSec = rate * format.BlockAlign;
    format.BitsPerSample = bits;
    return format;
}

bool WaveFormat::Store(void* bytes, std::size_t capacity) const {
    if (!bytes || capacity < StoredSize()) return false;
    auto* out = static_cast<std::uint8_t*>(bytes);
    auto put = [&out](std::uint32_t value, int width) {
        // Low byte first: 44100 (0xAC44) with width 4 is stored as 44 AC 00 00. The captured
        // pointer moves on, so the calls below must keep the record's field order.
        for (int i = 0; i < width; ++i) *out++ = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put(FormatTag, 2);
    put(Channels, 2);
    put(SamplesPerSec, 4);
    put(AvgBytesPerSec, 4);
    put(BlockAlign, 2);
    put(BitsPerSample, 2);
    put(static_cast<std::uint32_t>(Extra.size()), 2);
    if (!Extra.empty()) std::memcpy(out, Extra.data(), Extra.size());
    return true;
}

}  // namespace quorvel::av
