// The batch queue across a restart: tracks sent from the CD page to the queue, the program quit and started
// again over the same home, and the queue processed into MP3 files.
#include <QCheckBox>

#include "JourneyFixture.h"
#include "shell/pages/audiopool/AudioPoolPage.h"
#include "shell/pages/cdripper/CdRipperPage.h"

namespace quorvel::testing {
namespace {

using QueueJourney = JourneyTest;

TEST_F(QueueJourney, TracksSentToTheQueueSurviveARestartAndAreProcessed) {
    InsertDisc({{TrackKind::Music, 150}, {TrackKind::Music, 225}, {TrackKind::Music, 75}});
    WriteUserSettings();
    ModalClicker clicker;
    frmMain* window = StartProgram();
    ASSERT_NE(window, nullptr);
    ClickToolButton(window, "CD");
    CdRipperPage* cd = window->CdRipper();
    ASSERT_EQ(WaitUntil([&] { return cd->TrackList()->topLevelItemCount() == 3; }, 10000), WaitResult::Done);

    // The first two tracks: a click on the first, Shift and a click on the second.
    QTreeWidget* list = cd->TrackList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      list->visualItemRect(list->topLevelItem(1)).center());
    Click(Control(cd, "ButSendToAudioPool"));
    ASSERT_EQ(WaitUntil([&] { return clicker.seen.contains(FormatText(1282, QStringLiteral("2"))); }, 5000),
              WaitResult::Done)
        << clicker.seen.join(u'|').toStdString();
    ASSERT_TRUE(QFile::exists(AudioQueueFilePath()));

    QuitProgram(window);
    ASSERT_TRUE(QFile::exists(AudioQueueFilePath()));
    EXPECT_TRUE(FilesIn("mp3", "*.mp3").isEmpty());

    // A new run over the same home opens on the queue it left.
    window = StartProgram();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ModuleState.Current, QLatin1String(kPageAudioPool));
    AudioPoolPage* pool = window->AudioPool();
    ASSERT_EQ(pool->PoolList()->topLevelItemCount(), 2);
    EXPECT_EQ(pool->PoolList()->topLevelItem(0)->checkState(AudioPoolPage::ColObject), Qt::Checked);
    ASSERT_TRUE(pool->CompressCheck()->isChecked());

    Click(pool->ProcessButton());
    ASSERT_EQ(WaitUntil([&] { return !pool->BatchRunning() && LiveAudioPool().Count() == 0; }, 60000), WaitResult::Done)
        << clicker.seen.join(u'|').toStdString();
    EXPECT_EQ(pool->PoolList()->topLevelItemCount(), 0);
    EXPECT_FALSE(QFile::exists(AudioQueueFilePath()));
    EXPECT_TRUE(window->isEnabled());

    // Two MP3 files of the two tracks' lengths; the third track was never queued.
    const QStringList mp3s = FilesIn("mp3", "*.mp3");
    ASSERT_EQ(mp3s.size(), 2) << mp3s.join(u',').toStdString();
    QList<double> lengths;
    for (const QString& name : mp3s) {
        const QString path = home_.filePath(QStringLiteral("mp3/") + name);
        EXPECT_TRUE(Probe(path).contains(QStringLiteral("codec_name=mp3"))) << name.toStdString();
        lengths << MutagenTags(path).value(QStringLiteral("length")).toDouble();
    }
    std::sort(lengths.begin(), lengths.end());
    EXPECT_NEAR(lengths[0], 2.0, 0.1);
    EXPECT_NEAR(lengths[1], 3.0, 0.1);
    QuitProgram(window);
    EXPECT_FALSE(QFile::exists(AudioQueueFilePath()));
}

}  // namespace
}  // namespace quorvel::testing
