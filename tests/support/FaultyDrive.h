#pragma once
// A drive with the faults of real hardware, in front of any other device (usually an ImageDrive): audio reads
// displaced by jitter, bad sectors, latency, a read speed limit, and the read dialects of older drives (only a
// vendor opcode, only READ(10) after switching to 2352-byte blocks, byte-swapped samples). Usable as the ASPI
// manager's device (through AspiAdapter) and behind the fake SG_IO call.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "os/Scsi.h"

namespace quorvel::testing {

// How a drive reads audio.
struct DriveDialect {
    // Opcodes that read audio (READ(10) and READ(12) in 2352-byte blocks, READ CD, D4h, D8h); the other vendor
    // opcodes and READ CD are refused as unknown commands, READ(10)/(12) as the wrong mode for the track.
    std::vector<std::uint8_t> audioReads = {0x28, 0xA8, 0xBE, 0xD4, 0xD8};
    bool needsRawBlocks = false;  // audio reads only after MODE SELECT to 2352-byte blocks
    int requiredDensity = -1;     // the density that MODE SELECT must have set, -1 for any
    bool swapsBytes = false;      // samples come big-endian

    static DriveDialect Mmc();
    static DriveDialect ReadCdOnly();
    static DriveDialect D4Only();
    static DriveDialect D8Only();
    static DriveDialect D8AfterModeSelect();
    static DriveDialect Read10AfterModeSelect(int density = -1, bool swapped = false);
};

constexpr int kAlwaysBad = -1;

struct FaultPlan {
    int jitterFrames = 0;  // each audio read lands up to this many stereo sample frames early or late
    std::uint32_t seed = 1;
    std::map<std::int32_t, int> badSectors;  // sector -> reads that fail on it (kAlwaysBad: every read)
    std::chrono::microseconds latency{0};    // added to every command
    int speedLimitX = 0;                     // 0: unlimited; else reads take sectors / (X * 75) seconds
    // Refused below the device with EPERM, as the kernel refuses vendor opcodes to a user without raw I/O rights.
    std::vector<std::uint8_t> deniedOpcodes;
    DriveDialect dialect;
    // Reads answered before the drive stops answering anything, from the next read on (-1: it never stops). A
    // command it does not answer is held until its time-out or until Resume(), and then fails as timed out.
    int answeredReads = -1;
};

class FaultyDrive : public ScsiDevice {
public:
    FaultyDrive(std::shared_ptr<ScsiDevice> inner, FaultPlan plan);
    ScsiResult Execute(const ScsiCommand& command) override;

    // The time the speed limit made the reads take so far (the drive's own time).
    std::chrono::nanoseconds DriveTime() const { return std::chrono::nanoseconds(driveTimeNs_.load()); }
    std::uint64_t SectorsRead() const { return sectorsRead_.load(); }
    std::uint64_t Commands() const { return commands_.load(); }
    // Displacement of the latest audio read, in sample frames.
    int LastDisplacement() const { return lastDisplacement_.load(); }
    // Commands held unanswered right now.
    int Held() const { return held_.load(); }
    // Waits at most `timeout` until at least `count` commands are held.
    bool AwaitHeld(int count, std::chrono::milliseconds timeout);
    // Lets every held command fail now, and every later one answer again.
    void Resume();

private:
    bool LoadLayout();
    // False when the drive does not answer this command: it was held, and failed as timed out.
    bool Answers(const ScsiCommand& c, ScsiResult& failed);
    bool IsAudio(std::int32_t lba, std::uint32_t count) const;
    ScsiResult ReadAudio(const ScsiCommand& c, std::int32_t lba, std::uint32_t count);
    void Throttle(std::uint32_t sectors);

    std::shared_ptr<ScsiDevice> inner_;
    FaultPlan plan_;
    std::mutex mutex_;
    std::mt19937 random_;
    std::uint32_t blockLength_ = 2048;
    int density_ = 0;
    bool layoutKnown_ = false;
    std::vector<std::pair<std::int32_t, bool>> trackStarts_;  // start, is audio
    std::int32_t leadOut_ = 0;
    std::chrono::steady_clock::time_point busyUntil_{};
    std::atomic<std::int64_t> driveTimeNs_{0};
    std::atomic<std::uint64_t> sectorsRead_{0};
    std::atomic<std::uint64_t> commands_{0};
    std::atomic<int> lastDisplacement_{0};
    std::mutex holdMutex_;
    std::condition_variable holdChanged_;
    int readsLeft_ = -1;  // under holdMutex_
    bool stopped_ = false;
    bool resumed_ = false;
    std::atomic<int> held_{0};
};

}  // namespace quorvel::testing
