/*
 * Collects the benchmarks that Register objects announce during static initialization, and runs
 * them from main. Each benchmark returns finished figures, which Single and Median build, the
 * latter often from the ratios of PairedRatios. Failure travels as the value kFailed, so it ends
 * up above any ordinary limit and in the exit status.
 */
#include "Bench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace quorvel::bench {

namespace {
std::vector<std::pair<const char*, Benchmark>>& Registry() {
    // Built on first use, because Register objects in other source files may be constructed before
    // this file's own statics.
    static std::vector<std::pair<const char*, Benchmark>> all;
    return all;
}
}  // namespace

Register::Register(const char* name, Benchmark run) { Registry().emplace_back(name, std::move(run)); }

Figure Single(std::string name, double value, double limit) { return {std::move(name), value, limit, value, value}; }

Figure Median(std::string name, const std::vector<double>& runs, double limit) {
    const bool failed = runs.empty() || std::any_of(runs.begin(), runs.end(),
                                                    [](double v) { return !std::isfinite(v) || v >= kFailed; });
    if (failed) return Single(std::move(name), kFailed, limit);
    std::vector<double> sorted = runs;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // Five runs give the third in order; four runs of 1, 2, 3 and 4 give (2 + 3) / 2 = 2.5.
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    return {std::move(name), median, limit, sorted.front(), sorted.back()};
}

std::vector<double> PairedRatios(const Side& ours, const Side& theirs) {
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        double a = 0, b = 0;
        if (round % 2 == 0) {
            a = ours();
            b = theirs();
        } else {
            b = theirs();
            a = ours();
        }
        // A single failed side spoils its round, and Median then fails the whole figure.
        ratios.push_back(a > 0 && b > 0 ? a / b : kFailed);
    }
    return ratios;
}

}  // namespace quorvel::bench

// Usage: quorvel-bench [NAME-PREFIX]. Prints "name value limit min max" per figure, then exits 1 when any
// value is above its limit.
int main(int argc, char** argv) {
    const char* only = argc > 1 ? argv[1] : "";
    bool over = false;
    for (auto& [name, run] : quorvel::bench::Registry()) {
        // An empty prefix compares zero characters and so selects every benchmark.
        if (std::strncmp(name, only, std::strlen(only)) != 0) continue;
        for (const auto& f : run()) {
            std::printf("%s %.3f %.3f %.3f %.3f\n", f.name.c_str(), f.value, f.limit, f.min, f.max);
            std::fflush(stdout);
            // Negated rather than written as value > limit, so that NaN counts as over too.
            over |= !(f.value <= f.limit);
        }
    }
    return over ? 1 : 0;
}
