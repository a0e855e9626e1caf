// The main window, on a private X display with no window manager:
//  ui.start    time from starting the built program (splash off) to a usable main window, against the same for
//              a bare Qt main window, in paired rounds. "Usable" is watched from outside: the first top-level
//              window the process maps answers the window manager's ping within 50 ms, three times in a row,
//              so its event loop runs and is idle.
//  ui.idle     cores used (CPU time of all its threads over wall time) by the program idle on the CD ripper
//              page with the demo disc in the image drive, over five seconds after it has settled.
//  ui.wakeups  voluntary context switches per second of all the program's threads, idle with the options
//              dialog open over the tag editor page, over five seconds after it has settled: how often it
//              wakes with nothing to do.
//  ui.stall    the longest gap, in milliseconds, between ticks of a timer in the window's thread while the
//              window rips five minutes of music and compresses them to MP3 (the rip harness).
// Each is the median of its rounds.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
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

constexpr int kUsableTimeoutMs = 60000;
constexpr int kShutDownMs = 30000;
constexpr auto kSettle = std::chrono::seconds(2);
constexpr auto kIdleSpan = std::chrono::seconds(5);
constexpr auto kDialogCheck = std::chrono::milliseconds(50);
constexpr int kStallMinutes = 5;

constexpr double kStartLimit = 5.0;
constexpr double kIdleLimit = 0.01;
constexpr double kWakeupLimit = 20;
constexpr double kStallLimit = 100;

std::string DemoDisc() { return BuildTree() + "/share/quorvel/demo/demo.cue"; }

// Voluntary context switches of all threads of `pid` so far; negative when they cannot be read.
double VoluntarySwitches(pid_t pid) {
    std::error_code error;
    double total = 0;
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "status");
        std::string word;
        while (in >> word)
            if (word == "voluntary_ctxt_switches:") {
                double n = 0;
                if (in >> n) {
                    total += n;
                    any = true;
                }
            }
    }
    return any ? total : -1;
}

// What a counter of `pid` (CPU seconds, switches) grows by per second over kIdleSpan, after kSettle.
double RatePerSecond(pid_t pid, double (*counter)(pid_t)) {
    std::this_thread::sleep_for(kSettle);
    const double before = counter(pid);
    const auto wallBefore = Clock::now();
    std::this_thread::sleep_for(kIdleSpan);
    const double after = counter(pid);
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    return before >= 0 && after >= before ? (after - before) / wall : kFailed;
}

// One start to a usable window; the program then ends as at log-out. Seconds, or -1 when it failed.
// With `idle`, the cores it used while idle are measured before it ends.
// The program must end in order, with status 0; the bare window may end by the signal.
double StartSeconds(const std::string& program, const ProgramHome& home, const VirtualDisplay& display, bool orderly,
                    double* idle = nullptr) {
    WindowWatch watch(display.Name());
    if (!watch.Connected()) return -1;
    ChildProcess child;
    const auto start = Clock::now();
    if (!child.Start({program}, home.Environment(display.Name(), {"QUORVEL_DISC_IMAGES=" + DemoDisc()}))) return -1;
    Clock::time_point usable;
    const bool up = watch.WaitUsable(child.Pid(), kUsableTimeoutMs, &usable);
    if (up && idle) *idle = RatePerSecond(child.Pid(), &CpuSeconds);
    child.Terminate();
    const ChildEnd end = child.Wait(kShutDownMs);
    // A program that did not come up, or did not end in order, gives no figure.
    if (!up || !end.ended || (orderly && !(end.exited && end.status == 0))) return -1;
    return std::chrono::duration<double>(usable - start).count();
}

// The options harness on the tag editor page until the dialog is up, then its wake-ups per second.
double OptionsWakeups(const ProgramHome& home, const VirtualDisplay& display) {
    ChildProcess child;
    const std::string output = home.Path() + "/options.txt";
    std::filesystem::remove(output);
    if (!child.Start({BuildTree() + "/benchmarks/quorvel-options-harness"},
                     home.Environment(display.Name(), {"QUORVEL_DISC_IMAGES=" + DemoDisc()}), output))
        return kFailed;
    bool open = false;
    for (const auto deadline = Clock::now() + std::chrono::milliseconds(kUsableTimeoutMs);
         !open && Clock::now() < deadline; std::this_thread::sleep_for(kDialogCheck)) {
        std::ifstream said(output);
        std::string line;
        while (std::getline(said, line)) open |= line == "options open";
    }
    const double rate = open ? RatePerSecond(child.Pid(), &VoluntarySwitches) : kFailed;
    child.Terminate();
    const ChildEnd end = child.Wait(kShutDownMs);
    if (!open) {
        // What the program said tells why the figure failed.
        std::ifstream said(output);
        std::cerr << "options harness: status " << end.status << "\n" << said.rdbuf();
    }
    return rate;
}

std::vector<Figure> Measure() {
    std::vector<Figure> figures;
    {
        VirtualDisplay display;
        ProgramHome quorvel;
        ProgramHome bare;
        std::vector<double> starts, idle, wakeups;
        if (!display.Name().empty() && !quorvel.Path().empty() && !bare.Path().empty()) {
            quorvel.WriteSettings({});
            starts = PairedRatios(
                [&] { return StartSeconds(BuildTree() + "/bin/Quorvel", quorvel, display, true); },
                [&] { return StartSeconds(BuildTree() + "/benchmarks/quorvel-bare-window", bare, display, false); });
            // The CD ripper page as the page the last run left open.
            quorvel.WriteSettings({{"Settings", "ActiveModule", "CDRIPPER"}});
            for (int round = 0; round < kRounds; ++round) {
                double cores = kFailed;
                if (StartSeconds(BuildTree() + "/bin/Quorvel", quorvel, display, true, &cores) < 0) cores = kFailed;
                idle.push_back(cores);
            }
            quorvel.WriteSettings({{"Settings", "ActiveModule", "ID3TAG"}});
            for (int round = 0; round < kRounds; ++round) wakeups.push_back(OptionsWakeups(quorvel, display));
        }
        figures.push_back(Median("ui.start", starts, kStartLimit));
        figures.push_back(Median("ui.idle", idle, kIdleLimit));
        figures.push_back(Median("ui.wakeups", wakeups, kWakeupLimit));
    }
    std::vector<double> stalls;
    for (int round = 0; round < kRounds; ++round) {
        const RipRun rip = RunRipHarness(kStallMinutes);
        stalls.push_back(rip.ok ? rip.stallMs : kFailed);
    }
    figures.push_back(Median("ui.stall", stalls, kStallLimit));
    return figures;
}

const Register registered("ui", &Measure);

}  // namespace
