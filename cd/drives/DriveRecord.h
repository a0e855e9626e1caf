#pragma once
// What the drive layer knows of one CD drive.

#include <QString>
#include <cstdint>

#include "cd/disc/Msf.h"

namespace quorvel {

enum ReadModeValue : std::uint8_t { kReadNormal = 0, kReadBurst = 1, kReadSynchronized = 2, kReadBiTurbo = 3 };

inline constexpr std::uint8_t kDefaultSectorsPerRead = 26;
inline constexpr std::int32_t kDefaultJitterOverlap = 4;
inline constexpr std::int32_t kDefaultReadRetries = 10;

struct DriveRecord {
    std::uint8_t IsCDROM = 0;
    std::uint8_t Adapter = 0;
    std::uint8_t Target = 0;
    std::uint8_t Lun = 0;
    QString Vendor;    // 8 characters as the drive gives them
    QString Product;   // 16 characters
    QString Revision;  // 4 characters
    // The device name ("sr0") of a drive reached through the pass-through; a blank for others.
    QString DriveLetter = QStringLiteral(" ");
    bool Removable = false;
    QString ControllerText;
    std::uint8_t BusWidth = 0;
    std::uint8_t ReadMode = kReadNormal;
    bool Simulate = false;
    QString UseItLike;
    std::uint8_t SectorsPerRead = kDefaultSectorsPerRead;
    PackedMSF PlayStart;
    PackedMSF PlayEnd;
    std::int32_t ReadRetries = kDefaultReadRetries;
    std::int32_t JitterOverlap = kDefaultJitterOverlap;
    std::int32_t BurstBuffers = 0;
    bool ReadCDText = false;
};

// Trimmed vendor, product and revision joined by blanks: the name of the drive's settings section.
QString DriveSectionName(const DriveRecord& drive);

}  // namespace quorvel
