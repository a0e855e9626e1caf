// The reader's figures on five minutes of generated audio, each side inside this process:
//  read.burst      a burst read from an unthrottled image drive into a WAV file, against copying the same
//                  bytes from the image file into a file in blocks of the same size (as dd does), flushed
//  read.throttled  a burst read from a drive held to 48x into a WAV file, against the same drive fed by a client
//                  that keeps as many reads queued and does nothing with the data: what the drive itself needs,
//                  its model's own time per command included
//  read.cpu        cores the process used during the throttled read
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "AspiAdapter.h"
#include "Bench.h"
#include "BurstRequest.h"
#include "DiscImage.h"
#include "FaultyDrive.h"
#include "ImageDrive.h"
#include "KorvaneACM.h"
#include "SyntheticDisc.h"
#include "cdda/ReadCommand.h"
#include "scsi/Transport.h"

namespace {

using Clock = std::chrono::steady_clock;
using quorvel::bench::Figure;

constexpr int kSectors = 5 * 60 * 75;
constexpr int kSectorsPerRead = 26;  // 61152 bytes, the block dd copies with
constexpr int kSectorBytes = 2352;
constexpr int kBuffers = 8;
constexpr int kThrottleX = 48;
constexpr int kCompletionTimeoutMs = 10000;

quorvel::AspiAdapter* adapter = nullptr;
std::uint32_t Send(void* request) { return adapter->Send(request); }

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Copies `from` to a new file `to` in blocks of one read's bytes, then flushes it: seconds, or -1.
double CopySeconds(const std::string& from, const std::string& to) {
    const auto start = Clock::now();
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<char> block(static_cast<std::size_t>(kSectorsPerRead) * kSectorBytes);
    bool ok = in >= 0 && out >= 0;
    for (ssize_t n; ok && (n = read(in, block.data(), block.size())) != 0;)
        ok = n > 0 && write(out, block.data(), static_cast<std::size_t>(n)) == n;
    ok = ok && fsync(out) == 0;
    if (in >= 0) close(in);
    if (out >= 0) ok = close(out) == 0 && ok;
    unlink(to.c_str());
    return ok ? Seconds(Clock::now() - start) : -1;
}

// One burst read of the whole disc into `path`, as the rip reads a track: seconds, or -1.
double ReadSeconds(std::shared_ptr<quorvel::ScsiDevice> drive, const std::string& path) {
    quorvel::AspiAdapter a(0);
    a.Attach(0, 0, std::move(drive));
    adapter = &a;
    korvane::SetTransportForTesting(&Send);
    CDDAReadRequest r = BurstRequest(kSectors, kSectorsPerRead, kBuffers);
    r.AnalysePeaks = 1;
    std::memcpy(r.OutputPath, path.c_str(), path.size() + 1);
    const auto start = Clock::now();
    const int32_t result = Korvane_ReadCDDASectors(&r, nullptr, nullptr);
    const double seconds = Seconds(Clock::now() - start);
    korvane::SetTransportForTesting(nullptr);
    adapter = nullptr;
    unlink(path.c_str());
    return result == CDDA_OK ? seconds : -1;
}

// The same reads of the whole disc through the same transport, `kBuffers` of them queued at all times, the
// data dropped: the least time the drive lets any reader take. Seconds, or -1.
double FeedSeconds(std::shared_ptr<quorvel::ScsiDevice> drive) {
    // The slots outlive the adapter, which abandons whatever is still queued when it goes.
    std::vector<std::unique_ptr<korvane::ReadSlot>> slots;
    for (int i = 0; i < kBuffers; ++i) slots.emplace_back(korvane::NewSlot(kSectorsPerRead * kSectorBytes));
    quorvel::AspiAdapter a(0);
    a.Attach(0, 0, std::move(drive));
    adapter = &a;
    const korvane::ReadTarget target{&Send, 0, 0, 0, false};
    std::deque<korvane::ReadSlot*> queued;
    bool ok = true;
    const auto start = Clock::now();
    std::int32_t issued = 0;
    for (int next = 0; ok && (issued < kSectors || !queued.empty());) {
        while (ok && issued < kSectors && static_cast<int>(queued.size()) < kBuffers) {
            korvane::ReadSlot* slot = slots[static_cast<std::size_t>(next)].get();
            next = (next + 1) % kBuffers;
            ok = slot != nullptr;
            if (!ok) break;
            const std::int32_t count = std::min(kSectorsPerRead, kSectors - issued);
            std::uint8_t cdb[SRB_CDB_AREA];
            std::uint8_t length = 0;
            korvane::BuildReadCdb(0xBE, 0, issued, count, cdb, &length);
            korvane::Submit(*slot, target, cdb, length, SRB_DIR_IN, slot->bufferBytes);
            queued.push_back(slot);
            issued += count;
        }
        if (queued.empty()) break;
        korvane::ReadSlot* oldest = queued.front();
        queued.pop_front();
        ok = ok && korvane::Await(*oldest, kCompletionTimeoutMs) && korvane::Succeeded(*oldest);
    }
    const double seconds = Seconds(Clock::now() - start);
    adapter = nullptr;
    return ok ? seconds : -1;
}

std::shared_ptr<quorvel::ScsiDevice> Throttled(const std::shared_ptr<const quorvel::DiscImage>& image) {
    quorvel::testing::FaultPlan plan;
    plan.speedLimitX = kThrottleX;
    return std::make_shared<quorvel::testing::FaultyDrive>(std::make_shared<quorvel::ImageDrive>(image), plan);
}

std::vector<Figure> Measure() {
    using quorvel::bench::Median;
    using quorvel::bench::PairedRatios;
    quorvel::testing::TempFolder folder;
    const auto disc = quorvel::testing::MakeSyntheticDisc(
        folder.Path(), {{quorvel::testing::TrackKind::Music, kSectors, "Five minutes"}});
    std::string error;
    const auto image = quorvel::DiscImage::Open(disc.cuePath, &error);
    if (!image) return {quorvel::bench::Single("read.burst", quorvel::bench::kFailed, 2.0)};
    const std::string wav = folder.Path() + "/read.wav";

    const auto burst = PairedRatios([&] { return ReadSeconds(std::make_shared<quorvel::ImageDrive>(image), wav); },
                                    [&] { return CopySeconds(disc.binPath, folder.Path() + "/copy.bin"); });

    std::vector<double> cores;
    const auto throttled = PairedRatios(
        [&] {
            const double cpuBefore = ProcessCpuSeconds();
            const double seconds = ReadSeconds(Throttled(image), wav);
            cores.push_back(seconds > 0 ? (ProcessCpuSeconds() - cpuBefore) / seconds : quorvel::bench::kFailed);
            return seconds;
        },
        [&] { return FeedSeconds(Throttled(image)); });

    return {Median("read.burst", burst, 2.0), Median("read.throttled", throttled, 1.03),
            Median("read.cpu", cores, 0.10)};
}

const quorvel::bench::Register registered("read", &Measure);

}  // namespace
