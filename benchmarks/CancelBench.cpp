// Cancel during a burst read from a drive that has stopped answering, as the rip window's Cancel reaches the
// reader on its thread:
//  read.cancel  seconds from the abort request to the end of the read, the drive still silent
// The drive answers the first reads and then takes the next one and never completes it, as a drive does
// whose mechanism hangs on a damaged disc; Cancel comes once the reader has taken every answered block and
// waits for that read. Each round is a fresh read; the figure is the median.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "AspiAdapter.h"
#include "Bench.h"
#include "BurstRequest.h"
#include "DiscImage.h"
#include "ImageDrive.h"
#include "KorvaneACM.h"
#include "SyntheticDisc.h"
#include "os/Event.h"
#include "scsi/Transport.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSectors = 60 * 75;
constexpr int kSectorsPerRead = 26;
constexpr int kBuffers = 8;
constexpr int kAnsweredReads = 20;
constexpr auto kStuckTimeout = std::chrono::seconds(30);
// A read still running this long after Cancel counts as never ending; the rounds stop there.
constexpr int kGiveUpMs = 15000;
constexpr double kLimit = 1.0;
constexpr int kProgressSliceMs = 100;

// Passes commands to the drive behind it until it has answered `answered` reads; the next read it takes and
// holds until Release().
class SilentDrive : public quorvel::ScsiDevice {
public:
    SilentDrive(std::shared_ptr<quorvel::ScsiDevice> inner, int answered) : inner_(std::move(inner)), left_(answered) {}

    quorvel::ScsiResult Execute(const quorvel::ScsiCommand& c) override {
        const bool read = c.cdb[0] == 0xBE;
        std::unique_lock lock(mutex_);
        if (read && left_ == 0) {
            stuck_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return released_; });
        }
        if (read && left_ > 0) --left_;
        lock.unlock();
        return inner_->Execute(c);
    }
    // Waits until a read is being held; false on time-out.
    bool WaitStuck() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kStuckTimeout, [&] { return stuck_; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::shared_ptr<quorvel::ScsiDevice> inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int left_;
    bool stuck_ = false;
    bool released_ = false;
};

quorvel::AspiAdapter* adapter = nullptr;
std::uint32_t Send(void* request) { return adapter->Send(request); }

// Waits until the reader has taken every block the drive answered: from then on it waits for the read the
// drive holds. False when it does not get there.
bool AllAnsweredTaken(const CDDAReadRequest& r) {
    const auto progress = static_cast<quorvel::EventHandle>(r.ProgressEvent);
    for (const auto deadline = Clock::now() + kStuckTimeout; Clock::now() < deadline;) {
        ReportInfo info{};
        if (Korvane_ReadCDDASectorsGetInfo(&info) == 0) return false;  // the read ended on its own
        if (info.SectorsRead >= kAnsweredReads * kSectorsPerRead) return true;
        if (quorvel::WaitEvent(progress, kProgressSliceMs)) quorvel::ResetEvent(progress);
    }
    return false;
}

// One round: seconds from Cancel to the read's end, kGiveUpMs when it had not ended by then, -1 when the
// read could not be brought to the silent drive.
double CancelSeconds(const std::shared_ptr<const quorvel::DiscImage>& image, const std::string& path) {
    auto drive = std::make_shared<SilentDrive>(std::make_shared<quorvel::ImageDrive>(image), kAnsweredReads);
    quorvel::AspiAdapter a(0);
    a.Attach(0, 0, drive);
    adapter = &a;
    korvane::SetTransportForTesting(&Send);
    CDDAReadRequest r = BurstRequest(kSectors, kSectorsPerRead, kBuffers);
    std::memcpy(r.OutputPath, path.c_str(), path.size() + 1);
    const intptr_t thread = Korvane_ReadCDDASectorsThread(&r, nullptr, nullptr);
    double seconds = -1;
    if (thread != 0 && drive->WaitStuck() && AllAnsweredTaken(r)) {
        // What the rip window does on Cancel: the abort cell goes to the reader with the next progress copy.
        ReportInfo info{};
        info.Abort = 1;
        const auto cancelled = Clock::now();
        Korvane_ReadCDDASectorsGetInfo(&info);
        const bool ended = Korvane_WaitReaderThread(thread, kGiveUpMs) == KORVANE_TRUE;
        seconds = ended ? std::chrono::duration<double>(Clock::now() - cancelled).count() : kGiveUpMs / 1000.0;
    }
    // The drive answers again, so the read (if it still runs) and the adapter can end.
    drive->Release();
    if (thread != 0) Korvane_CloseReaderThread(thread);
    korvane::SetTransportForTesting(nullptr);
    adapter = nullptr;
    return seconds;
}

std::vector<quorvel::bench::Figure> Measure() {
    using quorvel::bench::kFailed;
    quorvel::testing::TempFolder folder;
    const auto disc = quorvel::testing::MakeSyntheticDisc(
        folder.Path(), {{quorvel::testing::TrackKind::Music, kSectors, "One minute"}});
    std::string error;
    const auto image = quorvel::DiscImage::Open(disc.cuePath, &error);
    if (!image) return {quorvel::bench::Single("read.cancel", kFailed, kLimit)};
    std::vector<double> rounds;
    for (int round = 0; round < quorvel::bench::kRounds; ++round) {
        const double seconds = CancelSeconds(image, folder.Path() + "/cancelled.wav");
        if (seconds < 0) return {quorvel::bench::Single("read.cancel", kFailed, kLimit)};
        if (seconds >= kGiveUpMs / 1000.0) {
            // One read that does not end is the answer; more rounds would only repeat it.
            std::cerr << "read.cancel: the read had not ended " << kGiveUpMs / 1000 << " s after Cancel\n";
            return {quorvel::bench::Single("read.cancel", seconds, kLimit)};
        }
        rounds.push_back(seconds);
    }
    return {quorvel::bench::Median("read.cancel", rounds, kLimit)};
}

const quorvel::bench::Register registered("read.cancel", &Measure);

}  // namespace
