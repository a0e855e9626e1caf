// Jitter correction against a drive that displaces every audio read by up to 600 frames either way.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "KorvaneACM.h"
#include "ReaderBench.h"

using namespace korvane::test;
using quorvel::testing::FaultPlan;
using quorvel::testing::TrackKind;

namespace {

constexpr int kJitter = 600;

// The disc's audio moved by `shift` frames (as a displaced first read moves it), silence off the disc.
std::vector<std::uint8_t> Shifted(const std::vector<std::uint8_t>& bin, std::int64_t from, std::int64_t frames,
                                  int shift) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(frames) * 4, 0);
    for (std::int64_t i = 0; i < frames; ++i) {
        const std::int64_t at = (from + i + shift) * 4;
        if (at >= 0 && at + 4 <= static_cast<std::int64_t>(bin.size())) std::memcpy(&out[i * 4], &bin[at], 4);
    }
    return out;
}

// The one displacement that explains the output, or a value out of range when none does.
int FindShift(const std::vector<std::uint8_t>& bin, const std::vector<std::uint8_t>& audio, std::int64_t from) {
    for (int shift = -kJitter; shift <= kJitter; ++shift)
        if (Shifted(bin, from, 4096, shift) == std::vector<std::uint8_t>(audio.begin(), audio.begin() + 4096 * 4))
            return shift;
    return kJitter + 1;
}

}  // namespace

class JitterRead : public ::testing::TestWithParam<std::tuple<Transport, TrackKind>> {};

TEST_P(JitterRead, IsExactUpToTheFirstReadsDisplacement) {
    const auto [transport, kind] = GetParam();
    ReaderBench bench;
    FaultPlan faults;
    faults.jitterFrames = kJitter;
    faults.seed = 12345;
    // Music gets a real length of it; near-silence (noise of a few steps) a shorter one.
    const int sectors = kind == TrackKind::Music ? 1500 : 300;
    bench.Use(transport, bench.DriveOver({{kind, sectors, "Jittery"}}, &faults, 77));
    for (bool threaded : {false, true}) {
        auto request = bench.Request(0, sectors, CDDA_MODE_JITTER);
        ASSERT_EQ(RunRead(request, threaded), CDDA_OK);
        const auto audio = WavAudio(bench.Path("out.wav"));
        ASSERT_EQ(audio.size(), static_cast<std::size_t>(sectors) * 2352) << "the length stays";
        const int shift = FindShift(bench.Bin(), audio, 0);
        ASSERT_LE(shift, kJitter) << "the start matches no displacement";
        EXPECT_TRUE(Shifted(bench.Bin(), 0, static_cast<std::int64_t>(sectors) * 588, shift) == audio)
            << "shift " << shift;
        ReportInfo final{};
        ASSERT_EQ(Korvane_ReadCDDASectorsGetFinalInfo(&final), KORVANE_TRUE);
        EXPECT_EQ(final.Percent, 10000);
    }
    // The drive really is jittery: read without correction the audio is not the disc's at any one shift.
    auto plain = bench.Request(0, sectors, CDDA_MODE_SIMPLE);
    ASSERT_EQ(RunRead(plain, false), CDDA_OK);
    const auto audio = WavAudio(bench.Path("out.wav"));
    EXPECT_FALSE(Shifted(bench.Bin(), 0, static_cast<std::int64_t>(sectors) * 588, FindShift(bench.Bin(), audio, 0)) ==
                 audio);
}

INSTANTIATE_TEST_SUITE_P(MusicAndNearSilence, JitterRead,
                         ::testing::Combine(::testing::Values(Transport::PassThrough, Transport::Adapter),
                                            ::testing::Values(TrackKind::Music, TrackKind::NearSilence)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param) == Transport::PassThrough ? "PassThrough"
                                                                                               : "Adapter") +
                                    (std::get<1>(p.param) == TrackKind::Music ? "_Music" : "_NearSilence");
                         });

// An album read track by track, as Extract of every track reads it: each track continues the one before and
// may complete its end from the track after. Every read is displaced, the first of each track too, yet the
// tracks put together are the disc moved by one displacement, with nothing lost or repeated at a join.
class JitterRun : public ::testing::TestWithParam<std::tuple<Transport, TrackKind, bool>> {};

