#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <thread>

#include "desktop/Wait.h"

using namespace quorvel;

namespace {

QCoreApplication& App() {
    static int argc = 0;
    static QCoreApplication app(argc, nullptr);
    return app;
}

// The most turns a wait may take in `elapsedMs`: one per poll, one per event that arrived, and a few more
// for the start and the end. A loop that spins takes one every millisecond or less.
qint64 TurnsAllowed(qint64 elapsedMs, int pollMs, int events) { return elapsedMs / pollMs + 2 * events + 5; }

}  // namespace

TEST(Wait, RunsEventsUntilTheConditionHolds) {
    App();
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

// A wait without a limit sleeps between events: it turns once per poll or event, never once a millisecond.
TEST(Wait, AWaitWithoutALimitSleepsBetweenEvents) {
    App();
    struct Case {
        int pollMs;
        int timeoutMs;
    };
    for (const Case c : {Case{100, -1}, Case{1000, -1}, Case{100, 60000}}) {
        bool fired = false;
        QTimer::singleShot(400, [&] { fired = true; });
        int turns = 0;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(WaitUntil(
                      [&] {
                          ++turns;
                          return fired;
                      },
                      c.timeoutMs, c.pollMs),
                  WaitResult::Done);
        EXPECT_LE(turns, TurnsAllowed(clock.elapsed(), c.pollMs, 1))
            << "poll " << c.pollMs << " ms, limit " << c.timeoutMs << ": " << turns << " turns in " << clock.elapsed()
            << " ms";
    }

    // The same for a native event that another thread signals, counted as the loop's wake-ups.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    ASSERT_NE(dispatcher, nullptr);
    int wakeUps = 0;
    const QMetaObject::Connection counting =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { ++wakeUps; });
    const EventHandle e = CreateEvent();
    QElapsedTimer clock;
    clock.start();
    std::thread setter([e] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        SetEvent(e);
    });
    EXPECT_TRUE(WaitForEvent(e, -1));
    setter.join();
    QObject::disconnect(counting);
    EXPECT_LE(wakeUps, TurnsAllowed(clock.elapsed(), 100, 1)) << wakeUps << " wake-ups in " << clock.elapsed() << " ms";
    CloseEvent(e);
}

// Waiting for a time sleeps through it too.
TEST(Wait, WaitingForATimeSleepsThroughIt) {
    App();
    int wakeUps = 0;
    const QMetaObject::Connection counting =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++wakeUps; });
    QElapsedTimer clock;
    clock.start();
    WaitFor(400);
    QObject::disconnect(counting);
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_LE(wakeUps, 12) << wakeUps << " wake-ups in " << clock.elapsed() << " ms";
}

// A wait for an event that is signalled while something else waits inside it (a box shown from an event
// handler) does not keep waking the inner wait: the event is noted once.
TEST(Wait, ASignalledEventDoesNotWakeAWaitNestedInside) {
    App();
    const EventHandle e = CreateEvent();
    int wakeUps = -1;
    QTimer::singleShot(20, [&] {
        SetEvent(e);
        int counted = 0;
        const QMetaObject::Connection counting = QObject::connect(QAbstractEventDispatcher::instance(),
                                                                  &QAbstractEventDispatcher::awake, [&] { ++counted; });
        WaitFor(400);
        QObject::disconnect(counting);
        wakeUps = counted;
    });
    EXPECT_TRUE(WaitForEvent(e, 5000));
    EXPECT_GE(wakeUps, 0);
    EXPECT_LE(wakeUps, 12) << wakeUps << " wake-ups in a 400 ms wait";
    CloseEvent(e);
}
