// A batch killed at random moments, then started again until it ends: every track is ripped exactly as the
// image holds it, the queue file is gone, and the music folder holds nothing but the finished files.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "RipFixture.h"

namespace quorvel {
namespace {

using testing::MakeSyntheticDisc;
using testing::TrackKind;

class PoolCrashTest : public testing::RipTest {
protected:
    pid_t Start(const std::string& cue) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("RIP_BATCH_CUE", cue.c_str(), 1);
            setenv("RIP_BATCH_MUSIC", music_.toStdString().c_str(), 1);
            setenv("RIP_BATCH_SPEED", "4", 1);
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
};

TEST_F(PoolCrashTest, KilledBatchFinishesEveryTrackOnRestart) {
    const auto disc = MakeSyntheticDisc(Folder(),
                                        {{TrackKind::Music, 120, "One", {}, 75}, {TrackKind::Music, 90, "Two"},
                                         {TrackKind::NearSilence, 60, "Three"}, {TrackKind::Music, 150, "Four"},
                                         {TrackKind::Data, 150}},
                                        "Album", "Artist", 3);
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> delayMs(30, 900);
    int killed = 0;
    for (int round = 0; round < 8; ++round) {
        const pid_t pid = Start(disc.cuePath);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        if (kill(pid, SIGKILL) == 0) ++killed;
        const int status = WaitFor(pid);
        ASSERT_TRUE(status == 128 + SIGKILL || status == 0) << "round " << round << " status " << status;
    }
    EXPECT_GT(killed, 0);
    ASSERT_EQ(WaitFor(Start(disc.cuePath)), 0) << LogText().toStdString();

    EXPECT_FALSE(QFileInfo::exists(AudioQueueFilePath()));
    const QStringList names = {QStringLiteral("01 One.wav"), QStringLiteral("02 Two.wav"), QStringLiteral("03 Three.wav"),
                               QStringLiteral("04 Four.wav")};
    EXPECT_EQ(Entries(music_), names) << Entries(music_).join(QLatin1Char('|')).toStdString();
    // The disc as the child saw it, for the tracks' places in the image.
    UseImages(disc.cuePath);
    Select();
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(WavData(music_ + QLatin1Char('/') + names[n - 1]) == TrackPcm(disc, n)) << n;
}

}  // namespace
}  // namespace quorvel
