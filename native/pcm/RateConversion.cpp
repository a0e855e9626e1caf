// Sample-rate conversion of one 16-bit stream, block after block. Output frame m lies at source position
// m x (source rate / destination rate), computed exactly in integers from the stream's start, and the last
// source frames of each block are kept, so a block edge neither drops nor repeats a frame.
#include <cmath>
#include <cstring>
#include <mutex>

#include "KorvaneACM.h"
#include "pcm/Samples.h"

namespace korvane::pcm {

namespace {

// Interpolation reaches one frame behind and two ahead of the position.
constexpr int kBehind = 1;
constexpr int kAhead = 2;
constexpr int kKept = kBehind + kAhead;

struct Stream {
    std::mutex mutex;
    std::uint64_t nextOut = 0;                     // index of the next output frame since the stream started
    std::uint64_t inSeen = 0;                      // source frames received before the current block
    std::int16_t kept[kKept * kMaxChannels] = {};  // the last kKept source frames, oldest first
    std::uint32_t fromRate = 0;
    std::uint32_t toRate = 0;
    int channels = 0;

    void Reset() {
        nextOut = 0;
        inSeen = 0;
        std::memset(kept, 0, sizeof kept);
        fromRate = toRate = 0;
        channels = 0;
    }
};

Stream& TheStream() {
    static Stream stream;
    return stream;
}

std::int16_t Saturate(double y) {
    const double v = std::floor(y + 0.5);
    if (v > 32767.0) return 32767;
    if (v < -32768.0) return -32768;
    return static_cast<std::int16_t>(v);
}

class Block {
public:
    Block(const Stream& s, const std::uint8_t* data, std::uint64_t frames) : s_(s), data_(data), frames_(frames) {}
    // Sample of channel c at absolute source frame g (frames before the stream's start are silence).
    double At(std::int64_t g, int c) const {
        const auto seen = static_cast<std::int64_t>(s_.inSeen);
        if (g >= seen) {
            const std::uint8_t* p = data_ + ((g - seen) * s_.channels + c) * 2;
            return static_cast<std::int16_t>(p[0] | (p[1] << 8));
        }
        const std::int64_t back = seen - g;  // 1 .. kKept
        if (back > kKept || g < 0) return 0;
        return s_.kept[(kKept - back) * s_.channels + c];
    }
    std::uint64_t End() const { return s_.inSeen + frames_; }

private:
    const Stream& s_;
    const std::uint8_t* data_;
    std::uint64_t frames_;
};

std::int32_t Convert(Stream& s, const std::uint8_t* in, std::uint8_t* out, std::int32_t bytes, const PcmFormat& from,
                     const PcmFormat& to) {
    if (!in || !out || bytes <= 0 || from.bits != 16 || to.bits != 16 || from.rate == 0 || to.rate == 0 ||
        !IsUsable(from) || from.channels != to.channels)
        return 0;
    if (from.rate != s.fromRate || to.rate != s.toRate || from.channels != s.channels) {
        // Another stream: it starts afresh.
        s.Reset();
        s.fromRate = from.rate;
        s.toRate = to.rate;
        s.channels = from.channels;
    }
    const double ratio = static_cast<double>(from.rate) / to.rate;
    const bool linear = std::fabs(ratio - std::round(ratio)) < 0.0001;
    const auto frames = static_cast<std::uint64_t>(bytes / from.FrameBytes());
    const Block block(s, in, frames);
    std::uint8_t* at = out;
    for (;; ++s.nextOut) {
        const std::uint64_t scaled = s.nextOut * from.rate;
        const std::uint64_t h = scaled / to.rate;
        if (h + kAhead >= block.End()) break;  // needs frames of the next block
        const double d = static_cast<double>(scaled % to.rate) / to.rate;
        const auto g = static_cast<std::int64_t>(h);
        for (int c = 0; c < s.channels; ++c, at += 2) {
            double y;
            if (linear) {
                y = d * block.At(g + 1, c) - (d - 1) * block.At(g, c);
            } else {
                y = (d - 1) * (d - 2) * (d + 1) / 2 * block.At(g, c) - d * (d - 1) * (d - 2) / 6 * block.At(g - 1, c) -
                    d * (d + 1) * (d - 2) / 2 * block.At(g + 1, c) + d * (d - 1) * (d + 1) / 6 * block.At(g + 2, c);
            }
            const std::int16_t v = Saturate(y);
            at[0] = static_cast<std::uint8_t>(v);
            at[1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
        }
    }
    // Keep the last frames for the next block (from the history when this block is shorter than that).
    std::int16_t kept[kKept * kMaxChannels];
    const auto end = static_cast<std::int64_t>(block.End());
    for (int k = 0; k < kKept; ++k)
        for (int c = 0; c < s.channels; ++c)
            kept[k * s.channels + c] = static_cast<std::int16_t>(block.At(end - kKept + k, c));
    std::memcpy(s.kept, kept, sizeof(std::int16_t) * kKept * s.channels);
    s.inSeen = block.End();
    return static_cast<std::int32_t>(at - out);
}

}  // namespace

}  // namespace korvane::pcm

extern "C" KORVANE_API int32_t Korvane_ResampleBuffer(const void* source, void* destination, int32_t sourceBytes,
                                                      const void* sourceFormat, const void* destinationFormat,
                                                      int32_t reset) {
    using namespace korvane::pcm;
    Stream& s = TheStream();
    std::lock_guard lock(s.mutex);
    if (reset) {
        s.Reset();
        return 0;
    }
    return Convert(s, static_cast<const std::uint8_t*>(source), static_cast<std::uint8_t*>(destination), sourceBytes,
                   FormatOf(sourceFormat), FormatOf(destinationFormat));
}
