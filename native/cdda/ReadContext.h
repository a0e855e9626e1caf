#pragma once
// One read: the request's checked values, the buffers and their request blocks, the output, the progress
// record and its timing. Created at the start of Korvane_ReadCDDASectors and released at its end.

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "KorvaneACM.h"
#include "cdda/ReadCommand.h"
#include "cdda/ReadOutput.h"

namespace korvane {

int CompletionTimeoutMs();

struct SpeedWatchdog {
    std::int32_t best = 0;
    std::int32_t lowest = 0;
    int count = 0;
    // Feeds one speed; true when the read has become too slow for too long.
    bool Fires(std::int32_t speed);
};

class ReadContext {
public:
    ReadContext(CDDAReadRequest& request, CDDAProgressCallback callback, ReadTarget target);
    ~ReadContext();
    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    CDDAReadRequest& request;
    ReadOutput output;
    ReportInfo report{};
    ReadTarget target;
    std::int32_t total = 0;  // sectors asked for
    std::int32_t perRead = 0;
    std::int32_t overlap = 0;
    // Mode 2: how the read began (CDDA_START_...), and the audio it ended with, for a read that continues it
    // (empty when its end is not the disc's: silence stood in for audio past the range).
    std::int32_t startAnchor = CDDA_START_LONE;
    std::vector<std::uint32_t> endTail;

    // Makes `count` slots with a buffer of SectorsPerRead sectors each. False when memory runs out.
    bool MakeSlots(int count);
    ReadSlot& Slot(int i) { return *slots_[static_cast<std::size_t>(i)]; }
    // False after a slot given up to a transport that never completed could not be replaced.
    bool HasSlot(int i) const { return slots_[static_cast<std::size_t>(i)] != nullptr; }
    // Reads into slot i and waits: CDDA_OK, CDDA_READ_FAILED (a failed, timed-out or short read) or CDDA_ABORTED.
    std::int32_t ReadInto(int i, std::int32_t address, std::int32_t count);
    void Issue(int i, std::int32_t address, std::int32_t count);
    // Waits for slot i's read (issued with Issue), at most one completion time-out, reporting progress while it
    // lasts so that an abort is seen within a fraction of a second: CDDA_OK when it completed, CDDA_READ_FAILED
    // when it timed out (the slot is then given up), CDDA_ABORTED (the read is still out; Retire gives it up).
    std::int32_t Wait(int i);
    // Ends every read still in flight: a short grace for answers on their way, then the rest are given up.
    void Retire();
    // False once the drive left a request unanswered (its wait timed out, or it was still out at the end).
    bool DriveAnswers() const { return answers_; }
    // True once a wait ended because the caller asked the read to stop.
    bool Aborted() const { return aborted_; }

    // MODE SENSE then MODE SELECT to 2352-byte blocks; false when the select does not complete.
    bool SwitchToRawBlocks();
    void RestoreBlockLength();

    // Swaps the bytes of every sample when the drive delivers them big-endian.
    void Normalise(std::uint8_t* data, std::uint32_t bytes) const;
    // Progress after a block or a retry: cells, callback or event. Returns CDDA_OK, or CDDA_ABORTED.
    std::int32_t Report(std::int32_t sectorsDone);
    // The watchdog after a good block: CDDA_OK or CDDA_TOO_SLOW.
    std::int32_t Watch();
    std::int64_t NowMs() const;

private:
    bool Control(const std::uint8_t* cdb, std::uint8_t direction, std::uint8_t* data, std::uint32_t length);
    bool Replace(int i);
    // The wait of Wait, for any slot; false from `keep` means the slot was given up and must be let go.
    std::int32_t WaitFor(ReadSlot& slot, bool& keep);

    CDDAProgressCallback callback_;
    std::vector<std::unique_ptr<ReadSlot>> slots_;
    std::chrono::steady_clock::time_point start_;
    std::int64_t windowMs_ = 0;
    std::int32_t windowSectors_ = 0;
    SpeedWatchdog watchdog_;
    bool answers_ = true;
    bool aborted_ = false;
    bool haveOldMode_ = false;
    std::uint8_t oldDensity_ = 0;
    std::uint32_t oldBlockLength_ = 2048;
};

// The loops, one per strategy; each returns the read's result before the output is finished.
std::int32_t ReadSimple(ReadContext& c);
std::int32_t ReadBurst(ReadContext& c, int buffers, bool cached);
std::int32_t ReadJitterCorrected(ReadContext& c);

}  // namespace korvane
