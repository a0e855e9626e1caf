// Normalising in place: the gain, the peak stored afterwards, and the files that must be left alone.
#include <gtest/gtest.h>

#include "AudioTestFiles.h"
#include "audio/files/FileAccess.h"
#include "audio/naming/TagInfo.h"
#include "audio/normalise/Normalise.h"
#include "audio/wav/WavExtendedInfo.h"
#include "audio/wav/WavLayout.h"
#include "foundation/ProgramSettings.h"
#include "foundation/UserQuestions.h"

namespace quorvel {
namespace {

using test::ReadAll;
using test::WriteAll;

class Normalising : public ::testing::Test {
protected:
    static std::int32_t StoredPeak(const QString& path) {
        TagInfo info;
        // -100 means that the file has no pairs at all. It differs from -1, which a record holds
        // when its peak is unknown.
        return ReadAttachInfo(path, info) ? info.PeakValue : -100;
    }
    static std::int32_t RealPeak(const QString& path) {
        AudioFileHandle file;
        WavLayout layout;
        ChannelStatistics statistics;
        // The order matters, since the analysis needs the layout that the header read fills in.
        EXPECT_TRUE(file.Open(path, AudioFileHandle::Mode::Read) && ReadWavHeader(file, layout) &&
                    AnalyseWav(file, layout, statistics, nullptr));
        return statistics.Peak();
    }
    QString Path(const char* name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
    const NormalizeParameters target99_{99, 95, 99};
};

TEST_F(Normalising, ScalesToTheTargetAndStoresTheRealPeak) {
    const QString path = Path("quiet.wav");
    WriteAll(path, test::MakeWav(2, 44100, 16, test::Samples16({16383, -8000, 100, -16383, 0, 1})));
    // A peak of 0 makes the call measure the samples itself.
    ASSERT_TRUE(NormalizeWav(path, path, target99_, 0));
    // Gain 32438 / 16383, each sample truncated toward zero.
    const float gain = 32438.0f / 16383.0f;
    std::vector<std::int16_t> scaled;
    for (const int v : {16383, -8000, 100, -16383, 0, 1}) scaled.push_back(static_cast<std::int16_t>(v * gain));
    const QByteArray expected = test::Samples16(scaled);
    EXPECT_EQ(ReadAll(path).mid(44, expected.size()), expected);
    EXPECT_EQ(StoredPeak(path), RealPeak(path));
    // Rounding in the float gain may leave the loudest sample one below the target.
    EXPECT_NEAR(RealPeak(path), 32438, 1);
    // The block of a file that had none holds the numeric pairs of an empty record and the peak.
    AttachInfo pairs;
    ASSERT_TRUE(ReadWavExtendedInfo(path, pairs));
    EXPECT_EQ(pairs.size(), 5u);
}

TEST_F(Normalising, FilesThatNeedNoChangeOrCannotBeScaled) {
    struct Case {
        const char* name;
        QByteArray file;
        std::int32_t peak;
        std::int32_t storedPeak;  // -100: no pairs written
    };
    QByteArray wide = test::MakeWav(1, 8000, 24, QByteArray("\x01\x02\x03\x04\x05\x06", 6));
    // A peak of 31500 is 96 percent of full scale and lies inside the 95 to 99 band. Such a file
    // still gets its peak stored, while silent and 24-bit files get no pairs.
    const std::vector<Case> cases = {
        {"peak inside the bounds", test::MakeWav(1, 8000, 16, test::Samples16({31500, -100})), 0, 31500},
        {"peak given equals the target", test::MakeWav(1, 8000, 16, test::Samples16({32438, -100})), 32438, 32438},
        {"all silent", test::MakeWav(1, 8000, 16, QByteArray(400, '\0')), 0, -100},
        {"24-bit samples", wide, 0, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path("same.wav");
        WriteAll(path, c.file);
        ASSERT_TRUE(NormalizeWav(path, path, target99_, c.peak));
        // Only the original length is compared, because a pairs block may have been added behind
        // it.
        EXPECT_EQ(ReadAll(path).left(c.file.size()), c.file);
        EXPECT_EQ(StoredPeak(path), c.storedPeak);
    }
}

// A stop answered "No" leaves a partly scaled file, whose stale peak is gone so the next run analyses it.
TEST_F(Normalising, StoppedRunDropsTheStoredPeak) {
    struct No : UserQuestions {
        Answer Ask(const QString&, const QString&, Buttons, MessageIcon) override { return Answer::No; }
        void ShowMessage(const QString&, const QString&, MessageIcon) override {}
    } no;
    struct StopWhileWriting : NormalizeProgress {
        // The flag is raised during action 1, when samples are already being written, so the stop
        // comes in the middle of the scaling.
        void UpdateInfo(int action, int, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {
            if (action == 1) AppSettings.Runtime.StopNormalize = true;
        }
    } stopper;
    const QString path = Path("long.wav");
    WriteAll(path, test::MakeWav(2, 44100, 16, test::ToneWithSilence(44100, 1.0, 0.0, 8000)));
    TagInfo info;
    info.PeakValue = 8000;
    info.SongTitle = "kept";
    AttachInfo pairs;
    IDToAttachInfo(info, pairs);
    // The pairs must be stored first, so that there is an old peak for the stopped run to drop and
    // a title to keep.
    ASSERT_TRUE(AttachInfoToWav(path, pairs));
    SetUserQuestions(&no);
    // The peak of 8000 is about 24 percent of full scale, so scaling really starts. A plain EXPECT
    // lets the test go on to the next line even on failure, which matters because the installed
    // pointer refers to a local object.
    EXPECT_FALSE(NormalizeWav(path, path, target99_, 8000, &stopper));
    SetUserQuestions(nullptr);
    ASSERT_TRUE(ReadAttachInfo(path, info));
    EXPECT_EQ(info.PeakValue, -1);
    EXPECT_EQ(info.SongTitle, "kept");
}

TEST(NormaliseRules, Figures) {
    EXPECT_EQ(FullScale(16), 32766);
    EXPECT_EQ(PeakPercent(16383, 32766), 50);
    const NormalizeParameters p{99, 95, 99};
    EXPECT_TRUE(NeedsNormalize(p, 50));
    EXPECT_FALSE(NeedsNormalize(p, 99));
    // Both ends of the band matter: 97 and the upper limit 99 need no change, whereas 100 is too
    // loud and has to be scaled down.
    EXPECT_FALSE(NeedsNormalize(p, 97));
    EXPECT_TRUE(NeedsNormalize(p, 100));
}

}  // namespace
}  // namespace quorvel
