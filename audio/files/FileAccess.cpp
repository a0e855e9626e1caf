/*
 * Wraps a file descriptor with positioned reads and writes that either complete or report failure,
 * and builds on them a replacement of a file's end that can be undone. Reads and writes carry
 * their own offset, so no file position is shared between calls. ReplaceFileTail saves the old
 * end, then writes, cuts and flushes, and restores what it saved if one of these steps fails.
 */
#include "audio/files/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "os/RegularFile.h"

namespace quorvel {

AudioFileHandle::~AudioFileHandle() { Close(); }

bool AudioFileHandle::Open(const QString& path, Mode mode) {
    // A handle can be reused: the previous file is closed first, even if the new open then fails.
    Close();
    if (path.isEmpty()) return false;
    const QByteArray name = path.toUtf8();
    // A folder, a device or a pipe is no audio file; a pipe would hold the open until somebody writes to it.
    const int fd = OpenRegularFile(name.toStdString(), mode == Mode::ReadWrite ? O_RDWR : O_RDONLY);
    if (fd < 0) return false;
    fd_ = fd;
    return true;
}

bool AudioFileHandle::Close() {
    if (fd_ < 0) return true;
    const int result = ::close(fd_);
    // Forgotten even when close reports an error, so the destructor cannot close a number that may
    // by then belong to another file.
    fd_ = -1;
    return result == 0;
}

std::int64_t AudioFileHandle::Size() const {
    if (fd_ < 0) return -1;
    struct stat st {};
    if (fstat(fd_, &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool AudioFileHandle::ReadInto(std::int64_t offset, std::span<std::uint8_t> out) const {
    if (fd_ < 0 || offset < 0) return false;
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n =
            ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        // A signal may interrupt the call before any byte arrives; that is retried. A result of 0
        // means the file ended early and counts as failure, since the span must be filled
        // completely.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool AudioFileHandle::ReadAt(std::int64_t offset, std::size_t count, std::vector<std::uint8_t>& out) const {
    out.clear();
    const std::int64_t size = Size();
    // Compares the remaining length with count instead of adding offset and count, which could
    // overflow. The check also comes before the resize, so an absurd count allocates nothing.
    if (size < 0 || offset < 0 || offset > size || static_cast<std::uint64_t>(size - offset) < count) return false;
    out.resize(count);
    if (!ReadInto(offset, out)) {
        out.clear();
        return false;
    }
    return true;
}

std::vector<std::uint8_t> AudioFileHandle::ReadUpTo(std::int64_t offset, std::size_t count) const {
    std::vector<std::uint8_t> out;
    const std::int64_t size = Size();
    if (size < 0 || offset < 0 || offset >= size) return out;
    const auto available = static_cast<std::uint64_t>(size - offset);
    if (available < count) count = static_cast<std::size_t>(available);
    // The result needs no check: on failure ReadAt leaves the vector empty.
    ReadAt(offset, count, out);
    return out;
}

bool AudioFileHandle::WriteAt(std::int64_t offset, std::span<const std::uint8_t> bytes) {
    if (fd_ < 0 || offset < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool AudioFileHandle::Truncate(std::int64_t length) {
    if (fd_ < 0 || length < 0) return false;
    int result;
    do {
        result = ::ftruncate(fd_, static_cast<off_t>(length));
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool AudioFileHandle::Sync() { return fd_ >= 0 && ::fsync(fd_) == 0; }

bool ReplaceFileTail(AudioFileHandle& file, std::int64_t keep, std::span<const std::uint8_t> tail) {
    const std::int64_t oldSize = file.Size();
    if (oldSize < 0 || keep < 0 || keep > oldSize || oldSize - keep > kMaxReplacedTail) return false;
    std::vector<std::uint8_t> oldTail;
    // The old end must be in memory before the first write, or there would be nothing to restore.
    if (!file.ReadAt(keep, static_cast<std::size_t>(oldSize - keep), oldTail)) return false;
    const auto newSize = keep + static_cast<std::int64_t>(tail.size());
    // With keep 1000, an old size of 1128 and a new tail of 50 bytes, the write covers 1000 to
    // 1049 and the cut to 1050 removes the rest of the old end.
    if (file.WriteAt(keep, tail) && file.Truncate(newSize) && file.Sync()) return true;
    // Put the old end back; what we wrote past the old length goes with the cut.
    file.WriteAt(keep, oldTail);
    file.Truncate(oldSize);
    file.Sync();
    return false;
}

bool ReplaceFileTail(const QString& path, std::int64_t keep, std::span<const std::uint8_t> tail) {
    AudioFileHandle file;
    if (!file.Open(path, AudioFileHandle::Mode::ReadWrite)) return false;
    const bool written = ReplaceFileTail(file, keep, tail);
    // Close stands first so that it runs even when the replacement failed, and its error also
    // makes the result false.
    return file.Close() && written;
}

}  // namespace quorvel
