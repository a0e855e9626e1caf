#pragma once
// One SCSI command and its outcome, as every transport in the suite sees it: the kernel's SG_IO pass-through,
// the image drive and the test drives all implement ScsiDevice. Commands are synchronous here; the ASPI layers
// above add asynchronous completion.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace quorvel {

enum class ScsiDirection : std::uint8_t { None, In, Out };

struct ScsiCommand {
    std::uint8_t cdb[16] = {};
    std::uint8_t cdbLength = 0;
    ScsiDirection direction = ScsiDirection::None;
    std::uint8_t* data = nullptr;  // In: filled by the device; Out: read by it
    std::uint32_t dataLength = 0;
    std::uint32_t timeoutMs = 15000;
};

// SCSI target status values and sense keys the suite tells apart.
constexpr std::uint8_t kScsiGood = 0x00;
constexpr std::uint8_t kScsiCheckCondition = 0x02;
constexpr std::uint8_t kScsiBusy = 0x08;
constexpr std::uint8_t kSenseNotReady = 0x02;
constexpr std::uint8_t kSenseMediumError = 0x03;
constexpr std::uint8_t kSenseIllegalRequest = 0x05;
constexpr std::uint8_t kSenseUnitAttention = 0x06;

struct ScsiResult {
    // What went wrong below the device: 0 when the command reached it, else an errno value (EACCES for a
    // command the system does not let this user send, ENODEV for a drive that is gone, ETIMEDOUT, EIO).
    int error = 0;
    std::uint8_t status = kScsiGood;  // target status byte
    std::uint8_t hostStatus = 0;      // the adapter's word on the transfer, 0 when fine
    std::uint8_t driverStatus = 0;    // the kernel driver's word, 0 when fine
    std::uint8_t sense[32] = {};      // fixed-format sense data when status is CHECK CONDITION
    std::uint8_t senseLength = 0;
    std::uint32_t residual = 0;  // bytes of the data phase not transferred

    bool Ok() const { return error == 0 && status == kScsiGood && hostStatus == 0 && driverStatus == 0; }
    std::uint8_t SenseKey() const { return senseLength > 2 ? (sense[2] & 0x0F) : 0; }
    std::uint8_t Asc() const { return senseLength > 12 ? sense[12] : 0; }
    std::uint8_t Ascq() const { return senseLength > 13 ? sense[13] : 0; }
    bool MediaChanged() const { return status == kScsiCheckCondition && SenseKey() == kSenseUnitAttention; }
};

// Fills fixed-format sense data (response code 70h) into a result marked CHECK CONDITION.
inline void SetCheckCondition(ScsiResult& r, std::uint8_t key, std::uint8_t asc, std::uint8_t ascq) {
    r.status = kScsiCheckCondition;
    for (auto& b : r.sense) b = 0;
    r.sense[0] = 0x70;
    r.sense[2] = key & 0x0F;
    r.sense[7] = 10;  // additional sense length
    r.sense[12] = asc;
    r.sense[13] = ascq;
    r.senseLength = 18;
}

// An audio sector read (READ CD and the two vendor audio reads) must bring every sector its command block asks
// for: fewer bytes is a failed read. The buffer may be larger than asked (a short last block keeps the whole
// buffer), and other commands may answer less than their allocation length, so only these are judged.
inline std::uint32_t AudioSectorsAsked(const ScsiCommand& command) {
    const std::uint8_t* b = command.cdb;
    switch (b[0]) {
        case 0xBE:
            return (std::uint32_t{b[6]} << 16) | (std::uint32_t{b[7]} << 8) | b[8];
        case 0xD4:
            return (std::uint32_t{b[7]} << 8) | b[8];
        case 0xD8:
            return (std::uint32_t{b[6]} << 24) | (std::uint32_t{b[7]} << 16) | (std::uint32_t{b[8]} << 8) | b[9];
        default:
            return 0;
    }
}
inline bool IsShortSectorRead(const ScsiCommand& command, const ScsiResult& result) {
    constexpr std::uint64_t kAudioSectorBytes = 2352;
    if (command.direction != ScsiDirection::In || command.dataLength == 0) return false;
    const std::uint64_t asked =
        std::min<std::uint64_t>(AudioSectorsAsked(command) * kAudioSectorBytes, command.dataLength);
    const std::uint64_t moved = result.residual < command.dataLength ? command.dataLength - result.residual : 0;
    return moved < asked;
}

class ScsiDevice {
public:
    virtual ~ScsiDevice() = default;
    // Runs one command to its end. Safe to call from any one thread at a time.
    virtual ScsiResult Execute(const ScsiCommand& command) = 0;
};

}  // namespace quorvel
