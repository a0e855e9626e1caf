// Rate conversion by picking the nearest earlier source frame: frames are repeated when raising the rate and
// dropped when lowering it. No interpolation, any sample width.
#include <cstring>

#include "KorvaneACM.h"
#include "pcm/Samples.h"

// Exported under its plain name: the decorated form of the name only ever meant something to another
// platform's calling convention.
extern "C" KORVANE_API int32_t Korvane_XResampleBuffer(const void* source, void* destination, int32_t sourceBytes,
                                                       const void* sourceFormat, const void* destinationFormat) {
    using namespace korvane::pcm;
    const PcmFormat from = FormatOf(sourceFormat);
    const PcmFormat to = FormatOf(destinationFormat);
    if (!source || !destination || sourceBytes <= 0 || !IsUsable(from) || from.rate == 0 || to.rate == 0 ||
        from.channels != to.channels || from.bits != to.bits)
        return 0;
    const auto frameBytes = static_cast<std::uint64_t>(from.FrameBytes());
    const std::uint64_t inFrames = static_cast<std::uint64_t>(sourceBytes) / frameBytes;
    const std::uint64_t outFrames = inFrames * to.rate / from.rate;
    if (outFrames * frameBytes > 0x7FFFFFFF) return 0;  // would not be countable in the result
    const auto* in = static_cast<const std::uint8_t*>(source);
    auto* out = static_cast<std::uint8_t*>(destination);
    for (std::uint64_t m = 0; m < outFrames; ++m)
        std::memcpy(out + m * frameBytes, in + (m * from.rate / to.rate) * frameBytes, frameBytes);
    return static_cast<int32_t>(outFrames * frameBytes);
}
