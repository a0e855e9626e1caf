#pragma once
// The job that runs now (a rip, an extraction, a pool run) says how it is stopped, so that the shut-down can
// stop it before anything is saved. A job clears it when it ends.

#include <functional>

namespace quorvel {

void SetRunningJobStop(std::function<void()> stop);
// The job has ended; what waited for its end runs now.
void ClearRunningJob();
bool JobRunning();
// Asks the running job to stop. Jobs run in an event loop nested under the caller, so they can only end once
// the caller has returned: true when the job ended at once, else `whenEnded` runs as soon as it has cleared
// itself. Never waits.
bool StopRunningJob(std::function<void()> whenEnded);

}  // namespace quorvel
