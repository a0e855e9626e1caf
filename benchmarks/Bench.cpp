#include "Bench.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace quorvel::bench {

namespace {
std::vector<std::pair<const char*, Benchmark>>& Registry() {
    static std::vector<std::pair<const char*, Benchmark>> all;
    return all;
}
}  // namespace

Register::Register(const char* name, Benchmark run) { Registry().emplace_back(name, std::move(run)); }

}  // namespace quorvel::bench

// Usage: quorvel-bench [NAME-PREFIX]. Prints every figure, then exits 1 when any is above its limit.
int main(int argc, char** argv) {
    const char* only = argc > 1 ? argv[1] : "";
    bool over = false;
    for (auto& [name, run] : quorvel::bench::Registry()) {
        if (std::strncmp(name, only, std::strlen(only)) != 0) continue;
        for (const auto& f : run()) {
            std::printf("%s %.3f %.3f\n", f.name.c_str(), f.value, f.limit);
            over |= f.value > f.limit;
        }
    }
    std::fflush(stdout);
    return over ? 1 : 0;
}
