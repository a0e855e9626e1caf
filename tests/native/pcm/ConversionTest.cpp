#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "KorvaneACM.h"
#include "PcmFixtures.h"

using korvane::test::Pcm16;
using korvane::test::Samples16;
using korvane::test::WaveFormat;

TEST(ChannelConversion, DownAndUpMixAtEveryWidth) {
    struct Case {
        const char* what;
        int bits, fromChannels, toChannels;
        std::vector<std::uint8_t> in, out;
    };
    const Case cases[] = {
        {"16-bit average rounds toward zero", 16, 2, 1, {100, 0, 0x9B, 0xFF}, {0, 0}},  // (100, -101) -> 0
        {"16-bit up-mix repeats the first channel", 16, 1, 2, {0x34, 0x12}, {0x34, 0x12, 0x34, 0x12}},
        {"8-bit is unsigned around 128", 8, 2, 1, {128 + 10, 128 + 20, 0, 0}, {128 + 15, 0}},
        {"24-bit negative", 24, 2, 1, {0x00, 0x00, 0x80, 0x00, 0x00, 0x80}, {0x00, 0x00, 0x80}},
        {"32-bit sum does not overflow",
         32,
         2,
         1,
         {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F},
         {0xFF, 0xFF, 0xFF, 0x7F}},
        {"fewer but several channels: the mix goes to each", 16, 4, 2, {4, 0, 8, 0, 12, 0, 16, 0}, {10, 0, 10, 0}},
    };
    for (const auto& c : cases) {
        const WaveFormat from(c.fromChannels, 44100, c.bits), to(c.toChannels, 44100, c.bits);
        std::vector<std::uint8_t> out(64, 0xEE);
        const int32_t n = Korvane_StereoResampleBuffer(c.in.data(), out.data(), static_cast<int32_t>(c.in.size()),
                                                       from.bytes, to.bytes);
        ASSERT_EQ(n, static_cast<int32_t>(c.out.size())) << c.what;
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + n), c.out) << c.what;
    }
    const WaveFormat s16(2, 44100, 16), m16(1, 44100, 16), m8(1, 44100, 8);
    std::uint8_t buffer[8] = {};
    EXPECT_EQ(Korvane_StereoResampleBuffer(buffer, buffer, 0, s16.bytes, m16.bytes), 0);
    EXPECT_EQ(Korvane_StereoResampleBuffer(buffer, buffer, 4, s16.bytes, m8.bytes), 0) << "widths differ";
}

TEST(BitsConversion, WidensUnsignedBytes) {
    const WaveFormat from(1, 8000, 8), to(1, 8000, 16);
    const std::uint8_t in[] = {0x80, 0xFF, 0x00, 0x81};
    std::uint8_t out[8] = {};
    ASSERT_EQ(Korvane_BitsResampleBuffer(in, out, 4, from.bytes, to.bytes), 8);
    EXPECT_EQ(Samples16({out, out + 8}, 8), (std::vector<std::int16_t>{0, 127 * 256, -32768, 256}));
    EXPECT_EQ(Korvane_BitsResampleBuffer(out, out, 8, to.bytes, from.bytes), 0) << "narrower destination";
    EXPECT_EQ(Korvane_BitsResampleBuffer(out, out, 8, to.bytes, to.bytes), 0) << "only 8-bit sources";
}

namespace {

std::vector<std::int16_t> Tone(std::size_t frames, int channels, double amplitude = 20000) {
    std::vector<std::int16_t> s(frames * static_cast<std::size_t>(channels));
    std::mt19937 noise(7);
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            s[f * channels + c] = static_cast<std::int16_t>(amplitude * std::sin(0.031 * f * (c + 1)) +
                                                            static_cast<int>(noise() % 200) - 100);
    return s;
}

// Resamples `in` in blocks of the given frame counts (cycled), as one stream.
std::vector<std::int16_t> Resample(const std::vector<std::int16_t>& in, int channels, std::uint32_t from,
                                   std::uint32_t to, const std::vector<std::size_t>& blocks) {
    const WaveFormat src(channels, from, 16), dst(channels, to, 16);
    Korvane_ResampleBuffer(nullptr, nullptr, 0, nullptr, nullptr, 1);
    const auto bytes = Pcm16(in);
    std::vector<std::int16_t> out;
    std::size_t at = 0;
    for (std::size_t i = 0; at < bytes.size(); ++i) {
        const std::size_t take = std::min(blocks[i % blocks.size()] * channels * 2, bytes.size() - at);
        std::vector<std::uint8_t> buffer(take * to / from + 64);
        const int32_t n = Korvane_ResampleBuffer(bytes.data() + at, buffer.data(), static_cast<int32_t>(take),
                                                 src.bytes, dst.bytes, 0);
        const auto samples = Samples16(buffer, static_cast<std::size_t>(n));
        out.insert(out.end(), samples.begin(), samples.end());
        at += take;
    }
    return out;
}

}  // namespace

