// The hook service: a window's procedure is replaced by SharedWindowProcedure on its first hook, and every
// message of the window passes through the table before and after the procedure it replaced.
//
// Callbacks may change the table while they run (unhook themselves, hook more, even empty it), and a callback
// may destroy its own window. So nothing read from the table is held across a call: each entry is copied out
// first, and the walk looks the table up afresh after every call.
#include "hooks/HookTable.h"

namespace korvane::hooks {

namespace {

using quorvel::WindowProcedure;

int32_t Notify(const HookEntry& entry, int32_t phase, intptr_t wParam = 0, intptr_t lParam = 0) {
    return entry.callback ? entry.callback(entry.window, entry.message, wParam, lParam, phase, entry.extra) : 0;
}

bool SameHook(const HookEntry& a, const HookEntry& b) {
    return a.window == b.window && a.message == b.message && a.callback == b.callback && a.extra == b.extra;
}

// Clears every entry of `window` (and of `message`, unless every message is meant), telling each callback.
// Returns the saved procedure of the first entry cleared, null when none was.
WindowProcedure ClearEntries(intptr_t window, bool everyMessage, uint32_t message) {
    HookTable& table = Table();
    WindowProcedure saved = nullptr;
    bool found = false;
    for (int32_t i = 0; i < table.Used(); ++i) {
        const HookEntry entry = table.At(i);
        if (entry.window != window || (!everyMessage && entry.message != message)) continue;
        if (!found) saved = entry.saved;
        found = true;
        table.Clear(i);
        table.AddLive(-1);
        Notify(entry, KORVANE_PHASE_REMOVED);
    }
    return saved;
}

bool HasEntries(intptr_t window) {
    const HookTable& table = Table();
    for (int32_t i = 0; i < table.Used(); ++i)
        if (table.At(i).window == window) return true;
    return false;
}

void RemoveWindow(intptr_t window) {
    HookTable& table = Table();
    for (int32_t i = 0; i < table.Used(); ++i) {
        const HookEntry entry = table.At(i);
        if (entry.window != window) continue;
        quorvel::SetWindowProcedure(window, entry.saved);
        break;
    }
    ClearEntries(window, true, 0);
}

intptr_t SharedWindowProcedure(intptr_t window, uint32_t message, intptr_t wParam, intptr_t lParam) {
    const HookTable& table = Table();
    WindowProcedure lastSaved = nullptr;
    HookEntry served;
    int32_t servedIndex = -1;
    for (int32_t i = 0; i < table.Used(); ++i) {
        const HookEntry entry = table.At(i);
        if (entry.window != window) continue;
        lastSaved = entry.saved;
        if (message != 0 && entry.message == message) {
            served = entry;
            servedIndex = i;
            break;
        }
    }

    intptr_t result = 0;
    if (servedIndex < 0) {
        result = quorvel::CallWindowProcedure(lastSaved, window, message, wParam, lParam);
    } else {
        int32_t before = 0;
        if ((served.flags & KORVANE_HOOK_BEFORE) && served.callback)
            before = Notify(served, KORVANE_PHASE_BEFORE, wParam, lParam);
        result = before != 0 ? before : quorvel::CallWindowProcedure(served.saved, window, message, wParam, lParam);
        // The after-call goes only to a hook that is still in place: one removed meanwhile was told 255.
        if ((served.flags & KORVANE_HOOK_AFTER) && served.callback && SameHook(Table().At(servedIndex), served))
            result = Notify(served, KORVANE_PHASE_AFTER, wParam, lParam);
    }

    // The window is going away: its hooks go with it, so no entry outlives its id.
    if (message == quorvel::WindowMessage::NcDestroy && HasEntries(window)) RemoveWindow(window);
    return result;
}

}  // namespace

}  // namespace korvane::hooks

using namespace korvane::hooks;

extern "C" {

KORVANE_API int32_t Korvane_HookMsg(intptr_t window, uint32_t message, MessageHookCallback callback, int32_t flags,
                                    intptr_t extra) {
    if (window == 0) return 0;
    HookTable& table = Table();
    int32_t hole = -1;
    bool hooked = false;
    quorvel::WindowProcedure saved = nullptr;
    for (int32_t i = 0; i < table.Used(); ++i) {
        const HookEntry entry = table.At(i);
        if (entry.window == 0) {
            hole = i;
        } else if (entry.window == window && !hooked) {
            hooked = true;
            saved = entry.saved;
        }
    }
    if (!hooked) saved = quorvel::GetWindowProcedure(window);
    const HookEntry entry{window, message, callback, flags, extra, saved};
    if (hole >= 0) {
        table.Set(hole, entry);
    } else if (!table.Append(entry)) {
        return 1;
    }
    if (!hooked) quorvel::SetWindowProcedure(window, &SharedWindowProcedure);
    table.AddLive(1);
    return 0;
}

KORVANE_API int32_t Korvane_UnHookMsg(intptr_t window, uint32_t message) {
    if (window == 0) return 0;
    const quorvel::WindowProcedure saved = ClearEntries(window, false, message);
    if (saved && !HasEntries(window)) quorvel::SetWindowProcedure(window, saved);
    return 0;
}

KORVANE_API int32_t Korvane_UnHookAllHWNDMsg(intptr_t window) {
    if (window == 0) return 0;
    RemoveWindow(window);
    return 0;
}

KORVANE_API int32_t Korvane_UnHookAllMsg(int32_t notify) {
    // The table is taken away before anyone is told, so a callback that hooks again starts new tables and
    // one that unhooks finds nothing left to free.
    HookTable old;
    Table().MoveTo(old);
    for (int32_t i = 0; i < old.Used(); ++i) {
        const HookEntry first = old.At(i);
        if (first.window == 0) continue;
        quorvel::SetWindowProcedure(first.window, first.saved);
        for (int32_t j = i; j < old.Used(); ++j) {
            const HookEntry entry = old.At(j);
            if (entry.window != first.window) continue;
            old.Clear(j);
            if (notify) Notify(entry, KORVANE_PHASE_REMOVED);
        }
    }
    return 0;
}

KORVANE_API intptr_t Korvane_GetHookExtraInfoForHWND(intptr_t window) {
    const HookTable& table = Table();
    for (int32_t i = 0; i < table.Used(); ++i) {
        const HookEntry entry = table.At(i);
        if (entry.window == window && window != 0) return entry.extra;
    }
    return 0;
}
}
