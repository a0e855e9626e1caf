// The reader on its worker thread: what the caller sees while it runs and after, and how it stops it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KorvaneACM.h"
#include "ReaderBench.h"
#include "os/Event.h"

using namespace korvane::test;
using quorvel::testing::FaultPlan;
using quorvel::testing::TrackKind;

TEST(ReaderThread, ReportsWhileRunningAndKeepsTheFinalRecord) {
    ReaderBench bench;
    ReportInfo info{};
    // A leftover value, to show that the call clears the record and does not just leave it alone.
    info.SectorsRead = 99;
    EXPECT_EQ(Korvane_ReadCDDASectorsGetInfo(&info), 0);
    EXPECT_EQ(info.SectorsRead, 0) << "zeroed when no read runs";

    FaultPlan slow;
    slow.speedLimitX = 40;  // about 30 blocks a second: a read long enough to watch
    bench.Use(Transport::Adapter, bench.DriveOver({{TrackKind::Music, 400, "One"}}, &slow));
    auto request = bench.Request(0, 400, CDDA_MODE_BURST);
    const CDDAReadRequest before = request;
    const intptr_t thread = Korvane_ReadCDDASectorsThread(&request, nullptr, nullptr);
    ASSERT_NE(thread, 0);
    const auto progress = static_cast<quorvel::EventHandle>(request.ProgressEvent);
    ASSERT_TRUE(quorvel::WaitEvent(progress, 10000));
    EXPECT_EQ(Korvane_ReadCDDASectorsGetErrorCode(), CDDA_OK) << "-1 while it runs";
    int seen = 0;
    int lastSectors = -1;
    while (Korvane_WaitReaderThread(thread, 0) == KORVANE_FALSE) {
        // Ends the watch if nothing is reported for ten seconds, so a hung read cannot hold the
        // loop.
        if (!quorvel::WaitEvent(progress, 10000)) break;
        // Reset before the report is read: a signal that comes in between is then kept for the
        // next wait, where resetting afterwards would lose it.
        quorvel::ResetEvent(progress);
        ReportInfo live{};
        // The thread may finish between the wait above and this call, and then there is no live
        // record to count.
        if (Korvane_ReadCDDASectorsGetInfo(&live) == KORVANE_TRUE) {
            ++seen;
            EXPECT_GE(live.SectorsRead, lastSectors);
            lastSectors = live.SectorsRead;
        }
    }
    Korvane_CloseReaderThread(thread);
    // 400 sectors at 26 a read are 16 blocks, so asking for more than 3 reports leaves room for
    // missed ones.
    EXPECT_GT(seen, 3);
    EXPECT_EQ(Korvane_ReadCDDASectorsGetErrorCode(), CDDA_OK);
    // With the read over the live record is gone, while the final one stays readable.
    EXPECT_EQ(Korvane_ReadCDDASectorsGetInfo(&info), 0);
    // The caller's request was not written: the peaks gathered in the worker's copy.
    EXPECT_EQ(std::memcmp(request.PeakMax, before.PeakMax, sizeof request.PeakMax), 0);
    ReportInfo final{};
    ASSERT_EQ(Korvane_ReadCDDASectorsGetFinalInfo(&final), KORVANE_TRUE);
    EXPECT_EQ(final.Percent, 10000);
    EXPECT_EQ(final.SectorsRead, 400);
    EXPECT_GT(final.PeakLevel, 1000) << "the final peak, for normalising";
}

TEST(ReaderThread, AbortThroughTheCallersRecord) {
    ReaderBench bench;
    FaultPlan slow;
    slow.speedLimitX = 20;
    bench.Use(Transport::Adapter, bench.DriveOver({{TrackKind::Music, 600, "One"}}, &slow));
    for (int mode : {0, 1, 2, 3}) {
        auto request = bench.Request(0, 600, mode);
        const intptr_t thread = Korvane_ReadCDDASectorsThread(&request, nullptr, nullptr);
        ASSERT_NE(thread, 0);
        const auto progress = static_cast<quorvel::EventHandle>(request.ProgressEvent);
        // Waits for a first report, so that the abort meets a read already under way.
        ASSERT_TRUE(quorvel::WaitEvent(progress, 10000));
        ReportInfo info{};
        // The record goes both ways: Abort set here is handed to the running worker by the call
        // that fetches progress.
        info.Abort = 1;
        Korvane_ReadCDDASectorsGetInfo(&info);
        ASSERT_EQ(Korvane_WaitReaderThread(thread, 20000), KORVANE_TRUE);
        Korvane_CloseReaderThread(thread);
        EXPECT_EQ(Korvane_ReadCDDASectorsGetErrorCode(), CDDA_ABORTED) << mode;
    }
}

TEST(ReaderThread, FailuresArriveAsTheLastResult) {
    ReaderBench bench;
    FaultPlan faults;
    faults.badSectors[10] = quorvel::testing::kAlwaysBad;
    bench.Use(Transport::Adapter, bench.DriveOver({{TrackKind::Music, 60, "One"}}, &faults));
    auto request = bench.Request(0, 60, CDDA_MODE_SIMPLE);
    EXPECT_EQ(RunRead(request, true), CDDA_READ_FAILED);
    // Mode 4 does not exist. RunRead returns the error code whether or not a thread was started,
    // so either way the refusal shows.
    auto bad = bench.Request(0, 60, 4);
    EXPECT_EQ(RunRead(bad, true), CDDA_BAD_REQUEST);
    EXPECT_EQ(Korvane_ReadCDDASectorsThread(nullptr, nullptr, nullptr), 0);
    EXPECT_NE(Korvane_ReadCDDASectorsGetErrorCode(), CDDA_OK) << "a worker that cannot start is a failure";
}
