/*
 * Ties a temporary file to the process that made it and clears out files whose makers have ended.
 * The pid in the name is the record of ownership: TempNameToken writes it, IsStaleTemporaryName
 * parses it back and asks the kernel about it, and RemoveStaleTemporaries applies that test to one
 * folder's entries. Writer and parser share the token's layout, so a change to one must be matched
 * in the other.
 */
#include "os/TempNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <random>

namespace quorvel {

namespace {

constexpr char kTokenStart[] = "quorvel-";
constexpr std::size_t kTokenStartLength = sizeof kTokenStart - 1;
constexpr std::size_t kRandomLetters = 6;
// A pid has at most this many digits (the kernel's limit is 4194304).
constexpr std::size_t kMaxPidDigits = 10;

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A process of this pid is alive (EPERM: alive, under another user).
bool Alive(long pid) {
    if (pid <= 0) return true;  // never ours to judge
    if (pid == static_cast<long>(getpid())) return true;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::string TempNameToken() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Only its address matters: it differs between running threads, so threads seeded at the same
    // clock tick still draw different letters.
    thread_local char here = 0;
    thread_local std::mt19937_64 generator{
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(getpid()) << 32) ^ reinterpret_cast<std::uintptr_t>(&here)};
    // The array holds 62 characters and a terminating zero, so the last index to draw is 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string token = kTokenStart + std::to_string(static_cast<long>(getpid())) + "-";
    for (std::size_t i = 0; i < kRandomLetters; ++i) token += kAlphabet[pick(generator)];
    return token;
}

bool IsStaleTemporaryName(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return false;
    bool found = false;
    for (std::size_t at = name.find(kTokenStart); at != std::string::npos; at = name.find(kTokenStart, at + 1)) {
        // The name starts with a dot and the token does not, so `at` is at least 1. In
        // ".song.quorvel-4242-aB3dE9.mp3" the token starts at 6, the pid is 4242 and the dot after
        // six letters ends it.
        if (name[at - 1] != '.') continue;
        std::size_t i = at + kTokenStartLength;
        const std::size_t digits = i;
        while (i < name.size() && IsDigit(name[i])) ++i;
        if (i == digits || i - digits > kMaxPidDigits || i >= name.size() || name[i] != '-') continue;
        const long pid = std::stol(name.substr(digits, i - digits));
        ++i;
        const std::size_t letters = i;
        while (i < name.size() && IsAlnum(name[i])) ++i;
        if (i - letters != kRandomLetters || (i < name.size() && name[i] != '.')) continue;
        // One living owner is enough to keep the file, whatever the other tokens say.
        if (Alive(pid)) return false;
        found = true;
    }
    return found;
}

int RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    // Owned by `dir`: closedir closes it too, so it must not be closed separately.
    const int dirFd = dirfd(dir);
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsStaleTemporaryName(name)) continue;
        // Only a plain file is removed; a link or folder of that name is someone else's.
        struct stat st {};
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (unlinkat(dirFd, name.c_str(), 0) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}

}  // namespace quorvel
