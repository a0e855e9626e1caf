// The drive layer over the image drives, through the real gateway: discovery, the table of contents, CD-Text
// into the disc record, and the CD-player commands changing the drive's state.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "DriveFixture.h"
#include "KorvaneACM.h"
#include "SyntheticDisc.h"
#include "cd/drives/AspiCommand.h"
#include "cd/drives/CdRom.h"
#include "cd/drives/Player.h"
#include "cd/profiles/FillRequest.h"
#include "foundation/UserQuestions.h"

namespace quorvel {
namespace {

using testing::MakeSyntheticDisc;
using testing::SyntheticTrack;
using testing::TrackKind;

class ImageDriveTest : public testing::DriveTest {
protected:
    // Writes a synthetic disc into the test's private folder and gives the path of its cue file.
    // Paths joined with ':' make one drive each.
    std::string Disc(const std::string& name, std::vector<SyntheticTrack> tracks, const std::string& title = {},
                     const std::string& performer = {}) {
        return MakeSyntheticDisc(Folder(), tracks, title, performer, 1, name).cuePath;
    }
};

TEST_F(ImageDriveTest, OneAndTwoImagesAreDrivesWithTheAtapiProfile) {
    UseImages(Disc("one", {{TrackKind::Music, 150}}) + ":" + Disc("two", {{TrackKind::Music, 75}}));
    ASSERT_TRUE(ASPIInitialize());
    EXPECT_EQ(ActiveTransport(), DriveTransport::Manager);
    ASSERT_EQ(ASPIGetDriveCount(), 2);
    // Drive numbers start at 1, while targets and AppSettings.CD.Drives start at 0: drive 2 is
    // target 1 and Drives[1].
    for (int n : {1, 2}) {
        const DriveRecord* d = DriveAt(n);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->IsCDROM, 1);
        EXPECT_EQ(d->Adapter, 0);
        EXPECT_EQ(d->Target, n - 1);
        EXPECT_EQ(d->Vendor.trimmed(), QStringLiteral("QUORVEL"));
        EXPECT_TRUE(d->Removable);
        EXPECT_EQ(d->UseItLike, QStringLiteral("ATAPI"));
        EXPECT_EQ(d->SectorsPerRead, 26);
        EXPECT_EQ(d->JitterOverlap, 4);
    }
    EXPECT_EQ(ASPIGetDriveNameString(1), QStringLiteral(" :  QUORVEL Image Drive 1.60"));
    EXPECT_EQ(ASPIGetDriveNameString(0), QStringLiteral("False"));
    EXPECT_EQ(AppSettings.CD.Drives.size(), 2u);
    // Two drives of one model share one settings section.
    EXPECT_EQ(AppSettings.CD.Drives[0].Name, AppSettings.CD.Drives[1].Name);
    // LogText closes the log before reading it, so what was logged so far is in the file.
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("Found 1 adapters"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Seek devices in adapter (0) 0:0=True 0:1=False")));
}

TEST_F(ImageDriveTest, NoImageNoPassThroughDriveMeansNoDrives) {
    // Both sources are replaced by empty lists, so a real drive in the machine cannot change the
    // result. This has to come before ASPIInitialize, which does the search.
    korvane::SetPassThroughForTesting([] { return std::vector<CdDrive>{}; }, {});
    SetDriveEnvironmentForTesting({[] { return std::vector<CdDrive>{}; }, {}});
    EXPECT_FALSE(ASPIInitialize());
    EXPECT_EQ(ASPIGetDriveCount(), 0);
    EXPECT_EQ(ASPISelectByIndex(1, false), -1);
    EXPECT_EQ(LastDriveError(), kErrorNotInitialised);
}

TEST_F(ImageDriveTest, SelectionReadsTheTableAndFillsTheReadRequest) {
    UseImages(Disc("disc", {{TrackKind::Music, 300, {}, {}, 75}, {TrackKind::Music, 150}, {TrackKind::Data, 600}}));
    ASSERT_EQ(ASPIGetDriveCount(), 1);
    ASSERT_EQ(ASPISelectByIndex(1, true), 1);
    DiscInfo info;
    ASSERT_TRUE(ASPIGetDiscProperties(info));
    EXPECT_EQ(info.TrackCount, 3);
    TOCEntry first, last;
    ASSERT_TRUE(ASPIGetTrackProperties(1, first));
    ASSERT_TRUE(ASPIGetTrackProperties(3, last));
    EXPECT_EQ(first.StartMSF, FramesToMSF(first.StartLBA.value + 150));
    EXPECT_EQ(last.IsData, 1);
    // Track 4 of 3 fails and leaves the reason in LastDriveError.
    EXPECT_FALSE(ASPIGetTrackProperties(4, first));
    EXPECT_EQ(LastDriveError(), kErrorTrackOutOfRange);
    // ASPIGetTrackProperties counts tracks from 1 but CurrentToc().Tracks from 0, so this is track
    // 1: after selection, play starts at the first track.
    EXPECT_EQ(SelectedDrive()->PlayStart, CurrentToc().Tracks[0].StartMSF);

    ASPISetJitterOverlapWithIndex(1, 3);
    CDDAReadRequest request{};
    ASSERT_TRUE(ASPIFillCDDAInfoStructure(request));
    EXPECT_EQ(request.ReadCommand, 0xBE);
    // The overlap of 3 set above reaches the request doubled, 2 * 3 = 6, while the settings keep
    // 3.
    EXPECT_EQ(request.JitterOverlap, 6);
    EXPECT_EQ(request.SectorsPerRead, 26);
    EXPECT_EQ(AppSettings.CD.Drives[0].JitterOverlap, 3);
}

TEST_F(ImageDriveTest, CdTextGivesTitlesAndKeepsTheDiscsIds) {
    UseImages(Disc("text", {{TrackKind::Music, 150, "First", "Guest"}, {TrackKind::Music, 150, "Second", "Band"}},
                   "Album", "Band"));
    ASSERT_EQ(ASPIGetDriveCount(), 1);
    AppSettings.CD.DrivesPresent = 1;
    // Set after the drive count, as discovery gives Drives its entries, and before
    // ReadCurrentDisc, which depends on the flag.
    AppSettings.CD.Drives[0].ReadCDText = true;
    ReadCurrentDisc(1, true, false);
    EXPECT_EQ(CurrentDisc.TrackCount, 2);
    EXPECT_EQ(CurrentDisc.AlbumTitle, QStringLiteral("Album"));
    EXPECT_EQ(CurrentDisc.Artist, QStringLiteral("Band"));
    // Track 1's performer, Guest, differs from the album's, Band, so it is put in front of the
    // title and the disc counts as various artists. Track 2's performer equals the album's, and
    // its title stands alone.
    EXPECT_TRUE(CurrentDisc.VariousArtists);
    EXPECT_EQ(CurrentDisc.Tracks[1].Title, QStringLiteral("Guest/First"));
    EXPECT_EQ(CurrentDisc.Tracks[2].Title, QStringLiteral("Second"));
    // The table is read again without CD-Text, and both ids must equal those worked out from it
    // alone.
    AlbumRecord fromToc;
    ASSERT_TRUE(ReadTocIntoAlbum(fromToc));
    QString player;
    EXPECT_EQ(CurrentDisc.CDDBId, CalculateDiscIds(player, fromToc));
    EXPECT_EQ(CurrentDisc.CDPlayerId, player);
    EXPECT_EQ(CurrentDisc.CDDBId.size(), 8);
}

TEST_F(ImageDriveTest, PlayerCommandsChangeTheDrivesState) {
    UseImages(Disc("play", {{TrackKind::Music, 1500}, {TrackKind::Music, 1500}}));
    ASSERT_EQ(ASPIGetDriveCount(), 1);
    ASSERT_EQ(ASPISelectByIndex(1, true), 1);
    // Asks the drive anew at each call, so the checks below see the state after the latest
    // command.
    const auto state = [] {
        PlayPosition p;
        ASPIReadPositionMSF(p);
        return p;
    };
    const TOCEntry& second = CurrentToc().Tracks[1];
    // The end goes through frames and back so that seconds and minutes carry: it lies 750 frames,
    // or 10 seconds, after the start of track 2.
    ASSERT_TRUE(ASPIPlayAudioMSF(second.StartMSF, FramesToMSF(MSFToFrames(second.StartMSF) + 750)));
    EXPECT_EQ(state().Status, AudioState::Playing);
    EXPECT_EQ(state().Track, 2);
    EXPECT_FALSE(ASPINextTrack());  // already on the last track
    ASSERT_TRUE(ASPIAudioPause(true));
    EXPECT_EQ(state().Status, AudioState::Paused);
    ASSERT_TRUE(ASPIAudioPause(false));
    EXPECT_EQ(state().Status, AudioState::Playing);
    ASSERT_TRUE(ASPIPreviousTrack());
    EXPECT_EQ(state().Track, 1);
    ASSERT_TRUE(ASPIAudioStop());
    EXPECT_EQ(state().Status, AudioState::Idle);

    // A program locked the tray: the eject allows removal first.
    const DriveRecord* d = SelectedDrive();
    // Sent as a raw command to the drive's own address, bypassing the player functions, as another
    // program would.
    ASSERT_TRUE(RunPostedCommand({d->Adapter, d->Target, d->Lun}, cdb::PreventAllowRemoval(d->Lun, true),
                                 DataDirection::None, {})
                    .Ok());
    ASSERT_TRUE(ASPIEject());
    EXPECT_FALSE(SelectedCDROM()->IsUnitReady());
    ASSERT_TRUE(ASPILoadTry());
    SelectedCDROM()->IsUnitReady();  // takes the drive's report of the changed medium
    EXPECT_TRUE(SelectedCDROM()->IsUnitReady());
}

TEST_F(ImageDriveTest, FailedTableReadLeavesNoEarlierTable) {
    UseImages(Disc("gone", {{TrackKind::Music, 150}}));
    ASSERT_EQ(ASPIGetDriveCount(), 1);
    ASSERT_EQ(ASPISelectByIndex(1, true), 1);
    // Proves there was a table to lose; without this the checks at the end could pass on a table
    // that was never filled.
    ASSERT_EQ(CurrentToc().Disc.TrackCount, 1);
    ASSERT_TRUE(ASPIEject());
    EXPECT_FALSE(ReadTOC(*SelectedDrive()));
    EXPECT_TRUE(CurrentToc().Tracks.empty());
    EXPECT_EQ(CurrentToc().Disc.TrackCount, 0);
}

// A guarded procedure entered while another is under way (from inside its wait, say) leaves the outer guard in
// place, and what waits for the layer to be idle runs from the event loop once the outermost has left.
TEST_F(ImageDriveTest, TheLayerIsBusyUntilTheOutermostGuardLeaves) {
    // QCoreApplication keeps a reference to argc and needs argv for as long as it lives, so both
    // are static.
    static int argc = 1;
    static char name[] = "quorvel-test";
    static char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // Collects messages in told instead of showing them, so the test can read the busy message.
    class Noted final : public UserQuestions {
    public:
        QStringList told;
        Answer Ask(const QString&, const QString&, Buttons, MessageIcon) override { return Answer::Cancel; }
        void ShowMessage(const QString&, const QString& text, MessageIcon) override { told << text; }
    } questions;
    SetUserQuestions(&questions);
    QObject context;
    std::vector<std::string> seen;
    {
        BusyScope outer(QStringLiteral("Outer"));
        // Registered under the outer guard. Run too early, it would add "idle call while busy",
        // and the comparison of seen would fail.
        CallWhenDriveLayerIdle(&context, [&] { seen.push_back(ASPIBusy() ? "idle call while busy" : "idle call"); });
        { BusyScope inner(QStringLiteral("Inner")); }
        seen.push_back(ASPIBusy() ? "busy after inner" : "idle after inner");
        // Gives the waiting call a chance to run while the outer guard still holds; it must not
        // take it.
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(ASPIBusy());
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"busy after inner", "idle call"}));
    ASSERT_EQ(questions.told.size(), 1);
    // Entering the inner guard was reported once, naming the newcomer first and the guard it met
    // second.
    EXPECT_TRUE(questions.told[0].contains(QStringLiteral("ASPIBUSY at module:Inner  Last ASPI caller: Outer")));
    // Idle now: the call still comes from the event loop.
    CallWhenDriveLayerIdle(&context, [&] { seen.push_back("later"); });
    // Still two entries: even on an idle layer the call is not made at once.
    EXPECT_EQ(seen.size(), 2u);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.back(), "later");
    // The pointer is cleared while questions, a local of this test, still exists.
    SetUserQuestions(nullptr);
}

TEST_F(ImageDriveTest, CapabilitiesAndSpeeds) {
    UseImages(Disc("caps", {{TrackKind::Music, 150}}));
    ASSERT_EQ(ASPIGetDriveCount(), 1);
    ASSERT_EQ(ASPISelectByIndex(1, false), 1);
    cCDROM& drive = *SelectedCDROM();
    EXPECT_FALSE(drive.SetReadSpeedTo(8));  // no capabilities read yet
    const MMCCapabilities caps = ASPIGetMMCCapabilities();
    ASSERT_TRUE(caps.Valid);
    EXPECT_TRUE(caps.IsATAPI);
    EXPECT_TRUE(drive.SetReadSpeedTo(8));
    EXPECT_EQ(drive.GetCurrentXSpeed(), 8);
    const auto speeds = drive.GetAvailableXSpeeds();
    ASSERT_FALSE(speeds.empty());
    // Sorted when walked backwards means the list itself runs from fastest to slowest, equal
    // neighbours allowed.
    EXPECT_TRUE(std::is_sorted(speeds.rbegin(), speeds.rend()));
    EXPECT_EQ(drive.GetCurrentXSpeed(), 8);  // restored after the probe
}

}  // namespace
}  // namespace quorvel
