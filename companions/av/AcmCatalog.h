#pragma once
// The drivers of the compression manager, their format tags and the formats each tag offers. Built once,
// read-only afterwards. The ADPCM formats take their block layout and extra bytes from the encoder itself, so
// a listed format is always one the encoder makes.

#include <cstdint>
#include <string>
#include <vector>

#include "WaveFormat.h"

namespace quorvel::av {

enum class CodecKind { Pcm, ImaAdpcm, MsAdpcm, ALaw, MuLaw, MpegLayer3 };

struct FormatEntry {
    WaveFormat Format;
    std::string Name;
};

struct TagEntry {
    std::uint16_t Tag = 0;
    std::string Name;
    std::vector<FormatEntry> Formats;
    std::uint32_t LargestFormatSize() const;
};

struct DriverEntry {
    std::uint32_t Id = 0;  // 1-based
    CodecKind Kind = CodecKind::Pcm;
    std::string ShortName;
    std::string LongName;
    std::string Copyright;
    std::string Licensing;
    std::string Features;
    std::uint32_t Support = 0;
    std::uint16_t ProductId = 0;
    std::vector<TagEntry> Tags;  // PCM first, then the driver's own tag
};

const std::vector<DriverEntry>& AcmDrivers();
const DriverEntry* FindAcmDriver(std::uint32_t id);

// libavcodec's encoder behind a kind ("adpcm_ima_wav", ...); null for PCM and MPEG Layer-3.
const char* AvCodecName(CodecKind kind);

// The manager's version and our drivers' version, 0xMMmmbbbb.
constexpr std::uint32_t AcmVersion = 0x03320000;
std::uint32_t DriverVersion();
// Manufacturer id of the suite's drivers.
constexpr std::uint16_t AcmManufacturerId = 0x5156;

}  // namespace quorvel::av
