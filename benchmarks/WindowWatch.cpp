#include "WindowWatch.h"

#include <poll.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace quorvel::bench {

namespace {

using Clock = std::chrono::steady_clock;

// A ping answered within this counts as an idle event loop; a slower answer means it was still busy. Pings
// go one after another, and the window is usable from the first of this many prompt answers in a row, so
// that one answer from a passing moment of calm during the start does not count.
constexpr auto kIdleAnswer = std::chrono::milliseconds(50);
constexpr int kPromptAnswers = 3;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

}  // namespace

WindowWatch::WindowWatch(const std::string& display) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return;
    }
    connection_ = c;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    protocols_ = Atom("WM_PROTOCOLS");
    ping_ = Atom("_NET_WM_PING");
    pidAtom_ = Atom("_NET_WM_PID");
    // Top-level windows mapping (substructure), and the answers to pings, which come back to the root window.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    Reply<xcb_generic_error_t> error(
        xcb_request_check(c, xcb_change_window_attributes_checked(c, root_, XCB_CW_EVENT_MASK, &mask)), &std::free);
    if (error || !protocols_ || !ping_ || !pidAtom_) {
        xcb_disconnect(c);
        connection_ = nullptr;
    }
}

WindowWatch::~WindowWatch() {
    if (connection_) xcb_disconnect(connection_);
}

xcb_atom_t WindowWatch::Atom(const char* name) const {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : 0;
}

pid_t WindowWatch::WindowPid(xcb_window_t window) const {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return -1;
    std::uint32_t pid = 0;
    std::memcpy(&pid, xcb_get_property_value(reply.get()), sizeof pid);
    return static_cast<pid_t>(pid);
}

void WindowWatch::SendPing(xcb_window_t window, std::uint32_t serial) const {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols_;
    event.data.data32[0] = ping_;
    event.data.data32[1] = serial;  // stands in for the time stamp; the answer carries it back
    event.data.data32[2] = window;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
}

bool WindowWatch::WaitUsable(pid_t pid, int timeoutMs, Clock::time_point* at) {
    if (!connection_) return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    xcb_window_t target = 0;
    std::uint32_t serial = 0;
    int prompt = 0;
    Clock::time_point sent, firstPrompt;
    for (;;) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
            Reply<xcb_generic_event_t> event(raw, &std::free);
            const std::uint8_t type = event->response_type & 0x7F;  // the top bit marks a sent event
            if (type == XCB_MAP_NOTIFY && !target) {
                const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(raw);
                if (map->event != root_ || map->override_redirect || WindowPid(map->window) != pid) continue;
                target = map->window;
                sent = Clock::now();
                SendPing(target, ++serial);
            } else if ((type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY) && target) {
                // A window that goes again (a passing notice) is not the one to wait for.
                const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(raw);
                if (unmap->window == target) {
                    target = 0;
                    prompt = 0;
                }
            } else if (type == XCB_CLIENT_MESSAGE && target) {
                const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(raw);
                if (answer->type != protocols_ || answer->data.data32[0] != ping_ || answer->data.data32[1] != serial ||
                    answer->data.data32[2] != target)
                    continue;
                const auto now = Clock::now();
                if (now - sent > kIdleAnswer) {
                    prompt = 0;
                } else if (++prompt == 1) {
                    firstPrompt = now;
                }
                if (prompt == kPromptAnswers) {
                    *at = firstPrompt;
                    return true;
                }
                sent = now;
                SendPing(target, ++serial);
            }
        }
        if (xcb_connection_has_error(connection_)) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{xcb_get_file_descriptor(connection_), POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
    }
}

}  // namespace quorvel::bench
