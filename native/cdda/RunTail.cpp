/*
 * Holds one run tail and the last start anchor for the whole process. A mutex guards the tail,
 * while the anchor is a separate atomic that is read without the lock. Keeping a new tail replaces
 * the one before.
 */
#include "cdda/RunTail.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "KorvaneACM.h"

namespace korvane {

namespace {

struct Kept {
    std::mutex mutex;
    std::optional<RunTail> tail;
};

// Never destroyed: a reader thread may still end its read while the process exits.
Kept& TheKept() {
    static auto* kept = new Kept;
    return *kept;
}

std::atomic<std::int32_t> startAnchor{CDDA_START_LONE};

}  // namespace

void KeepRunTail(RunTail tail) {
    Kept& k = TheKept();
    std::lock_guard lock(k.mutex);
    k.tail = std::move(tail);
}

std::optional<RunTail> RunTailBefore(std::uint8_t adapter, std::uint8_t target, std::uint8_t lun,
                                     std::int32_t startSector) {
    Kept& k = TheKept();
    std::lock_guard lock(k.mutex);
    // The drive must match and the ranges must touch exactly: a tail that ended at 15000 serves a
    // start of 15000, not 15001.
    if (!k.tail || k.tail->adapter != adapter || k.tail->target != target || k.tail->lun != lun ||
        k.tail->endSector != startSector || k.tail->frames.empty())
        return std::nullopt;
    // Returned as a copy, so the kept tail is still there if the read has to be repeated.
    return k.tail;
}

void ForgetRunTail() {
    Kept& k = TheKept();
    std::lock_guard lock(k.mutex);
    k.tail.reset();
}

void SetStartAnchor(std::int32_t how) { startAnchor.store(how); }

std::int32_t StartAnchor() { return startAnchor.load(); }

}  // namespace korvane

extern "C" KORVANE_API int32_t Korvane_ReadCDDASectorsStartAnchor(void) { return korvane::StartAnchor(); }
