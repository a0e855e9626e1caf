#include "VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cctype>

namespace quorvel::bench {

namespace {
constexpr int kStartTimeoutMs = 20000;
constexpr int kStopTimeoutMs = 5000;
}  // namespace

VirtualDisplay::VirtualDisplay() {
    // The server writes the display number it chose to this pipe once it accepts clients.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    const int serverEnd = fcntl(fds[1], F_DUPFD, 3);  // a copy without close-on-exec, for the server
    close(fds[1]);
    const bool started = serverEnd >= 0 && server_.Start({"Xvfb", "-displayfd", std::to_string(serverEnd), "-screen",
                                                          "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"},
                                                         EnvironmentWith({}));
    if (serverEnd >= 0) close(serverEnd);
    std::string number;
    while (started) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, kStartTimeoutMs) <= 0) break;
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || !std::isdigit(static_cast<unsigned char>(c))) break;
        number += c;
    }
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    server_.Terminate();
    server_.Wait(kStopTimeoutMs);
}

}  // namespace quorvel::bench
