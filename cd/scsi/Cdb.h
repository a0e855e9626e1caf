#pragma once
// Command descriptor blocks of the commands the drive layer sends. Pure functions: the drive's LUN goes into
// bits 5-7 of byte 1 of every block, as older drives expect.

#include <array>
#include <cstdint>

#include "cd/disc/Msf.h"

namespace quorvel {

struct Cdb {
    std::array<std::uint8_t, 12> bytes{};
    std::uint8_t length = 0;
};

namespace cdb {

inline constexpr std::uint8_t kTocFormatTracks = 0;
inline constexpr std::uint8_t kTocFormatCdText = 5;
inline constexpr std::uint8_t kPageCapabilities = 0x2A;
inline constexpr std::uint8_t kPagePlextorSpeed = 0x31;

enum class StartStop : std::uint8_t { Stop = 0x00, Eject = 0x02, Load = 0x03 };

Cdb Inquiry(std::uint8_t lun, std::uint8_t allocation);
Cdb TestUnitReady(std::uint8_t lun);
// Format 0 (tracks, from the first) in LBA or MSF form, or format 5 (CD-Text).
Cdb ReadToc(std::uint8_t lun, bool msf, std::uint8_t format, std::uint16_t allocation);
Cdb PlayAudioMsf(std::uint8_t lun, PackedMSF start, PackedMSF end);
Cdb PauseResume(std::uint8_t lun, bool resume);
Cdb StartStopUnit(std::uint8_t lun, StartStop action);
Cdb PreventAllowRemoval(std::uint8_t lun, bool prevent);
// Current position, sub-channel Q, MSF form.
Cdb ReadSubChannelPosition(std::uint8_t lun, std::uint16_t allocation);
Cdb ModeSense6(std::uint8_t lun, std::uint8_t page, std::uint8_t allocation);
Cdb ModeSense10(std::uint8_t lun, std::uint8_t page, std::uint16_t allocation);
// Page format bit set; `length` parameter bytes follow.
Cdb ModeSelect6(std::uint8_t lun, std::uint8_t length);
// Read speed in KB/s; 0xFFFF asks for the fastest.
Cdb SetCdSpeed(std::uint8_t lun, std::uint16_t readKBs);

}  // namespace cdb
}  // namespace quorvel
