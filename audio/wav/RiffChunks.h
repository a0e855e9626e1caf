#pragma once
// Walking the chunks of a RIFF WAVE file. Each header is read from the file and checked against its length;
// a chunk of odd size is followed by a pad byte, but files whose writer left the pad byte out are read too.

#include <cstdint>
#include <string>

namespace quorvel {

class AudioFileHandle;

inline constexpr int kChunkHeaderSize = 8;
inline constexpr int kRiffHeaderSize = 12;
// Far more chunks than any WAV file carries before its audio; a longer walk means a damaged file.
inline constexpr int kMaxChunksWalked = 1 << 16;

struct RiffChunk {
    bool Found = false;
    std::string Id;
    std::int64_t HeaderOffset = 0;  // 0-based
    std::int64_t BodyOffset = 0;
    std::int64_t Size = 0;  // as stored
};

// Walks from the first chunk after "WAVE" and calls `visit` for each header found; `visit` returns false to
// stop. The walk ends at the end of the file or at a header that cannot be read.
template <typename Visit>
void WalkRiffChunks(const AudioFileHandle& file, Visit visit);

// Where the next chunk after one at `bodyOffset` of `size` bytes begins, stepping over a pad byte when there
// is one.
std::int64_t NextChunkOffset(const AudioFileHandle& file, std::int64_t bodyOffset, std::int64_t size);
bool ReadChunkHeader(const AudioFileHandle& file, std::int64_t offset, RiffChunk& chunk);
bool IsRiffWave(const AudioFileHandle& file);
// The first chunk with this id, walking from the start; not found past the "data" chunk unless it is "data".
RiffChunk FindRiffChunk(const AudioFileHandle& file, const char* id);

template <typename Visit>
void WalkRiffChunks(const AudioFileHandle& file, Visit visit) {
    std::int64_t offset = kRiffHeaderSize;
    for (int i = 0; i < kMaxChunksWalked; ++i) {
        RiffChunk chunk;
        if (!ReadChunkHeader(file, offset, chunk)) return;
        if (!visit(chunk)) return;
        offset = NextChunkOffset(file, chunk.BodyOffset, chunk.Size);
    }
}

}  // namespace quorvel
