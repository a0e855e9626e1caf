#pragma once
// The compression manager's codecs on this machine and the formats each offers: the driver list and details
// come from the native library, the format tags and formats straight from the manager's library.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

#include "foundation/ProgramSettings.h"

namespace quorvel {

struct ACMTagEntry {
    QString Name;
    int FormatCount = 0;  // formats stored for this tag
};

struct ACMFormatEntry {
    int FormatTag = 0;
    int FormatIndex = 0;  // within the tag, from 0
    WaveFormatRecord WaveFormat;
    int ExtraSize = 0;
    QByteArray ExtraBytes;
    QString Name;
};

struct ACMFormatCatalog {
    int TagCount = 0;
    std::vector<ACMTagEntry> Tags;                     // tag i (1-based) is Tags[i - 1]
    std::vector<std::vector<ACMFormatEntry>> Formats;  // Formats[tag - 1][format - 1], FormatCount of them
};

// The largest wave format a driver may describe: the 18-byte record and its extra bytes.
inline constexpr int kAcmFormatBufferBytes = 274;

bool ACMInitialize();
int ACMGetDriversCount();
std::int32_t ACMGetDriverHandle(int index);
QString ACMGetDriverName(std::int32_t driverId);
QString ACMGetDriverCopyright(std::int32_t driverId);
QString ACMGetDriverLicensing(std::int32_t driverId);
QString ACMGetDriverFeatures(std::int32_t driverId);
std::uint32_t ACMGetDriverSupport(std::int32_t driverId);
std::uint32_t ACMGetDriverVersion(std::int32_t driverId);
std::uint32_t ACMGetDriverACMVersion(std::int32_t driverId);
int ACMGetDriverFormatTags(std::int32_t driverId);
int ACMGetDriverFilterTags(std::int32_t driverId);
std::uint32_t ACMGetDriverProductCode(std::int32_t driverId);
QString ACMGetDriverDescription(std::int32_t driverId);
// "3.50.0" from 0x03320000.
QString ACMVersionText(std::uint32_t version);
// Fills the catalogue with the driver's tags and formats; false when the driver cannot be opened.
bool ACMEnumDriverFormats(std::int32_t driverId, ACMFormatCatalog& catalog);

// The 18-byte wave format record from its bytes (little-endian); zeros where the bytes are short.
WaveFormatRecord ParseWaveFormat(const std::uint8_t* bytes, std::size_t size);

}  // namespace quorvel
