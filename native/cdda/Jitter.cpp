#include "cdda/Jitter.h"

#include <algorithm>

namespace korvane {

namespace {

// Bit 0 of the word: some drives round the left sample's lowest bit differently on every read.
constexpr std::uint32_t kIgnoredBits = 0xFFFFFFFEu;

// True when the new block, laid `overlap` frames before the tail's end, equals the tail wherever both have
// frames, with fewer than `budget` unequal frames. Compared from the end backwards, so that a wrong
// candidate fails fast; next[0] itself is not compared.
bool Fits(const std::uint32_t* tailEnd, const std::uint32_t* next, std::int32_t nextFrames, std::int32_t overlap,
          std::int32_t budget) {
    const std::uint32_t* p = tailEnd - overlap;
    for (std::int32_t j = std::min(overlap, nextFrames) - 1; j >= 1; --j)
        if (((p[j] ^ next[j]) & kIgnoredBits) != 0 && --budget < 1) return false;
    return true;
}

}  // namespace

JitterMatch MatchOverlap(const std::uint32_t* tail, std::int32_t tailFrames, const std::uint32_t* next,
                         std::int32_t nextFrames, std::int32_t expectedOverlap, std::int32_t radius,
                         std::int32_t sectors) {
    JitterMatch none;
    none.eraseSectors = std::max(0, expectedOverlap / kFramesPerSector);
    none.eraseBytes = none.eraseSectors * kSectorBytes;
    if (!tail || !next || sectors <= 0 || radius < 0) return none;
    // Overlaps worth trying: a sector at least and no more than the tail holds. A new block that lies wholly
    // inside the tail (a read displaced early at the range's end) matches too and simply brings nothing new.
    if (nextFrames < kMinOverlapFrames) return none;
    const std::int32_t lowest = std::max(kMinOverlapFrames, expectedOverlap - radius);
    const std::int32_t highest = std::min(tailFrames, expectedOverlap + radius);
    if (lowest > highest) return none;
    const std::uint32_t* tailEnd = tail + tailFrames;
    const std::int32_t tolerance = kMismatchesPerSector * sectors;
    for (const std::int32_t budget : {1, tolerance}) {
        // Nearest first: the asked position, one frame later, one frame earlier, two later ...
        for (std::int32_t step = 0; step <= 2 * radius; ++step) {
            const std::int32_t shift = (step + 1) / 2 * (step % 2 ? 1 : -1);  // 0, +1, -1, +2, -2 ...
            const std::int32_t overlap = expectedOverlap - shift;             // later data overlaps less
            if (overlap < lowest || overlap > highest) continue;
            if (!Fits(tailEnd, next, nextFrames, overlap, budget)) continue;
            JitterMatch found;
            found.match = true;
            found.eraseBytes = 4 * overlap;
            found.eraseSectors = found.eraseBytes / kSectorBytes;
            return found;
        }
        if (tolerance <= 1) break;
    }
    return none;
}

JitterMatch Match(const std::uint32_t* previous, std::int32_t previousSectors, const std::uint32_t* next,
                  std::int32_t nextSectors, std::int32_t overlap) {
    overlap = std::min(overlap, previousSectors / 2);
    const std::int32_t window = 2 * overlap * kFramesPerSector;
    const std::int32_t asked = overlap * kFramesPerSector;
    if (overlap <= 0) return MatchOverlap(nullptr, 0, nullptr, 0, 0, 0, 0);
    return MatchOverlap(previous + (previousSectors * kFramesPerSector - window), window, next,
                        nextSectors * kFramesPerSector, asked, asked, overlap);
}

}  // namespace korvane
