#pragma once
// Watches an X display from outside the program under test: the first ordinary top-level window a process
// maps, and when its event loop answers. A window counts as usable once it is mapped and answers the
// window manager's ping (_NET_WM_PING) promptly several times in a row, that is, once its event loop runs
// and is idle.

#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <string>

namespace quorvel::bench {

class WindowWatch {
public:
    // Connects to `display` and watches its root window; start the program after this.
    explicit WindowWatch(const std::string& display);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    bool Connected() const { return connection_ != nullptr; }
    // Waits until a window of `pid` is usable; the moment it was, or nothing on a time-out.
    bool WaitUsable(pid_t pid, int timeoutMs, std::chrono::steady_clock::time_point* at);

private:
    xcb_atom_t Atom(const char* name) const;
    pid_t WindowPid(xcb_window_t window) const;
    void SendPing(xcb_window_t window, std::uint32_t serial) const;

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t protocols_ = 0;
    xcb_atom_t ping_ = 0;
    xcb_atom_t pidAtom_ = 0;
};

}  // namespace quorvel::bench
