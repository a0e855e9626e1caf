#pragma once
// Reading and editing an audio file where it lies. Every read is checked against the file's length before a
// byte is asked for, so a length or position taken from the file can never make us read past its end or
// allocate more than the file holds. Edits replace the end of a file: the new tail is built whole before the
// file is touched, and the old one is put back if writing it fails.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

// The most we hold in memory to put back the end of a file: tags, pairs and Lyrics3 blocks are far smaller.
inline constexpr std::int64_t kMaxReplacedTail = 64 << 20;

class AudioFileHandle {
public:
    enum class Mode { Read, ReadWrite };

    AudioFileHandle() = default;
    ~AudioFileHandle();
    AudioFileHandle(const AudioFileHandle&) = delete;
    AudioFileHandle& operator=(const AudioFileHandle&) = delete;

    bool Open(const QString& path, Mode mode);
    // False when closing reported an error (a write that never reached the disk).
    bool Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The current length; -1 when the file is not open or cannot be looked at.
    std::int64_t Size() const;

    // Exactly `count` bytes at `offset`, or false (and nothing) when the file is shorter.
    bool ReadAt(std::int64_t offset, std::size_t count, std::vector<std::uint8_t>& out) const;
    // Up to `count` bytes at `offset`: fewer where the file ends.
    std::vector<std::uint8_t> ReadUpTo(std::int64_t offset, std::size_t count) const;
    // The whole of [offset, offset + count) into `out`, which the caller sized; false on a short read.
    bool ReadInto(std::int64_t offset, std::span<std::uint8_t> out) const;

    bool WriteAt(std::int64_t offset, std::span<const std::uint8_t> bytes);
    bool Truncate(std::int64_t length);
    bool Sync();

private:
    int fd_ = -1;
};

// Replaces everything from `keep` to the end of the open file with `tail`, flushes, and on any failure
// writes the old end back and cuts the file to its old length. False when the new tail is not on disk.
bool ReplaceFileTail(AudioFileHandle& file, std::int64_t keep, std::span<const std::uint8_t> tail);
// The same by path; the file is opened for writing only for the change.
bool ReplaceFileTail(const QString& path, std::int64_t keep, std::span<const std::uint8_t> tail);

}  // namespace quorvel
