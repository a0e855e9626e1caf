/*
 * Carries the state of one audio read and gives the read loops their operations: issue, wait,
 * report, watch and retire. Issue fills a slot and submits it; Wait sleeps in short slices and
 * calls Report between them, which publishes progress and brings back an abort request. A slot the
 * transport may still write to is released from its owner and not freed, and Replace puts a new
 * one in its place. The block length switch and its restoration go through Control, which uses a
 * temporary slot of its own.
 */
#include "cdda/ReadContext.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "cdda/Jitter.h"
#include "cdda/LiveReport.h"
#include "cdda/Reader.h"
#include "os/ByteReader.h"

namespace korvane {

namespace {

constexpr int kCompletionTimeoutMs = 10000;
std::atomic<int> completionTimeoutMs{kCompletionTimeoutMs};
// While a wait lasts, progress is reported this often: the caller's window stays alive and a Cancel is seen.
constexpr int kWaitSliceMs = 200;
// How long the requests still out when a read ends may take to come back before they are given up.
constexpr int kRetireGraceMs = 200;

constexpr std::uint8_t kModeSense6 = 0x1A;
constexpr std::uint8_t kModeSelect6 = 0x15;
constexpr std::uint8_t kErrorRecoveryPage = 0x01;
constexpr std::uint8_t kModeBytes = 12;  // header and one block descriptor
constexpr std::uint32_t kRawBlockLength = 2352;
// What a drive that cannot tell is taken to use.
constexpr std::uint32_t kCookedBlockLength = 2048;
constexpr std::int32_t kSectorsPerSecond = 75;
constexpr std::int64_t kSpeedWindowMs = 1000;

// Speed in hundredths of the normal 75 sectors a second: 750 sectors in 2000 ms give 10000 * 100 /
// 2000 = 500, five times normal.
std::int32_t Speed(std::int64_t sectors, std::int64_t ms) {
    if (ms <= 0 || sectors <= 0) return 0;
    const auto s = static_cast<std::uint64_t>(sectors);
    return static_cast<std::int32_t>((s * 1000 / kSectorsPerSecond) * 100 / static_cast<std::uint64_t>(ms));
}

}  // namespace

void SetCompletionTimeoutForTesting(int milliseconds) {
    completionTimeoutMs = milliseconds > 0 ? milliseconds : kCompletionTimeoutMs;
}

int CompletionTimeoutMs() { return completionTimeoutMs.load(); }

// Counts speeds below a tenth of the best while they do not rise above the lowest seen. With a
// best of 4000, six reports of 300 in a row bring count to 6 and fire; a 310 after some of them
// clears the count and then counts as 1.
bool SpeedWatchdog::Fires(std::int32_t speed) {
    if (best == 0) {
        best = lowest = speed;
        count = 0;
    }
    if (speed > lowest)
        count = 0;
    else
        lowest = speed;
    if (speed >= best) best = speed;
    if (speed < best / 10) ++count;
    return count > 5;
}

ReadContext::ReadContext(CDDAReadRequest& r, CDDAProgressCallback callback, ReadTarget to)
    : request(r), target(to), callback_(callback), start_(std::chrono::steady_clock::now()) {}

// Runs before the slots are destroyed, so none is freed while a request on it is still out.
ReadContext::~ReadContext() { Retire(); }

std::int64_t ReadContext::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - start_).count();
}

// perRead must be set before this, as it sizes the buffers. After a failure the slots already made
// stay in the list and go with the context.
bool ReadContext::MakeSlots(int count) {
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<ReadSlot> slot(NewSlot(static_cast<std::uint32_t>(perRead) * kSectorBytes));
        if (!slot) return false;
        slots_.push_back(std::move(slot));
    }
    return true;
}

bool ReadContext::Replace(int i) {
    // The transport may still write into the old slot: it is given up for good, never freed.
    static_cast<void>(slots_[static_cast<std::size_t>(i)].release());
    // If memory is short the entry stays null, which HasSlot reports to the loops.
    slots_[static_cast<std::size_t>(i)].reset(NewSlot(static_cast<std::uint32_t>(perRead) * kSectorBytes));
    return slots_[static_cast<std::size_t>(i)] != nullptr;
}

