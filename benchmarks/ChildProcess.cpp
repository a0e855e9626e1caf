/*
 * Starts a program with a chosen environment and output, waits for its end under a time limit, and
 * measures its time and memory. Start stores the process id and a descriptor for it; Wait polls
 * that descriptor, collects the exit status and clears both. TimedRun wraps one such run from
 * start to end, while CpuSeconds reads a process's usage from /proc without needing a
 * ChildProcess.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

extern char** environ;

namespace quorvel::bench {

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
    std::map<std::string, std::string> entries;
    // A later entry replaces an earlier one of the same name, so the overrides must go in after
    // the inherited entries. Text without "=" is dropped, and the result comes out sorted by name.
    auto put = [&](const std::string& entry) {
        const auto equals = entry.find('=');
        if (equals != std::string::npos) entries[entry.substr(0, equals)] = entry;
    };
    for (char** e = environ; *e; ++e) put(*e);
    for (const auto& entry : overrides) put(entry);
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (auto& [name, entry] : entries) out.push_back(entry);
    return out;
}

ChildProcess::~ChildProcess() {
    // A zero timeout kills a child that is still running and reaps it, so none outlives its
    // object.
    if (pid_ > 0) Wait(0);
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                         const std::string& outputPath) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The arrays only borrow the caller's strings, which must stay unchanged until the spawn
    // returns. argv needs at least the program name.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    env.reserve(environment.size() + 1);
    for (const auto& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const char* output = outputPath.empty() ? "/dev/null" : outputPath.c_str();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the opening of standard output: both streams then share one open file and one
    // write position, instead of overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return false;
    pid_ = pid;
    // This descriptor becomes readable when the process ends, which lets Wait use poll with a
    // timeout.
    pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    return true;
}

void ChildProcess::Terminate() const {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
}

ChildEnd ChildProcess::Wait(int timeoutMs) {
    ChildEnd end;
    if (pid_ <= 0) return end;
    bool ended = false;
    if (pidFd_ >= 0) {
        pollfd p{pidFd_, POLLIN, 0};
        int r;
        do r = poll(&p, 1, timeoutMs);
        while (r < 0 && errno == EINTR);
        ended = r > 0;
    }
    // Without the kill, wait4 would block for as long as the program chose to run. The child is
    // not reaped yet, so its id cannot have passed to another process.
    if (!ended) ::kill(pid_, SIGKILL);
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and reports the resources of that child, not a total over all children
    // of the bench.
    while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (pidFd_ >= 0) close(pidFd_);
    // Once reaped, the id may be reused by the system; clearing it keeps Terminate and the
    // destructor from signalling a stranger.
    pid_ = -1;
    pidFd_ = -1;
    end.ended = ended;
    end.exited = ended && WIFEXITED(status);
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    end.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // the kernel counts it in KiB
    return end;
}

double TimedRun(const std::vector<std::string>& argv, int timeoutMs) {
    ChildProcess child;
    // The clock starts before the spawn, so the cost of starting the program is part of the
    // figure.
    const auto start = std::chrono::steady_clock::now();
    if (!child.Start(argv, EnvironmentWith({}))) return -1;
    const ChildEnd end = child.Wait(timeoutMs);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return end.exited && end.status == 0 ? seconds : -1;
}

double CpuSeconds(pid_t pid) {
    // The scheduler's own count, in nanoseconds per thread: far finer than the clock ticks of /proc/PID/stat.
    std::error_code error;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        double ns = 0;
        // The first number in schedstat is the thread's time on the CPU; a total of 1500000000
        // returns 1.5. If no thread can be read, the result is -1 rather than 0.
        if (in >> ns) {
            total += ns;
            any = true;
        }
    }
    return any ? total / 1e9 : -1;
}

}  // namespace quorvel::bench
