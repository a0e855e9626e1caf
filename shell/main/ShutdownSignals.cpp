/*
 * Turns SIGTERM and SIGINT into a Qt signal through one process-wide pipe. The handler writes to
 * one end, and a notifier on the other wakes PipeReadable in the event loop.
 */
#include "shell/main/ShutdownSignals.h"

#include <fcntl.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace quorvel {

namespace {

int signalPipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int) {
    // The interrupted code may still be about to read errno, which write can change.
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request; nothing else may be done in a signal handler.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

ShutdownSignals::ShutdownSignals() {
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ShutdownSignals::PipeReadable);
}

ShutdownSignals::~ShutdownSignals() = default;

ShutdownSignals* ShutdownSignals::Install() {
    // Non-blocking ends keep the handler from hanging on a full pipe and let the drain loop end
    // once it is empty.
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
    auto* handlers = new ShutdownSignals;
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    return handlers;
}

void ShutdownSignals::PipeReadable() {
    char bytes[16];
    // Draining everything turns several waiting signals into one emission.
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    requested_ = true;
    emit TerminationRequested();
}

}  // namespace quorvel
