#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KorvaneACM.h"
#include "hooks/HookTable.h"
#include "os/WindowMessages.h"

using namespace quorvel;

namespace {

// What reached the windows' own procedures and the callbacks, in order.
std::vector<std::string> g_log;
int32_t g_beforeResult = 0;

intptr_t OwnProcedure(WindowId, uint32_t message, intptr_t, intptr_t) {
    g_log.push_back("proc " + std::to_string(message));
    return 100;
}

int32_t Record(intptr_t, uint32_t message, intptr_t, intptr_t, int32_t phase, intptr_t extra) {
    g_log.push_back("cb" + std::to_string(extra) + " " + std::to_string(message) + " phase " + std::to_string(phase));
    return phase == KORVANE_PHASE_BEFORE ? g_beforeResult : 7;
}

class Hooks : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        g_beforeResult = 0;
        window_ = CreateWindowRecord(&OwnProcedure, nullptr);
    }
    void TearDown() override {
        Korvane_UnHookAllMsg(0);
        DestroyWindowRecord(window_);
    }
    WindowId window_ = 0;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(Hooks, SubclassesOnceAndRoutesEachMessageToItsOwnHook) {
    ASSERT_EQ(Korvane_HookMsg(window_, 15, &Record, KORVANE_HOOK_AFTER, 1), 0);
    const WindowProcedure shared = GetWindowProcedure(window_);
    EXPECT_NE(shared, &OwnProcedure);
    ASSERT_EQ(Korvane_HookMsg(window_, 7, &Record, KORVANE_HOOK_BEFORE, 2), 0);
    EXPECT_EQ(GetWindowProcedure(window_), shared);
    EXPECT_EQ(Korvane_GetHookExtraInfoForHWND(window_), 1);

    EXPECT_EQ(SendWindowMessage(window_, 15, 0, 0), 7);   // the after-call's result
    EXPECT_EQ(SendWindowMessage(window_, 7, 0, 0), 100);  // the window's own
    EXPECT_EQ(SendWindowMessage(window_, 8, 0, 0), 100);  // not hooked: straight through
    EXPECT_EQ(g_log, (Log{"proc 15", "cb1 15 phase 2", "cb2 7 phase 1", "proc 7", "proc 8"}));

    g_log.clear();
    Korvane_UnHookMsg(window_, 15);
    EXPECT_EQ(g_log, (Log{"cb1 15 phase 255"}));
    EXPECT_EQ(GetWindowProcedure(window_), shared);
    Korvane_UnHookMsg(window_, 7);
    EXPECT_EQ(GetWindowProcedure(window_), &OwnProcedure);
    EXPECT_EQ(korvane::hooks::Table().Live(), 0);
}

TEST_F(Hooks, FirstEntryServesAndBeforeResultDecides) {
    Korvane_HookMsg(window_, 15, &Record, KORVANE_HOOK_BEFORE | KORVANE_HOOK_AFTER, 1);
    Korvane_HookMsg(window_, 15, &Record, KORVANE_HOOK_BEFORE, 2);
    SendWindowMessage(window_, 15, 0, 0);
    EXPECT_EQ(g_log, (Log{"cb1 15 phase 1", "proc 15", "cb1 15 phase 2"}));

    g_log.clear();
    g_beforeResult = 5;  // a nonzero before-result stands in for the window's procedure
    SendWindowMessage(window_, 15, 0, 0);
    EXPECT_EQ(g_log, (Log{"cb1 15 phase 1", "cb1 15 phase 2"}));

    g_log.clear();
    Korvane_UnHookAllHWNDMsg(window_);
    EXPECT_EQ(g_log, (Log{"cb1 15 phase 255", "cb2 15 phase 255"}));
    EXPECT_EQ(GetWindowProcedure(window_), &OwnProcedure);
    EXPECT_EQ(Korvane_GetHookExtraInfoForHWND(window_), 0);
}

TEST_F(Hooks, TablesGrowInStepsOfAHundredAndStartAfreshAfterUnhookingAll) {
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Korvane_HookMsg(window_, 1000 + i, &Record, 0, i), 0);
    EXPECT_EQ(korvane::hooks::Table().Capacity(), 100);
    Korvane_HookMsg(window_, 2000, &Record, 0, 0);
    EXPECT_EQ(korvane::hooks::Table().Capacity(), 200);
    EXPECT_EQ(korvane::hooks::Table().Live(), 101);

    // A hole is reused rather than appended.
    Korvane_UnHookMsg(window_, 1050);
    Korvane_HookMsg(window_, 3000, &Record, 0, 0);
    EXPECT_EQ(korvane::hooks::Table().Used(), 101);

    g_log.clear();
    Korvane_UnHookAllMsg(0);
    EXPECT_TRUE(g_log.empty());  // no notification asked for
    EXPECT_EQ(korvane::hooks::Table().Capacity(), 0);
    EXPECT_EQ(GetWindowProcedure(window_), &OwnProcedure);

    Korvane_HookMsg(window_, 15, &Record, 0, 0);
    EXPECT_EQ(korvane::hooks::Table().Capacity(), 100);
    Korvane_UnHookAllMsg(1);
    EXPECT_EQ(g_log, (Log{"cb0 15 phase 255"}));
}

