// The table of contents from drive answers: lengths, the session gap, and answers that are not a table.
#include <gtest/gtest.h>

#include "CdFixtures.h"
#include "cd/parse/TocAnswer.h"

namespace quorvel {
namespace {

using testing::TocAnswer;
using testing::TocTrack;

// A track's length is the distance to the next track's start, and the last track is measured
// against the lead-out: 45000 - 30000 = 15000.
TEST(TocParse, AudioDiscLengthsAndSummary) {
    const auto toc = ParseTocLba(TocAnswer({{0, 0}, {0x02, 15000}, {0x01, 30000}}, 45000));
    // Fatal, because the following checks dereference the result and an empty one must stop the
    // test here.
    ASSERT_TRUE(toc);
    EXPECT_EQ(toc->Disc.FirstTrack, 1);
    EXPECT_EQ(toc->Disc.TrackCount, 3);
    EXPECT_EQ(toc->Disc.LeadOut, Lba{45000});
    EXPECT_EQ(toc->Disc.TotalFrames, 45000);
    EXPECT_EQ(toc->Tracks[0].LengthFrames, 15000);
    EXPECT_EQ(toc->Tracks[2].LengthFrames, 15000);
    // The control values given to the second and third tracks, 0x02 and 0x01, must surface as
    // separate flags on just those tracks.
    EXPECT_TRUE(toc->Tracks[1].CopyPermitted);
    EXPECT_TRUE(toc->Tracks[2].PreEmphasis);
    EXPECT_EQ(toc->Tracks[2].TrackNumber, 3);
    EXPECT_EQ(toc->Tracks[0].ADR, 1);
}

TEST(TocParse, SessionGapShortensTheTrackBeforeTheChange) {
    // CD-Extra: audio, then a data session.
    auto extra = ParseTocLba(TocAnswer({{0, 0}, {0, 20000}, {0x04, 40000}}, 50000));
    ASSERT_TRUE(extra);
    // Audio track 2 starts at 20000 and data track 3 at 40000, so the gap comes off the 20000
    // frames between them. The lead-out and the disc total stay as reported.
    EXPECT_EQ(extra->Tracks[1].LengthFrames, 20000 - kSessionGapFrames);
    EXPECT_EQ(extra->Tracks[2].IsData, 1);
    EXPECT_EQ(extra->Disc.LeadOut, Lba{50000});
    EXPECT_EQ(extra->Disc.TotalFrames, 50000);
    // Mixed mode: data first.
    auto mixed = ParseTocLba(TocAnswer({{0x04, 0}, {0, 30000}}, 40000));
    ASSERT_TRUE(mixed);
    // The gap is taken off in this direction too, since what counts is the change of type between
    // neighbouring tracks.
    EXPECT_EQ(mixed->Tracks[0].LengthFrames, 30000 - kSessionGapFrames);
    // A track shorter than the gap goes to 0, never below.
    auto tiny = ParseTocLba(TocAnswer({{0, 0}, {0, 5000}, {0x04, 10000}}, 20000));
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->Tracks[1].LengthFrames, 0);
}

TEST(TocParse, MalformedAnswersAreNoTable) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> answer;
    };
    // Bytes 2 and 3 of the answer hold the first and last track number. Patching them alone leaves
    // the descriptors valid, so the header range is what gets refused.
    auto noTracks = TocAnswer({{0, 0}}, 1000);
    noTracks[2] = 2;  // first track after the last
    noTracks[3] = 1;
    auto tooMany = TocAnswer({{0, 0}}, 1000);
    tooMany[2] = 1;
    tooMany[3] = 100;
    auto firstZero = TocAnswer({{0, 0}}, 1000);
    firstZero[2] = 0;
    const Case cases[] = {
        {"empty", {}},
        {"header only", {0, 2, 1, 1}},
        {"no tracks", noTracks},
        {"100 tracks", tooMany},
        {"track 0 first", firstZero},
        {"lead-out beyond the stated length", TocAnswer({{0, 0}, {0, 100}}, 1000, false, -8)},
        {"lead-out beyond the received bytes",
         [] {
             // Removes the final 8-byte descriptor while the stated length still counts it. The
             // row before does the reverse: all bytes are present, but the stated length is 8
             // short.
             auto a = TocAnswer({{0, 0}, {0, 100}}, 1000);
             a.erase(a.end() - 8, a.end());
             return a;
         }()},
        {"starts not ascending", TocAnswer({{0, 0}, {0, 5000}, {0, 5000}}, 9000)},
        {"lead-out before the last start", TocAnswer({{0, 0}, {0, 5000}}, 4000)},
        // Found by fuzzing: ascending signed addresses whose difference overflows.
        {"addresses spanning more than 2^31 frames", TocAnswer({{0, -2147483631}}, 1399154020)},
    };
    // In the overflow row the distance is 1399154020 + 2147483631 = 3546637651, above the signed
    // 32-bit limit of 2147483647, so ascending order alone does not make a table acceptable.
    for (const Case& c : cases) EXPECT_FALSE(ParseTocLba(c.answer)) << c.what;
}

TEST(TocParse, MsfAnswerFillsStartsAndMustMatch) {
    auto toc = ParseTocLba(TocAnswer({{0, 0}, {0, 15000}}, 30000));
    ASSERT_TRUE(toc);
    ASSERT_TRUE(ApplyTocMsf(TocAnswer({{0, 0}, {0, 15000}}, 30000, true), *toc));
    EXPECT_EQ(toc->Tracks[0].StartMSF, (PackedMSF{0, 2, 0}));
    // Minute, second, frame addresses run 150 frames ahead of the block address at 75 frames a
    // second: 15000 + 150 = 15150 frames = 202 seconds = 3:22:00.
    EXPECT_EQ(toc->Tracks[1].StartMSF, (PackedMSF{3, 22, 0}));
    // The mismatching answer is applied to a copy, so comparing it with the original proves that a
    // refused answer changes nothing.
    Toc other = *toc;
    EXPECT_FALSE(ApplyTocMsf(TocAnswer({{0, 0}}, 30000, true), other));
    EXPECT_EQ(other, *toc);
}

}  // namespace
}  // namespace quorvel
