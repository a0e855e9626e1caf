/*
 * Each command first passes a gate that can hold it unanswered, then runs under mutex_, one at a
 * time. Commands other than reads go to the inner device, with MODE SELECT watched for the block
 * length and density it sets. Reads are checked against the disc layout, the dialect and the bad
 * sectors, in that order, before data is fetched. Audio reads are then displaced and padded with
 * silence, while other reads pass through unchanged. The gate has its own mutex, so AwaitHeld and
 * Resume work while commands are stuck in it.
 */
#include "FaultyDrive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "Mmc.h"
#include "Msf.h"

namespace quorvel::testing {

using namespace mmc;

namespace {

// The count sits at a different place in each command: two bytes at 7, four at 6, or three at 6
// for READ CD. SetReadRange writes the same fields, so the two switches must stay in step.
std::uint32_t ReadCount(const ScsiCommand& c) {
    switch (c.cdb[0]) {
        case kRead10:
        case kReadCddaD4:
            return CdbField(c, 7, 2);
        case kRead12:
        case kReadCddaD8:
            return CdbField(c, 6, 4);
        default:
            return CdbField(c, 6, 3);
    }
}

void SetReadRange(ScsiCommand& c, std::int32_t lba, std::uint32_t count) {
    PutU32BE(c.cdb + 2, static_cast<std::uint32_t>(lba));
    switch (c.cdb[0]) {
        case kRead10:
        case kReadCddaD4:
            PutU16BE(c.cdb + 7, static_cast<std::uint16_t>(count));
            break;
        case kRead12:
        case kReadCddaD8:
            PutU32BE(c.cdb + 6, count);
            break;
        default:
            c.cdb[6] = static_cast<std::uint8_t>(count >> 16);
            PutU16BE(c.cdb + 7, static_cast<std::uint16_t>(count));
            break;
    }
}

bool IsReadOpcode(std::uint8_t op) {
    return op == kRead10 || op == kRead12 || op == kReadCd || op == kReadCddaD4 || op == kReadCddaD8;
}

// The residual equals the full length, which tells the caller that no data arrived.
ScsiResult Refuse(const ScsiCommand& c, std::uint8_t key, std::uint8_t asc) {
    ScsiResult r;
    r.residual = c.dataLength;
    SetCheckCondition(r, key, asc, 0);
    return r;
}

// Rounds down for negative values too, where plain division would round towards zero: FloorDiv(-4,
// 2352) is -1, not 0. The divisor must be positive.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

DriveDialect Only(std::vector<std::uint8_t> opcodes, bool rawBlocks, int density = -1, bool swapped = false) {
    DriveDialect d;
    d.audioReads = std::move(opcodes);
    d.needsRawBlocks = rawBlocks;
    d.requiredDensity = density;
    d.swapsBytes = swapped;
    return d;
}

}  // namespace

DriveDialect DriveDialect::Mmc() { return DriveDialect(); }
DriveDialect DriveDialect::ReadCdOnly() { return Only({kReadCd}, false); }
DriveDialect DriveDialect::D4Only() { return Only({kReadCddaD4}, false); }
DriveDialect DriveDialect::D8Only() { return Only({kReadCddaD8}, false); }
DriveDialect DriveDialect::D8AfterModeSelect() { return Only({kReadCddaD8}, true); }
DriveDialect DriveDialect::Read10AfterModeSelect(int density, bool swapped) {
    return Only({kRead10, kRead12}, true, density, swapped);
}

// The later initialisers read plan_, not the moved-from parameter, and so rely on plan_ being
// declared before random_ and readsLeft_.
FaultyDrive::FaultyDrive(std::shared_ptr<ScsiDevice> inner, FaultPlan plan)
    : inner_(std::move(inner)), plan_(std::move(plan)), random_(plan_.seed), readsLeft_(plan_.answeredReads) {}

// Counts down on reads alone until the drive stops; after that commands of any kind are held. With
// answeredReads at 2, two reads pass, the third is held, and so is an inquiry sent after it, until
// Resume() opens the gate for good.
bool FaultyDrive::Answers(const ScsiCommand& c, ScsiResult& failed) {
    std::unique_lock lock(holdMutex_);
    if (resumed_ || readsLeft_ < 0) return true;
    if (!stopped_) {
        if (!IsReadOpcode(c.cdb[0])) return true;
        if (readsLeft_ > 0) {
            --readsLeft_;
            return true;
        }
        stopped_ = true;  // from this read on, nothing is answered
    }
    ++held_;
    // Wakes AwaitHeld, which shares this condition variable with the held commands; each waiter
    // tests its own condition again.
    holdChanged_.notify_all();
    const auto released = [&] { return resumed_; };
    // A time-out of zero sets no limit, so such a command waits until Resume().
    if (c.timeoutMs > 0)
        holdChanged_.wait_for(lock, std::chrono::milliseconds(c.timeoutMs), released);
    else
        holdChanged_.wait(lock, released);
    --held_;
    // A command released by Resume() fails as timed out as well; it is not carried out late.
    failed = ScsiResult{};
    failed.error = ETIMEDOUT;
    failed.residual = c.dataLength;
    return false;
}

bool FaultyDrive::AwaitHeld(int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(holdMutex_);
    return holdChanged_.wait_for(lock, timeout, [&] { return held_.load() >= count; });
}

void FaultyDrive::Resume() {
    std::lock_guard lock(holdMutex_);
    resumed_ = true;
    holdChanged_.notify_all();
}

// Reads the table of contents from the inner device once and keeps it until a media change is
// reported. A failure leaves layoutKnown_ false, so the next read tries again. The caller holds
// mutex_.
bool FaultyDrive::LoadLayout() {
    if (layoutKnown_) return true;
    std::uint8_t toc[804] = {};
    ScsiCommand c;
    c.cdb[0] = kReadToc;
    PutU16BE(c.cdb + 7, sizeof toc);
    c.cdbLength = 10;
    c.direction = ScsiDirection::In;
    c.data = toc;
    c.dataLength = sizeof toc;
    if (!inner_->Execute(c).Ok()) return false;
    ByteReader r(toc, sizeof toc);
    const std::size_t length = r.U16BE();
    r.Skip(2);
    trackStarts_.clear();
    // The length field does not count its own two bytes, hence the + 2. Two tracks and the
    // lead-out give length 26, so entries are read at 4, 12 and 20, and the loop ends at 28.
    for (std::size_t at = 4; at + 8 <= length + 2 && at + 8 <= sizeof toc; at += 8) {
        r.Seek(at + 1);
        const std::uint8_t control = r.U8() & 0x0F;
        const std::uint8_t number = r.U8();
        r.Skip(1);
        const auto start = static_cast<std::int32_t>(r.U32BE());
        if (number == 0xAA)
            leadOut_ = start;
        else
            trackStarts_.emplace_back(start, (control & 0x04) == 0);
    }
    layoutKnown_ = r.Ok() && !trackStarts_.empty();
    return layoutKnown_;
}

bool FaultyDrive::IsAudio(std::int32_t lba, std::uint32_t count) const {
    if (lba < 0 || static_cast<std::int64_t>(lba) + count > leadOut_) return false;
    for (std::size_t k = 0; k < trackStarts_.size(); ++k) {
        const std::int32_t end = k + 1 < trackStarts_.size() ? trackStarts_[k + 1].first : leadOut_;
        // Skips tracks that the range does not touch. With a data track starting at 1000, five
        // sectors from 995 end just before it and are audio; six reach into it and are not.
        if (lba + static_cast<std::int32_t>(count) <= trackStarts_[k].first || lba >= end) continue;
        if (!trackStarts_[k].second) return false;
    }
    return true;
}

void FaultyDrive::Throttle(std::uint32_t sectors) {
    if (plan_.speedLimitX <= 0 || sectors == 0) return;
    // At a limit of 10, 75 sectors cost 100 ms.
    const auto cost = std::chrono::nanoseconds(static_cast<std::int64_t>(sectors) * 1'000'000'000 /
                                               (static_cast<std::int64_t>(plan_.speedLimitX) * kFramesPerSecond));
    // The drive streams at its speed: time it spent idle is not credited to later reads.
    busyUntil_ = std::max(busyUntil_, std::chrono::steady_clock::now()) + cost;
    std::this_thread::sleep_until(busyUntil_);
    // Adds the computed cost rather than the time slept, so DriveTime() does not depend on how
    // late the thread wakes.
    driveTimeNs_ += cost.count();
}

ScsiResult FaultyDrive::Execute(const ScsiCommand& c) {
    // This must come before mutex_ is taken: a held command that owned it would block the others,
    // and AwaitHeld could not see more than one held.
    if (ScsiResult failed; !Answers(c, failed)) return failed;
    std::lock_guard lock(mutex_);
    ++commands_;
    if (plan_.latency.count() > 0) std::this_thread::sleep_for(plan_.latency);
    const std::uint8_t op = c.cdb[0];
    if (std::find(plan_.deniedOpcodes.begin(), plan_.deniedOpcodes.end(), op) != plan_.deniedOpcodes.end()) {
        ScsiResult r;
        r.error = EPERM;
        r.residual = c.dataLength;
        return r;
    }
    if (!IsReadOpcode(op)) {
        ScsiResult r = inner_->Execute(c);
        // Another disc may be in the drive, so the next read fetches the layout again.
        if (r.MediaChanged()) layoutKnown_ = false;
        if ((op == kModeSelect6 || op == kModeSelect10) && r.Ok() && c.data) {
            // Follow the block descriptor, as the drive's read dialect depends on it.
            ByteReader p(c.data, c.dataLength);
            // The 6-byte command has a 4-byte header with the descriptor length at byte 3; the
            // 10-byte one has an 8-byte header with it at bytes 6 and 7. In the descriptor, the
            // density is followed by four skipped bytes and the three-byte block length.
            const bool ten = op == kModeSelect10;
            p.Seek(ten ? 6 : 3);
            const std::size_t descriptor = ten ? p.U16BE() : p.U8();
            if (descriptor >= 8 && p.Seek(ten ? 8 : 4)) {
                const std::uint8_t density = p.U8();
                p.Skip(4);
                const std::uint32_t length = p.U24BE();
                if (p.Ok()) {
                    density_ = density;
                    blockLength_ = length;
                }
            }
        }
        return r;
    }

    const std::int32_t lba = CdbLba(c);
    const std::uint32_t count = ReadCount(c);
    if (!LoadLayout()) return inner_->Execute(c);  // no disc: let the drive say so
    const bool vendor = op == kReadCddaD4 || op == kReadCddaD8;
    // Accepts READ CD as audio when it asks for any sector type or CD-DA, with main channel data
    // but no error flags or sub-channel. Each sector is then 2352 bytes, as ReadAudio assumes. For
    // example, 0x10 in byte 9 qualifies and 0x12 does not.
    const bool readCdAudio = op == kReadCd && ((c.cdb[1] >> 2) & 0x07) <= 1 && (c.cdb[9] & 0xF8) != 0 &&
                             (c.cdb[9] & 0x06) == 0 && c.cdb[10] == 0;
    const bool rawBlocks = (op == kRead10 || op == kRead12) && blockLength_ == kRawSectorBytes;
    const bool audio = IsAudio(lba, count) && count > 0;
    const auto& d = plan_.dialect;
    const bool spoken = std::find(d.audioReads.begin(), d.audioReads.end(), op) != d.audioReads.end();
    // This refusal covers data tracks too, while READ(10) and READ(12) still read data when the
    // dialect leaves them out.
    if ((vendor || op == kReadCd) && !spoken) return Refuse(c, kSenseIllegalRequest, kAscInvalidOpcode);
    const bool audioRead = audio && (vendor || readCdAudio || rawBlocks);
    if (audioRead) {
        if (!spoken || (d.needsRawBlocks && blockLength_ != kRawSectorBytes) ||
            (d.requiredDensity >= 0 && density_ != d.requiredDensity))
            return Refuse(c, kSenseIllegalRequest, kAscIllegalModeForTrack);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        auto bad = plan_.badSectors.find(lba + static_cast<std::int32_t>(i));
        if (bad == plan_.badSectors.end() || bad->second == 0) continue;
        // A positive count is used up by one for each failed read: 2 fails twice, then the sector
        // reads normally. The loop returns at the first failing sector, so later ones in the range
        // keep their counts.
        if (bad->second > 0) --bad->second;
        ScsiResult r = Refuse(c, kSenseMediumError, kAscUnrecoveredReadError);
        r.sense[0] |= 0x80;  // the information field holds the failing sector
        PutU32BE(r.sense + 3, static_cast<std::uint32_t>(bad->first));
        return r;
    }
    ScsiResult r = audioRead ? ReadAudio(c, lba, count) : inner_->Execute(c);
    if (r.Ok()) {
        sectorsRead_ += count;
        Throttle(count);
    }
    return r;
}

ScsiResult FaultyDrive::ReadAudio(const ScsiCommand& c, std::int32_t lba, std::uint32_t count) {
    int shift = 0;
    if (plan_.jitterFrames > 0)
        shift = std::uniform_int_distribution<int>(-plan_.jitterFrames, plan_.jitterFrames)(random_);
    lastDisplacement_ = shift;
    // Positions are bytes from sector 0, with 4 bytes to a stereo frame. Sector 100 with a shift
    // of -10 begins at 235160, inside sector 99, so sectors 99 and 100 are fetched and copying
    // starts 2312 bytes in.
    const std::int64_t first = static_cast<std::int64_t>(lba) * kRawSectorBytes + shift * 4;
    const std::int64_t end = first + static_cast<std::int64_t>(count) * kRawSectorBytes;
    // A read displaced off the audio meets the lead-out or a data track: silence there.
    std::int64_t audioBegin = 0;
    std::int64_t audioEnd = leadOut_;
    // Narrows the fetch to the audio around the request: the nearest data track after it sets the
    // end, the nearest before it the beginning. IsAudio has already ruled out a data track inside
    // the range.
    for (std::size_t k = 0; k < trackStarts_.size(); ++k) {
        if (trackStarts_[k].second) continue;
        const std::int64_t start = trackStarts_[k].first;
        const std::int64_t stop = k + 1 < trackStarts_.size() ? trackStarts_[k + 1].first : leadOut_;
        if (start >= lba + static_cast<std::int64_t>(count)) audioEnd = std::min(audioEnd, start);
        if (stop <= lba) audioBegin = std::max(audioBegin, stop);
    }
    const std::int64_t fromSector = std::max<std::int64_t>(audioBegin, FloorDiv(first, kRawSectorBytes));
    const std::int64_t toSector =
        std::min<std::int64_t>(audioEnd, FloorDiv(end + kRawSectorBytes - 1, kRawSectorBytes));

    // Whatever falls outside the disc reads as silence.
    std::vector<std::uint8_t> wanted(static_cast<std::size_t>(count) * kRawSectorBytes, 0);
    ScsiResult r;
    // A large shift can leave nothing to fetch; the buffer then stays silent and the inner device
    // is not asked.
    if (toSector > fromSector) {
        std::vector<std::uint8_t> fetched(static_cast<std::size_t>(toSector - fromSector) * kRawSectorBytes);
        ScsiCommand inner = c;
        SetReadRange(inner, static_cast<std::int32_t>(fromSector), static_cast<std::uint32_t>(toSector - fromSector));
        inner.data = fetched.data();
        inner.dataLength = static_cast<std::uint32_t>(fetched.size());
        r = inner_->Execute(inner);
        if (!r.Ok()) {
            r.residual = c.dataLength;
            return r;
        }
        const std::int64_t fetchedStart = fromSector * kRawSectorBytes;
        // Copies just the overlap. At sector 0 with a shift of -10, first is -40 and lo is 0, so
        // 40 zero bytes come before the disc's first sample.
        const std::int64_t lo = std::max(first, fetchedStart);
        const std::int64_t hi = std::min(end, fetchedStart + static_cast<std::int64_t>(fetched.size()));
        if (hi > lo)
            std::memcpy(wanted.data() + (lo - first), fetched.data() + (lo - fetchedStart),
                        static_cast<std::size_t>(hi - lo));
    }
    if (plan_.dialect.swapsBytes)
        for (std::size_t i = 0; i + 1 < wanted.size(); i += 2) std::swap(wanted[i], wanted[i + 1]);
    // A shorter caller buffer cuts the copy, and a longer one leaves a residual: two sectors into
    // 5000 bytes copy 4704 and leave 296.
    const std::size_t n =
        c.direction == ScsiDirection::In && c.data ? std::min<std::size_t>(wanted.size(), c.dataLength) : 0;
    if (n > 0) std::memcpy(c.data, wanted.data(), n);
    r.residual = c.dataLength - static_cast<std::uint32_t>(n);
    return r;
}

}  // namespace quorvel::testing
