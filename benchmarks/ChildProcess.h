#pragma once
// A program the benchmarks start and watch: its own environment, its output in a file, and on its end the
// resources it used as the kernel counted them.

#include <sys/types.h>

#include <string>
#include <vector>

namespace quorvel::bench {

// "NAME=value" entries: the bench's own environment with these put over it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides);

struct ChildEnd {
    bool ended = false;   // within the time given (not killed by the bench)
    bool exited = false;  // ended and exited, with a status, rather than by a signal
    int status = -1;      // exit status when it exited
    double peakMb = 0;    // largest resident set, in MiB
};

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `argv` with `environment`; its standard output and error go to `outputPath` (empty: discarded).
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::string& outputPath = {});
    pid_t Pid() const { return pid_; }
    // Asks it to end, as the desktop does at log-out.
    void Terminate() const;
    // Waits up to `timeoutMs` for its end; a program still running then is killed and counts as not exited.
    ChildEnd Wait(int timeoutMs);

private:
    pid_t pid_ = -1;
    int pidFd_ = -1;
};

// Runs `argv` to its end with the bench's environment, its output discarded: the wall time in seconds, or a
// negative value when it could not start, did not end within `timeoutMs`, or did not exit with status 0.
double TimedRun(const std::vector<std::string>& argv, int timeoutMs);

// CPU time, in seconds, that all threads of `pid` have used so far; negative when it cannot be read.
double CpuSeconds(pid_t pid);

}  // namespace quorvel::bench