void ReadContext::Issue(int i, std::int32_t address, std::int32_t count) {
    ReadSlot& slot = Slot(i);
    slot.address = address;
    slot.count = count;
    std::uint8_t cdb[SRB_CDB_AREA];
    std::uint8_t length = 0;
    BuildReadCdb(request.ReadCommand, request.Lun, address, count, cdb, &length);
    // The whole buffer is offered even when fewer sectors are asked for, as drivers expect.
    Submit(slot, target, cdb, length, SRB_DIR_IN, slot.bufferBytes);
}

// On an abort keep stays true although the request is still in flight, so the caller must still
// retire it or give it up.
std::int32_t ReadContext::WaitFor(ReadSlot& slot, bool& keep) {
    keep = true;
    const std::int64_t deadline = SteadyMs() + CompletionTimeoutMs();
    for (;;) {
        const std::int64_t left = deadline - SteadyMs();
        if (Await(slot, static_cast<int>(std::clamp<std::int64_t>(left, 0, kWaitSliceMs)))) return CDDA_OK;
        if (SteadyMs() >= deadline) {
            // One time-out for the drive to answer: past it the request is given up, not waited for again.
            answers_ = false;
            keep = GiveUp(slot, target);
            return CDDA_READ_FAILED;
        }
        // Passes the count already reported, so that a wait refreshes the times without claiming
        // progress.
        if (Report(report.SectorsRead) != CDDA_OK) {
            aborted_ = true;
            return CDDA_ABORTED;
        }
    }
}

std::int32_t ReadContext::Wait(int i) {
    bool keep = true;
    const std::int32_t r = WaitFor(Slot(i), keep);
    if (!keep) Replace(i);
    return r;
}

std::int32_t ReadContext::ReadInto(int i, std::int32_t address, std::int32_t count) {
    Issue(i, address, count);
    if (const std::int32_t r = Wait(i); r != CDDA_OK) return r;
    // A finished wait says only that the request completed; whether it read anything is judged
    // here.
    return slots_[static_cast<std::size_t>(i)] && Succeeded(Slot(i)) ? CDDA_OK : CDDA_READ_FAILED;
}

void ReadContext::Retire() {
    // One grace for all of them, not one per request.
    const std::int64_t deadline = SteadyMs() + kRetireGraceMs;
    for (auto& slot : slots_) {
        if (!slot || !slot->inFlight) continue;
        // If the first read takes 150 ms of the 200, the others share the remaining 50. Past the
        // deadline the wait is 0, which still picks up a read that has completed.
        if (Await(*slot, static_cast<int>(std::max<std::int64_t>(0, deadline - SteadyMs())))) continue;
        answers_ = false;
        if (!GiveUp(*slot, target)) static_cast<void>(slot.release());  // never freed here: see Replace
    }
}

// Sends a six-byte command and waits for it. For input, data is written only on success, so the
// caller's defaults survive a failure.
bool ReadContext::Control(const std::uint8_t* cdb, std::uint8_t direction, std::uint8_t* data, std::uint32_t length) {
    std::unique_ptr<ReadSlot> slot(NewSlot(length));
    if (!slot) return false;
    if (direction == SRB_DIR_OUT) std::memcpy(slot->buffer, data, length);
    Submit(*slot, target, cdb, 6, direction, length);
    bool keep = true;
    const std::int32_t r = WaitFor(*slot, keep);
    if (r != CDDA_OK) {
        // After an abort the request is still out and must be given up before the slot can be
        // freed on return.
        if (keep && !GiveUp(*slot, target)) keep = false;
        if (!keep) static_cast<void>(slot.release());
        return false;
    }
    if (!Succeeded(*slot)) return false;
    if (direction == SRB_DIR_IN) std::memcpy(data, slot->buffer, length);
    return true;
}

