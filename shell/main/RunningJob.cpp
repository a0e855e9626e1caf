/*
 * Holds the running job's stop function, whose presence is what counts as running, and one
 * callback for the job's end.
 */
#include "shell/main/RunningJob.h"

namespace quorvel {

namespace {
std::function<void()> runningStop;
std::function<void()> afterJob;
}  // namespace

void SetRunningJobStop(std::function<void()> stop) { runningStop = std::move(stop); }

void ClearRunningJob() {
    runningStop = nullptr;
    if (!afterJob) return;
    // Emptied before the call, so a callback that registers a new one does not lose it.
    const std::function<void()> after = std::move(afterJob);
    afterJob = nullptr;
    after();
}

bool JobRunning() { return static_cast<bool>(runningStop); }

bool StopRunningJob(std::function<void()> whenEnded) {
    if (!runningStop) return true;
    // A job that ends inside stop() calls nothing back; the caller simply gets true.
    afterJob = nullptr;
    // Copied because ClearRunningJob may empty runningStop while it executes.
    const std::function<void()> stop = runningStop;
    stop();
    if (!runningStop) return true;
    afterJob = std::move(whenEnded);
    return false;
}

}  // namespace quorvel
