#pragma once
// The reader's WAV file: either written the atomic way (a temporary beside the output path, renamed over it
// at the end) or, when the caller made the file itself, written where it lies. A caller that reserved the
// file's blocks beforehand keeps them: writing in place fills the reservation instead of replacing it.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "os/AtomicFile.h"

namespace korvane {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // In place, `path` must be an existing regular file; it is written from its start.
    bool Open(const char* path, bool inPlace);
    // Appends; a failure sticks, as with the atomic writer.
    bool Write(const void* data, std::size_t size);
    // Overwrites bytes already written. In place this still works after a failed append, so that the header
    // can be made true to the data that did reach the file.
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    // Bytes on file from its start: all that was appended, or in place up to where a failed append stopped.
    std::uint64_t Size() const;
    // In place: the file ends at `size` once committed (never longer than what was written).
    void CutTo(std::uint64_t size);
    // Atomic: flushed and renamed into place. In place: cut to what was written (what a reservation held
    // beyond it is given back), flushed and closed; false after any failed write.
    bool Commit();
    // Atomic: the temporary is removed. In place: the file is closed as it is; it is the caller's to remove.
    void Discard();

private:
    bool PutAt(std::uint64_t offset, const void* data, std::size_t size);

    std::unique_ptr<quorvel::AtomicFile> atomic_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    bool failed_ = false;
};

}  // namespace korvane
