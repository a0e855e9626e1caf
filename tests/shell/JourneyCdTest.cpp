// Journeys on the CD ripper page of the real main window: a disc named from CDDB and extracted to tagged MP3
// files; the tray opened and closed; and a machine with no drive at all.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "CddbServer.h"
#include "JourneyFixture.h"
#include "ServerDisc.h"
#include "cd/disc/AlbumRecord.h"
#include "shell/pages/cdripper/CdRipperPage.h"

// Font configuration keeps a cache for the life of the process that the leak checker would count.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so";
}

namespace quorvel::testing {
namespace {

constexpr int kTrackSectors = 150;  // two seconds

std::vector<SyntheticTrack> TwoSongs() {
    return {{TrackKind::Music, kTrackSectors}, {TrackKind::Music, kTrackSectors}};
}

class CdJourney : public JourneyTest {
protected:
    // The CD page of a started program, once it shows the disc's tracks.
    CdRipperPage* OpenCdPage(frmMain* window, int tracks) {
        ClickToolButton(window, "CD");
        CdRipperPage* page = window->CdRipper();
        EXPECT_EQ(ModuleState.Current, QLatin1String(kPageCdRipper));
        EXPECT_EQ(WaitUntil([&] { return page->TrackList()->topLevelItemCount() == tracks; }, 10000), WaitResult::Done);
        return page;
    }
    QString Title(CdRipperPage* page, int row) const {
        return page->TrackList()->topLevelItem(row)->text(CdRipperPage::ColTitle);
    }
};

TEST_F(CdJourney, DiscNamedFromCddbIsExtractedToTaggedMp3Files) {
    CddbServer server(CddbServer::Mode::Http);
    ASSERT_TRUE(server.Start());
    InsertDisc(TwoSongs());
    WriteUserSettings(server.Port());
    ModalClicker clicker;
    frmMain* window = StartProgram();
    ASSERT_NE(window, nullptr);
    CdRipperPage* page = OpenCdPage(window, 2);
    EXPECT_TRUE(Title(page, 0).startsWith(QStringLiteral("Track"))) << Title(page, 0).toStdString();
    EXPECT_TRUE(window->ToolButton(QStringLiteral("RIP"))->isEnabled());

    server.AddDisc(
        ServerDisc(QStringLiteral("Volt / Night Current"), {QStringLiteral("Spark"), QStringLiteral("Grid")}));
    Click(Control(page, "CDDBQuery"));
    EXPECT_EQ(Title(page, 0), QStringLiteral("Spark"));
    EXPECT_EQ(Title(page, 1), QStringLiteral("Grid"));
    EXPECT_EQ(Control<QLineEdit>(page, "TextCDAuthor_0")->text(), QStringLiteral("Volt"));
    EXPECT_EQ(Control<QLineEdit>(page, "TextCDAuthor_1")->text(), QStringLiteral("Night Current"));
    EXPECT_TRUE(window->isEnabled());
    // Asked whether to keep the titles, the user said yes: they are in the album database.
    QFile albums(AppSettings.Runtime.CDPlayerIniPath);
    ASSERT_TRUE(albums.open(QIODevice::ReadOnly)) << clicker.seen.join(u'|').toStdString();
    EXPECT_TRUE(albums.readAll().contains("title=Night Current"));

    SelectAllTracks(page->TrackList());
    auto* compress = Control<QCheckBox>(page, "CheckSendToCompress_0");
    if (!compress->isChecked()) Click(compress);
    ASSERT_TRUE(AppSettings.CompressAudio);
    Click(Control(page, "CDRIPBut"));
    ASSERT_EQ(WaitUntil([&] { return FilesIn("mp3", "*.mp3").size() == 2 && !JobRunning(); }, 60000), WaitResult::Done)
        << clicker.seen.join(u'|').toStdString() << " " << FilesIn("rips", "*").join(u',').toStdString();

    const QStringList mp3s = FilesIn("mp3", "*.mp3");
    const QStringList songs = {QStringLiteral("Spark"), QStringLiteral("Grid")};
    for (int i = 0; i < 2; ++i) {
        const QString path = home_.filePath(QStringLiteral("mp3/") + mp3s[i]);
        const QStringList facts = Probe(path);
        EXPECT_TRUE(facts.contains(QStringLiteral("codec_name=mp3"))) << facts.join(u' ').toStdString();
        EXPECT_TRUE(facts.contains(QStringLiteral("sample_rate=44100")));
        EXPECT_TRUE(facts.contains(QStringLiteral("channels=2")));
        const QJsonObject tags = MutagenTags(path);
        EXPECT_EQ(tags.value(QStringLiteral("artist")).toString(), QStringLiteral("Volt")) << mp3s[i].toStdString();
        EXPECT_EQ(tags.value(QStringLiteral("album")).toString(), QStringLiteral("Night Current"));
        EXPECT_TRUE(songs.contains(tags.value(QStringLiteral("title")).toString()))
            << QJsonDocument(tags).toJson().toStdString();
        EXPECT_NEAR(tags.value(QStringLiteral("length")).toDouble(), 2.0, 0.1);
    }
    // Each file is named after its song, and the window is usable again with the poll back.
    EXPECT_TRUE(mp3s.filter(QStringLiteral("Spark")).size() == 1 && mp3s.filter(QStringLiteral("Grid")).size() == 1)
        << mp3s.join(u',').toStdString();
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(page->PollTimer()->isActive());
    QuitProgram(window);
}

TEST_F(CdJourney, EjectAndLoadEmptyAndRefillThePage) {
    InsertDisc(TwoSongs());
    WriteUserSettings();
    ModalClicker clicker;
    frmMain* window = StartProgram();
    ASSERT_NE(window, nullptr);
    CdRipperPage* page = OpenCdPage(window, 2);
    QWidget* ejectLoad = page->PlayerButtonWidget(CdRipperPage::EjectLoad);

    Click(ejectLoad);
    ASSERT_EQ(WaitUntil([&] { return page->TrackList()->topLevelItemCount() == 0; }, 10000), WaitResult::Done);
    EXPECT_FALSE(window->ToolButton(QStringLiteral("RIP"))->isEnabled());
    // With the tray open there is nothing to extract or look up.
    EXPECT_FALSE(ButtonEnabled(Control(page, "CDRIPBut")));
    EXPECT_FALSE(ButtonEnabled(Control(page, "CDDBQuery")));

    Click(ejectLoad);
    ASSERT_EQ(WaitUntil([&] { return page->TrackList()->topLevelItemCount() == 2; }, 10000), WaitResult::Done);
    EXPECT_TRUE(window->ToolButton(QStringLiteral("RIP"))->isEnabled());
    EXPECT_TRUE(ButtonEnabled(Control(page, "CDRIPBut")));
    EXPECT_TRUE(Title(page, 1).startsWith(QStringLiteral("Track"))) << Title(page, 1).toStdString();
    QuitProgram(window);
}

TEST_F(CdJourney, WithNoDriveAtAllTheProgramStillWorks) {
    // No image named and a machine whose drive list is empty.
    ::unsetenv("QUORVEL_DISC_IMAGES");
    korvane::SetPassThroughForTesting([] { return std::vector<CdDrive>{}; }, {});
    WriteUserSettings();
    ModalClicker clicker;
    frmMain* window = StartProgram();
    ASSERT_NE(window, nullptr);
    ClickToolButton(window, "CD");
    CdRipperPage* page = window->CdRipper();
    ASSERT_EQ(ModuleState.Current, QLatin1String(kPageCdRipper));
    EXPECT_EQ(page->TrackList()->topLevelItemCount(), 0);
    EXPECT_EQ(page->DriveBox()->count(), 0);
    EXPECT_FALSE(page->DriveBox()->isEnabled());
    EXPECT_FALSE(page->TrackList()->isEnabled());
    EXPECT_FALSE(Control(page, "CDRefreshBut")->isEnabled());
    EXPECT_FALSE(window->ToolButton(QStringLiteral("RIP"))->isEnabled());
    EXPECT_FALSE(window->ToolButton(QStringLiteral("CDDB"))->isEnabled());

    // The player's buttons and Extract do nothing harmful.
    for (int button : {CdRipperPage::Play, CdRipperPage::EjectLoad, CdRipperPage::Next})
        Click(page->PlayerButtonWidget(button));
    Click(Control(page, "CDRIPBut"));
    EXPECT_EQ(page->TrackList()->topLevelItemCount(), 0);
    EXPECT_FALSE(JobRunning());

    // The other pages are untouched by the missing drive.
    ClickToolButton(window, "ID3Tools");
    EXPECT_EQ(ModuleState.Current, QLatin1String(kPageTagEditor));
    ClickToolButton(window, "AudioPool");
    EXPECT_EQ(ModuleState.Current, QLatin1String(kPageAudioPool));
    EXPECT_TRUE(window->isEnabled());
    QuitProgram(window);
    EXPECT_TRUE(LogLines().filter(QStringLiteral("Shutting down Quorvel!")).size() == 1)
        << LogLines().join(u'\n').toStdString();
}

}  // namespace
}  // namespace quorvel::testing