TEST_P(JitterRun, TracksJoinAsTheDiscMovedByOneDisplacement) {
    const auto [transport, kind, threaded] = GetParam();
    const std::vector<int> lengths = {70, 41, 58, 33, 64};
    std::vector<quorvel::testing::SyntheticTrack> tracks;
    for (int sectors : lengths) tracks.push_back({kind, sectors});
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        ReaderBench bench;
        FaultPlan faults;
        faults.jitterFrames = kJitter;
        faults.seed = seed;
        bench.Use(transport, bench.DriveOver(tracks, &faults, seed));
        std::vector<std::uint8_t> joined;
        std::int32_t start = 0;
        for (std::size_t k = 0; k < lengths.size(); ++k) {
            const std::int32_t end = start + lengths[k];
            auto request = bench.Request(start, end, CDDA_MODE_JITTER, "track.wav");
            request.ContinueRun = k > 0 ? 1 : 0;
            request.ReadLimit = k + 1 < lengths.size() ? end + lengths[k + 1] : 0;
            ASSERT_EQ(RunRead(request, threaded), CDDA_OK) << "track " << k + 1;
            EXPECT_EQ(Korvane_ReadCDDASectorsStartAnchor(), k > 0 ? CDDA_START_ANCHORED : CDDA_START_LONE);
            const auto audio = WavAudio(bench.Path("track.wav"));
            ASSERT_EQ(audio.size(), static_cast<std::size_t>(lengths[k]) * 2352) << "track " << k + 1;
            joined.insert(joined.end(), audio.begin(), audio.end());
            start = end;
        }
        const int shift = FindShift(bench.Bin(), joined, 0);
        ASSERT_LE(shift, kJitter) << "the start matches no displacement";
        EXPECT_TRUE(Shifted(bench.Bin(), 0, static_cast<std::int64_t>(start) * 588, shift) == joined)
            << "shift " << shift;
    }
}

INSTANTIATE_TEST_SUITE_P(MusicAndNearSilence, JitterRun,
                         ::testing::Combine(::testing::Values(Transport::PassThrough, Transport::Adapter),
                                            ::testing::Values(TrackKind::Music, TrackKind::NearSilence),
                                            ::testing::Bool()),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param) == Transport::PassThrough ? "PassThrough"
                                                                                               : "Adapter") +
                                    (std::get<1>(p.param) == TrackKind::Music ? "_Music" : "_NearSilence") +
                                    (std::get<2>(p.param) ? "_Threaded" : "_Direct");
                         });

// A read asked to continue one that it does not follow, or whose end it cannot find, begins on its own.
TEST(JitterRun, WithoutAnEndToContinueTheReadBeginsAlone) {
    ReaderBench bench;
    bench.Use(Transport::Adapter, bench.DriveOver({{TrackKind::Music, 60}, {TrackKind::Music, 60}}));
    auto first = bench.Request(0, 60, CDDA_MODE_JITTER, "one.wav");
    ASSERT_EQ(Korvane_ReadCDDASectors(&first, nullptr, nullptr), CDDA_OK);
    // Not where the read before ended.
    auto apart = bench.Request(70, 120, CDDA_MODE_JITTER, "two.wav");
    apart.ContinueRun = 1;
    ASSERT_EQ(Korvane_ReadCDDASectors(&apart, nullptr, nullptr), CDDA_OK);
    EXPECT_EQ(Korvane_ReadCDDASectorsStartAnchor(), CDDA_START_UNANCHORED);
    EXPECT_TRUE(WavAudio(bench.Path("two.wav")) ==
                std::vector<std::uint8_t>(bench.Bin().begin() + 70 * 2352, bench.Bin().end()));
}

// Settings that leave no room for an overlap (a hand-edited overlap of 0, reads of one or two sectors) still
// read the disc: the overlap is held at a sector and a block at three.
TEST(JitterRead, TooLittleRoomForAnOverlapIsHeldAtTheLeastThatMatches) {
    ReaderBench bench;
    bench.Use(Transport::Adapter, bench.DriveOver({{TrackKind::Music, 100, "One"}}));
    struct Case {
        int overlap;
        int perRead;
    };
    for (const Case c : {Case{0, 26}, Case{8, 1}, Case{8, 2}, Case{0, 1}}) {
        SCOPED_TRACE(::testing::Message() << "overlap " << c.overlap << " sectors per read " << c.perRead);
        auto request = bench.Request(0, 100, CDDA_MODE_JITTER);
        request.JitterOverlap = static_cast<std::uint8_t>(c.overlap);
        request.SectorsPerRead = c.perRead;
        ASSERT_EQ(Korvane_ReadCDDASectors(&request, nullptr, nullptr), CDDA_OK);
        EXPECT_TRUE(WavAudio(bench.Path("out.wav")) ==
                    std::vector<std::uint8_t>(bench.Bin().begin(), bench.Bin().end()));
        ReportInfo final{};
        Korvane_ReadCDDASectorsGetFinalInfo(&final);
        EXPECT_EQ(final.JitterResyncs, 0);
    }
}
