// A batch killed at random moments, then started again until it ends: every track is ripped exactly as the
// image holds it (into WAV files, MP3 files encoded while reading, or MP3 files compressed after the rip), the
// queue file is gone, and the folders hold nothing but the finished files.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "../native/encoders/EncoderJudge.h"
#include "RipFixture.h"
#include "foundation/ProgramFolders.h"

namespace quorvel {
namespace {

using testing::MakeSyntheticDisc;
using testing::TrackKind;

class PoolCrashTest : public testing::RipTest {
protected:
    enum class Output { Wav, OnTheFly, CompressAfterRip };
    pid_t Start(const std::string& cue, Output output, bool preAllocate = false) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("RIP_BATCH_CUE", cue.c_str(), 1);
            if (preAllocate) setenv("RIP_BATCH_PREALLOCATE", "1", 1);
            setenv("RIP_BATCH_MUSIC", music_.toStdString().c_str(), 1);
            setenv("RIP_BATCH_SPEED", "3", 1);
            if (output == Output::OnTheFly) setenv("RIP_BATCH_ENCODED", encoded_.toStdString().c_str(), 1);
            if (output == Output::CompressAfterRip) setenv("RIP_BATCH_COMPRESS", encoded_.toStdString().c_str(), 1);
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
    void KillAndFinish(const std::string& cue, Output output, int rounds = 10, int longestMs = 700) {
        std::mt19937 random(output == Output::OnTheFly ? 7 : output == Output::Wav ? 20261229 : 1229);
        std::uniform_int_distribution<int> delayMs(30, longestMs);
        for (int round = 0; round < rounds; ++round) {
            const pid_t pid = Start(cue, output, output == Output::Wav && round % 2 == 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
            kill(pid, SIGKILL);
            const int status = WaitFor(pid);
            ASSERT_TRUE(status == 128 + SIGKILL || status == 0) << "round " << round << " status " << status;
        }
        ASSERT_EQ(WaitFor(Start(cue, output)), 0) << LogText().toStdString();
        EXPECT_FALSE(QFileInfo::exists(AudioQueueFilePath()));
        // The program's own temporaries beside the queue file went with the next start too.
        QStringList left;
        for (const QString& name : QDir(StateFolder()).entryList(QDir::Files | QDir::Hidden))
            if (name.contains(QLatin1String(".quorvel-"))) left << name;
        EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('|')).toStdString();
    }
    void ExpectWholeMp3Files() {
        EXPECT_EQ(Entries(encoded_), With(names_, ".mp3")) << Entries(encoded_).join(QLatin1Char('|')).toStdString();
        const int lengths[] = {120, 90, 60, 150};
        for (int n = 0; n < 4; ++n) {
            const std::string mp3 = (encoded_ + QLatin1Char('/') + names_[n] + QStringLiteral(".mp3")).toStdString();
            EXPECT_EQ(encoderjudge::Mp3valProblems(mp3), "");
            EXPECT_NEAR(encoderjudge::Probe(mp3).Duration, lengths[n] / 75.0, 0.1) << mp3;
        }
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
    KillAndFinish(disc.cuePath, Output::Wav);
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
    KillAndFinish(disc.cuePath, Output::OnTheFly);
    EXPECT_TRUE(Entries(music_).isEmpty()) << Entries(music_).join(QLatin1Char('|')).toStdString();
    ExpectWholeMp3Files();
}

// Killed while ripping, compressing, placing an output or erasing its source: each track ends up once as a
// whole MP3 file, every WAV file is erased after its compression, and no temporary of a killed run stays.
TEST_F(PoolCrashTest, KilledCompressAfterRipBatchLeavesEachTrackOnceAndNoTemporaries) {
    const auto disc = Disc();
    KillAndFinish(disc.cuePath, Output::CompressAfterRip, 16, 1500);
    EXPECT_TRUE(Entries(music_).isEmpty()) << Entries(music_).join(QLatin1Char('|')).toStdString();
    ExpectWholeMp3Files();
}

}  // namespace
}  // namespace quorvel
