// The pool runner over an image drive: a batch that runs to its end, the questions of a missing disc and of
// a job that keeps failing, the silent stop of a batch that is to end in a power-off, a compression that
// fails, and the order in which a compressed source leaves the queue file and the disk.
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

#include "RipFixture.h"
#include "cd/pool/AudioQueueFile.h"
#include "cd/pool/PoolRunner.h"
#include "cd/rip/RipHooks.h"
#include "foundation/ProgramFolders.h"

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

// What happened to the files of a few folders, in the order it happened (one inotify queue keeps the order).
class FolderEvents {
public:
    explicit FolderEvents(const QStringList& folders) {
        fd_ = inotify_init1(IN_NONBLOCK);
        for (const QString& folder : folders)
            watches_.push_back(
                inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_CREATE | IN_DELETE | IN_MOVED_TO));
    }
    ~FolderEvents() { close(fd_); }
    struct Event {
        QString Name;
        std::uint32_t Mask;
    };
    std::vector<Event> Read() {
        alignas(inotify_event) char buffer[16384];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0) events_.push_back({QFile::decodeName(e->name), e->mask});
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return events_;
    }

private:
    int fd_ = -1;
    std::vector<int> watches_;
    std::vector<Event> events_;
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

// With Delete After Compression the source goes last: the output is in place while the queue file still holds
// the job, then the queue file lets go of it, and only then is the source erased; a kill at any moment leaves
// a restart a job it can finish. Both ways a compression runs after a rip: in a batch, and at once.
TEST_F(PoolRunnerTest, CompressedSourceIsErasedOnlyAfterTheQueueFileLetGoOfItsJob) {
    AppSettings.CompressAudio = true;
    AppSettings.Compression.LameDLL.OnTheFly = false;
    AppSettings.Compression.DeleteAfterCompression = true;
    const QString queue = QLatin1String(kAudioQueueFileName);
    for (const bool batch : {true, false}) {
        SCOPED_TRACE(batch ? "batch" : "at once");
        QFile::remove(encoded_ + QStringLiteral("/03 Third.mp3"));
        FolderEvents events({StateFolder(), music_, encoded_});
        if (batch) {
            AudioPoolAdd(LiveAudioPool(), MakeTrackItem(3));
            ProcessAudioPool(LiveAudioPool());
        } else {
            ActiveModule = QStringLiteral("CDRIPPER");
            mainForm_.selected = {3};
            RIPTracks();
        }
        EXPECT_TRUE(questions_.shown.empty()) << questions_.shown.front().toStdString();
        EXPECT_TRUE(Entries(music_).isEmpty()) << Entries(music_).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Entries(encoded_), QStringList{QStringLiteral("03 Third.mp3")});
        EXPECT_FALSE(QFile::exists(AudioQueueFilePath()));
        bool queueThere = false, placedWhileQueued = false, erasedAfterQueueGone = false, placed = false;
        for (const FolderEvents::Event& e : events.Read()) {
            if (e.Name == queue) queueThere = (e.Mask & (IN_MOVED_TO | IN_CREATE)) != 0;
            if (e.Name == QLatin1String("03 Third.mp3") && (e.Mask & IN_MOVED_TO)) {
                placed = true;
                placedWhileQueued = queueThere;
            }
            if (e.Name == QLatin1String("03 Third.wav") && (e.Mask & IN_DELETE))
                erasedAfterQueueGone = placed && !queueThere;
        }
        EXPECT_TRUE(placedWhileQueued);
        EXPECT_TRUE(erasedAfterQueueGone);
    }
}

// A run killed after erasing a source but before its queue file knew leaves a job whose source is gone and
// whose output is there: that job is done, and the batch goes on.
TEST_F(PoolRunnerTest, CompressJobWhoseOutputIsThereAndSourceGoneIsDone) {
    AppSettings.CompressAudio = true;
    AppSettings.Compression.LameDLL.OnTheFly = false;
    {
        QFile output(encoded_ + QStringLiteral("/gone.mp3"));
        ASSERT_TRUE(output.open(QIODevice::WriteOnly));
        output.write("ID3", 3);
    }
    AudioPoolItem file;
    file.Kind = kPoolCompressFile;
    file.Checked = true;
    file.WavFileInfo.Path = music_ + QStringLiteral("/gone.wav");
    AudioPoolAdd(LiveAudioPool(), file);
    AudioPoolAdd(LiveAudioPool(), MakeTrackItem(1));
    ProcessAudioPool(LiveAudioPool());
    EXPECT_TRUE(questions_.shown.empty()) << questions_.shown.front().toStdString();
    EXPECT_EQ(LiveAudioPool().Count(), 0);
    EXPECT_EQ(Entries(encoded_), QStringList({QStringLiteral("01 First.mp3"), QStringLiteral("gone.mp3")}));
}

}  // namespace
}  // namespace quorvel
