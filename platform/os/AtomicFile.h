#pragma once
// The one way a new or rewritten file is written: under a unique temporary name in its own folder, every write
// checked, flushed to disk, then renamed over the final name. Until Commit() succeeds the final name keeps
// whatever it held before; a discarded or destroyed writer removes its temporary file. A symbolic link is
// followed and stays a link; a replaced file keeps its mode and owner, and one that nobody may write is
// refused (EACCES). An existing final name that is no regular file (a device, a pipe) is written directly,
// every write still checked; a pipe that nobody reads is refused at once (ENXIO).

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvel {

class AtomicFile {
public:
    explicit AtomicFile(std::string finalPath);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside the final name. False (with Error()) when the folder refuses it.
    bool Open();
    // Appends; false on any short or failed write. A failure sticks: later writes and Commit() fail too.
    bool Write(const void* data, std::size_t size);
    // Overwrites bytes already written (a header patched at the end).
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    // Flushes to disk, closes and renames into place, then flushes the folder. False leaves the old file.
    bool Commit();
    // Closes and removes the temporary file.
    void Discard();

    bool IsOpen() const { return fd_ >= 0; }
    std::uint64_t Size() const { return size_; }
    const std::string& FinalPath() const { return finalPath_; }
    const std::string& TempPath() const { return tempPath_; }
    // errno of the first failure, 0 when none.
    int Error() const { return error_; }

private:
    bool Fail(int error);

    std::string finalPath_;
    std::string targetPath_;  // finalPath_ with its links followed
    std::string tempPath_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    int error_ = 0;
    bool direct_ = false;
    bool keepMode_ = false;  // the file existed: its mode and owner carry over
    unsigned mode_ = 0;
    unsigned uid_ = 0;
    unsigned gid_ = 0;
};

// Writes a whole file the atomic way. False when any step failed; the old file is then untouched.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size);

// Flushes a folder's entry table, so a rename within it survives a power cut.
bool SyncFolder(const std::string& folder);

}  // namespace quorvel