namespace {

WindowId g_other = 0;

// Each of these changes the table or the window from inside its own call.
int32_t UnhookSelf(intptr_t window, uint32_t message, intptr_t, intptr_t, int32_t phase, intptr_t) {
    g_log.push_back("self " + std::to_string(phase));
    if (phase == KORVANE_PHASE_BEFORE) Korvane_UnHookMsg(window, message);
    return 0;
}
int32_t UnhookEverything(intptr_t, uint32_t, intptr_t, intptr_t, int32_t phase, intptr_t) {
    g_log.push_back("all " + std::to_string(phase));
    if (phase == KORVANE_PHASE_BEFORE) Korvane_UnHookAllMsg(1);
    return 0;
}
int32_t DestroyOwnWindow(intptr_t window, uint32_t, intptr_t, intptr_t, int32_t phase, intptr_t) {
    g_log.push_back("destroy " + std::to_string(phase));
    if (phase == KORVANE_PHASE_BEFORE) DestroyWindowRecord(window);
    return 1;  // the window is gone: its procedure must not run
}

}  // namespace

TEST_F(Hooks, CallbacksMayUnhookOrDestroyDuringTheirOwnCall) {
    Korvane_HookMsg(window_, 15, &UnhookSelf, KORVANE_HOOK_BEFORE | KORVANE_HOOK_AFTER, 0);
    SendWindowMessage(window_, 15, 0, 0);
    // Told its removal inside its own call; the after-call goes to no removed hook; the procedure is back.
    EXPECT_EQ(g_log, (Log{"self 1", "self 255", "proc 15"}));
    EXPECT_EQ(GetWindowProcedure(window_), &OwnProcedure);

    g_log.clear();
    g_other = CreateWindowRecord(&OwnProcedure, nullptr);
    Korvane_HookMsg(window_, 15, &UnhookEverything, KORVANE_HOOK_BEFORE | KORVANE_HOOK_AFTER, 0);
    Korvane_HookMsg(g_other, 15, &Record, KORVANE_HOOK_BEFORE, 9);
    SendWindowMessage(window_, 15, 0, 0);
    EXPECT_EQ(g_log, (Log{"all 1", "all 255", "cb9 15 phase 255", "proc 15"}));
    EXPECT_EQ(korvane::hooks::Table().Capacity(), 0);
    EXPECT_EQ(GetWindowProcedure(g_other), &OwnProcedure);

    g_log.clear();
    Korvane_HookMsg(g_other, 15, &DestroyOwnWindow, KORVANE_HOOK_BEFORE | KORVANE_HOOK_AFTER, 0);
    Korvane_HookMsg(g_other, 7, &Record, KORVANE_HOOK_BEFORE, 3);
    SendWindowMessage(g_other, 15, 0, 0);
    // The destroyed window's hooks went with it (each told 255) and its procedure saw only its last message.
    EXPECT_EQ(g_log, (Log{"destroy 1", "proc 130", "destroy 255", "cb3 7 phase 255"}));
    EXPECT_EQ(korvane::hooks::Table().Live(), 0);
    EXPECT_EQ(Korvane_GetHookExtraInfoForHWND(g_other), 0);
}

TEST_F(Hooks, DestroyingAHookedWindowLeavesNoEntry) {
    const WindowId other = CreateWindowRecord(&OwnProcedure, nullptr);
    Korvane_HookMsg(other, 15, &Record, KORVANE_HOOK_AFTER, 4);
    Korvane_HookMsg(window_, 15, &Record, KORVANE_HOOK_AFTER, 5);
    DestroyWindowRecord(other);
    EXPECT_EQ(g_log, (Log{"proc 130", "cb4 15 phase 255"}));
    EXPECT_EQ(korvane::hooks::Table().Live(), 1);
    // Unhooking the dead id later finds nothing and touches nothing.
    Korvane_UnHookAllHWNDMsg(other);
    EXPECT_EQ(Korvane_GetHookExtraInfoForHWND(window_), 5);
}
