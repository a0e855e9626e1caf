#pragma once
// A file written by a libavformat muxer. A library of the suite writes through the atomic file writer:
// libavformat writes and seeks in the temporary file, and the finished file replaces the final name only when
// every write, the trailer and the flush to disk succeeded. An encoder program writes its output in place, so
// whoever started it watches the file grow (ProgramOutput). An existing device or pipe is written where it is.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ProgramOutput.h"
#include "os/AtomicFile.h"

struct AVFormatContext;
struct AVIOContext;
struct AVCodecContext;
struct AVPacket;
struct AVStream;

namespace quorvel::av {

using Metadata = std::vector<std::pair<std::string, std::string>>;

class MuxedFile {
public:
    enum class Placement { Atomic, InPlace };
    explicit MuxedFile(std::string path, Placement placement = Placement::Atomic);
    ~MuxedFile();
    MuxedFile(const MuxedFile&) = delete;
    MuxedFile& operator=(const MuxedFile&) = delete;

    // Creates the temporary file, so a folder that refuses it is known before any encoding.
    bool Create();
    // Creates the temporary file (unless Create() did) and writes the container's header for one stream of
    // `codec`.
    bool Open(const char* container, const AVCodecContext* codec, const Metadata& metadata);
    // Writes one packet of the stream (time stamps in the codec's time base).
    bool Write(AVPacket& packet);
    // Writes the trailer, flushes and renames the file into place.
    bool Finish();
    // Drops the unfinished file; the final name keeps what it held.
    void Abandon();

    bool IsOpen() const { return format_ != nullptr; }
    const std::string& FinalPath() const;
    const std::string& Error() const { return error_; }

    // The file as libavformat's I/O callbacks see it.
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    std::uint64_t Size() const;
    int FileError() const;
    std::int64_t& Position() { return position_; }

private:
    bool Fail(const std::string& what, int code = 0);
    void Close();
    // Runs `f` on whichever writer this file has; both offer the same members.
    template <class F>
    decltype(auto) File(F&& f) const {
        return inPlace_ ? f(*inPlace_) : f(*atomic_);
    }

    std::unique_ptr<AtomicFile> atomic_;
    std::unique_ptr<wav::ProgramOutput> inPlace_;
    AVFormatContext* format_ = nullptr;
    AVIOContext* io_ = nullptr;
    AVStream* stream_ = nullptr;
    std::int64_t position_ = 0;
    bool headerWritten_ = false;
    std::string error_;
};

}  // namespace quorvel::av
