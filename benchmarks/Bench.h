#pragma once
// Figures of the benchmark program. Each figure is a ratio measured in one run, never an absolute time.

#include <functional>
#include <string>
#include <vector>

namespace quorvel::bench {

struct Figure {
    std::string name;
    double value = 0;
    double limit = 0;
};

// A benchmark measures one or more figures; it registers itself with a static Register object.
using Benchmark = std::function<std::vector<Figure>()>;

struct Register {
    Register(const char* name, Benchmark run);
};

}  // namespace quorvel::bench
