// The current disc's titles from the album database, and unknown discs put into the automatic CDDB queue,
// through ReadCurrentDisc on image drives.
#include <gtest/gtest.h>

#include "DriveFixture.h"
#include "SyntheticDisc.h"
#include "cd/autocddb/AutoCddbFile.h"
#include "cd/autocddb/CDDBAutomatic.h"
#include "cd/autocddb/DiscTitleLookup.h"

namespace quorvel {
namespace {

using testing::MakeSyntheticDisc;
using testing::SyntheticTrack;
using testing::TrackKind;

// Adds the title lookup to the drive fixture. The tests insert a synthetic disc, run
// ReadCurrentDisc, then look at CurrentDisc or at the queue file on disk.
class DiscTitleLookupTest : public testing::DriveTest {
protected:
    void SetUp() override {
        // The base must go first: it replaces AppSettings with a fresh one, which would wipe the
        // INI path set below.
        DriveTest::SetUp();
        AppSettings.Runtime.CDPlayerIniPath = home_.filePath(QStringLiteral("CDPlayer.INI"));
        InstallDiscTitleLookup();
    }
    void TearDown() override {
        SetDiscTitleSources(nullptr);
        DriveTest::TearDown();
    }
    // Puts the disc in drive 1 and gives the record its table of contents alone.
    AlbumRecord Insert(const std::vector<SyntheticTrack>& tracks) {
        // The image list has to be set before ASPIGetDriveCount, the first call here that looks
        // for drives.
        UseImages(MakeSyntheticDisc(Folder(), tracks, {}, {}, 1, "disc").cuePath);
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void.
        EXPECT_EQ(ASPIGetDriveCount(), 1);
        AppSettings.CD.DrivesPresent = 1;
        EXPECT_EQ(ASPISelectByIndex(1, true), 1);
        AlbumRecord toc;
        EXPECT_TRUE(ReadTocIntoAlbum(toc));
        QString player;
        // Fills the ids inside toc; a test can then name its INI section after toc.CDPlayerId and
        // compare the ids later.
        CalculateDiscIds(player, toc);
        return toc;
    }
    // A failed ASSERT leaves only this helper, not the calling test. Returning closes the file, so
    // the text is written out before the lookup reads it.
    static void WriteIni(const QByteArray& text) {
        QFile f(AppSettings.Runtime.CDPlayerIniPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(text), text.size());
    }
    static AutoCddbQueue Queue() {
        AutoCddbQueue queue;
        QFile f(DefaultAutoCddbPath());
        // With no file the queue stays empty, so a check for no records holds whether or not a
        // file was written.
        if (f.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(ParseAutoCddb(f.readAll(), queue), AutoCddbParse::Ok);
        }
        return queue;
    }
};

TEST_F(DiscTitleLookupTest, KnownDiscTakesItsTitlesAndKeepsCountAndIds) {
    const AlbumRecord toc = Insert({{TrackKind::Music, 150}, {TrackKind::Music, 225}});
    // The section claims other ids and another track count; only its texts are taken.
    WriteIni("[other]\r\n0=x\r\n\r\n[" + toc.CDPlayerId.toLatin1() +
             "]\r\nartist=Band\r\ntitle=Album\r\nnumtracks=5\r\n0=Opening\r\n1=Closing\r\n2=Extra\r\n"
             "cddbid=0xDEADBEEF\r\n\r\n");
    ReadCurrentDisc(1, true, false);
    EXPECT_EQ(CurrentDisc.Artist, QLatin1String("Band"));
    EXPECT_EQ(CurrentDisc.AlbumTitle, QLatin1String("Album"));
    // Key 0 is track 1; key 2 would be a third track on this two-track disc.
    EXPECT_EQ(CurrentDisc.Tracks[1].Title, QLatin1String("Opening"));
    EXPECT_EQ(CurrentDisc.Tracks[2].Title, QLatin1String("Closing"));
    EXPECT_EQ(CurrentDisc.TrackCount, 2);
    EXPECT_EQ(CurrentDisc.CDDBId, toc.CDDBId);
    EXPECT_EQ(CurrentDisc.AltCDDBId, toc.AltCDDBId);
    EXPECT_EQ(CurrentDisc.CDPlayerId, toc.CDPlayerId);
    EXPECT_EQ(CurrentDisc.Tracks[2].StartMSF, toc.Tracks[2].StartMSF);
    EXPECT_TRUE(Queue().Records.empty());
}

TEST_F(DiscTitleLookupTest, UnknownDiscIsQueuedOnceWithItsTableOfContents) {
    const AlbumRecord toc = Insert({{TrackKind::Music, 150}, {TrackKind::Music, 75}, {TrackKind::Data, 300}});
    WriteIni("[1234]\r\nartist=Someone else\r\n0=x\r\n");
    ReadCurrentDisc(1, true, false);
    ReadCurrentDisc(1, true, true);  // read again: the record is refreshed, not doubled
    EXPECT_TRUE(CurrentDisc.Artist.isEmpty());
    const AutoCddbQueue queue = Queue();
    ASSERT_EQ(queue.Records.size(), 1u);
    EXPECT_EQ(queue.Header.Pending, 1);
    EXPECT_EQ(queue.Records[0].Id(), toc.CDDBId);
    EXPECT_EQ(queue.Records[0].TrackCount(), 3);
    std::vector<std::uint32_t> expected;
    // The expected starts include the 150-frame lead-in, while the lead-out is taken from
    // toc.LeadOut with nothing added.
    for (int i = 1; i <= 3; ++i)
        expected.push_back(static_cast<std::uint32_t>(MSFToFrames(toc.Tracks[static_cast<std::size_t>(i)].StartMSF)));
    expected.push_back(static_cast<std::uint32_t>(toc.LeadOut));
    EXPECT_EQ(queue.Records[0].Toc(), expected);
}

TEST_F(DiscTitleLookupTest, DiscWithoutAudioIsNotQueued) {
    // No INI is written, so this disc has no titles either; having only a data track is what keeps
    // it out of the queue, whereas the disc above, with audio and data, was queued.
    Insert({{TrackKind::Data, 300}});
    ReadCurrentDisc(1, true, false);
    EXPECT_TRUE(Queue().Records.empty());
}

}  // namespace
}  // namespace quorvel
