#include "AcmWaveHeader.h"

#include <cstring>

#include "os/ByteReader.h"

namespace korvane {

namespace {

constexpr std::size_t WaveFormatBytes = 18;
constexpr std::uint16_t PcmTag = 1;

void Append(std::vector<std::uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

void Append32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t bytes[4];
    PutLittleEndian32(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}

}  // namespace

void PutLittleEndian32(std::uint8_t* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::optional<AcmWaveHeader> BuildAcmWaveHeader(const std::uint8_t* format, std::size_t available) {
    quorvel::ByteReader in(format, available);
    const std::uint16_t tag = in.U16LE();
    in.Seek(16);
    const std::uint16_t extra = in.U16LE();
    if (!in.Ok() || WaveFormatBytes + extra > available) return std::nullopt;
    const std::uint32_t formatBytes = extra == 0 ? 16 : static_cast<std::uint32_t>(WaveFormatBytes + extra);

    AcmWaveHeader header;
    auto& out = header.Bytes;
    Append(out, "RIFF");
    Append32(out, 0);
    Append(out, "WAVE");
    Append(out, "fmt ");
    Append32(out, formatBytes);
    out.insert(out.end(), format, format + formatBytes);
    if (formatBytes % 2) out.push_back(0);  // chunks keep an even size
    if (tag > PcmTag) {
        Append(out, "fact");
        Append32(out, 4);
        header.FactCountOffset = static_cast<std::uint32_t>(out.size());
        Append32(out, 0);
    }
    Append(out, "data");
    header.DataSizeOffset = static_cast<std::uint32_t>(out.size());
    Append32(out, 0);
    return header;
}

}  // namespace korvane
