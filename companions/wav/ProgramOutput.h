#pragma once
// The file an encoder program writes: the very path it was given, written in place as the encoding goes, so
// whoever started the program can watch the file grow and owns the only file of the job. Every write is
// checked; Commit() flushes it to disk. An unfinished file does not outlive the program: a failure removes it,
// and so does a signal that ends the program (a Cancel, or the program that started it going away). An
// existing device or pipe is written where it is and never removed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvel::wav {

// The exit status of an encoder program whose output had no room (a full disk, a quota, a file-size limit),
// so that the program that started it can say so.
inline constexpr int kExitOutputFull = 28;
// True for the errors of such an output.
bool IsNoRoomError(int error);

class ProgramOutput {
public:
    explicit ProgramOutput(std::string path);
    // Removes the file unless it was committed.
    ~ProgramOutput();
    ProgramOutput(const ProgramOutput&) = delete;
    ProgramOutput& operator=(const ProgramOutput&) = delete;

    // Creates the file, or empties the one of that name. False (with Error()) when that is refused.
    bool Open();
    // Appends; false on any short or failed write. A failure sticks: later writes and Commit() fail too.
    bool Write(const void* data, std::size_t size);
    // Overwrites or extends at `offset` (a header patched at the end).
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    // Flushes to disk and closes. False removes the file.
    bool Commit();
    // Closes and removes the unfinished file.
    void Discard();

    bool IsOpen() const { return fd_ >= 0; }
    std::uint64_t Size() const { return size_; }
    const std::string& FinalPath() const { return path_; }
    // errno of the first failure, 0 when none.
    int Error() const { return error_; }

private:
    bool Fail(int error);

    std::string path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    int error_ = 0;
    bool device_ = false;
};

}  // namespace quorvel::wav
