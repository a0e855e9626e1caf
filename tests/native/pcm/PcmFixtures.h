#pragma once
// WAVEFORMATEX areas and sample buffers for the PCM tests.

#include <cstdint>
#include <cstring>
#include <vector>

#include "os/ByteReader.h"

namespace korvane::test {

struct WaveFormat {
    std::uint8_t bytes[18] = {};
    WaveFormat(int channels, std::uint32_t rate, int bits) {
        quorvel::PutU16LE(bytes, 1);
        quorvel::PutU16LE(bytes + 2, static_cast<std::uint16_t>(channels));
        quorvel::PutU32LE(bytes + 4, rate);
        quorvel::PutU32LE(bytes + 8, rate * static_cast<std::uint32_t>(channels * bits / 8));
        quorvel::PutU16LE(bytes + 12, static_cast<std::uint16_t>(channels * bits / 8));
        quorvel::PutU16LE(bytes + 14, static_cast<std::uint16_t>(bits));
    }
};

inline std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out(samples.size() * 2);
    std::memcpy(out.data(), samples.data(), out.size());
    return out;
}

inline std::vector<std::int16_t> Samples16(const std::vector<std::uint8_t>& bytes, std::size_t count) {
    std::vector<std::int16_t> out(count / 2);
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

}  // namespace korvane::test
