#include "os/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "os/TempNames.h"
#include "os/WriteAll.h"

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
// Links followed before a chain is taken for a loop, as the kernel counts them.
constexpr int kMaxLinkDepth = 40;

// The file a path finally names: a symbolic link is followed, so that replacing the file leaves the link in
// place and updates what it points to. A link whose target does not exist yet names that target.
std::string ResolveLinks(std::string path) {
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return path;
        target.resize(static_cast<std::size_t>(n));
        if (target.front() == '/') {
            path = target;
        } else {
            std::string joined = FolderOf(path);
            joined += '/';
            joined += target;
            path = joined;
        }
    }
    return path;
}

// Opens a pipe or device for writing without waiting for a reader (a pipe nobody reads fails at once with
// ENXIO), then lets later writes block as usual.
int OpenInPlace(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

AtomicFile::AtomicFile(std::string finalPath) : finalPath_(std::move(finalPath)) {}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Fail(int error) {
    if (error_ == 0) error_ = error ? error : EIO;
    return false;
}

bool AtomicFile::Open() {
    if (fd_ >= 0 || error_ != 0) return Fail(EBUSY);
    targetPath_ = ResolveLinks(finalPath_);
    // A device or pipe is written where it is: a temporary beside it would be renamed over the device node.
    struct stat existing {};
    const bool exists = stat(targetPath_.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) return Fail(EISDIR);
        const int fd = OpenInPlace(targetPath_);
        if (fd < 0) return Fail(errno);
        fd_ = fd;
        direct_ = true;
        size_ = 0;
        return true;
    }
    // A file that nobody may write is not replaced behind the user's back, whoever runs the program; a rename
    // would otherwise succeed wherever the folder is writable.
    if (exists && ((existing.st_mode & 0222) == 0 || access(targetPath_.c_str(), W_OK) != 0)) return Fail(EACCES);
    keepMode_ = exists;
    if (exists) {
        mode_ = existing.st_mode & 07777;
        uid_ = existing.st_uid;
        gid_ = existing.st_gid;
    }
    // A leading dot keeps the unfinished file out of ordinary listings. A new file is made with the mode a newly
    // created file gets, the process's umask applied by the kernel: reading the umask means setting it, and
    // another thread creating a file in between would get a file anyone may write.
    const std::string stem = FolderOf(targetPath_) + "/." + NameOf(targetPath_) + ".";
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
    const int error = WriteAll(fd_, data, size, size_);
    return error == 0 || Fail(error);
}

bool AtomicFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    if (fd_ < 0 || error_ != 0) return Fail(EBADF);
    const int error = WriteAllAt(fd_, offset, data, size, size_);
    return error == 0 || Fail(error);
}

bool AtomicFile::Commit() {
    if (fd_ < 0 || error_ != 0) {
        Discard();
        return Fail(EBADF);
    }
    int err = 0;
    // A replaced file keeps the owner and mode it had. Only root may give a file away; a group of one's own is
    // kept even so, and what cannot be kept is no reason to lose the new contents.
    if (keepMode_ && !direct_) {
        [[maybe_unused]] const bool owned =
            fchown(fd_, uid_, gid_) == 0 || fchown(fd_, static_cast<uid_t>(-1), gid_) == 0;
        if (fchmod(fd_, mode_) != 0) err = errno;
    }
    // Devices and pipes may not support fsync (EINVAL); their writes were already checked.
    if (fsync(fd_) != 0 && !(direct_ && (errno == EINVAL || errno == EROFS))) err = errno;
    if (close(fd_) != 0 && err == 0) err = errno;
    fd_ = -1;
    if (direct_) return err == 0 || Fail(err);
    if (err == 0 && std::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) err = errno;
    if (err != 0) {
        unlink(tempPath_.c_str());
        tempPath_.clear();
        return Fail(err);
    }
    tempPath_.clear();
    SyncFolder(FolderOf(targetPath_));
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
