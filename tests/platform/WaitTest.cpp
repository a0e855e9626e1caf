#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <thread>

#include "desktop/Wait.h"

using namespace quorvel;

TEST(Wait, RunsEventsUntilTheConditionHolds) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    bool fired = false;
    QTimer::singleShot(20, [&] { fired = true; });
    EXPECT_EQ(WaitUntil([&] { return fired; }, 5000), WaitResult::Done);
    EXPECT_EQ(WaitUntil([] { return false; }, 30), WaitResult::TimedOut);

    const EventHandle e = CreateEvent();
    std::thread setter([e] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SetEvent(e);
    });
    EXPECT_TRUE(WaitForEvent(e, 5000));
    setter.join();
    ResetEvent(e);
    EXPECT_FALSE(WaitForEvent(e, 20));
    CloseEvent(e);
}
