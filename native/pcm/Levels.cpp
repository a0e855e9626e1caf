// Peak analysis and gain of 8- and 16-bit audio, for the reader's peak cells and for normalising.
#include <cmath>

#include "KorvaneACM.h"
#include "pcm/Samples.h"

namespace {

constexpr int kPeakChannels = 4;

bool PeakWidth(int32_t bits) { return bits == 8 || bits == 16; }

}  // namespace

extern "C" KORVANE_API int32_t Korvane_AnalizeAudioData(const void* data, int32_t bits, int32_t channels,
                                                        int32_t frames, int32_t cells[8]) {
    using namespace korvane::pcm;
    if (!PeakWidth(bits) || channels < 1 || channels > kPeakChannels || !cells) return -1;
    const auto* at = static_cast<const uint8_t*>(data);
    if (!at || frames <= 0) return 0;
    const int width = bits / 8;
    for (int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c, at += width) {
            const int32_t v = ReadSample(at, bits);
            if (v > cells[c]) cells[c] = v;
            if (v < cells[kPeakChannels + c]) cells[kPeakChannels + c] = v;
        }
    return 0;
}

extern "C" KORVANE_API int32_t Korvane_NormalizeAudioData(void* data, int32_t bits, int32_t channels, int32_t frames,
                                                          float gain) {
    using namespace korvane::pcm;
    if (!PeakWidth(bits)) return 0;
    auto* at = static_cast<uint8_t*>(data);
    if (!at || channels <= 0 || frames <= 0) return -1;
    const int width = bits / 8;
    const int64_t samples = static_cast<int64_t>(frames) * channels;
    for (int64_t i = 0; i < samples; ++i, at += width) {
        // Truncated toward zero; a product beyond the range saturates instead of wrapping round.
        const double v = std::trunc(static_cast<double>(gain) * ReadSample(at, bits));
        const double clamped =
            std::fmax(static_cast<double>(MinOf(bits)), std::fmin(v, static_cast<double>(MaxOf(bits))));
        WriteSample(at, bits, static_cast<int64_t>(std::isnan(clamped) ? 0 : clamped));
    }
    return -1;
}
