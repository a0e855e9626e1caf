// The reader's figures on five minutes of generated audio:
//  read.burst      a burst read into a WAV file, against dd copying the same bytes (61152-byte blocks, fsync)
//  read.throttled  a burst read from a drive held to 48x, against the time the drive itself needs
//  read.cpu        cores the process used during that throttled read
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "AspiAdapter.h"
#include "Bench.h"
#include "DiscImage.h"
#include "FaultyDrive.h"
#include "ImageDrive.h"
#include "KorvaneACM.h"
#include "SyntheticDisc.h"
#include "scsi/Transport.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSectors = 5 * 60 * 75;
constexpr int kSectorsPerRead = 26;  // 61152 bytes, the block dd copies with
constexpr int kBuffers = 8;
constexpr int kThrottleX = 48;

quorvel::AspiAdapter* adapter = nullptr;
std::uint32_t Send(void* request) { return adapter->Send(request); }

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// dd as a child process over the BIN's bytes; its wall time, or a negative value when it failed.
double DdSeconds(const std::string& from, const std::string& to) {
    std::string in = "if=" + from, out = "of=" + to;
    char dd[] = "dd", bs[] = "bs=61152", fsync[] = "conv=fsync", quiet[] = "status=none";
    char* argv[] = {dd, in.data(), out.data(), bs, fsync, quiet, nullptr};
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, "dd", nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return Seconds(Clock::now() - start);
}

// One burst read of the whole disc into `path`; its wall time, or a negative value when it failed.
double ReadSeconds(std::shared_ptr<quorvel::ScsiDevice> drive, const std::string& path) {
    quorvel::AspiAdapter a(0);
    a.Attach(0, 0, std::move(drive));
    adapter = &a;
    korvane::SetTransportForTesting(&Send);
    CDDAReadRequest r{};
    r.ReadCommand = 0xBE;
    r.StartSector = 0;
    r.EndSector = kSectors;
    r.SectorsPerRead = kSectorsPerRead;
    r.ReadMode = CDDA_MODE_BURST_CACHE;
    r.BufferCount = kBuffers;
    r.AnalysePeaks = 1;
    std::memcpy(r.OutputPath, path.c_str(), path.size() + 1);
    const auto start = Clock::now();
    const int32_t result = Korvane_ReadCDDASectors(&r, nullptr, nullptr);
    const double seconds = Seconds(Clock::now() - start);
    korvane::SetTransportForTesting(nullptr);
    adapter = nullptr;
    return result == CDDA_OK ? seconds : -1;
}

std::vector<quorvel::bench::Figure> Measure() {
    using quorvel::bench::Figure;
    quorvel::testing::TempFolder folder;
    const auto disc = quorvel::testing::MakeSyntheticDisc(
        folder.Path(), {{quorvel::testing::TrackKind::Music, kSectors, "Five minutes"}});
    std::string error;
    const auto image = quorvel::DiscImage::Open(disc.cuePath, &error);
    if (!image) return {{"read.burst", 1e9, 2.0}};

    const double dd = DdSeconds(disc.binPath, folder.Path() + "/dd.bin");
    const double burst = ReadSeconds(std::make_shared<quorvel::ImageDrive>(image), folder.Path() + "/burst.wav");

    quorvel::testing::FaultPlan plan;
    plan.speedLimitX = kThrottleX;
    auto throttled =
        std::make_shared<quorvel::testing::FaultyDrive>(std::make_shared<quorvel::ImageDrive>(image), plan);
    const double cpuBefore = ProcessCpuSeconds();
    const double slow = ReadSeconds(throttled, folder.Path() + "/throttled.wav");
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    const double driveOwn = Seconds(throttled->DriveTime());

    constexpr double kFailed = 1e9;  // a figure that cannot pass
    return {
        {"read.burst", dd > 0 && burst > 0 ? burst / dd : kFailed, 2.0},
        {"read.throttled", slow > 0 && driveOwn > 0 ? slow / driveOwn : kFailed, 1.03},
        {"read.cpu", slow > 0 ? cpu / slow : kFailed, 0.10},
    };
}

const quorvel::bench::Register registered("read", &Measure);

}  // namespace
