#include "WavSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "os/ByteReader.h"

namespace quorvel::wav {

namespace {

constexpr std::size_t RiffHeaderBytes = 12;
constexpr std::size_t ChunkHeaderBytes = 8;
constexpr std::size_t PlainFormatBytes = 16;
// The extensible format block: the plain one, its extra size, valid bits, channel mask and sub-format.
constexpr std::size_t ExtensibleFormatBytes = 40;
constexpr std::size_t ExtensibleExtraBytes = 22;
// A file with more chunks than this before its data is no WAVE file we take.
constexpr int ChunkLimit = 1024;
// The sub-format of an extensible block is a GUID whose first four bytes carry the plain format tag and whose
// other twelve bytes are always these.
constexpr std::uint8_t SubFormatTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace

WavSource::~WavSource() {
    if (fd_ >= 0) close(fd_);
}

bool WavSource::Fail(const std::string& what) {
    error_ = what;
    return false;
}

bool WavSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    while (size > 0) {
        const ssize_t n = pread(fd_, bytes, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool WavSource::ParseFormat(std::uint64_t offset, std::uint64_t size) {
    if (size < PlainFormatBytes) return Fail(path_ + " has a damaged format chunk");
    std::uint8_t bytes[ExtensibleFormatBytes] = {};
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof bytes));
    if (!ReadAt(offset, bytes, want)) return Fail("cannot read " + path_);
    ByteReader in(bytes, want);
    WavFormat format;
    format.FormatTag = in.U16LE();
    format.Channels = in.U16LE();
    format.Rate = in.U32LE();
    in.Skip(4);  // bytes per second: follows from the rest
    format.BlockAlign = in.U16LE();
    format.BitsPerSample = in.U16LE();
    if (format.FormatTag == FormatTagExtensible && want == ExtensibleFormatBytes &&
        in.U16LE() >= ExtensibleExtraBytes) {
        in.Skip(6);  // valid bits and channel mask
        const std::uint32_t subTag = in.U32LE();
        const auto tail = in.Bytes(sizeof SubFormatTail);
        if (in.Ok() && subTag <= 0xFFFF && std::equal(tail.begin(), tail.end(), SubFormatTail))
            format.FormatTag = static_cast<std::uint16_t>(subTag);
    }
    if (format.BlockAlign == 0) return Fail(path_ + " has a damaged format chunk");
    format_ = format;
    return true;
}

bool WavSource::Open(const std::string& path) {
    if (fd_ >= 0) return Fail(path_ + " is already open");
    path_ = path;
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return Fail("cannot open " + path + ": " + std::strerror(errno));
    struct stat info {};
    if (fstat(fd_, &info) != 0) return Fail("cannot read " + path + ": " + std::strerror(errno));
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);

    std::uint8_t head[RiffHeaderBytes];
    if (fileSize < sizeof head || !ReadAt(0, head, sizeof head)) return Fail(path + " is no WAVE file");
    ByteReader riff(head, sizeof head);
    if (riff.Text(4) != "RIFF" || (riff.Skip(4), riff.Text(4)) != "WAVE") return Fail(path + " is no WAVE file");

    bool haveFormat = false;
    std::uint64_t offset = RiffHeaderBytes;
    for (int chunk = 0; chunk < ChunkLimit && offset + ChunkHeaderBytes <= fileSize; ++chunk) {
        std::uint8_t header[ChunkHeaderBytes];
        if (!ReadAt(offset, header, sizeof header)) return Fail("cannot read " + path);
        ByteReader in(header, sizeof header);
        const std::string id = in.Text(4);
        const std::uint64_t size = in.U32LE();
        const std::uint64_t body = offset + ChunkHeaderBytes;
        if (id == "data") {
            if (!haveFormat) return Fail(path + " has its data before its format");
            dataStart_ = body;
            // An unfinished recording's data size may reach past the end of the file.
            dataBytes_ = std::min(size, fileSize - body);
            dataBytes_ -= dataBytes_ % format_.BlockAlign;
            position_ = 0;
            return true;
        }
        if (id == "fmt ") {
            if (body + size > fileSize) return Fail(path + " has a damaged format chunk");
            if (!ParseFormat(body, size)) return false;
            haveFormat = true;
        }
        offset = body + size;
        // Chunks are padded to an even size with a zero byte. Some writers leave the pad out; the next chunk's
        // id then starts where the pad would be, and an id never starts with a zero.
        if (size % 2 && offset < fileSize) {
            std::uint8_t pad = 0;
            if (!ReadAt(offset, &pad, 1)) return Fail("cannot read " + path);
            if (pad == 0) ++offset;
        }
    }
    return Fail(path + " has no data chunk");
}

long WavSource::Read(void* buffer, std::size_t size) {
    if (fd_ < 0 || dataStart_ == 0) return -1;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, dataBytes_ - position_));
    if (want == 0) return 0;
    if (!ReadAt(dataStart_ + position_, buffer, want)) return -1;
    position_ += want;
    return static_cast<long>(want);
}

bool WavSource::ReadSamples(std::size_t frames, std::vector<std::int16_t>& out) {
    out.clear();
    const int bits = format_.BitsPerSample;
    if (!format_.IsPackedPcm() || (bits != 8 && bits != 16)) return false;
    const std::uint64_t left = dataBytes_ - position_;
    const auto bytes =
        static_cast<std::size_t>(std::min<std::uint64_t>(left, std::uint64_t{frames} * format_.BlockAlign));
    if (bytes == 0) return fd_ >= 0;
    std::vector<std::uint8_t> raw(bytes);
    if (Read(raw.data(), raw.size()) != static_cast<long>(bytes)) return false;
    ByteReader in(raw.data(), raw.size());
    out.resize(bytes * 8 / static_cast<std::size_t>(bits));
    // 8-bit samples are unsigned around 128.
    for (auto& sample : out) sample = bits == 8 ? static_cast<std::int16_t>((in.U8() - 128) * 256) : in.S16LE();
    return in.Ok();
}

}  // namespace quorvel::wav
