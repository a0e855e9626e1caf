#pragma once
// Figures of the benchmark program. A timed figure is a ratio of two sides measured in pairs, never an
// absolute time: each round runs both sides, one after the other, and the figure is the median of the
// rounds' ratios, printed with the least and the largest of them.

#include <functional>
#include <string>
#include <vector>

namespace quorvel::bench {

// A figure that cannot pass: what a run that failed gives.
inline constexpr double kFailed = 1e9;
// Rounds of every timed figure.
inline constexpr int kRounds = 5;

struct Figure {
    std::string name;
    double value = 0;
    double limit = 0;
    double min = 0;  // the least and the largest of the runs the value is the median of
    double max = 0;
};

// A figure of one measurement: value, min and max are the same.
Figure Single(std::string name, double value, double limit);
// The median of `runs` with their range. Any failed run (not finite, or kFailed) fails the figure.
Figure Median(std::string name, const std::vector<double>& runs, double limit);

// One side of a paired figure: seconds of one run, or a negative value when the run failed.
using Side = std::function<double()>;
// `kRounds` rounds of both sides, interleaved: odd rounds run ours first, even ones theirs first, so neither
// side always meets a warmer cache or a quieter machine. The ratios ours / theirs of each round.
std::vector<double> PairedRatios(const Side& ours, const Side& theirs);

// A benchmark measures one or more figures; it registers itself with a static Register object.
using Benchmark = std::function<std::vector<Figure>()>;

struct Register {
    Register(const char* name, Benchmark run);
};

}  // namespace quorvel::bench
