#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "KorvaneACM.h"
#include "PcmFixtures.h"

using korvane::test::Pcm16;
using korvane::test::Samples16;

TEST(SeekDifferentChar, FromEitherEnd) {
    const std::uint8_t zeros[6] = {};
    const std::uint8_t data[] = {0, 0, 5, 0, 7, 0};
    EXPECT_EQ(SeekDifferentChar(zeros, 6, 0, SEEK_FROM_START), -1);
    EXPECT_EQ(SeekDifferentChar(zeros, 6, 0, SEEK_FROM_END), -1);
    EXPECT_EQ(SeekDifferentChar(data, 6, 0, SEEK_FROM_START), 2);
    EXPECT_EQ(SeekDifferentChar(data, 6, 0, SEEK_FROM_END), 4);
    EXPECT_EQ(SeekDifferentChar(data, 6, 5, SEEK_FROM_START), 0);
    EXPECT_EQ(SeekDifferentChar(data, 6, 0, 2), -1) << "unknown mode";
    EXPECT_EQ(SeekDifferentChar(data, 0, 0, SEEK_FROM_START), -1);
}

TEST(Peaks, AccumulateAndRefuseOtherWidths) {
    std::int32_t cells[8] = {};
    const auto a = Pcm16({100, -5, -300, 7});
    ASSERT_EQ(Korvane_AnalizeAudioData(a.data(), 16, 2, 2, cells), 0);
    const auto b = Pcm16({50, 900});
    ASSERT_EQ(Korvane_AnalizeAudioData(b.data(), 16, 2, 1, cells), 0);
    EXPECT_EQ((std::vector<std::int32_t>(cells, cells + 8)),
              (std::vector<std::int32_t>{100, 900, 0, 0, -300, -5, 0, 0}));

    std::int32_t eight[8] = {};
    const std::uint8_t bytes[] = {128 + 90, 128 - 40, 128, 128};
    ASSERT_EQ(Korvane_AnalizeAudioData(bytes, 8, 1, 4, eight), 0);
    EXPECT_EQ(eight[0], 90);
    EXPECT_EQ(eight[4], -40) << "8-bit samples are unsigned around 128";

    std::int32_t untouched[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(Korvane_AnalizeAudioData(a.data(), 24, 2, 1, untouched), -1);
    EXPECT_EQ(Korvane_AnalizeAudioData(a.data(), 16, 5, 1, untouched), -1) << "more channels than cells";
    EXPECT_EQ((std::vector<std::int32_t>(untouched, untouched + 8)),
              (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(Gain, TruncatesAndSaturates) {
    auto pcm = Pcm16({20000, -20000, -3, 3, 1000});
    ASSERT_EQ(Korvane_NormalizeAudioData(pcm.data(), 16, 1, 5, 2.0f), -1);
    EXPECT_EQ(Samples16(pcm, pcm.size()), (std::vector<std::int16_t>{32767, -32768, -6, 6, 2000}));
    ASSERT_EQ(Korvane_NormalizeAudioData(pcm.data(), 16, 1, 5, 0.5f), -1);
    EXPECT_EQ(Samples16(pcm, pcm.size()), (std::vector<std::int16_t>{16383, -16384, -3, 3, 1000}));

    std::uint8_t bytes[] = {128 + 100, 128 - 100, 128 - 3, 128};
    ASSERT_EQ(Korvane_NormalizeAudioData(bytes, 8, 2, 2, 1.5f), -1);
    EXPECT_EQ((std::vector<std::uint8_t>(bytes, bytes + 4)), (std::vector<std::uint8_t>{255, 0, 128 - 4, 128}));
    EXPECT_EQ(Korvane_NormalizeAudioData(bytes, 24, 1, 1, 2.0f), 0);
}

TEST(Fft, FindsATone) {
    constexpr int n = 64;
    std::vector<std::int16_t> frames(2 * n);
    for (int k = 0; k < n; ++k) {
        const auto v = static_cast<std::int16_t>(std::lround(1000 * std::cos(2 * std::numbers::pi * 5 * k / n)));
        frames[2 * k] = static_cast<std::int16_t>(v + 10);  // the mono average is v
        frames[2 * k + 1] = static_cast<std::int16_t>(v - 10);
    }
    std::vector<float> out(2 * n);
    ASSERT_EQ(Korvane_FFT(frames.data(), out.data(), n, 1, 1.0f / n), 0);
    for (int k = 0; k < n; ++k) {
        const double magnitude = std::abs(std::complex<double>(out[2 * k], out[2 * k + 1]));
        EXPECT_NEAR(magnitude, (k == 5 || k == n - 5) ? 500.0 : 0.0, 1.0) << k;
    }
    // The inverse of a real, even signal is its forward transform.
    std::vector<float> back(2 * n);
    ASSERT_EQ(Korvane_FFT(frames.data(), back.data(), n, -1, 1.0f / n), 0);
    for (int k = 0; k < 2 * n; ++k) EXPECT_NEAR(back[k], out[k], 0.01) << k;
    EXPECT_EQ(Korvane_FFT(frames.data(), out.data(), 48, 1, 1.0f), -1);
}

// The per-width loops against the plain definition: the extremes of every channel, over cells that already
// hold something, for every channel count and lengths that do not divide evenly.
TEST(Peaks, MatchThePlainDefinition) {
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::int16_t>(seed >> 16);
    };
    for (int channels = 1; channels <= 4; ++channels)
        for (int frames : {1, 7, 1000, 4099}) {
            std::vector<std::int16_t> samples(static_cast<std::size_t>(frames * channels));
            for (auto& s : samples) s = static_cast<std::int16_t>(next() / (channels + 1));
            std::int32_t cells[8] = {5, -3, 40000, 0, -5, 3, -40000, 0};
            std::int32_t expected[8];
            std::copy(cells, cells + 8, expected);
            for (int f = 0; f < frames; ++f)
                for (int c = 0; c < channels; ++c) {
                    const std::int32_t v = samples[static_cast<std::size_t>(f * channels + c)];
                    expected[c] = std::max(expected[c], v);
                    expected[4 + c] = std::min(expected[4 + c], v);
                }
            const auto pcm = Pcm16(samples);
            ASSERT_EQ(Korvane_AnalizeAudioData(pcm.data(), 16, channels, frames, cells), 0);
            EXPECT_EQ((std::vector<std::int32_t>(cells, cells + 8)),
                      (std::vector<std::int32_t>(expected, expected + 8)))
                << channels << " channels, " << frames << " frames";
        }
}
