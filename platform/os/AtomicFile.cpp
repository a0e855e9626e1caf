#include "os/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "os/TempNames.h"

namespace quorvel {

namespace {

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporary names taken by someone else before a free one is found. A name carries its writer's pid, so a
// later run can tell a dead writer's leftover from a live one (TempNames.h).
constexpr int kMaxNameAttempts = 100;

}  // namespace

AtomicFile::AtomicFile(std::string finalPath) : finalPath_(std::move(finalPath)) {}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Fail(int error) {
    if (error_ == 0) error_ = error ? error : EIO;
    return false;
}

bool AtomicFile::Open() {
    if (fd_ >= 0 || error_ != 0) return Fail(EBUSY);
    // A device or pipe is written where it is: a temporary beside it would be renamed over the device node.
    struct stat existing {};
    if (stat(finalPath_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) return Fail(EISDIR);
        const int fd = open(finalPath_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return Fail(errno);
        fd_ = fd;
        direct_ = true;
        size_ = 0;
        return true;
    }
    // A leading dot keeps the unfinished file out of ordinary listings. The file is made with the mode a newly
    // created file gets, the process's umask applied by the kernel: reading the umask means setting it, and
    // another thread creating a file in between would get a file anyone may write.
    const std::string stem = FolderOf(finalPath_) + "/." + NameOf(finalPath_) + ".";
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const std::string name = stem + TempNameToken();
        const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return Fail(errno);
        fd_ = fd;
        tempPath_ = name;
        size_ = 0;
        return true;
    }
    return Fail(EEXIST);
}

bool AtomicFile::Write(const void* data, std::size_t size) {
    if (fd_ < 0 || error_ != 0) return Fail(EBADF);
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(n < 0 ? errno : ENOSPC);
        bytes += n;
        size -= static_cast<std::size_t>(n);
        size_ += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool AtomicFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    if (fd_ < 0 || error_ != 0) return Fail(EBADF);
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd_, bytes, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(n < 0 ? errno : ENOSPC);
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
        if (offset > size_) size_ = offset;
    }
    return true;
}

bool AtomicFile::Commit() {
    if (fd_ < 0 || error_ != 0) {
        Discard();
        return Fail(EBADF);
    }
    int err = 0;
    // Devices and pipes may not support fsync (EINVAL); their writes were already checked.
    if (fsync(fd_) != 0 && !(direct_ && (errno == EINVAL || errno == EROFS))) err = errno;
    if (close(fd_) != 0 && err == 0) err = errno;
    fd_ = -1;
    if (direct_) return err == 0 || Fail(err);
    if (err == 0 && std::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) err = errno;
    if (err != 0) {
        unlink(tempPath_.c_str());
        tempPath_.clear();
        return Fail(err);
    }
    tempPath_.clear();
    SyncFolder(FolderOf(finalPath_));
    return true;
}

void AtomicFile::Discard() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty() && !direct_) {
        unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
    AtomicFile file(path);
    return file.Open() && file.Write(data, size) && file.Commit();
}

bool SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

}  // namespace quorvel
