#pragma once
// Answers of the identity, position and capabilities commands. Pure functions of the bytes.

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

#include "cd/disc/Msf.h"

namespace quorvel {

struct InquiryAnswer {
    bool IsCDROM = false;  // peripheral device type 5
    std::uint8_t PeripheralByte = 0;
    QString Vendor;    // 8 characters, trailing NULs cut
    QString Product;   // 16 characters, trailing NULs cut
    QString Revision;  // 4 characters
    bool Removable = false;
    std::uint8_t BusWidth = 0;  // 32, 16 or 0
};

// The standard INQUIRY data; empty when fewer than 36 bytes came.
std::optional<InquiryAnswer> ParseInquiry(std::span<const std::uint8_t> answer);

enum class AudioState : int { Failed = -1, Idle = 1, Playing = 2, Paused = 3 };

struct PlayPosition {
    AudioState Status = AudioState::Failed;
    std::uint8_t Track = 0;
    std::uint8_t Index = 0;
    PackedMSF Position;  // absolute, as the drive gives it
};

// READ SUB-CHANNEL, current position in MSF form. Empty when the answer is too short to hold the position.
std::optional<PlayPosition> ParseSubChannelPosition(std::span<const std::uint8_t> answer);

// The MMC capabilities page (2Ah), decoded.
struct MMCCapabilities {
    bool Valid = false;
    bool ReadCDR = false, ReadCDRW = false, ReadMethod2 = false;
    bool ReadMultisession = false, ReadMode2Form1 = false, ReadMode2Form2 = false;
    bool ReadRW = false, RWErrorFree = false, ReadC2Pointers = false, ReadISRC = false, ReadUPC = false,
         ReadBarCode = false;
    bool WriteCDR = false, WriteCDRW = false, SimulateWrites = false;
    bool PlayAudio = false;
    bool CanLock = false, MediaLocked = false, HardwareLock = false, CanEject = false;
    bool DigitalPort1 = false, DigitalPort2 = false;
    bool DAE = false, DAEAccurate = false;
    QString Reserved;
    bool AudioVideoStream = false;
    std::int32_t LoadingMechanism = 0;
    bool SeparateVolume = false, SeparateMute = false, DiscPresent = false, SlotSelection = false;
    std::int32_t MaxReadKBs = 0, CurrentReadKBs = 0, MaxReadX = 0, CurrentReadX = 0;
    std::int32_t MaxWriteKBs = 0, MaxWriteX = 0, CurrentWriteKBs = 0, CurrentWriteX = 0;
    std::int32_t BufferKB = 0;
    std::int32_t VolumeLevels = 0;
    bool IsATAPI = false;  // read with MODE SENSE(10)
};

// KB/s to multiples of 1x (176.4 KB/s), rounded to the nearest, a half to the even one.
std::int32_t KBsToX(std::int32_t kbs);
// The page out of a MODE SENSE answer (10-byte form with `ten`, else 6-byte form). Invalid when the answer
// holds no page 2Ah.
MMCCapabilities ParseCapabilities(std::span<const std::uint8_t> answer, bool ten);
// The page of code `page` in a MODE SENSE(6) answer, from its code byte on; empty when not there.
std::span<const std::uint8_t> ModePage6(std::span<const std::uint8_t> answer, std::uint8_t page);

}  // namespace quorvel