bool ReadContext::SwitchToRawBlocks() {
    const auto lunBits = static_cast<std::uint8_t>(request.Lun << 5);
    const std::uint8_t sense[6] = {kModeSense6, lunBits, kErrorRecoveryPage, 0, kModeBytes, 0};
    std::uint8_t answer[kModeBytes] = {};
    oldBlockLength_ = kCookedBlockLength;
    oldDensity_ = 0;
    if (Control(sense, SRB_DIR_IN, answer, kModeBytes)) {
        quorvel::ByteReader r(answer, sizeof answer);
        r.Skip(3);
        // The fourth header byte is the length of the block descriptors; below 8 there is none and
        // the defaults stay. Otherwise density is byte 4, and skipping 4 more leads to the block
        // length in bytes 9 to 11.
        if (r.U8() >= 8) {
            oldDensity_ = r.U8();
            r.Skip(4);
            oldBlockLength_ = r.U24BE();
        }
    }
    // Set before the select, so that the restore is tried even when the select fails or times out
    // and its effect is unknown.
    haveOldMode_ = true;
    const std::uint8_t select[6] = {kModeSelect6, lunBits, 0, 0, kModeBytes, 0};
    std::uint8_t parameters[kModeBytes] = {0, 0, 0, 8, request.Density, 0, 0, 0, 0, 0, 0, 0};
    // The length is stored high byte first: 2352 is 0x000930, giving 00, 09, 30.
    parameters[9] = static_cast<std::uint8_t>(kRawBlockLength >> 16);
    parameters[10] = static_cast<std::uint8_t>(kRawBlockLength >> 8);
    parameters[11] = static_cast<std::uint8_t>(kRawBlockLength);
    return Control(select, SRB_DIR_OUT, parameters, kModeBytes);
}

void ReadContext::RestoreBlockLength() {
    if (!haveOldMode_) return;
    haveOldMode_ = false;
    const std::uint8_t select[6] = {kModeSelect6, static_cast<std::uint8_t>(request.Lun << 5), 0, 0, kModeBytes, 0};
    std::uint8_t parameters[kModeBytes] = {0, 0, 0, 8, oldDensity_, 0, 0, 0, 0, 0, 0, 0};
    parameters[9] = static_cast<std::uint8_t>(oldBlockLength_ >> 16);
    parameters[10] = static_cast<std::uint8_t>(oldBlockLength_ >> 8);
    parameters[11] = static_cast<std::uint8_t>(oldBlockLength_);
    // The audio is read by now; a drive that refuses to switch back does not spoil it.
    static_cast<void>(Control(select, SRB_DIR_OUT, parameters, kModeBytes));
}

void ReadContext::Normalise(std::uint8_t* data, std::uint32_t bytes) const {
    if (request.SwapBytes != 1) return;
    // The bound i + 1 leaves an odd last byte untouched.
    for (std::uint32_t i = 0; i + 1 < bytes; i += 2) std::swap(data[i], data[i + 1]);
}

std::int32_t ReadContext::Report(std::int32_t sectorsDone) {
    const std::int64_t now = NowMs();
    report.ElapsedMs = static_cast<std::int32_t>(now);
    report.SectorsRead = sectorsDone;
    // Hundredths of a percent: 1500 of 6000 sectors give 2500. The product needs 64 bits, as it
    // passes the 32-bit range beyond 214748 sectors.
    report.Percent =
        total > 0 ? static_cast<std::int32_t>(static_cast<std::int64_t>(sectorsDone) * 10000 / total) : 10000;
    if (now > 0) report.AverageSpeed = Speed(sectorsDone, now);
    // CurrentSpeed keeps its last value until more than a second has passed, then a new window
    // starts here.
    if (now - windowMs_ > kSpeedWindowMs) {
        report.CurrentSpeed = Speed(sectorsDone - windowSectors_, now - windowMs_);
        windowMs_ = now;
        windowSectors_ = sectorsDone;
    }
    report.PeakLevel = output.PeakLevel();
    report.Abort = PublishLiveReport(report);
    if (callback_) {
        callback_(&report);
        // The next Report overwrites report.Abort with what the live record returns, so a request
        // made by the callback has to be stored there too.
        if (report.Abort != 0) RequestAbort(report.Abort);
    } else if (request.ProgressEvent != 0) {
        quorvel::SetEvent(static_cast<quorvel::EventHandle>(request.ProgressEvent));
    }
    return report.Abort != 0 ? CDDA_ABORTED : CDDA_OK;
}

std::int32_t ReadContext::Watch() {
    if (request.SpeedWatchdog != 1) return CDDA_OK;
    // Until the first speed window closes CurrentSpeed is 0, which leaves best at 0 and cannot
    // fire.
    return watchdog_.Fires(report.CurrentSpeed) ? CDDA_TOO_SLOW : CDDA_OK;
}

}  // namespace korvane
