// The four read strategies. Each reads [StartSector, EndSector) into the context's output and reports after
// every block; the caller finishes the output and retires any read still in flight.
#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <vector>

#include "cdda/Jitter.h"
#include "cdda/LiveReport.h"
#include "cdda/ReadContext.h"
#include "cdda/RunTail.h"

namespace korvane {

namespace {

static_assert(std::endian::native == std::endian::little, "frames are compared as little-endian words");

// Failed matches in a row before jitter correction gives up.
constexpr int kMaxResyncs = 30;
// Reads of the range's end that may still bring frames the first read was displaced past.
constexpr int kMaxEndRereads = 30;

std::int32_t Bytes(std::int32_t sectors) { return sectors * kSectorBytes; }

}  // namespace

std::int32_t ReadSimple(ReadContext& c) {
    if (!c.MakeSlots(1)) return CDDA_NO_MEMORY;
    std::int32_t address = c.request.StartSector;
    std::int32_t done = 0;
    int retries = 0;
    while (done < c.total) {
        const std::int32_t count = std::min(c.perRead, c.total - done);
        if (const std::int32_t read = c.ReadInto(0, address, count); read != CDDA_OK) {
            if (read == CDDA_ABORTED) return CDDA_ABORTED;
            if (!c.HasSlot(0)) return CDDA_NO_MEMORY;
            if (++retries > c.request.ReadRetries) return CDDA_READ_FAILED;
            if (c.Report(done) != CDDA_OK) return CDDA_ABORTED;
            continue;
        }
        retries = 0;
        ReadSlot& slot = c.Slot(0);
        c.Normalise(slot.buffer, static_cast<std::uint32_t>(Bytes(count)));
        if (const std::int32_t r = c.output.Block(slot.buffer, static_cast<std::uint32_t>(Bytes(count))); r != CDDA_OK)
            return r;
        done += count;
        address += count;
        if (c.Report(done) != CDDA_OK) return CDDA_ABORTED;
        if (c.Watch() != CDDA_OK) return CDDA_TOO_SLOW;
    }
    return CDDA_OK;
}

std::int32_t ReadBurst(ReadContext& c, int buffers, bool cached) {
    if (!c.MakeSlots(buffers)) return CDDA_NO_MEMORY;
    if (cached && !c.output.UseCache(static_cast<std::size_t>(buffers) * static_cast<std::size_t>(Bytes(c.perRead))))
        return CDDA_NO_MEMORY;
    std::deque<int> inFlight;  // oldest first
    int next = 0;
    std::int32_t issued = 0;
    std::int32_t done = 0;
    std::int64_t cycleStart = SteadyMs();
    while (done < c.total) {
        // Every free buffer gets a read before the oldest is waited for, so the drive always has work queued.
        while (static_cast<int>(inFlight.size()) < buffers && issued < c.total) {
            const std::int32_t count = std::min(c.perRead, c.total - issued);
            c.Issue(next, c.request.StartSector + issued, count);
            inFlight.push_back(next);
            next = (next + 1) % buffers;
            issued += count;
        }
        const int i = inFlight.front();
        inFlight.pop_front();
        const std::int64_t waitFrom = SteadyMs();
        const std::int32_t completed = c.Wait(i);
        const std::int64_t waited = SteadyMs() - waitFrom;
        // Aborted while waiting: the reads still out are given up with the others when the read ends.
        if (completed == CDDA_ABORTED) return CDDA_ABORTED;
        if (completed != CDDA_OK || !c.HasSlot(i) || !Succeeded(c.Slot(i))) return CDDA_READ_FAILED;
        ReadSlot& slot = c.Slot(i);
        c.report.WaitTimeMs += static_cast<std::int32_t>(waited);
        c.report.ReadTimeMs += static_cast<std::int32_t>(SteadyMs() - slot.issuedMs);

        const std::int64_t writeFrom = SteadyMs();
        const auto bytes = static_cast<std::uint32_t>(Bytes(slot.count));
        c.Normalise(slot.buffer, bytes);
        // In a burst an encoder that fails is reported as a failed write.
        if (c.output.Block(slot.buffer, bytes) != CDDA_OK) return CDDA_WRITE_FAILED;
        c.report.WriteTimeMs += static_cast<std::int32_t>(SteadyMs() - writeFrom) + (done == 0 ? 1 : 0);
        done += slot.count;

        const std::int64_t now = SteadyMs();
        const std::int64_t cycle = now - cycleStart;
        cycleStart = now;
        c.report.WaitPercent = waited >= 1 && cycle >= 1
                                   ? static_cast<std::int32_t>(std::min<std::int64_t>(100, waited * 100 / cycle))
                                   : 0;
        c.report.LoadPercent = 100 - c.report.WaitPercent;
        if (c.report.LoadPercent > 99) {
            c.report.LoadPercent = 100;
            ++c.report.FullLoadCount;
        }
        c.report.MaxLoadPercent = RaiseMaxLoad(c.report.LoadPercent);
        if (c.Report(done) != CDDA_OK) return CDDA_ABORTED;
        if (c.Watch() != CDDA_OK) return CDDA_TOO_SLOW;
    }
    return cached ? c.output.FlushCache() : CDDA_OK;
}

std::int32_t ReadJitterCorrected(ReadContext& c) {
    if (!c.MakeSlots(1)) return CDDA_NO_MEMORY;
    const CDDAReadRequest& r = c.request;
    const std::int32_t n = c.overlap;
    const std::int64_t need = static_cast<std::int64_t>(c.total) * kFramesPerSector;
    // The written audio's last frames: enough for the asked overlap, a sector of alignment and the search.
    const std::int32_t tailCapacity = (2 * n + 1) * kFramesPerSector;
    std::vector<std::uint32_t> tail(static_cast<std::size_t>(tailCapacity));
    std::vector<std::uint32_t> block(static_cast<std::size_t>(c.perRead) * kFramesPerSector);
    std::int32_t tailFrames = 0;
    std::int64_t have = 0;
    int retries = 0;
    int resyncs = 0;
    int endRereads = 0;
    bool first = true;
    bool padded = false;
    // The range's end may be completed from the audio that follows it, as far as a displacement can reach.
    const std::int32_t limit = r.ReadLimit > r.EndSector ? std::min(r.ReadLimit, r.EndSector + n) : r.EndSector;
    // A read that continues the one before joins its first block to the audio that read ended with, exactly as
    // later blocks join the blocks before them, reading from n sectors before the range.
    std::int32_t lowest = r.StartSector;
    if (r.ContinueRun == 1) {
        c.startAnchor = CDDA_START_UNANCHORED;
        const auto before = RunTailBefore(r.Adapter, r.Target, r.Lun, r.StartSector);
        if (before && r.StartSector >= n) {
            tailFrames = std::min(static_cast<std::int32_t>(before->frames.size()), tailCapacity);
            std::memcpy(tail.data(), before->frames.data() + (before->frames.size() - tailFrames),
                        static_cast<std::size_t>(tailFrames) * 4);
            lowest = r.StartSector - n;
            first = false;
        }
    }
    while (have < need) {
        const std::int32_t done = static_cast<std::int32_t>(have / kFramesPerSector);
        // Each later block starts n sectors before the end of what was written, so it overlaps by n sectors and
        // the part of a sector the audio ends in.
        const std::int32_t address = first ? r.StartSector : std::max(lowest, r.StartSector + done - n);
        const std::int32_t count = std::min(c.perRead, limit - address);
        if (const std::int32_t read = c.ReadInto(0, address, count); read != CDDA_OK) {
            if (read == CDDA_ABORTED) return CDDA_ABORTED;
            if (!c.HasSlot(0)) return CDDA_NO_MEMORY;
            if (++retries > r.ReadRetries) return CDDA_READ_FAILED;
            if (c.Report(done) != CDDA_OK) return CDDA_ABORTED;
            continue;
        }
        retries = 0;
        ReadSlot& slot = c.Slot(0);
        const std::int32_t frames = count * kFramesPerSector;
        c.Normalise(slot.buffer, static_cast<std::uint32_t>(Bytes(count)));
        std::memcpy(block.data(), slot.buffer, static_cast<std::size_t>(Bytes(count)));
        std::int32_t skip = 0;
        if (!first) {
            const auto expected =
                static_cast<std::int32_t>(have - static_cast<std::int64_t>(address - r.StartSector) * kFramesPerSector);
            const JitterMatch m =
                MatchOverlap(tail.data(), tailFrames, block.data(), frames, expected, n * kFramesPerSector, n);
            if (!m.match) {
                ++c.report.JitterResyncs;
                if (c.Report(done) != CDDA_OK) return CDDA_ABORTED;
                if (++resyncs > kMaxResyncs) {
                    if (have > 0 || lowest == r.StartSector) return CDDA_LOST_SYNC;
                    // The end of the read before cannot be found: this read begins on its own after all.
                    lowest = r.StartSector;
                    tailFrames = 0;
                    first = true;
                    resyncs = 0;
                }
                continue;
            }
            resyncs = 0;
            skip = m.eraseBytes / 4;
            if (have == 0 && lowest < r.StartSector) c.startAnchor = CDDA_START_ANCHORED;
        }
        first = false;
        const auto emit = static_cast<std::int32_t>(std::min<std::int64_t>(std::max(0, frames - skip), need - have));
        if (emit > 0) {
            if (const std::int32_t e = c.output.Block(slot.buffer + 4 * skip, static_cast<std::uint32_t>(4 * emit));
                e != CDDA_OK)
                return e;
            // Keep the last frames written as the tail the next block is matched against.
            const std::int32_t kept = std::min(tailFrames, tailCapacity - std::min(emit, tailCapacity));
            std::memmove(tail.data(), tail.data() + (tailFrames - kept), static_cast<std::size_t>(kept) * 4);
            const std::int32_t fresh = std::min(emit, tailCapacity);
            std::memcpy(tail.data() + kept, block.data() + skip + (emit - fresh), static_cast<std::size_t>(fresh) * 4);
            tailFrames = kept + fresh;
            have += emit;
        }
        if (have < need && address + count >= limit && ++endRereads > kMaxEndRereads) {
            // The first read was displaced late: what it would need lies past the range. Silence stands in.
            std::vector<std::uint8_t> silence(static_cast<std::size_t>(need - have) * 4, 0);
            if (const std::int32_t e = c.output.Block(silence.data(), static_cast<std::uint32_t>(silence.size()));
                e != CDDA_OK)
                return e;
            have = need;
            padded = true;
        }
        if (c.Report(static_cast<std::int32_t>(have / kFramesPerSector)) != CDDA_OK) return CDDA_ABORTED;
        if (c.Watch() != CDDA_OK) return CDDA_TOO_SLOW;
    }
    if (!padded) c.endTail.assign(tail.begin(), tail.begin() + tailFrames);
    return CDDA_OK;
}

}  // namespace korvane
