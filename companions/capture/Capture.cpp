// quorvel-capture CAPTURE-FILE PROGRAM [ARGUMENT...]
//
// Runs PROGRAM with its arguments, its console output (standard output and error) going into CAPTURE-FILE,
// and ends with PROGRAM's exit status (128 + the signal when a signal ended it). The capture file begins with
// PROGRAM's process id as a 32-bit little-endian number, written before PROGRAM runs, so whoever watches the
// file can stop the encoder itself. Signals that would end this program are passed on to PROGRAM.

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// Exit statuses of our own, in the range shells use for "could not run".
constexpr int kExitUsage = 125;
constexpr int kExitCannotRun = 127;
constexpr int kSignalExitBase = 128;

volatile sig_atomic_t childPid = 0;
volatile sig_atomic_t pendingSignal = 0;

void PassOn(int signal) {
    if (childPid > 0)
        kill(static_cast<pid_t>(childPid), signal);
    else
        pendingSignal = signal;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void Complain(const char* what, const char* name) {
    std::fprintf(stderr, "quorvel-capture: %s %s: %s\n", what, name, std::strerror(errno));
}

[[noreturn]] void RunChild(int captureFd, char** argv, pid_t parent) {
    // The encoder must not outlive a capture program that was killed outright.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(kExitCannotRun);
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    const auto pid = static_cast<std::uint32_t>(getpid());
    const unsigned char bytes[4] = {static_cast<unsigned char>(pid), static_cast<unsigned char>(pid >> 8),
                                    static_cast<unsigned char>(pid >> 16), static_cast<unsigned char>(pid >> 24)};
    if (!WriteAll(captureFd, bytes, sizeof bytes)) {
        Complain("cannot write to", "the capture file");
        _exit(kExitUsage);
    }
    if (dup2(captureFd, STDOUT_FILENO) < 0 || dup2(captureFd, STDERR_FILENO) < 0) _exit(kExitUsage);
    close(captureFd);
    execvp(argv[0], argv);
    Complain("cannot run", argv[0]);  // now into the capture file, where the watcher looks
    _exit(kExitCannotRun);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: quorvel-capture CAPTURE-FILE PROGRAM [ARGUMENT...]\n");
        return kExitUsage;
    }
    const int captureFd = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (captureFd < 0) {
        Complain("cannot open", argv[1]);
        return kExitUsage;
    }
    struct sigaction action {};
    action.sa_handler = PassOn;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(s, &action, nullptr);

    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        Complain("cannot start", argv[2]);
        return kExitCannotRun;
    }
    // execvp keeps the descriptor: O_CLOEXEC only closes it in the encoder once it runs, after dup2.
    if (child == 0) RunChild(captureFd, argv + 2, parent);
    childPid = child;
    if (pendingSignal != 0) kill(child, pendingSignal);
    if (close(captureFd) != 0) Complain("cannot close", argv[1]);

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            Complain("lost", argv[2]);
            return kExitCannotRun;
        }
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return kSignalExitBase + WTERMSIG(status);
    return kExitCannotRun;
}
