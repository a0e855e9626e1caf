#pragma once
// Writing a whole buffer to a file descriptor: short writes go on where they stopped, an interrupted one is
// repeated, and a write that makes no progress is a full disk.

#include <cstddef>
#include <cstdint>

namespace quorvel {

// Appends `size` bytes; `written` grows by what went out. 0, or the errno of the failure.
int WriteAll(int fd, const void* data, std::size_t size, std::uint64_t& written);
// Writes `size` bytes at `offset`; `end` becomes the furthest offset written when that is beyond it. 0, or
// the errno of the failure.
int WriteAllAt(int fd, std::uint64_t offset, const void* data, std::size_t size, std::uint64_t& end);

}  // namespace quorvel
