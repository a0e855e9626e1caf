// Peak analysis and gain of 8- and 16-bit audio, for the reader's peak cells and for normalising.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "KorvaneACM.h"
#include "pcm/Samples.h"

namespace {

constexpr int kPeakChannels = 4;

bool PeakWidth(int32_t bits) { return bits == 8 || bits == 16; }

}  // namespace

namespace {

// Normalising analyses a whole file before it scales it, and every ripped block is analysed: for 16-bit audio
// this loop is most of that work. With the channel count known at compile time the extremes live in registers
// and the compiler can vectorise the loop.
template <int Channels>
void Peaks16(const std::uint8_t* at, int64_t frames, int32_t cells[8]) {
    std::int16_t high[Channels], low[Channels];
    for (int c = 0; c < Channels; ++c) {
        high[c] = static_cast<std::int16_t>(std::clamp<int32_t>(cells[c], -32768, 32767));
        low[c] = static_cast<std::int16_t>(std::clamp<int32_t>(cells[kPeakChannels + c], -32768, 32767));
    }
    for (int64_t f = 0; f < frames; ++f, at += 2 * Channels)
        for (int c = 0; c < Channels; ++c) {
            std::int16_t v;
            std::memcpy(&v, at + 2 * c, sizeof v);
            high[c] = std::max(high[c], v);
            low[c] = std::min(low[c], v);
        }
    // A cell beyond the 16-bit range (left by a caller) stays as it was, as a sample never passes it.
    for (int c = 0; c < Channels; ++c) {
        cells[c] = std::max<int32_t>(cells[c], high[c]);
        cells[kPeakChannels + c] = std::min<int32_t>(cells[kPeakChannels + c], low[c]);
    }
}

}  // namespace

extern "C" KORVANE_API int32_t Korvane_AnalizeAudioData(const void* data, int32_t bits, int32_t channels,
                                                        int32_t frames, int32_t cells[8]) {
    using namespace korvane::pcm;
    if (!PeakWidth(bits) || channels < 1 || channels > kPeakChannels || !cells) return -1;
    const auto* at = static_cast<const uint8_t*>(data);
    if (!at || frames <= 0) return 0;
    if (bits == 16) {
        switch (channels) {
            case 1:
                Peaks16<1>(at, frames, cells);
                return 0;
            case 2:
                Peaks16<2>(at, frames, cells);
                return 0;
            case 3:
                Peaks16<3>(at, frames, cells);
                return 0;
            default:
                Peaks16<4>(at, frames, cells);
                return 0;
        }
    }
    for (int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c, ++at) {
            const int32_t v = ReadSample(at, bits);
            if (v > cells[c]) cells[c] = v;
            if (v < cells[kPeakChannels + c]) cells[kPeakChannels + c] = v;
        }
    return 0;
}

namespace {

// One tight loop per width, over whole samples, so the compiler can vectorise it: normalising a long track is
// this loop and nothing else. Products are truncated toward zero and saturate instead of wrapping round.
double Scaled16(double gain, std::int16_t sample) { return std::min(std::max(gain * sample, -32768.0), 32767.0); }

void ScaleSamples16(std::uint8_t* at, std::int64_t samples, double gain) {
    // Runs of a fixed length, branch-free, so the compiler turns each into a few vector instructions.
    constexpr int kRun = 8;
    std::int64_t i = 0;
    for (; i + kRun <= samples; i += kRun, at += 2 * kRun) {
        std::int16_t run[kRun];
        std::memcpy(run, at, sizeof run);
        for (auto& sample : run) sample = static_cast<std::int16_t>(static_cast<std::int32_t>(Scaled16(gain, sample)));
        std::memcpy(at, run, sizeof run);
    }
    for (; i < samples; ++i, at += 2) {
        std::int16_t sample;
        std::memcpy(&sample, at, sizeof sample);
        sample = static_cast<std::int16_t>(static_cast<std::int32_t>(Scaled16(gain, sample)));
        std::memcpy(at, &sample, sizeof sample);
    }
}

// 8-bit samples are unsigned around 128, as in WAV.
void ScaleSamples8(std::uint8_t* at, std::int64_t samples, double gain) {
    for (std::int64_t i = 0; i < samples; ++i) {
        double v = gain * (static_cast<int>(at[i]) - 128);
        v = v < -128.0 ? -128.0 : (v > 127.0 ? 127.0 : v);
        at[i] = static_cast<std::uint8_t>(static_cast<int>(v) + 128);
    }
}

}  // namespace

extern "C" KORVANE_API int32_t Korvane_NormalizeAudioData(void* data, int32_t bits, int32_t channels, int32_t frames,
                                                          float gain) {
    if (!PeakWidth(bits)) return 0;
    auto* at = static_cast<uint8_t*>(data);
    if (!at || channels <= 0 || frames <= 0) return -1;
    const int64_t samples = static_cast<int64_t>(frames) * channels;
    // A gain that is no number gives silence; an infinite one saturates like any gain too large for the width.
    constexpr double kLargestUsefulGain = 65536.0;
    const double g =
        std::isnan(gain) ? 0.0 : std::clamp(static_cast<double>(gain), -kLargestUsefulGain, kLargestUsefulGain);
    if (bits == 16)
        ScaleSamples16(at, samples, g);
    else
        ScaleSamples8(at, samples, g);
    return -1;
}
