#include "os/Event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <cerrno>

namespace quorvel {

// The handle is the descriptor plus one, so that descriptor 0 can never be mistaken for "no event".
static int Fd(EventHandle event) { return static_cast<int>(event) - 1; }

EventHandle CreateEvent() {
    const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return fd < 0 ? kNoEvent : static_cast<EventHandle>(fd) + 1;
}

void CloseEvent(EventHandle event) {
    if (event != kNoEvent) close(Fd(event));
}

bool SetEvent(EventHandle event) {
    if (event == kNoEvent) return false;
    // The counter only grows, so the event stays readable (signalled) until ResetEvent drains it.
    const std::uint64_t one = 1;
    for (;;) {
        const ssize_t n = write(Fd(event), &one, sizeof one);
        if (n == sizeof one) return true;
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && errno == EAGAIN;  // counter saturated: already signalled
    }
}

bool ResetEvent(EventHandle event) {
    if (event == kNoEvent) return false;
    std::uint64_t value = 0;
    for (;;) {
        const ssize_t n = read(Fd(event), &value, sizeof value);
        if (n == sizeof value || (n < 0 && errno == EAGAIN)) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

bool WaitEvent(EventHandle event, int timeoutMs) {
    if (event == kNoEvent) return false;
    pollfd pfd{Fd(event), POLLIN, 0};
    for (;;) {
        const int n = poll(&pfd, 1, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        return n == 1 && (pfd.revents & POLLIN) && !(pfd.revents & POLLNVAL);
    }
}

int EventDescriptor(EventHandle event) { return event == kNoEvent ? -1 : Fd(event); }

}  // namespace quorvel
