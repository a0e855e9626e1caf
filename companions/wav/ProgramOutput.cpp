#include "ProgramOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

#include "os/WriteAll.h"

namespace quorvel::wav {

namespace {

// The one unfinished output of this program, for the signal handler: set while it is open.
const char* volatile armedPath = nullptr;

// A signal that ends the program removes the unfinished output first, then ends it as the signal would.
void RemoveAndEnd(int signal) {
    if (const char* path = armedPath) unlink(path);
    raise(signal);  // delivered with the default action once this handler returns (SA_RESETHAND)
}

void Arm(const char* path) {
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    armedPath = path;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
}

void Disarm() { armedPath = nullptr; }

}  // namespace

bool IsNoRoomError(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

ProgramOutput::ProgramOutput(std::string path) : path_(std::move(path)) {}

ProgramOutput::~ProgramOutput() { Discard(); }

bool ProgramOutput::Fail(int error) {
    if (error_ == 0) error_ = error ? error : EIO;
    return false;
}

bool ProgramOutput::Open() {
    if (fd_ >= 0 || error_ != 0) return Fail(EBUSY);
    // A file-size limit must end in a failed write and its message, not in a signal that leaves the file.
    signal(SIGXFSZ, SIG_IGN);
    struct stat existing {};
    device_ = stat(path_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode);
    if (device_ && S_ISDIR(existing.st_mode)) return Fail(EISDIR);
    const int fd = device_ ? open(path_.c_str(), O_WRONLY | O_CLOEXEC)
                           : open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(errno);
    fd_ = fd;
    size_ = 0;
    if (!device_) Arm(path_.c_str());
    return true;
}

bool ProgramOutput::Write(const void* data, std::size_t size) {
    if (fd_ < 0 || error_ != 0) return Fail(EBADF);
    const int error = WriteAll(fd_, data, size, size_);
    return error == 0 || Fail(error);
}

bool ProgramOutput::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    if (fd_ < 0 || error_ != 0) return Fail(EBADF);
    const int error = WriteAllAt(fd_, offset, data, size, size_);
    return error == 0 || Fail(error);
}

bool ProgramOutput::Commit() {
    if (fd_ < 0 || error_ != 0) {
        Discard();
        return Fail(EBADF);
    }
    // Devices and pipes may not support fsync (EINVAL); their writes were already checked.
    if (fsync(fd_) != 0 && !(device_ && (errno == EINVAL || errno == EROFS))) {
        const int err = errno;
        Discard();
        return Fail(err);
    }
    // On disk now: the file is whole, and no signal may take it any more.
    Disarm();
    const int closed = close(fd_);
    fd_ = -1;
    return closed == 0 || Fail(errno);
}

void ProgramOutput::Discard() {
    if (fd_ < 0) return;
    close(fd_);
    fd_ = -1;
    if (!device_) unlink(path_.c_str());
    Disarm();
}

}  // namespace quorvel::wav
