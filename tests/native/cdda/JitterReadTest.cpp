// Jitter correction against a drive that displaces every audio read by up to 600 frames either way.
#include <gtest/gtest.h>

#include <cstring>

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
