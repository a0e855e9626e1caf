#pragma once
// Opening a file that must be an ordinary file. A pipe, a device or a socket can stand where a settings file,
// a database or a song is expected; opening one for reading waits for a writer that may never come. These
// opens never wait: anything but a regular file is refused.

#include <string>

namespace quorvel {

// Opens `path` with `flags` (O_RDONLY, O_RDWR...; O_CLOEXEC is added) when it is a regular file, following
// links. The descriptor, or -1 with errno set: EISDIR for a folder, EINVAL for any other kind of file.
int OpenRegularFile(const std::string& path, int flags);

}  // namespace quorvel
