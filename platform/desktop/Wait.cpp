#include "desktop/Wait.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

namespace quorvel {

WaitResult WaitUntil(const std::function<bool()>& done, int timeoutMs, int pollMs) {
    QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    // Without an application (a plain test or a worker thread) there are no window events to run: sleep.
    const bool hasLoop = QCoreApplication::instance() && QThread::currentThread() == qApp->thread();
    QEventLoop loop;
    const int poll = std::max(1, pollMs);
    QTimer tick;
    tick.setInterval(poll);
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (hasLoop) tick.start();
    while (!done()) {
        if (deadline.hasExpired()) return WaitResult::TimedOut;
        // A wait without a limit has no remaining time (-1): the poll alone decides how long it sleeps.
        const qint64 left = deadline.isForever() ? poll : std::max<qint64>(1, deadline.remainingTime());
        const int slice = static_cast<int>(std::min<qint64>(poll, left));
        if (hasLoop) {
            tick.setInterval(slice);
            // One pass: run what is pending, else sleep until the next event or tick.
            loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        } else {
            QThread::msleep(static_cast<unsigned long>(slice));
        }
    }
    return WaitResult::Done;
}

bool WaitForEvent(EventHandle event, int timeoutMs) {
    if (event == kNoEvent) return false;
    if (WaitEvent(event, 0)) return true;
    const bool hasLoop = QCoreApplication::instance() && QThread::currentThread() == qApp->thread();
    if (!hasLoop) return WaitEvent(event, timeoutMs);
    QSocketNotifier notifier(EventDescriptor(event), QSocketNotifier::Read);
    bool signalled = false;
    // The event stays readable once set: the notifier is switched off at its first report, or every window
    // event loop run meanwhile (a box shown from an event handler inside this wait) would wake at once, for ever.
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        signalled = true;
        notifier.setEnabled(false);
    });
    WaitUntil([&] { return signalled || WaitEvent(event, 0); }, timeoutMs);
    return signalled || WaitEvent(event, 0);
}

void WaitFor(int ms) {
    if (ms <= 0) return;
    WaitUntil([] { return false; }, ms, ms);
}

}  // namespace quorvel
