/*
 * Open walks the chunks of a RIFF file in order, keeps the parsed format and stops with the file
 * position on the first data byte. Read continues from there sequentially and counts dataLeft_
 * down, so nothing else may move the file position in between. Failures in Open go through Fail,
 * which stores the text and returns false; the file then stays open until the destructor closes
 * it.
 */
#include "WavSource.h"

#include <sys/stat.h>
#include <algorithm>
#include <cstring>
#include <vector>

#include "os/ByteReader.h"

namespace quorvel::av {

namespace {

// Chunks before "data" (format, lists, tags) that are larger than this are no plausible WAVE header.
constexpr std::uint32_t HeaderChunkLimit = 1 << 20;
// Bounds the walk through a file of many tiny chunks; "data" must be among the first 64.
constexpr int ChunkLimit = 64;

}  // namespace

WavSource::~WavSource() {
    if (file_) std::fclose(file_);
}

bool WavSource::Fail(const std::string& what) {
    error_ = what;
    return false;
}

bool WavSource::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return Fail("cannot open " + path + ": " + std::strerror(errno));
    struct stat info {};
    if (fstat(fileno(file_), &info) != 0) return Fail("cannot read " + path);
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    std::uint8_t head[12];
    if (std::fread(head, 1, sizeof head, file_) != sizeof head) return Fail(path + " is no WAVE file");
    ByteReader riff(head, sizeof head);
    // The reader advances with each call, so the order matters: tag, four size bytes skipped, then
    // the form type.
    if (riff.Text(4) != "RIFF" || (riff.Skip(4), riff.Text(4)) != "WAVE") return Fail(path + " is no WAVE file");
    std::uint64_t position = sizeof head;
    bool haveFormat = false;
    for (int chunk = 0; chunk < ChunkLimit; ++chunk) {
        std::uint8_t header[8];
        if (std::fread(header, 1, sizeof header, file_) != sizeof header) break;
        ByteReader in(header, sizeof header);
        const std::string id = in.Text(4);
        const std::uint32_t size = in.U32LE();
        position += sizeof header;
        if (id == "data") {
            if (!haveFormat) return Fail(path + " has its data before its format");
            // A data size past the end of the file (an unfinished recording) counts up to the end.
            dataBytes_ = std::min<std::uint64_t>(size, fileSize - position);
            // Only whole blocks count: 1003 bytes with a BlockAlign of 4 become 1000. The max
            // avoids a division by zero when BlockAlign is 0.
            dataBytes_ -= dataBytes_ % std::max<std::uint16_t>(format_.BlockAlign, 1);
            dataLeft_ = dataBytes_;
            return true;
        }
        // Tested before the allocation below but after the "data" case, so the limit doesn't apply
        // to the samples themselves.
        if (size > HeaderChunkLimit) return Fail(path + " has an implausible " + id + " chunk");
        std::vector<std::uint8_t> body(size);
        if (std::fread(body.data(), 1, size, file_) != size) break;
        if (size % 2 && std::fgetc(file_) == EOF) break;  // chunks are padded to an even size
        position += size + size % 2;
        if (id == "fmt ") {
            auto format = WaveFormat::Parse(body.data(), body.size());
            if (!format && body.size() >= 16) {
                // A 16-byte format block has no extra-size field.
                std::vector<std::uint8_t> padded(body);
                padded.resize(WaveFormatSize, 0);
                format = WaveFormat::Parse(padded.data(), padded.size());
            }
            if (!format) return Fail(path + " has a damaged format chunk");
            format_ = *format;
            haveFormat = true;
        }
    }
    return Fail(path + " has no data chunk");
}

// The clamp to dataLeft_ keeps chunks that follow the data from being returned as samples. A file
// that ends early gives 0, like the normal end; only a stream error gives -1.
long WavSource::Read(void* buffer, std::size_t size) {
    if (!file_) return -1;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, dataLeft_));
    if (want == 0) return 0;
    const std::size_t got = std::fread(buffer, 1, want, file_);
    if (got == 0) return std::ferror(file_) ? -1 : 0;
    dataLeft_ -= got;
    return static_cast<long>(got);
}

}  // namespace quorvel::av
