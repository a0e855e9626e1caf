// A batch killed at random moments, then started again until it ends: every track is ripped exactly as the
// image holds it (into WAV files, or MP3 files encoded while reading), the queue file is gone, and the
// folders hold nothing but the finished files.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "../native/encoders/EncoderJudge.h"
#include "RipFixture.h"

namespace quorvel {
namespace {

using testing::MakeSyntheticDisc;
using testing::TrackKind;

class PoolCrashTest : public testing::RipTest {
protected:
    pid_t Start(const std::string& cue, bool onTheFly, bool preAllocate = false) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("RIP_BATCH_CUE", cue.c_str(), 1);
            if (preAllocate) setenv("RIP_BATCH_PREALLOCATE", "1", 1);
            setenv("RIP_BATCH_MUSIC", music_.toStdString().c_str(), 1);
            setenv("RIP_BATCH_SPEED", "3", 1);
            if (onTheFly) setenv("RIP_BATCH_ENCODED", encoded_.toStdString().c_str(), 1);
            execl(RIP_BATCH_PROGRAM, RIP_BATCH_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }
    static int WaitFor(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Kills the batch at random moments, then lets it run to its end. Every other round of WAV rips writes
    // into reserved files.
    void KillAndFinish(const std::string& cue, bool onTheFly) {
        std::mt19937 random(onTheFly ? 7 : 20261229);
        std::uniform_int_distribution<int> delayMs(30, 700);
        for (int round = 0; round < 10; ++round) {
            const pid_t pid = Start(cue, onTheFly, !onTheFly && round % 2 == 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
            kill(pid, SIGKILL);
            const int status = WaitFor(pid);
            ASSERT_TRUE(status == 128 + SIGKILL || status == 0) << "round " << round << " status " << status;
        }
        ASSERT_EQ(WaitFor(Start(cue, onTheFly)), 0) << LogText().toStdString();
        EXPECT_FALSE(QFileInfo::exists(AudioQueueFilePath()));
    }
    testing::SyntheticDisc Disc() {
        return MakeSyntheticDisc(Folder(),
                                 {{TrackKind::Music, 120, "One", {}, 75},
                                  {TrackKind::Music, 90, "Two"},
                                  {TrackKind::NearSilence, 60, "Three"},
                                  {TrackKind::Music, 150, "Four"},
                                  {TrackKind::Data, 150, {}, {}, testing::kSessionGapSectors}},
                                 "Album", "Artist", 3);
    }
    const QStringList names_ = {QStringLiteral("01 One"), QStringLiteral("02 Two"), QStringLiteral("03 Three"),
                                QStringLiteral("04 Four")};
    static QStringList With(const QStringList& names, const char* extension) {
        QStringList out;
        for (const QString& n : names) out << n + QLatin1String(extension);
        return out;
    }
};

TEST_F(PoolCrashTest, KilledBatchFinishesEveryTrackOnRestart) {
    const auto disc = Disc();
    KillAndFinish(disc.cuePath, false);
    EXPECT_EQ(Entries(music_), With(names_, ".wav")) << Entries(music_).join(QLatin1Char('|')).toStdString();
    // The disc as the batch saw it, for the tracks' places in the image.
    UseImages(disc.cuePath);
    Select();
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(WavData(music_ + QLatin1Char('/') + names_[n - 1] + QStringLiteral(".wav")) == TrackPcm(disc, n))
            << n;
}

TEST_F(PoolCrashTest, KilledOnTheFlyBatchLeavesWholeMp3Files) {
    const auto disc = Disc();
    KillAndFinish(disc.cuePath, true);
    EXPECT_TRUE(Entries(music_).isEmpty()) << Entries(music_).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Entries(encoded_), With(names_, ".mp3")) << Entries(encoded_).join(QLatin1Char('|')).toStdString();
    const int lengths[] = {120, 90, 60, 150};
    for (int n = 0; n < 4; ++n) {
        const std::string mp3 = (encoded_ + QLatin1Char('/') + names_[n] + QStringLiteral(".mp3")).toStdString();
        EXPECT_EQ(encoderjudge::Mp3valProblems(mp3), "");
        EXPECT_NEAR(encoderjudge::Probe(mp3).Duration, lengths[n] / 75.0, 0.1) << mp3;
    }
}

}  // namespace
}  // namespace quorvel
