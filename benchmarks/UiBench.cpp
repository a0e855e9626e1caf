// The main window, on a private X display with no window manager:
//  ui.start  time from starting the built program (splash off) to a usable main window, against the same for
//            a bare Qt main window. "Usable" is watched from outside: the first top-level window the process
//            maps answers the window manager's ping within 50 ms, three times in a row, so its event loop
//            runs and is idle.
//            The faster of three starts counts on each side.
//  ui.idle   cores used (CPU time of all its threads over wall time) by the program idle on the CD ripper
//            page with the demo disc in the image drive, over five seconds after it has settled.
//  ui.stall  the longest gap, in milliseconds, between ticks of a timer in the window's thread while the
//            window rips five minutes of music and compresses them to MP3 (the rip harness).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "Bench.h"
#include "ChildProcess.h"
#include "ProgramHome.h"
#include "RipRun.h"
#include "VirtualDisplay.h"
#include "WindowWatch.h"

namespace {

using namespace quorvel::bench;
using Clock = std::chrono::steady_clock;

constexpr int kStarts = 3;
constexpr int kUsableTimeoutMs = 60000;
constexpr int kShutDownMs = 30000;
constexpr auto kSettle = std::chrono::seconds(2);
constexpr auto kIdleSpan = std::chrono::seconds(5);
constexpr int kStallMinutes = 5;
constexpr double kFailed = 1e9;  // a figure that cannot pass

constexpr double kStartLimit = 5.0;
constexpr double kIdleLimit = 0.01;
constexpr double kStallLimit = 100;

std::string DemoDisc() { return BuildTree() + "/share/quorvel/demo/demo.cue"; }

// One start to a usable window; the program then ends as at log-out. Seconds, or infinity when it failed.
// With `idle`, the cores it used while idle are measured before it ends.
// The program must end in order, with status 0; the bare window may end by the signal.
double StartSeconds(const std::string& program, const ProgramHome& home, const VirtualDisplay& display, bool orderly,
                    double* idle = nullptr) {
    WindowWatch watch(display.Name());
    if (!watch.Connected()) return INFINITY;
    ChildProcess child;
    const auto start = Clock::now();
    if (!child.Start({program}, home.Environment(display.Name(), {"QUORVEL_DISC_IMAGES=" + DemoDisc()})))
        return INFINITY;
    Clock::time_point usable;
    const bool up = watch.WaitUsable(child.Pid(), kUsableTimeoutMs, &usable);
    if (up && idle) {
        std::this_thread::sleep_for(kSettle);
        const double cpuBefore = CpuSeconds(child.Pid());
        const auto wallBefore = Clock::now();
        std::this_thread::sleep_for(kIdleSpan);
        const double cpuAfter = CpuSeconds(child.Pid());
        const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
        *idle = cpuBefore >= 0 && cpuAfter >= cpuBefore ? (cpuAfter - cpuBefore) / wall : kFailed;
    }
    child.Terminate();
    const ChildEnd end = child.Wait(kShutDownMs);
    // A program that did not come up, or did not end in order, gives no figure.
    if (!up || !end.ended || (orderly && !(end.exited && end.status == 0))) return INFINITY;
    return std::chrono::duration<double>(usable - start).count();
}

std::vector<Figure> Measure() {
    std::vector<Figure> figures;
    {
        VirtualDisplay display;
        ProgramHome quorvel;
        ProgramHome bare;
        double program = INFINITY, yardstick = INFINITY, idle = kFailed;
        if (!display.Name().empty() && !quorvel.Path().empty() && !bare.Path().empty()) {
            quorvel.WriteSettings({});
            for (int i = 0; i < kStarts; ++i) {
                yardstick = std::min(
                    yardstick, StartSeconds(BuildTree() + "/benchmarks/quorvel-bare-window", bare, display, false));
                program = std::min(program, StartSeconds(BuildTree() + "/bin/Quorvel", quorvel, display, true));
            }
            // The CD ripper page as the page the last run left open.
            quorvel.WriteSettings({{"Settings", "ActiveModule", "CDRIPPER"}});
            if (!std::isfinite(StartSeconds(BuildTree() + "/bin/Quorvel", quorvel, display, true, &idle)))
                idle = kFailed;
        }
        const bool measured = std::isfinite(program) && std::isfinite(yardstick) && yardstick > 0;
        figures.push_back({"ui.start", measured ? program / yardstick : kFailed, kStartLimit});
        figures.push_back({"ui.idle", idle, kIdleLimit});
    }
    const RipRun rip = RunRipHarness(kStallMinutes);
    figures.push_back({"ui.stall", rip.ok ? rip.stallMs : kFailed, kStallLimit});
    return figures;
}

const Register registered("ui", &Measure);

}  // namespace
