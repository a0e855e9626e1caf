#pragma once
// The job that runs now (a rip, an extraction, a pool run) says how it is stopped, so that the shut-down can
// stop it before anything is saved. A job clears it when it ends.

#include <functional>

namespace quorvel {

void SetRunningJobStop(std::function<void()> stop);
void ClearRunningJob();
bool JobRunning();
// Asks the running job to stop and waits (window events running) until it has cleared itself.
void StopRunningJob();

}  // namespace quorvel
