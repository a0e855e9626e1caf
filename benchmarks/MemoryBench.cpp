// The program's memory while it rips a whole disc, through the rip harness (the program as it ships, driven
// in the place of the user): the disc is one track, ripped to WAV and compressed to MP3.
//  memory.peak    largest resident set, in MiB, for a 74-minute disc
//  memory.growth  that less the same for a 1-minute disc: what a longer disc costs, which should be nothing
// Memory is no time: one run of each counts.
#include "Bench.h"
#include "RipRun.h"

namespace {

using namespace quorvel::bench;

constexpr int kWholeDiscMinutes = 74;
constexpr double kPeakLimit = 120;
constexpr double kGrowthLimit = 5;

std::vector<Figure> Measure() {
    const RipRun whole = RunRipHarness(kWholeDiscMinutes);
    const RipRun minute = RunRipHarness(1);
    return {Single("memory.peak", whole.ok ? whole.peakMb : kFailed, kPeakLimit),
            Single("memory.growth", whole.ok && minute.ok ? whole.peakMb - minute.peakMb : kFailed, kGrowthLimit)};
}

const Register registered("memory", &Measure);

}  // namespace
