// The pool runner over an image drive: a batch that runs to its end, the questions of a missing disc and of
// a job that keeps failing, the silent stop of a batch that is to end in a power-off, and a compression that
// fails.
#include "RipFixture.h"
#include "cd/pool/AudioQueueFile.h"
#include "cd/pool/PoolRunner.h"
#include "cd/rip/RipHooks.h"

namespace quorvel {
namespace {

class ScriptedHost : public PoolRunnerHost {
public:
    void SetMainFormEnabled(bool enabled) override { enabledStates.push_back(enabled); }
    bool PowerOffNoticeCancelled(const QString&, const QString&) override {
        ++notices;
        return cancelNotice;
    }
    std::vector<bool> enabledStates;
    int notices = 0;
    bool cancelNotice = false;
};

class FailingCompressor : public CompressRunner {
public:
    bool RunCompressAudioItem(AudioPoolItem&) override {
        ++runs;
        return false;
    }
    bool Running() const override { return false; }
    void SetSoftLoad(bool) override {}
    void Unload() override {}
    int runs = 0;
};

class PoolRunnerTest : public testing::RipTest {
protected:
    void SetUp() override {
        RipTest::SetUp();
        ActiveModule = QStringLiteral("AUDIOPOOL");
        SetPoolRunnerHost(&host_);
        UseImageDisc(testing::LateFirstTrackDisc());
        Select();
    }
    void TearDown() override {
        SetPoolRunnerHost(nullptr);
        SetCompressRunner(nullptr);
        RipTest::TearDown();
    }
    static AudioPoolItem OfAnotherDisc(int track) {
        AudioPoolItem item = MakeTrackItem(track);
        item.TrackInfo.CDDBId = QStringLiteral("0badd15c");
        return item;
    }
    ScriptedHost host_;
};

TEST_F(PoolRunnerTest, BatchRunsToItsEnd) {
    AudioPoolAdd(LiveAudioPool(), MakeTrackItem(1));
    AudioPoolItem skipped = MakeTrackItem(2);
    skipped.Checked = false;
    AudioPoolAdd(LiveAudioPool(), skipped);
    AudioPoolAdd(LiveAudioPool(), MakeTrackItem(3));
    EXPECT_TRUE(ProcessAudioPool(LiveAudioPool()));
    EXPECT_EQ(host_.enabledStates, (std::vector<bool>{false, true}));
    EXPECT_TRUE(questions_.asked.empty());
    EXPECT_EQ(Entries(music_), QStringList({QStringLiteral("01 First.wav"), QStringLiteral("03 Third.wav")}));
    // The unchecked job stays, and so does its queue file.
    ASSERT_EQ(LiveAudioPool().Count(), 1);
    EXPECT_EQ(LiveAudioPool().At(1).TrackInfo.TrackNumber, 2);
    AudioPool onDisk;
    ASSERT_EQ(LoadAudioQueue(onDisk, AudioQueueFilePath()), 0);
    EXPECT_EQ(onDisk.Count(), 1);
}

TEST_F(PoolRunnerTest, MissingDiscIsAskedForAfterThreeSilentTries) {
    AudioPoolAdd(LiveAudioPool(), OfAnotherDisc(1));
    AudioPoolAdd(LiveAudioPool(), MakeTrackItem(3));
    questions_.answers = {Answer::Retry, Answer::Cancel};
    ProcessAudioPool(LiveAudioPool());
    // Track 3 was ripped meanwhile; the missing disc was asked for twice (Retry, then Cancel).
    EXPECT_EQ(Entries(music_), QStringList{QStringLiteral("03 Third.wav")});
    ASSERT_EQ(questions_.asked.size(), 2u);
    EXPECT_TRUE(questions_.asked[0].contains(QStringLiteral("Quorvel! need this CD to continue")));
    EXPECT_TRUE(questions_.asked[0].contains(QStringLiteral("0badd15c")));
    ASSERT_EQ(LiveAudioPool().Count(), 1);
    EXPECT_TRUE(LiveAudioPool().At(1).TrackInfo.DiscMissing);
    EXPECT_EQ(LiveAudioPool().At(1).FailCount, 3);
}

TEST_F(PoolRunnerTest, PowerOffBatchStopsSilentlyAndKeepsTheQueue) {
    AppSettings.General.PowerOff = true;
    AudioPoolAdd(LiveAudioPool(), OfAnotherDisc(1));
    ProcessAudioPool(LiveAudioPool());
    EXPECT_EQ(host_.notices, 1);
    EXPECT_TRUE(questions_.asked.empty());
    AudioPool onDisk;
    ASSERT_EQ(LoadAudioQueue(onDisk, AudioQueueFilePath()), 0);
    ASSERT_EQ(onDisk.Count(), 1);
    EXPECT_EQ(onDisk.At(1).TrackInfo.CDDBId, QStringLiteral("0badd15c"));
}

TEST_F(PoolRunnerTest, FailedCompressionStopsTheBatchWithTheJobAtTheHead) {
    FailingCompressor compressor;
    SetCompressRunner(&compressor);
    AudioPoolItem file;
    file.Kind = kPoolCompressFile;
    file.Checked = true;
    file.WavFileInfo.Path = music_ + QStringLiteral("/x.wav");
    AudioPoolAdd(LiveAudioPool(), file);
    AudioPoolAdd(LiveAudioPool(), MakeTrackItem(1));
    ProcessAudioPool(LiveAudioPool());
    EXPECT_EQ(compressor.runs, 1);
    EXPECT_TRUE(Entries(music_).isEmpty());
    ASSERT_EQ(LiveAudioPool().Count(), 2);
    EXPECT_EQ(LiveAudioPool().At(1).Kind, kPoolCompressFile);
}

}  // namespace
}  // namespace quorvel
