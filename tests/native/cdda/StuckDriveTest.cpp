// A drive that stops answering in the middle of a read: a Cancel still ends the read at once, whatever is
// outstanding, and a drive that answers nothing fails the read within one time-out, not one per buffer.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <tuple>

#include "KorvaneACM.h"
#include "ReaderBench.h"
#include "cdda/Reader.h"

using namespace korvane::test;
using quorvel::testing::FaultPlan;
using quorvel::testing::FaultyDrive;
using quorvel::testing::TrackKind;

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t MsSince(Clock::time_point from) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count();
}

// The drive the bench reads, stopping after `answered` reads.
std::shared_ptr<FaultyDrive> StoppingDrive(ReaderBench& bench, int answered) {
    FaultPlan plan;
    plan.answeredReads = answered;
    auto image = bench.DriveOver({{TrackKind::Music, 900, "Long"}});
    return std::make_shared<FaultyDrive>(image, plan);
}

FaultyDrive* stuck = nullptr;
Clock::time_point cancelledAt;

// The window's progress routine: the user presses Cancel once the drive hangs.
void CancelWhenStuck(ReportInfo* info) {
    if (stuck && stuck->Held() > 0 && info->Abort == 0) {
        cancelledAt = Clock::now();
        info->Abort = 1;
    }
}

}  // namespace

class StuckDrive : public ::testing::TestWithParam<std::tuple<Transport, int, bool>> {};

TEST_P(StuckDrive, CancelEndsTheReadAtOnce) {
    const auto [transport, mode, threaded] = GetParam();
    ReaderBench bench;
    auto drive = StoppingDrive(bench, 3);
    bench.Use(transport, drive);
    auto request = bench.Request(0, 900, mode);
    request.BufferCount = 8;
    std::int32_t result = 0;
    if (threaded) {
        const intptr_t thread = Korvane_ReadCDDASectorsThread(&request, nullptr, nullptr);
        ASSERT_NE(thread, 0);
        ASSERT_TRUE(drive->AwaitHeld(1, std::chrono::seconds(30)));
        cancelledAt = Clock::now();
        ReportInfo info{};
        info.Abort = 1;
        Korvane_ReadCDDASectorsGetInfo(&info);
        EXPECT_EQ(Korvane_WaitReaderThread(thread, 60000), KORVANE_TRUE);
        Korvane_CloseReaderThread(thread);
        result = Korvane_ReadCDDASectorsGetErrorCode();
    } else {
        stuck = drive.get();
        cancelledAt = Clock::time_point{};
        result = Korvane_ReadCDDASectors(&request, &CancelWhenStuck, nullptr);
        stuck = nullptr;
    }
    const std::int64_t afterCancel = MsSince(cancelledAt);
    EXPECT_EQ(result, CDDA_ABORTED);
    // The drive would hold each command for a time-out of its own (15 s, the kernel's 20 s): the read ended
    // long before the first of them.
    EXPECT_LT(afterCancel, 5000);
    const auto audio = WavAudio(bench.Path("out.wav"));
    EXPECT_EQ(audio.size() % 2352, 0u) << "what was read before is a finished WAV file";
    drive->Resume();
}

INSTANTIATE_TEST_SUITE_P(BurstModes, StuckDrive,
                         ::testing::Combine(::testing::Values(Transport::PassThrough, Transport::Adapter),
                                            ::testing::Values(CDDA_MODE_BURST, CDDA_MODE_BURST_CACHE),
                                            ::testing::Bool()),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param) == Transport::PassThrough ? "PassThrough"
                                                                                               : "Adapter") +
                                    "_Mode" + std::to_string(std::get<1>(p.param)) +
                                    (std::get<2>(p.param) ? "_Threaded" : "_Direct");
                         });

class StuckDriveTimeOut : public ::testing::TestWithParam<Transport> {};

TEST_P(StuckDriveTimeOut, ADriveThatAnswersNothingFailsWithinOneTimeOut) {
    const Transport transport = GetParam();
    constexpr int kTimeOutMs = 1000;
    korvane::SetCompletionTimeoutForTesting(kTimeOutMs);
    {
        for (int mode : {CDDA_MODE_SIMPLE, CDDA_MODE_BURST, CDDA_MODE_JITTER, CDDA_MODE_BURST_CACHE}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode);
            ReaderBench bench;
            auto drive = StoppingDrive(bench, 0);
            bench.Use(transport, drive);
            auto request = bench.Request(0, 900, mode);
            request.BufferCount = 8;
            request.ReadRetries = 0;
            const auto started = Clock::now();
            EXPECT_EQ(Korvane_ReadCDDASectors(&request, nullptr, nullptr), CDDA_READ_FAILED);
            // One time-out and the grace for what is still out, where one per buffer would be eight.
            EXPECT_LT(MsSince(started), 4 * kTimeOutMs);
            drive->Resume();
        }
    }
    korvane::SetCompletionTimeoutForTesting(0);
}

INSTANTIATE_TEST_SUITE_P(Transports, StuckDriveTimeOut, ::testing::Values(Transport::PassThrough, Transport::Adapter),
                         [](const auto& p) {
                             return std::string(p.param == Transport::PassThrough ? "PassThrough" : "Adapter");
                         });
