#pragma once
// The RIFF/WAVE header the ACM plug-in writes in front of converted data, and its size fields, which are
// known only once the data is written.

#include <cstdint>
#include <optional>
#include <vector>

namespace korvane {

struct AcmWaveHeader {
    std::vector<std::uint8_t> Bytes;    // written with every size field 0
    std::uint32_t FactCountOffset = 0;  // 0 when there is no "fact" chunk (PCM)
    std::uint32_t DataSizeOffset = 0;
};

// The header for the wave format area `format` (the 18-byte record and its extra bytes, at most `available`
// bytes). The "fmt " chunk holds 16 bytes when the extra size is 0, else 18 + extra size; a compressed format
// gets a "fact" chunk. Nothing when the area is damaged.
std::optional<AcmWaveHeader> BuildAcmWaveHeader(const std::uint8_t* format, std::size_t available);

// A little-endian 32-bit field, for patching the header.
void PutLittleEndian32(std::uint8_t* out, std::uint32_t value);

}  // namespace korvane
