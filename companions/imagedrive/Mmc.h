#pragma once
// MMC opcodes, additional sense codes and the small pieces every drive model here shares: reading fields of a
// command descriptor block and handing an answer to a data-in buffer without overrunning it.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "os/ByteReader.h"
#include "os/Scsi.h"

namespace quorvel::mmc {

constexpr std::uint8_t kTestUnitReady = 0x00;
constexpr std::uint8_t kRequestSense = 0x03;
constexpr std::uint8_t kInquiry = 0x12;
constexpr std::uint8_t kModeSelect6 = 0x15;
constexpr std::uint8_t kModeSense6 = 0x1A;
constexpr std::uint8_t kStartStopUnit = 0x1B;
constexpr std::uint8_t kPreventAllow = 0x1E;
constexpr std::uint8_t kRead10 = 0x28;
constexpr std::uint8_t kReadSubChannel = 0x42;
constexpr std::uint8_t kReadToc = 0x43;
constexpr std::uint8_t kPlayAudio10 = 0x45;
constexpr std::uint8_t kPlayAudioMsf = 0x47;
constexpr std::uint8_t kPauseResume = 0x4B;
constexpr std::uint8_t kStopPlayScan = 0x4E;
constexpr std::uint8_t kModeSelect10 = 0x55;
constexpr std::uint8_t kModeSense10 = 0x5A;
constexpr std::uint8_t kRead12 = 0xA8;
constexpr std::uint8_t kSetCdSpeed = 0xBB;
constexpr std::uint8_t kReadCd = 0xBE;
constexpr std::uint8_t kReadCddaD4 = 0xD4;  // a vendor's raw audio read, 10-byte form
constexpr std::uint8_t kReadCddaD8 = 0xD8;  // another vendor's raw audio read, 12-byte form

// Additional sense codes (ASC) the models report.
constexpr std::uint8_t kAscUnrecoveredReadError = 0x11;
constexpr std::uint8_t kAscParameterListLength = 0x1A;
constexpr std::uint8_t kAscInvalidOpcode = 0x20;
constexpr std::uint8_t kAscLbaOutOfRange = 0x21;
constexpr std::uint8_t kAscInvalidFieldInCdb = 0x24;
constexpr std::uint8_t kAscInvalidFieldInParameters = 0x26;
constexpr std::uint8_t kAscMediumChanged = 0x28;
constexpr std::uint8_t kAscCommandSequenceError = 0x2C;
constexpr std::uint8_t kAscSavingNotSupported = 0x39;
constexpr std::uint8_t kAscMediumNotPresent = 0x3A;  // ASCQ 01 tray closed, 02 tray open
constexpr std::uint8_t kAscRemovalPrevented = 0x53;  // ASCQ 02
constexpr std::uint8_t kAscIllegalModeForTrack = 0x64;

// Big-endian fields of a command descriptor block.
inline std::uint32_t CdbField(const ScsiCommand& c, std::size_t at, int bytes) {
    ByteReader r(c.cdb, sizeof c.cdb);
    r.Seek(at);
    switch (bytes) {
        case 1:
            return r.U8();
        case 2:
            return r.U16BE();
        case 3:
            return r.U24BE();
        default:
            return r.U32BE();
    }
}
inline std::int32_t CdbLba(const ScsiCommand& c) { return static_cast<std::int32_t>(CdbField(c, 2, 4)); }

// Copies an answer to the data-in buffer: no more than the allocation length, nor than the buffer holds.
inline void AnswerData(const ScsiCommand& c, ScsiResult& r, const std::uint8_t* bytes, std::size_t size,
                       std::size_t allocation) {
    std::size_t n = std::min({size, allocation, static_cast<std::size_t>(c.dataLength)});
    if (c.direction != ScsiDirection::In || c.data == nullptr) n = 0;
    if (n > 0) std::memcpy(c.data, bytes, n);
    r.residual = c.dataLength - static_cast<std::uint32_t>(n);
}

}  // namespace quorvel::mmc
