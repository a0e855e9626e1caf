/*
 * Loops over write and pwrite until the buffer is out or a call fails. Both functions return an
 * errno value directly and update the caller's counter after each partial write, so after a
 * failure it still tells how far the data got.
 */
#include "os/WriteAll.h"

#include <unistd.h>
#include <cerrno>

namespace quorvel {

int WriteAll(int fd, const void* data, std::size_t size, std::uint64_t& written) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        written += static_cast<std::uint64_t>(n);
    }
    return 0;
}

int WriteAllAt(int fd, std::uint64_t offset, const void* data, std::size_t size, std::uint64_t& end) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, bytes, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
        // The end only grows: with `end` at 1000, 100 bytes at 200 leave it alone, while 100 bytes
        // at 950 make it 1050.
        if (offset > end) end = offset;
    }
    return 0;
}

}  // namespace quorvel
