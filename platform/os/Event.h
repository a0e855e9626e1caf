#pragma once
// Manual-reset events that cross the library boundary as plain handles. An event is an eventfd, so a Qt
// window loop can watch it with a socket notifier and a native thread can sleep on it with poll(); nobody spins.

#include <cstdint>

namespace quorvel {

using EventHandle = std::intptr_t;
constexpr EventHandle kNoEvent = 0;

// A new event, not signalled; kNoEvent when the system refuses one.
EventHandle CreateEvent();
void CloseEvent(EventHandle event);
// Signals the event; it stays signalled until reset. Waiters wake.
bool SetEvent(EventHandle event);
bool ResetEvent(EventHandle event);
// Waits at most `timeoutMs` (negative: for ever). True when the event is signalled; false on time-out or
// when the handle is no longer valid (the wait then fails at once).
bool WaitEvent(EventHandle event, int timeoutMs);
// The descriptor to watch for readability while the event is signalled.
int EventDescriptor(EventHandle event);

}  // namespace quorvel