TEST(RateConversion, OutputDoesNotDependOnBlockSize) {
    struct Case {
        std::uint32_t from, to;
        int channels;
    };
    for (const Case c : {Case{44100, 48000, 2}, Case{48000, 44100, 2}, Case{44100, 22050, 2}, Case{22050, 44100, 1},
                         Case{44100, 32000, 1}}) {
        const auto in = Tone(9000, c.channels);
        const auto whole = Resample(in, c.channels, c.from, c.to, {9000});
        const auto cut = Resample(in, c.channels, c.from, c.to, {1, 2, 3, 577, 1000, 4});
        EXPECT_EQ(whole, cut) << c.from << " -> " << c.to;
        // Only the two frames of look-ahead at the stream's end are held back.
        const double expected = 9000.0 * c.to / c.from;
        EXPECT_NEAR(static_cast<double>(whole.size()) / c.channels, expected, 2.0 * c.to / c.from + 1);
    }
}

TEST(RateConversion, WholeRatioIsLinearAndCubicSaturates) {
    // Halving: the linear form lands on every other source frame exactly.
    const std::vector<std::int16_t> ramp = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    EXPECT_EQ(Resample(ramp, 1, 44100, 22050, {10}), (std::vector<std::int16_t>{0, 20, 40, 60}));
    // A full-scale step makes the cubic form overshoot; the overshoot is clipped, never wrapped round.
    std::vector<std::int16_t> step(200, -32768);
    std::fill(step.begin() + 100, step.end(), 32767);
    const auto out = Resample(step, 1, 44100, 48000, {200});
    int overshooting = 0;
    for (std::size_t m = 0; m < out.size(); ++m) {
        const double p = m * 44100.0 / 48000;  // source position of output frame m
        if (p >= 100) {
            EXPECT_GT(out[m], 30000) << m;
        }
        if (p <= 99) {
            EXPECT_LT(out[m], -30000) << m;
        }
        overshooting += (p > 100 && p < 101) || (p > 98 && p < 99);
    }
    EXPECT_GT(overshooting, 0) << "the step must lie where the cubic form overshoots";
    // Reset starts a new stream: the same input gives the same output again.
    EXPECT_EQ(Resample(step, 1, 44100, 48000, {200}), out);
}

TEST(NearestRateConversion, RepeatsAndDropsFrames) {
    const WaveFormat base(2, 22050, 16), twice(2, 44100, 16);
    const auto in = Pcm16({1, -1, 2, -2, 3, -3, 4, -4});
    std::vector<std::uint8_t> out(64);
    ASSERT_EQ(Korvane_XResampleBuffer(in.data(), out.data(), 16, base.bytes, twice.bytes), 32);
    EXPECT_EQ(Samples16(out, 32), (std::vector<std::int16_t>{1, -1, 1, -1, 2, -2, 2, -2, 3, -3, 3, -3, 4, -4, 4, -4}));
    ASSERT_EQ(Korvane_XResampleBuffer(in.data(), out.data(), 16, twice.bytes, base.bytes), 8);
    EXPECT_EQ(Samples16(out, 8), (std::vector<std::int16_t>{1, -1, 3, -3}));
    const WaveFormat b24(1, 8000, 24), b24x(1, 16000, 24);
    const std::uint8_t three[] = {1, 2, 3};
    ASSERT_EQ(Korvane_XResampleBuffer(three, out.data(), 3, b24.bytes, b24x.bytes), 6);
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + 6), (std::vector<std::uint8_t>{1, 2, 3, 1, 2, 3}));
}
