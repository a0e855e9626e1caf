/*
 * Muxes encoded packets into a container with libavformat, whose output goes through two callbacks
 * into a file object instead of a path. The calls run Open, then Write for each packet, then
 * Finish, which writes the trailer and commits the file. The callbacks share one position kept in
 * the MuxedFile, so seeks and writes agree. The first error sticks and makes Write refuse further
 * packets, and Finish then discards the output instead of committing it.
 */
#include "MuxedFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quorvel::av {

namespace {

constexpr int IoBufferSize = 64 * 1024;

int WritePacket(void* opaque, std::uint8_t* data, int size) {
    auto* out = static_cast<MuxedFile*>(opaque);
    if (size < 0) return AVERROR(EINVAL);
    // The file's own errno is passed on when there is one, so the muxer's error tells a full disk
    // from a general I/O failure.
    if (!out->WriteAt(static_cast<std::uint64_t>(out->Position()), data, static_cast<std::size_t>(size)))
        return AVERROR(out->FileError() ? out->FileError() : EIO);
    out->Position() += size;
    return size;
}

// Only moves the stored position; the next WritePacket uses it as its offset. Muxers rely on this
// to go back and complete header fields. For a file of 1000 bytes, SEEK_END with -10 gives 990.
std::int64_t SeekFile(void* opaque, std::int64_t offset, int whence) {
    auto* out = static_cast<MuxedFile*>(opaque);
    const auto size = static_cast<std::int64_t>(out->Size());
    std::int64_t target = 0;
    switch (whence & ~AVSEEK_FORCE) {
        // A size query must not move the position.
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = out->Position() + offset;
            break;
        case SEEK_END:
            target = size + offset;
            break;
        default:
            return AVERROR(EINVAL);
    }
    if (target < 0) return AVERROR(EINVAL);
    out->Position() = target;
    return target;
}

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// One of the two file objects is made, and the choice holds for this object's whole life.
MuxedFile::MuxedFile(std::string path, Placement placement) {
    if (placement == Placement::InPlace)
        inPlace_ = std::make_unique<wav::ProgramOutput>(std::move(path));
    else
        atomic_ = std::make_unique<AtomicFile>(std::move(path));
}

MuxedFile::~MuxedFile() { Abandon(); }

// Keeps the first error. A libav code supplies the detail when given; otherwise the file's errno
// does, if it is set.
bool MuxedFile::Fail(const std::string& what, int code) {
    if (error_.empty()) {
        error_ = what;
        if (code)
            error_ += ": " + ErrorText(code);
        else if (FileError())
            error_ += std::string(": ") + std::strerror(FileError());
    }
    return false;
}

// Does nothing when the file is already open, so it may be called ahead of Open, which calls it
// again.
bool MuxedFile::Create() {
    if (File([](auto& f) { return f.IsOpen(); })) return true;
    return File([](auto& f) { return f.Open(); }) || Fail("cannot create " + FinalPath());
}

bool MuxedFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    return File([&](auto& f) { return f.WriteAt(offset, data, size); });
}

std::uint64_t MuxedFile::Size() const {
    return File([](auto& f) { return f.Size(); });
}

int MuxedFile::FileError() const {
    return File([](auto& f) { return f.Error(); });
}

const std::string& MuxedFile::FinalPath() const {
    return File([](auto& f) -> const std::string& { return f.FinalPath(); });
}

bool MuxedFile::Open(const char* container, const AVCodecContext* codec, const Metadata& metadata) {
    if (format_) return Fail("file already open");
    if (!Create()) return false;
    int result = avformat_alloc_output_context2(&format_, nullptr, container, nullptr);
    if (result < 0 || !format_) return Fail(std::string("libavformat has no ") + container + " muxer", result);
    auto* buffer = static_cast<unsigned char*>(av_malloc(IoBufferSize));
    if (!buffer) return Fail("out of memory");
    // The context keeps `this` for the callbacks, so this object must stay at its address while
    // the file is open. From here the buffer belongs to the context; only the failure branch below
    // frees it directly.
    io_ = avio_alloc_context(buffer, IoBufferSize, 1, this, nullptr, WritePacket, SeekFile);
    if (!io_) {
        av_free(buffer);
        return Fail("out of memory");
    }
    io_->seekable = AVIO_SEEKABLE_NORMAL;
    format_->pb = io_;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    stream_ = avformat_new_stream(format_, nullptr);
    if (!stream_) return Fail("out of memory");
    result = avcodec_parameters_from_context(stream_->codecpar, codec);
    if (result < 0) return Fail("codec parameters", result);
    // This is only a hint: avformat_write_header may choose another time base, which is why Write
    // rescales to the stream's value at that time.
    stream_->time_base = codec->time_base;
    for (const auto& [key, value] : metadata)
        if (!value.empty()) av_dict_set(&format_->metadata, key.c_str(), value.c_str(), 0);
    result = avformat_write_header(format_, nullptr);
    if (result < 0) return Fail("cannot write the file header", result);
    headerWritten_ = true;
    return true;
}

bool MuxedFile::Write(AVPacket& packet) {
    if (!headerWritten_ || !error_.empty()) return Fail("file not open");
    packet.stream_index = stream_->index;
    // Timestamps arrive in samples. At 44100 Hz with a stream time base of 1/1000, 44100 becomes
    // 1000. The caller's packet is changed in place.
    av_packet_rescale_ts(&packet, AVRational{1, stream_->codecpar->sample_rate}, stream_->time_base);
    const int result = av_write_frame(format_, &packet);
    // Output is buffered, so a failed file write may show only in the I/O context's error and not
    // in the muxer's result.
    if (result < 0 || io_->error < 0) return Fail("cannot write to " + FinalPath(), result < 0 ? result : io_->error);
    return true;
}

bool MuxedFile::Finish() {
    if (!headerWritten_ || !error_.empty()) {
        Abandon();
        // If an error came earlier, its text is kept and this one is dropped.
        return Fail("file not open");
    }
    const int result = av_write_trailer(format_);
    headerWritten_ = false;
    // The trailer may still sit in the I/O buffer, and Close does not flush, so it has to be
    // pushed out here.
    if (result >= 0) avio_flush(io_);
    const bool written = result >= 0 && io_->error >= 0;
    // Must come before Close, which frees the context whose error is read here.
    if (!written) Fail("cannot finish " + FinalPath(), result < 0 ? result : io_->error);
    Close();
    if (!written) {
        File([](auto& f) { f.Discard(); });
        return false;
    }
    if (!File([](auto& f) { return f.Commit(); })) return Fail("cannot save " + FinalPath());
    return true;
}

// Frees the muxing state without writing anything. The buffer is reached through the context,
// since libavformat may have replaced the one allocated in Open, and avio_context_free does not
// release it. The stream belongs to the format context, so its pointer is just cleared.
void MuxedFile::Close() {
    if (io_) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    if (format_) {
        format_->pb = nullptr;
        avformat_free_context(format_);
        format_ = nullptr;
    }
    stream_ = nullptr;
}

// Writes no trailer and drops whatever is still buffered, then discards the file.
void MuxedFile::Abandon() {
    headerWritten_ = false;
    Close();
    File([](auto& f) { f.Discard(); });
}

}  // namespace quorvel::av
