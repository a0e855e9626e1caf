/*
 * Checks that an event keeps its signal across waits until it is reset, and that a set on another
 * thread ends a wait.
 */
#include <gtest/gtest.h>

#include <thread>

#include "os/Event.h"

using namespace quorvel;

TEST(Event, ManualResetSemantics) {
    const EventHandle e = CreateEvent();
    ASSERT_NE(e, kNoEvent);
    EXPECT_FALSE(WaitEvent(e, 0));
    ASSERT_TRUE(SetEvent(e));
    ASSERT_TRUE(SetEvent(e));
    EXPECT_TRUE(WaitEvent(e, 0));
    EXPECT_TRUE(WaitEvent(e, 0)) << "stays signalled until reset";
    ASSERT_TRUE(ResetEvent(e));
    EXPECT_FALSE(WaitEvent(e, 10));
    CloseEvent(e);
    EXPECT_FALSE(WaitEvent(kNoEvent, 0));
}

TEST(Event, WakesAWaiterOnAnotherThread) {
    const EventHandle e = CreateEvent();
    std::thread setter([e] { SetEvent(e); });
    // Holds in either order: a set that comes before the wait leaves the event signalled.
    EXPECT_TRUE(WaitEvent(e, 5000));
    setter.join();
    CloseEvent(e);
}
