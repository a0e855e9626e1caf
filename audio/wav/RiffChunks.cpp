/*
 * Reads RIFF chunk headers and works out where the next one starts, which is what WalkRiffChunks
 * relies on to move through a file. FindRiffChunk combines that walk with the check of the file's
 * opening bytes.
 */
#include "audio/wav/RiffChunks.h"

#include "audio/files/FileAccess.h"
#include "os/ByteReader.h"

namespace quorvel {

namespace {

// Chunk ids are four printable characters; this is how a missing pad byte is told from a present one.
bool LooksLikeChunkId(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 4) return false;
    // The range includes the space, which ids such as "fmt " need.
    for (int i = 0; i < 4; ++i)
        if (bytes[static_cast<std::size_t>(i)] < 0x20 || bytes[static_cast<std::size_t>(i)] > 0x7E) return false;
    return true;
}

}  // namespace

bool ReadChunkHeader(const AudioFileHandle& file, std::int64_t offset, RiffChunk& chunk) {
    std::vector<std::uint8_t> bytes;
    if (!file.ReadAt(offset, kChunkHeaderSize, bytes)) return false;
    ByteReader r(bytes);
    chunk.Id = std::string(reinterpret_cast<const char*>(r.Bytes(4).data()), 4);
    // The stored size is not compared with the file length here; callers have to limit it
    // themselves.
    chunk.Size = r.U32LE();
    chunk.HeaderOffset = offset;
    chunk.BodyOffset = offset + kChunkHeaderSize;
    chunk.Found = true;
    return true;
}

std::int64_t NextChunkOffset(const AudioFileHandle& file, std::int64_t bodyOffset, std::int64_t size) {
    const std::int64_t plain = bodyOffset + size;
    if (size % 2 == 0) return plain;
    // For a body at 44 with size 5, the candidates are 50 with a pad byte and 49 without. The
    // padded one is tried first and also wins when neither looks like an id, as at the end of the
    // file.
    const std::int64_t padded = plain + 1;
    const auto atPadded = file.ReadUpTo(padded, 4);
    if (LooksLikeChunkId(atPadded)) return padded;
    const auto atPlain = file.ReadUpTo(plain, 4);
    return LooksLikeChunkId(atPlain) ? plain : padded;
}

bool IsRiffWave(const AudioFileHandle& file) {
    std::vector<std::uint8_t> head;
    if (!file.ReadAt(0, kRiffHeaderSize, head)) return false;
    ByteReader r(head);
    const std::string riff = r.Text(4);
    r.U32LE();
    return riff == "RIFF" && r.Text(4) == "WAVE";
}

RiffChunk FindRiffChunk(const AudioFileHandle& file, const char* id) {
    RiffChunk found;
    if (!IsRiffWave(file)) return found;
    WalkRiffChunks(file, [&](const RiffChunk& chunk) {
        if (chunk.Id == id) {
            found = chunk;
            return false;
        }
        // Ends the walk at the audio, so chunks behind it are not reported.
        return chunk.Id != "data";
    });
    return found;
}

}  // namespace quorvel
