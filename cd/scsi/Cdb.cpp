/*
 * Lays out SCSI commands byte by byte: each builder lists its whole block, opcode first, and one
 * helper copies and counts the bytes. The length is therefore the number of bytes listed, 6, 10 or
 * 12, and dropping a trailing zero would change the command. Nothing is sent or remembered here.
 */
#include "cd/scsi/Cdb.h"

#include <initializer_list>

namespace quorvel::cdb {

namespace {

constexpr std::uint8_t kOpTestUnitReady = 0x00;
constexpr std::uint8_t kOpInquiry = 0x12;
constexpr std::uint8_t kOpModeSelect6 = 0x15;
constexpr std::uint8_t kOpModeSense6 = 0x1A;
constexpr std::uint8_t kOpStartStopUnit = 0x1B;
constexpr std::uint8_t kOpPreventAllow = 0x1E;
constexpr std::uint8_t kOpReadSubChannel = 0x42;
constexpr std::uint8_t kOpReadToc = 0x43;
constexpr std::uint8_t kOpPlayAudioMsf = 0x47;
constexpr std::uint8_t kOpPauseResume = 0x4B;
constexpr std::uint8_t kOpModeSense10 = 0x5A;
constexpr std::uint8_t kOpSetCdSpeed = 0xBB;

constexpr std::uint8_t kMsfBit = 0x02;
constexpr std::uint8_t kSubQ = 0x40;
constexpr std::uint8_t kCurrentPosition = 0x01;
constexpr std::uint8_t kPageFormat = 0x10;

// LUN 3 gives 0x60. Only 0 to 7 fit, as the cast drops higher bits.
std::uint8_t LunBits(std::uint8_t lun) { return static_cast<std::uint8_t>(lun << 5); }

// The array holds 12 bytes and the loop does not check, so a longer list must never be passed.
Cdb Make(std::initializer_list<std::uint8_t> bytes) {
    Cdb c;
    for (std::uint8_t b : bytes) c.bytes[c.length++] = b;
    return c;
}

// Multi-byte fields go high byte first: 0x1234 is sent as 0x12, 0x34.
std::uint8_t Hi(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }
std::uint8_t Lo(std::uint16_t v) { return static_cast<std::uint8_t>(v); }

}  // namespace

Cdb Inquiry(std::uint8_t lun, std::uint8_t allocation) { return Make({kOpInquiry, LunBits(lun), 0, 0, allocation, 0}); }

Cdb TestUnitReady(std::uint8_t lun) { return Make({kOpTestUnitReady, LunBits(lun), 0, 0, 0, 0}); }

Cdb ReadToc(std::uint8_t lun, bool msf, std::uint8_t format, std::uint16_t allocation) {
    // LUN 1 with MSF addressing gives 0x20 | 0x02 = 0x22.
    const auto byte1 = static_cast<std::uint8_t>(LunBits(lun) | (msf ? kMsfBit : 0));
    // CD-Text is asked for from track 1 on.
    const std::uint8_t track = format == kTocFormatCdText ? 1 : 0;
    return Make({kOpReadToc, byte1, format, 0, 0, 0, track, Hi(allocation), Lo(allocation), 0});
}

// Minutes are narrowed to one byte, so only values up to 255 arrive intact.
Cdb PlayAudioMsf(std::uint8_t lun, PackedMSF start, PackedMSF end) {
    return Make({kOpPlayAudioMsf, LunBits(lun), 0, static_cast<std::uint8_t>(start.Minutes), start.Seconds,
                 start.Frames, static_cast<std::uint8_t>(end.Minutes), end.Seconds, end.Frames, 0});
}

Cdb PauseResume(std::uint8_t lun, bool resume) {
    return Make({kOpPauseResume, LunBits(lun), 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(resume ? 1 : 0), 0});
}

// The enumerator's value is the command byte itself, so the numbers in StartStop must not be
// renumbered. The immediate bit in byte 1 stays clear, which makes the drive answer after the
// action has ended.
Cdb StartStopUnit(std::uint8_t lun, StartStop action) {
    return Make({kOpStartStopUnit, LunBits(lun), 0, 0, static_cast<std::uint8_t>(action), 0});
}

Cdb PreventAllowRemoval(std::uint8_t lun, bool prevent) {
    return Make({kOpPreventAllow, LunBits(lun), 0, 0, static_cast<std::uint8_t>(prevent ? 1 : 0), 0});
}

Cdb ReadSubChannelPosition(std::uint8_t lun, std::uint16_t allocation) {
    return Make({kOpReadSubChannel, static_cast<std::uint8_t>(LunBits(lun) | kMsfBit), kSubQ, kCurrentPosition, 0, 0, 0,
                 Hi(allocation), Lo(allocation), 0});
}

// The page byte is used whole. Its top two bits select the kind of values, and 0x2A leaves them
// zero, which asks for the current ones.
Cdb ModeSense6(std::uint8_t lun, std::uint8_t page, std::uint8_t allocation) {
    return Make({kOpModeSense6, LunBits(lun), page, 0, allocation, 0});
}

Cdb ModeSense10(std::uint8_t lun, std::uint8_t page, std::uint16_t allocation) {
    return Make({kOpModeSense10, LunBits(lun), page, 0, 0, 0, 0, Hi(allocation), Lo(allocation), 0});
}

Cdb ModeSelect6(std::uint8_t lun, std::uint8_t length) {
    return Make({kOpModeSelect6, static_cast<std::uint8_t>(LunBits(lun) | kPageFormat), 0, 0, length, 0});
}

// 706 KB/s (0x02C2) is sent as 0x02, 0xC2; the write speed after it stays zero.
Cdb SetCdSpeed(std::uint8_t lun, std::uint16_t readKBs) {
    return Make({kOpSetCdSpeed, LunBits(lun), Hi(readKBs), Lo(readKBs), 0, 0, 0, 0, 0, 0, 0, 0});
}

}  // namespace quorvel::cdb
