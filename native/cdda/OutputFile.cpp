/*
 * Writes a file by appending and by patching at an offset, through an atomic writer when atomic_
 * is set and otherwise straight to fd_. In place, PutAt does the writing and advances size_, which
 * is both where the next append goes and where Commit cuts the file. The destructor discards
 * whatever was not committed.
 */
#include "cdda/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvane {

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const char* path, bool inPlace) {
    if (!inPlace) {
        atomic_ = std::make_unique<quorvel::AtomicFile>(path);
        if (atomic_->Open()) return true;
        atomic_.reset();
        return false;
    }
    // No O_CREAT and no O_TRUNC: the file and the blocks reserved for it are the caller's.
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    size_ = 0;
    failed_ = false;
    return true;
}

bool OutputFile::PutAt(std::uint64_t offset, const void* data, std::size_t size) {
    if (fd_ < 0) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // pwrite may take fewer bytes than asked: of 10 bytes at offset 100 it may take 6, and the
    // next turn then writes 4 at 106.
    while (size > 0) {
        const ssize_t n = ::pwrite(fd_, bytes, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
        // Only growth counts, so patching a header at offset 0 leaves the append position alone.
        if (offset > size_) size_ = offset;
    }
    return true;
}

bool OutputFile::Write(const void* data, std::size_t size) {
    if (atomic_) return atomic_->Write(data, size);
    // Tested here and not in PutAt, so that WriteAt can still patch after a failed append.
    if (failed_) return false;
    return PutAt(size_, data, size);
}

std::uint64_t OutputFile::Size() const { return atomic_ ? atomic_->Size() : size_; }

void OutputFile::CutTo(std::uint64_t size) {
    if (!atomic_ && size < size_) size_ = size;
}

bool OutputFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    if (atomic_) return atomic_->WriteAt(offset, data, size);
    return PutAt(offset, data, size);
}

bool OutputFile::Commit() {
    if (atomic_) {
        const bool ok = atomic_->Commit();
        atomic_.reset();
        return ok;
    }
    if (fd_ < 0) return false;
    // Cut also after a failed write: what the reservation held past the data is no part of the file.
    bool ok = ftruncate(fd_, static_cast<off_t>(size_)) == 0 && !failed_;
    // The call stands left of ok so that it runs even when the cut failed; the close below
    // likewise.
    ok = fsync(fd_) == 0 && ok;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    return ok;
}

void OutputFile::Discard() {
    if (atomic_) {
        atomic_->Discard();
        atomic_.reset();
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace korvane
