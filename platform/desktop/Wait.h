#pragma once
// The one way the program waits: window events keep running until a condition holds, asleep in between.
// Nothing spins: the loop sleeps until an event arrives, a native event is signalled or a time-out passes.

#include <functional>

#include "os/Event.h"

namespace quorvel {

enum class WaitResult { Done, TimedOut };

// Runs window events until `done` returns true or `timeoutMs` passes (negative: no limit). `done` is
// checked after every batch of events and at least every `pollMs`, for conditions that no event announces.
WaitResult WaitUntil(const std::function<bool()>& done, int timeoutMs = -1, int pollMs = 100);

// Runs window events until the native event is signalled or `timeoutMs` passes. True when it was signalled.
bool WaitForEvent(EventHandle event, int timeoutMs);

// Runs window events for `ms` milliseconds.
void WaitFor(int ms);

}  // namespace quorvel
