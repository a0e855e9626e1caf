#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "cdda/Jitter.h"

using korvane::kFramesPerSector;
using korvane::Match;

namespace {

constexpr int F = kFramesPerSector;

std::vector<std::uint32_t> Audio(std::size_t frames, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::uint32_t> v(frames);
    for (auto& f : v) f = random();
    return v;
}

// The block a drive delivers when asked for `sectors` sectors at frame `at` of `disc`, displaced by `shift`.
std::vector<std::uint32_t> Delivered(const std::vector<std::uint32_t>& disc, int at, int shift, int sectors) {
    return {disc.begin() + at + shift, disc.begin() + at + shift + sectors * F};
}

}  // namespace

TEST(JitterMatch, FindsTheDisplacementEitherWay) {
    constexpr int S = 26;
    constexpr int N = 8;
    const auto disc = Audio(4 * S * F, 3);
    const auto previous = Delivered(disc, 0, 0, S);
    struct Case {
        const char* what;
        int shift;  // frames the drive delivered late (positive) or early (negative)
        bool match;
    };
    const Case cases[] = {
        {"no jitter", 0, true},
        {"late", 300, true},
        {"late by most of the overlap", N * F - F, true},
        {"early", -300, true},
        {"early by the whole overlap", -N * F, true},
        {"late beyond a sector of overlap", N * F - F + 1, false},
    };
    for (const auto& c : cases) {
        const auto next = Delivered(disc, (S - N) * F, c.shift, S);
        const auto m = Match(previous.data(), S, next.data(), S, N);
        EXPECT_EQ(m.match, c.match) << c.what;
        if (!c.match) continue;
        EXPECT_EQ(m.eraseBytes, 4 * (N * F - c.shift)) << c.what;
        EXPECT_EQ(m.eraseSectors, 4 * (N * F - c.shift) / 2352) << c.what;
    }
}

TEST(JitterMatch, BitZeroOfTheLeftSampleOnlyIsForgiven) {
    constexpr int S = 10;
    constexpr int N = 2;
    const auto disc = Audio(3 * S * F, 5);
    const auto previous = Delivered(disc, 0, 0, S);
    auto next = Delivered(disc, (S - N) * F, 0, S);
    for (int j = 1; j < N * F; j += 3) next[j] ^= 1u;  // left sample's lowest bit, a third of the overlap
    auto m = Match(previous.data(), S, next.data(), S, N);
    ASSERT_TRUE(m.match);
    EXPECT_EQ(m.eraseBytes, N * 2352) << "still exact at the asked position";

    // The right sample's bit 0 counts: 30 x N - 1 such frames are tolerated, 30 x N are not.
    next = Delivered(disc, (S - N) * F, 0, S);
    for (int j = 1; j < 30 * N; ++j) next[j * 7] ^= 1u << 16;
    m = Match(previous.data(), S, next.data(), S, N);
    ASSERT_TRUE(m.match) << "tolerant match at the asked position";
    EXPECT_EQ(m.eraseBytes, N * 2352);
    next[30 * N * 7] ^= 1u << 16;
    EXPECT_FALSE(Match(previous.data(), S, next.data(), S, N).match);
}

TEST(JitterMatch, ExactBeatsTolerantAndNearestBeatsFarther) {
    constexpr int S = 10;
    constexpr int N = 2;
    // A tail that repeats with a period of 100 frames: several candidates fit exactly; the asked one wins.
    std::vector<std::uint32_t> periodic(3 * S * F);
    for (std::size_t i = 0; i < periodic.size(); ++i) periodic[i] = static_cast<std::uint32_t>(i % 100) * 977;
    const auto previous = Delivered(periodic, 0, 0, S);
    auto next = Delivered(periodic, (S - N) * F, 40, S);
    auto m = Match(previous.data(), S, next.data(), S, N);
    ASSERT_TRUE(m.match);
    EXPECT_EQ(m.eraseBytes, 4 * (N * F - 40)) << "nearest exact candidate";

    // A few damaged frames at the true position (tolerant) lose to nothing else exact: still found.
    const auto disc = Audio(3 * S * F, 9);
    const auto p2 = Delivered(disc, 0, 0, S);
    next = Delivered(disc, (S - N) * F, -7, S);
    for (int j = 50; j < 60; ++j) next[j] ^= 0x10000u;
    m = Match(p2.data(), S, next.data(), S, N);
    ASSERT_TRUE(m.match);
    EXPECT_EQ(m.eraseBytes, 4 * (N * F + 7));
}

TEST(JitterMatch, NoOverlapNoMatch) {
    constexpr int S = 10;
    const auto disc = Audio(3 * S * F, 11);
    const auto previous = Delivered(disc, 0, 0, S);
    const auto next = Delivered(disc, S * F, 0, S);
    EXPECT_FALSE(Match(previous.data(), S, next.data(), S, 0).match);
    // An overlap larger than half the block is held to half of it.
    const auto half = Delivered(disc, (S - S / 2) * F, 0, S);
    const auto m = Match(previous.data(), S, half.data(), S, 9);
    ASSERT_TRUE(m.match);
    EXPECT_EQ(m.eraseSectors, S / 2);
}
