#include "shell/main/RunningJob.h"

#include "desktop/Wait.h"

namespace quorvel {

namespace {
std::function<void()> runningStop;
// A job that does not stop is not waited for beyond this; the shut-down goes on.
constexpr int kStopWaitMs = 20000;
}  // namespace

void SetRunningJobStop(std::function<void()> stop) { runningStop = std::move(stop); }
void ClearRunningJob() { runningStop = nullptr; }
bool JobRunning() { return static_cast<bool>(runningStop); }

void StopRunningJob() {
    if (!runningStop) return;
    const std::function<void()> stop = runningStop;
    stop();
    WaitUntil([] { return !runningStop; }, kStopWaitMs);
    runningStop = nullptr;
}

}  // namespace quorvel
