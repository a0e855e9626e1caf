/*
 * Reads 8- or 16-bit PCM from a WAV file and delivers it as 16-bit samples. Open walks the chunk
 * list, takes the format from "fmt " and the position and length from "data", and checks that they
 * fit together. Read then moves position_ through that range block by block. It depends on the
 * checks in Open, which must have succeeded first.
 */
#include "WavSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

#include "os/ByteReader.h"

namespace quorvel::mp3 {

namespace {

constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kFormatBytes = 16;
constexpr std::uint16_t kPcmTag = 1;
constexpr std::uint16_t kExtensibleTag = 0xFFFE;
constexpr int kMaxChunks = 1024;  // a file with more chunks before its data is not a WAV file we take

// Reads exactly `size` bytes or fails, continuing after short reads and interruptions. Reaching
// the end of the file early is a failure.
bool ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t size) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    while (size > 0) {
        const ssize_t n = pread(fd, bytes, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

}  // namespace

WavSource::~WavSource() {
    if (fd_ >= 0) close(fd_);
}

// `error` must not be null, since each failure writes to it. The descriptor stays open after a
// failure until the destructor closes it.
bool WavSource::Open(const std::string& path, std::string* error) {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return (*error = "cannot open " + path), false;
    struct stat st {};
    if (fstat(fd_, &st) != 0) return (*error = "cannot read " + path), false;
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);

    std::uint8_t riff[12];
    if (!ReadAt(fd_, 0, riff, sizeof riff)) return (*error = "not a WAV file"), false;
    ByteReader head(riff, sizeof riff);
    // The U32LE call only steps over the RIFF size field to reach the form name. The chunk walk is
    // bounded by the real file size instead.
    if (head.Text(4) != "RIFF" || (head.U32LE(), head.Text(4) != "WAVE")) return (*error = "not a WAV file"), false;

    bool haveFormat = false;
    std::uint64_t offset = 12;
    for (int i = 0; i < kMaxChunks && offset + kChunkHeaderBytes <= fileSize; ++i) {
        std::uint8_t header[kChunkHeaderBytes];
        if (!ReadAt(fd_, offset, header, sizeof header)) break;
        ByteReader chunk(header, sizeof header);
        const std::string id = chunk.Text(4);
        const std::uint64_t size = chunk.U32LE();
        const std::uint64_t body = offset + kChunkHeaderBytes;
        if (id == "fmt ") {
            std::uint8_t format[kFormatBytes];
            // Longer format chunks are accepted; their extra bytes are skipped with the chunk.
            if (size < kFormatBytes || !ReadAt(fd_, body, format, sizeof format))
                return (*error = "damaged format chunk"), false;
            ByteReader f(format, sizeof format);
            const std::uint16_t tag = f.U16LE();
            channels_ = f.U16LE();
            rate_ = static_cast<int>(f.U32LE());
            // Steps over the average byte rate, which is not used.
            f.U32LE();
            blockAlign_ = f.U16LE();
            bits_ = f.U16LE();
            if (tag != kPcmTag && tag != kExtensibleTag) return (*error = "not PCM audio"), false;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return (*error = "data before the format chunk"), false;
            dataStart_ = body;
            // A size beyond the end of the file is cut to what exists: with 1044 bytes and the
            // body at 44, a stated 0xFFFFFFFF becomes 1000.
            dataBytes_ = std::min(size, fileSize - body);
            break;
        }
        // Chunks are padded to an even length, so a size of 5 takes up 6 bytes.
        offset = body + size + (size & 1);
    }
    // 0 can stand for no data chunk, because the first possible body starts at byte 20.
    if (!haveFormat || dataStart_ == 0) return (*error = "no audio data"), false;
    if ((bits_ != 8 && bits_ != 16) || channels_ < 1 || channels_ > 2 || rate_ <= 0 ||
        blockAlign_ != static_cast<std::uint32_t>(channels_ * bits_ / 8))
        return (*error = "only 8- or 16-bit PCM with one or two channels is taken"), false;
    // Drops an incomplete last frame: 1003 bytes with 4-byte frames become 1000. The check above
    // has ruled out a zero block size.
    dataBytes_ -= dataBytes_ % blockAlign_;
    return true;
}

// The end of the data is reported as true with `out` empty; false means a read error.
bool WavSource::Read(std::size_t frames, std::vector<std::int16_t>& out) {
    out.clear();
    const std::uint64_t left = dataBytes_ - position_;
    const std::size_t bytes = static_cast<std::size_t>(std::min<std::uint64_t>(left, frames * blockAlign_));
    if (bytes == 0) return true;
    std::vector<std::uint8_t> raw(bytes);
    if (!ReadAt(fd_, dataStart_ + position_, raw.data(), bytes)) return false;
    position_ += bytes;
    ByteReader reader(raw.data(), raw.size());
    out.resize(bytes * 8 / static_cast<std::size_t>(bits_));
    // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    for (auto& sample : out)
        sample = bits_ == 8 ? static_cast<std::int16_t>((reader.U8() - 128) * 256) : reader.S16LE();
    return reader.Ok();
}

}  // namespace quorvel::mp3
