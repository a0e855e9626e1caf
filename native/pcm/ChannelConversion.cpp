// Channel count conversion for the encoders' conversion chain (the width has already been changed).
#include "KorvaneACM.h"
#include "pcm/Samples.h"

namespace korvane::pcm {

namespace {

// Returns the bytes written, or 0 when the arguments are rejected. Going to fewer channels, the
// average of all source channels goes into every output channel; otherwise the first source
// channel does, so mono to stereo writes the one sample twice.
std::int32_t ConvertChannels(const std::uint8_t* in, std::uint8_t* out, std::int32_t bytes, const PcmFormat& from,
                             const PcmFormat& to) {
    if (!in || !out || bytes <= 0 || !IsUsable(from) || !IsUsable(to) || from.bits != to.bits) return 0;
    const int width = from.SampleBytes();
    // Integer division leaves out a trailing partial frame: 10 bytes of 16-bit stereo give 2
    // frames, and the last 2 bytes are not read.
    const std::int64_t frames = bytes / from.FrameBytes();
    std::uint8_t* at = out;
    for (std::int64_t f = 0; f < frames; ++f, in += from.FrameBytes()) {
        // Held in 64 bits so that summing several wide samples cannot overflow; the average of -3
        // and 0 comes out as -1.
        std::int64_t value = ReadSample(in, from.bits);
        if (to.channels < from.channels) {
            for (int c = 1; c < from.channels; ++c) value += ReadSample(in + c * width, from.bits);
            value /= from.channels;  // toward zero
        }
        for (int c = 0; c < to.channels; ++c, at += width) WriteSample(at, to.bits, value);
    }
    return static_cast<std::int32_t>(at - out);
}

}  // namespace

}  // namespace korvane::pcm

extern "C" KORVANE_API int32_t Korvane_StereoResampleBuffer(const void* source, void* destination, int32_t sourceBytes,
                                                            const void* sourceFormat, const void* destinationFormat) {
    using namespace korvane::pcm;
    return ConvertChannels(static_cast<const std::uint8_t*>(source), static_cast<std::uint8_t*>(destination),
                           sourceBytes, FormatOf(sourceFormat), FormatOf(destinationFormat));
}

// Each source byte is one sample, so the interleaving carries over without splitting the data into
// frames. The destination needs room for sourceBytes samples of the new width.
extern "C" KORVANE_API int32_t Korvane_BitsResampleBuffer(const void* source, void* destination, int32_t sourceBytes,
                                                          const void* sourceFormat, const void* destinationFormat) {
    using namespace korvane::pcm;
    const PcmFormat from = FormatOf(sourceFormat);
    const PcmFormat to = FormatOf(destinationFormat);
    // Only 8-bit sources are widened; the chain never asks for anything else.
    if (!source || !destination || sourceBytes <= 0 || from.bits != 8 || !IsUsable(to) || to.bits < from.bits) return 0;
    const auto* in = static_cast<const std::uint8_t*>(source);
    auto* out = static_cast<std::uint8_t*>(destination);
    // Widening to 16 bits gives a shift of 8, so a sample of 100 becomes 100 x 256 = 25600.
    const int shift = to.bits - 8;
    for (int32_t i = 0; i < sourceBytes; ++i, out += to.SampleBytes())
        WriteSample(out, to.bits, static_cast<std::int64_t>(ReadSample(in + i, 8)) * (std::int64_t{1} << shift));
    return sourceBytes * to.SampleBytes();
}
