// The CD ripper page through its widgets over an image drive: the track list, the player, the drive poll,
// extraction, CDDB lookups against a loopback server, and the tag-defaults dialog.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "CddbServer.h"
#include "KorvaneACM.h"
#include "ServerDisc.h"
#include "ShellFixture.h"
#include "SyntheticDisc.h"
#include "audio/naming/NamePatterns.h"
#include "cd/disc/CurrentDisc.h"
#include "cd/drives/CdRom.h"
#include "cd/drives/DriveLayer.h"
#include "cd/drives/Player.h"
#include "cd/pool/AudioQueueFile.h"
#include "cd/pool/QueueJournal.h"
#include "desktop/Wait.h"
#include "foundation/MainFormLink.h"
#include "scsi/Gateway.h"
#include "scsi/PassThrough.h"
#include "scsi/Transport.h"
#include "shell/main/RunningJob.h"
#include "shell/main/frmMain.h"
#include "shell/options/OptionsHost.h"
#include "shell/options/frmOptions.h"
#include "shell/pages/cdripper/CdRipperPage.h"
#include "shell/pages/cdripper/CddbLookups.h"
#include "shell/tagdefaults/CDDirectTAG100.h"

namespace quorvel {
namespace {

using testing::ServerDisc;
using testing::SyntheticTrack;
using testing::TrackKind;

class PageLink final : public MainFormLink {
public:
    explicit PageLink(CdRipperPage& page) : page_(page) {}
    QString MainWindowCaption() const override { return QStringLiteral("Quorvel"); }
    void SetCaption(const QString&) override {}
    bool IsTrackSelected(int track) const override { return page_.IsTrackSelected(track); }
    void RefreshListAudioPool() override {}
    void RefreshAudioPoolStatusBar() override {}

private:
    CdRipperPage& page_;
};

class CdPageTest : public testing::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Fresh();
        ActiveModule = QStringLiteral("CDRIPPER");
        AppSettings.CD.CDAutoRefresh = true;
        AppSettings.CD.CDRefreshTimer = 200;
        AppSettings.Runtime.CDPlayerIniPath = Path(QStringLiteral("cdplayer.ini"));
    }
    void TearDown() override {
        SetMainForm(nullptr);
        link_.reset();
        page_.reset();
        ClearRunningJob();
        Fresh();
        ::unsetenv("QUORVEL_DISC_IMAGES");
        ShellTest::TearDown();
    }
    static void Fresh() {
        ResetDriveLayerForTesting();
        ResetCurrentDiscForTesting();
        korvane::ResetGatewayForTesting();
        korvane::ResetPassThroughForTesting();
    }
    // The page over one image drive holding these tracks, shown and initialised but not yet brought up.
    void Show(const std::vector<SyntheticTrack>& tracks, const std::string& title = "Album",
              const std::string& performer = "Artist") {
        disc_ = testing::MakeSyntheticDisc(home_.path().toStdString(), tracks, title, performer);
        ::setenv("QUORVEL_DISC_IMAGES", disc_.cuePath.c_str(), 1);
        page_ = std::make_unique<CdRipperPage>();
        link_ = std::make_unique<PageLink>(*page_);
        SetMainForm(link_.get());
        page_->resize(900, 500);
        page_->show();
        page_->InitOnce();
        ASSERT_EQ(AppSettings.CD.DrivesPresent, 1);
    }
    // The same, brought up.
    void Open(const std::vector<SyntheticTrack>& tracks, const std::string& title = "Album",
              const std::string& performer = "Artist") {
        Show(tracks, title, performer);
        if (HasFatalFailure()) return;
        AppSettings.CD.Drives[0].ReadCDText = true;
        ApplyDriveOptions(1, AppSettings.CD.Drives[0]);
        page_->BringUp();
    }
    QString Cell(int row, int column) const { return page_->TrackList()->topLevelItem(row)->text(column); }
    AudioState Status() const {
        PlayPosition p;
        ASPIReadPositionMSF(p);
        return p.Status;
    }
    void Press(int button) { page_->PlayerButtonClick(button); }

    testing::SyntheticDisc disc_;
    std::unique_ptr<CdRipperPage> page_;
    std::unique_ptr<PageLink> link_;
};

std::vector<SyntheticTrack> TwoSongsAndData() {
    return {{TrackKind::Music, 300, "Morning", "Singer"},
            {TrackKind::Music, 225, "Evening"},
            {TrackKind::Data, 150, {}, {}, 11400}};
}

TEST_F(CdPageTest, ShowsTheDiscsTracksAndCdTextTitles) {
    Open(TwoSongsAndData());
    QTreeWidget* list = page_->TrackList();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(page_->DriveBox()->count(), 1);
    // A track of its own performer makes the disc one of various artists.
    EXPECT_EQ(Cell(0, CdRipperPage::ColTitle), QStringLiteral("Singer/Morning"));
    EXPECT_TRUE(page_->findChild<QCheckBox*>(QStringLiteral("CheckVariosArtistas"))->isChecked());
    EXPECT_EQ(Cell(1, CdRipperPage::ColTitle), QStringLiteral("Evening"));
    EXPECT_EQ(Cell(0, CdRipperPage::ColLength), FramesToTimeString(300, false));
    EXPECT_EQ(Cell(1, CdRipperPage::ColSize), QLocale().toString(225 * 2352 / 1024));
    EXPECT_EQ(page_->findChild<QLineEdit*>(QStringLiteral("TextCDAuthor_1"))->text(), QStringLiteral("Album"));
    // Data tracks cannot be selected; the selection is what the rip driver reads.
    list->selectAll();
    EXPECT_TRUE(page_->IsTrackSelected(1));
    EXPECT_TRUE(page_->IsTrackSelected(2));
    EXPECT_FALSE(page_->IsTrackSelected(3));
    int n = 0;
    EXPECT_DOUBLE_EQ(page_->SumaTracksSize(n), (300.0 + 225.0) * 2352);
    EXPECT_EQ(n, 2);
}

TEST_F(CdPageTest, TitleEditorAndExtractAsOneChoice) {
    Open({{TrackKind::Music, 75, "One"},
          {TrackKind::Music, 75, "Two"},
          {TrackKind::Music, 75, "Three"},
          {TrackKind::Music, 75, "Four"}});
    QTreeWidget* list = page_->TrackList();
    struct Case {
        std::vector<int> rows;
        bool allowed;
    };
    for (const Case& c : {Case{{0, 1, 2}, true}, Case{{0, 1, 3}, false}, Case{{2}, false}}) {
        list->clearSelection();
        for (int r : c.rows) list->topLevelItem(r)->setSelected(true);
        EXPECT_EQ(page_->ExtractAsOneAllowed(), c.allowed) << c.rows.size();
    }
    // Enter stores and moves on to the next row; a blank title on the last row shows the padded number.
    list->clearSelection();
    list->topLevelItem(2)->setSelected(true);
    page_->EditTrackName();
    QLineEdit* editor = page_->TitleEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("Three"));
    editor->setText(QStringLiteral("New Three"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(CurrentDisc.Tracks[3].Title, QStringLiteral("New Three"));
    EXPECT_EQ(Cell(2, CdRipperPage::ColTitle), QStringLiteral("New Three"));
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("Four"));
    editor->setText(QStringLiteral("   "));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(CurrentDisc.Tracks[4].Title.isEmpty());
    EXPECT_EQ(Cell(3, CdRipperPage::ColTitle), QStringLiteral("Track 04"));
}

TEST_F(CdPageTest, PlayerButtonsDriveTheImageDrive) {
    Open(TwoSongsAndData());
    page_->TrackList()->topLevelItem(1)->setSelected(true);
    Press(CdRipperPage::Play);
    EXPECT_EQ(Status(), AudioState::Playing);
    page_->PollTick();
    Press(CdRipperPage::Pause);
    EXPECT_EQ(Status(), AudioState::Paused);
    page_->PollTick();
    Press(CdRipperPage::Pause);
    EXPECT_EQ(Status(), AudioState::Playing);
    Press(CdRipperPage::Stop);
    EXPECT_NE(Status(), AudioState::Playing);
    // Eject / Load: open; with the tray open and empty, close it, then open it again.
    Press(CdRipperPage::EjectLoad);
    page_->PollTick();
    EXPECT_TRUE(AppSettings.Runtime.DriveNotReady);
    EXPECT_EQ(page_->TrackList()->topLevelItemCount(), 0);
    Press(CdRipperPage::EjectLoad);
    page_->PollTick();
    EXPECT_FALSE(AppSettings.Runtime.DriveNotReady);
    EXPECT_EQ(page_->TrackList()->topLevelItemCount(), 3);
}

TEST_F(CdPageTest, PollRefreshesOnDiscChangeAndLeavesTheDriveAloneDuringAJob) {
    Open(TwoSongsAndData());
    EXPECT_TRUE(page_->PollTimer()->isActive());
    // A job has the drive: the tick neither reads the disc nor restarts anything that reaches the drive.
    SetRunningJobStop([] {});
    // Only the job's own Refresh TOC (after a drive reset) reads the disc, keeping the job's tracks selected.
    page_->TrackList()->topLevelItem(1)->setSelected(true);
    CurrentDisc.AlbumTitle = QStringLiteral("Changed");
    page_->RefreshTocForJob();
    EXPECT_EQ(CurrentDisc.AlbumTitle, QStringLiteral("Album"));
    ASSERT_EQ(page_->TrackList()->topLevelItemCount(), 3);
    EXPECT_TRUE(page_->IsTrackSelected(2));
    EXPECT_FALSE(page_->IsTrackSelected(1));
    ASPIEject();
    page_->PollTick();
    EXPECT_FALSE(AppSettings.Runtime.DriveNotReady);
    EXPECT_EQ(page_->TrackList()->topLevelItemCount(), 3);
    page_->CDRefreshProc(true);
    EXPECT_EQ(page_->TrackList()->topLevelItemCount(), 3);
    ClearRunningJob();
    // Afterwards the timer's own ticks notice the removal once.
    ASSERT_EQ(WaitUntil([&] { return AppSettings.Runtime.DriveNotReady; }, 5000), WaitResult::Done);
    EXPECT_EQ(page_->TrackList()->topLevelItemCount(), 0);
    ASPILoadTry();
    ASSERT_EQ(WaitUntil([&] { return !AppSettings.Runtime.DriveNotReady; }, 5000), WaitResult::Done);
    EXPECT_EQ(page_->TrackList()->topLevelItemCount(), 3);
    // Off the page the poll stops.
    page_->TearDown();
    EXPECT_FALSE(page_->PollTimer()->isActive());
}

TEST_F(CdPageTest, ExtractWritesTheSelectedTrackAndGivesThePollBack) {
    Open(TwoSongsAndData());
    const QString music = Path(QStringLiteral("music"));
    QDir().mkpath(music);
    InitNamePatterns();
    AppSettings.CD.CDRIPOutPath = music;
    AppSettings.CD.CDRIPNameUseCustom = true;
    AppSettings.CD.CDRIPNameStyleMask = QStringLiteral("%t %s");
    // Nothing selected: told so, nothing ripped.
    page_->Extract();
    ASSERT_FALSE(messages_.shown.empty());
    EXPECT_EQ(messages_.shown.back().text, GetText(1121));
    bool pollStoppedDuringRip = false;
    page_->SetRipRunner([&](const std::function<void()>& rip) {
        pollStoppedDuringRip = !page_->PollTimer()->isActive() && page_->ExtractionRunning() && JobRunning();
        rip();
    });
    page_->TrackList()->topLevelItem(1)->setSelected(true);
    page_->Extract();
    EXPECT_TRUE(pollStoppedDuringRip);
    EXPECT_TRUE(page_->PollTimer()->isActive());
    EXPECT_FALSE(JobRunning());
    const QStringList wavs = QDir(music).entryList({QStringLiteral("*.wav")}, QDir::Files);
    ASSERT_EQ(wavs.size(), 1) << wavs.join(u',').toStdString();
    // ffprobe reads it as three seconds of CD audio.
    const QString path = QDir(music).filePath(wavs.first());
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_name,sample_rate,channels,duration"), QStringLiteral("-of"),
                 QStringLiteral("default=nw=1"), path});
    ASSERT_TRUE(probe.waitForFinished(20000));
    const QString facts = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(facts.contains(QStringLiteral("codec_name=pcm_s16le"))) << facts.toStdString();
    EXPECT_TRUE(facts.contains(QStringLiteral("sample_rate=44100")));
    EXPECT_TRUE(facts.contains(QStringLiteral("channels=2")));
    EXPECT_TRUE(facts.contains(QStringLiteral("duration=3.000000")));
}

// Records what the page asks of the desktop, with whether a job was known at the time.
class RecordingHost final : public OptionsHost {
public:
    struct Call {
        bool active;
        bool jobKnown;
    };
    std::vector<Call> screenSaver;
    void SetCDAutoPlay(bool) override {}
    void SetScreenSaverSuspended(bool active) override { screenSaver.push_back({active, JobRunning()}); }
    void ShowTagDefaults(QWidget*) override {}
    void ShowDriveCapabilities(QWidget*, int) override {}
};

TEST_F(CdPageTest, ExtractionKeepsTheScreenSaverAwayAsAJobAndSaysWhenItIsDone) {
    Open(TwoSongsAndData());
    RecordingHost host;
    SetOptionsHost(&host);
    const auto uninstall = qScopeGuard([] { SetOptionsHost(nullptr); });
    AppSettings.General.ScreenSaverTurnOff = true;
    AppSettings.CD.CDRIPOutPath = Path(QStringLiteral("music"));
    QDir().mkpath(AppSettings.CD.CDRIPOutPath);
    int finished = 0;
    QObject::connect(page_.get(), &CdRipperPage::ExtractionFinished, page_.get(), [&] { ++finished; });
    page_->SetRipRunner([](const std::function<void()>&) {});
    page_->TrackList()->topLevelItem(0)->setSelected(true);
    page_->Extract();
    // The switch is asked for while the job is known, so that the program's host does switch it, and given
    // back while it still is, so that the two calls pair.
    ASSERT_EQ(host.screenSaver.size(), 2u);
    EXPECT_FALSE(host.screenSaver[0].active);
    EXPECT_TRUE(host.screenSaver[0].jobKnown);
    EXPECT_TRUE(host.screenSaver[1].active);
    EXPECT_TRUE(host.screenSaver[1].jobKnown);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(JobRunning());
}

TEST_F(CdPageTest, DriveBoxTextSpeedListAndTitleColumn) {
    Open(TwoSongsAndData());
    // An image drive has no device name: its text starts with the vendor, not with an empty part.
    const QString text = page_->DriveBox()->itemText(0);
    EXPECT_FALSE(text.startsWith(u':')) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("  "))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("QUORVEL"))) << text.toStdString();

    // Dropping the speed box down lists the fastest and the drive's speeds; a chosen one reaches the drive.
    QComboBox* speed = page_->SpeedBox();
    page_->ListSpeeds();
    ASSERT_GE(speed->count(), 3);
    EXPECT_EQ(speed->itemText(0), QStringLiteral("Maximum"));  // in the language shown
    SetLanguageBase(kSpanish);
    page_->ListSpeeds();
    EXPECT_EQ(speed->itemText(0), QStringLiteral("Máxima"));
    SetLanguageBase(kEnglish);
    page_->ListSpeeds();
    QStringList listed;
    for (int i = 1; i < speed->count(); ++i) listed << speed->itemText(i);
    EXPECT_TRUE(listed.contains(QStringLiteral("8 X"))) << listed.join(u',').toStdString();
    speed->setCurrentIndex(speed->findText(QStringLiteral("8 X")));
    page_->SpeedEntered();
    EXPECT_EQ(SelectedCDROM()->GetCurrentXSpeed(), 8);
    EXPECT_EQ(speed->currentText(), QStringLiteral("8 X"));
    speed->setEditText(QStringLiteral("Maximum"));
    EXPECT_EQ(speed->currentText(), QStringLiteral("Maximum"));
    page_->SpeedEntered();
    EXPECT_EQ(speed->currentText(), QStringLiteral("48 X"));
    // No speed command while a job has the drive.
    SetRunningJobStop([] {});
    speed->setEditText(QStringLiteral("4 X"));
    page_->SpeedEntered();
    EXPECT_EQ(SelectedCDROM()->GetCurrentXSpeed(), 48);
    ClearRunningJob();

    // Down to the page's narrowest the title column keeps room to read a title beside every number.
    for (const bool narrowest : {false, true}) {
        QApplication::processEvents();
        const int width = narrowest ? page_->minimumSizeHint().width() : 900;
        page_->resize(width, 500);
        QApplication::processEvents();
        const int least = page_->TrackList()->fontMetrics().averageCharWidth() * 24;
        EXPECT_GE(page_->TrackList()->header()->sectionSize(CdRipperPage::ColTitle), least) << width;
        EXPECT_LE(page_->TrackList()->header()->length(), page_->TrackList()->viewport()->width())
            << width << " list " << page_->TrackList()->width() << " min " << page_->TrackList()->minimumWidth();
    }
}

TEST_F(CdPageTest, CdMenuOffersEachCommandWhileItCanAct) {
    disc_ = testing::MakeSyntheticDisc(home_.path().toStdString(), TwoSongsAndData(), "Album", "Artist");
    ::setenv("QUORVEL_DISC_IMAGES", disc_.cuePath.c_str(), 1);
    AppSettings.CD.CDRIPOutPath = AppSettings.Compression.DestinationPath = home_.path();
    frmMain window;
    window.Load();
    QMenuBar* bar = window.menuBar();
    const auto enabled = [bar](const char* name) {
        QMenu* menu = bar->findChild<QMenu*>(QLatin1String(name));
        QAction* action = menu ? menu->menuAction() : bar->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(action, nullptr) << name;
        return action && action->isEnabled();
    };
    const auto menuOpened = [bar] { emit bar->findChild<QMenu*>(QStringLiteral("mnuCD"))->aboutToShow(); };
    EXPECT_FALSE(enabled("mnuCD"));  // not the CD page
    // A job disables the window and enables it again: the menus keep their own state.
    const auto jobOverWindow = [&window] {
        window.setEnabled(false);
        window.setEnabled(true);
    };
    jobOverWindow();
    EXPECT_FALSE(enabled("mnuCD"));
    window.SwitchModule(QStringLiteral("CDRIPPER"));
    ASSERT_EQ(window.CdRipper()->TrackList()->topLevelItemCount(), 3);
    menuOpened();
    struct Case {
        const char* name;
        bool withDisc;
        bool afterEject;
    };
    // Without its CD-Text read the disc is not one of various artists: no Flip.
    const Case cases[] = {
        {"mnuCD", true, true},
        {"mnuCDRefreshTOC", true, true},
        {"mnuCDCDDB", true, false},
        {"mnuCDStoreTitles", true, false},
        {"mnuCDRIP", true, false},
        {"mnuCDPlayer", true, false},
        {"mnuCDPlayerCommand(4)", true, false},
        {"mnuCDPlayerEject", true, true},
        {"mnuCDTitles", true, false},
        {"mnuCDFlip", false, false},
        {"mnuCDCapitalize", true, false},
        {"mnuCDCutTracks", false, false},
        {"mnuCopyTrackInfo", true, false},
        {"mnuEditTrackName", true, false},
    };
    for (const Case& c : cases) EXPECT_EQ(enabled(c.name), c.withDisc) << c.name;
    CurrentDisc.VariousArtists = true;
    menuOpened();
    EXPECT_TRUE(enabled("mnuCDFlip"));
    EXPECT_FALSE(bar->findChild<QAction*>(QStringLiteral("mnuCDCutTracks"))->isVisible());
    EXPECT_EQ(bar->findChild<QAction*>(QStringLiteral("mnuCDPlayerEject"))->shortcut(), QKeySequence(Qt::Key_F12));
    // Edit > Copy CD Information acts on the page.
    bar->findChild<QAction*>(QStringLiteral("mnuCopyTrackNumber"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1\r\n2\r\n3\r\n"));
    // F2 has one binding, so the key reaches Edit Track Name.
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTreeWidget* list = window.CdRipper()->TrackList();
        list->clearSelection();
        list->topLevelItem(1)->setSelected(true);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F2);
        EXPECT_TRUE(window.CdRipper()->TitleEditor()->isVisible());
        list->setFocus();
    }

    // While a job has the drive nothing of the menu acts.
    SetRunningJobStop([] {});
    menuOpened();
    for (const Case& c : cases) {
        if (std::string(c.name) != "mnuCD") {
            EXPECT_FALSE(enabled(c.name)) << c.name;
        }
    }
    ClearRunningJob();

    // The disc taken out: only the drive's own commands are left.
    menuOpened();
    bar->findChild<QAction*>(QStringLiteral("mnuCDPlayerEject"))->trigger();
    // The poll sees the empty drive at a tick when the drive is not busy with anything else.
    ASSERT_EQ(WaitUntil(
                  [&] {
                      window.CdRipper()->PollTick();
                      return window.CdRipper()->TrackList()->topLevelItemCount() == 0;
                  },
                  5000, 50),
              WaitResult::Done);
    menuOpened();
    for (const Case& c : cases) EXPECT_EQ(enabled(c.name), c.afterEject) << c.name;
    jobOverWindow();
    for (const Case& c : cases) EXPECT_EQ(enabled(c.name), c.afterEject) << c.name;
    window.Unload();
}

// The drive empty when the page first comes up: the disc's commands are greyed, as after an eject.
TEST_F(CdPageTest, AnEmptyDriveAtStartGreysTheDiscCommands) {
    Show(TwoSongsAndData());
    ASSERT_FALSE(HasFatalFailure());
    ASPIEject();
    bool offered = true;
    QObject::connect(page_.get(), &CdRipperPage::DiscCommandsEnabled, [&offered](bool on) { offered = on; });
    page_->BringUp();
    ASSERT_EQ(page_->TrackList()->topLevelItemCount(), 0);
    EXPECT_FALSE(offered);
    for (const char* name : {"CDDBQuery", "ButStoreTitles", "CDRIPBut"}) {
        const QWidget* button = page_->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->isEnabled()) << name;
    }
}

// Without a valid e-mail address every way to a CDDB lookup asks for one; Cancel ends the command.
TEST_F(CdPageTest, CddbAsksForAnAddressFromEachCommand) {
    disc_ = testing::MakeSyntheticDisc(home_.path().toStdString(), TwoSongsAndData(), "Album", "Artist");
    ::setenv("QUORVEL_DISC_IMAGES", disc_.cuePath.c_str(), 1);
    AppSettings.CD.CDRIPOutPath = AppSettings.Compression.DestinationPath = home_.path();
    frmMain window;
    window.Load();
    window.SwitchModule(QStringLiteral("CDRIPPER"));
    ASSERT_FALSE(CurrentDisc.CDDBId.isEmpty());
    class Refusing final : public UserQuestions {
    public:
        QStringList asked;
        Answer Ask(const QString&, const QString& text, Buttons, MessageIcon) override {
            asked << text;
            return Answer::Cancel;
        }
        void ShowMessage(const QString&, const QString& text, MessageIcon) override { asked << text; }
    } questions;
    SetUserQuestions(&questions);
    const auto guard = qScopeGuard([this] { SetUserQuestions(&messages_); });
    QWidget* button = window.CdRipper()->findChild<QWidget*>(QStringLiteral("CDDBQuery"));
    ASSERT_NE(button, nullptr);
    const char* click = button->metaObject()->indexOfSignal("Click()") >= 0 ? "Click" : "click";
    QMetaObject::invokeMethod(button, click);
    window.ToolButton(QStringLiteral("CDDB"))->trigger();
    window.menuBar()->findChild<QAction*>(QStringLiteral("mnuCDCDDB"))->trigger();
    EXPECT_EQ(questions.asked, QStringList(3, GetText(1164)));
    window.Unload();
}

// The ASPI manager behind commands that take their time: each command is completed 300 ms late, from the
// manager's own thread, and the first one brings a close of the window while it is waited for.
class LateCommands {
public:
    static void Install(QWidget* window) {
        inner_ = korvane::BoundTransport();
        window_ = window;
        closePosted_ = false;
        korvane::SetTransportForTesting(&Send);
    }
    static void Remove() {
        korvane::SetTransportForTesting(nullptr);
        WaitUntil([] { return inFlight_.load() == 0; }, 10000);
    }

private:
    static std::uint32_t Send(void* request) {
        auto* block = static_cast<std::uint8_t*>(request);
        if (block[0] != SC_EXEC_SCSI_CMD) return inner_(request);
        if (!closePosted_.exchange(true))
            QMetaObject::invokeMethod(
                window_, [] { window_->close(); }, Qt::QueuedConnection);
        void* post = nullptr;
        std::memcpy(&post, block + offsetof(SRB_ExecSCSICmd, SRB_PostProc), sizeof post);
        post_ = reinterpret_cast<ASPIPostProc>(post);
        void* late = reinterpret_cast<void*>(&Late);
        std::memcpy(block + offsetof(SRB_ExecSCSICmd, SRB_PostProc), &late, sizeof late);
        ++inFlight_;
        const std::uint32_t status = inner_(request);
        if (status != SS_PENDING) --inFlight_;
        return status;
    }
    static void Late(void* block) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        post_(block);
        --inFlight_;
    }
    static inline SendASPI32CommandProc inner_ = nullptr;
    static inline ASPIPostProc post_ = nullptr;
    static inline QPointer<QWidget> window_;
    static inline std::atomic<bool> closePosted_{false};
    static inline std::atomic<int> inFlight_{0};
};

// A close that comes while the CD poll waits for a drive command must not make the shut-down wait on that
// command, which cannot end before the shut-down returns: the shut-down goes on once the command is back,
// long before the drive wait would give up.
TEST_F(CdPageTest, CloseDuringADriveCommandShutsDownOnceItIsBack) {
    disc_ = testing::MakeSyntheticDisc(home_.path().toStdString(), TwoSongsAndData(), "Album", "Artist");
    ::setenv("QUORVEL_DISC_IMAGES", disc_.cuePath.c_str(), 1);
    AppSettings.CD.CDRIPOutPath = AppSettings.Compression.DestinationPath = home_.path();
    frmMain window;
    window.Load();
    window.SwitchModule(QStringLiteral("CDRIPPER"));
    ASSERT_FALSE(CurrentDisc.CDDBId.isEmpty());
    ASSERT_TRUE(window.isVisible());
    LateCommands::Install(&window);
    const auto restore = qScopeGuard([] { LateCommands::Remove(); });
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(WaitUntil([&] { return !window.isVisible(); }, 60000), WaitResult::Done);
    EXPECT_LT(clock.elapsed(), 15000) << "the drive box gives up after 20 s";
    EXPECT_FALSE(ASPIBusy());
    QFile log(AppSettings.General.LogFilePath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(lines.contains(QStringLiteral("Shut-down waits for the drive"))) << lines.toStdString();
    EXPECT_EQ(lines.count(QStringLiteral("Shutting down Quorvel!")), 1);
}

class CdPageCddbTest : public CdPageTest {
protected:
    void StartServer() {
        server_ = std::make_unique<testing::CddbServer>(testing::CddbServer::Mode::Cddbp);
        ASSERT_TRUE(server_->Start());
        AppSettings.CDDB.Server = QStringLiteral("127.0.0.1");
        AppSettings.CDDB.Port = server_->Port();
        AppSettings.CDDB.EMail = QStringLiteral("tester@quorvel.example");
    }
    std::unique_ptr<testing::CddbServer> server_;
};

TEST_F(CdPageCddbTest, ManualLookupNamesTheDisc) {
    Open({{TrackKind::Music, 300}, {TrackKind::Music, 225}}, {}, {});
    StartServer();
    server_->AddDisc(
        ServerDisc(QStringLiteral("Volt / Night Current"), {QStringLiteral("Spark"), QStringLiteral("Grid")}));
    CddbLookups lookups(page_.get(), page_.get());
    lookups.Timer()->stop();
    lookups.ManualLookup();
    EXPECT_EQ(CurrentDisc.AlbumTitle, QStringLiteral("Night Current"));
    EXPECT_EQ(Cell(0, CdRipperPage::ColTitle), QStringLiteral("Spark"));
    EXPECT_EQ(Cell(1, CdRipperPage::ColTitle), QStringLiteral("Grid"));
    EXPECT_TRUE(page_->isEnabled());
}

// A server that refuses the query and hangs up: one error box, in the server's words, over the CDDB window,
// and the page is usable again once it is dismissed.
TEST_F(CdPageCddbTest, ManualLookupRefusedShowsOneBox) {
    Open({{TrackKind::Music, 300}, {TrackKind::Music, 225}}, {}, {});
    StartServer();
    server_->SetQueryAnswer("432 No connections allowed: 10 users allowed, 10 currently active", true);
    class SlowReader final : public UserQuestions {
    public:
        QStringList told;
        Answer Ask(const QString&, const QString& text, Buttons, MessageIcon) override {
            told << text;
            return Answer::No;
        }
        // A message box runs window events until the user has read it.
        void ShowMessage(const QString&, const QString& text, MessageIcon) override {
            told << text;
            WaitFor(600);
        }
    } questions;
    SetUserQuestions(&questions);
    const auto guard = qScopeGuard([this] { SetUserQuestions(&messages_); });
    const AlbumRecord before = CurrentDisc;
    CddbLookups lookups(page_.get(), page_.get());
    lookups.Timer()->stop();
    lookups.ManualLookup();
    ASSERT_EQ(questions.told.size(), 1) << questions.told.join(u'|').toStdString();
    EXPECT_TRUE(questions.told[0].contains(QStringLiteral("432 No connections allowed")))
        << questions.told[0].toStdString();
    EXPECT_EQ(CurrentDisc.AlbumTitle, before.AlbumTitle);
    EXPECT_TRUE(page_->isEnabled());
    WaitFor(300);
    EXPECT_EQ(questions.told.size(), 1);
}

// A title far longer than the queue file's field, well within what a CDDB reply may carry: the disc is named
// with all of it, and sending the track to the audio queue stores as much as the field holds.
TEST_F(CdPageCddbTest, OverLongCddbTitleGoesToTheAudioQueueCut) {
    Open({{TrackKind::Music, 300}, {TrackKind::Music, 225}}, {}, {});
    StartServer();
    const QString title(225000, QLatin1Char('a'));
    server_->AddDisc(ServerDisc(QStringLiteral("Volt / Night Current"), {title, QStringLiteral("Grid")}));
    const auto emptyPool = qScopeGuard([] {
        LiveAudioPool().Items.clear();
        NotifyAudioPoolChanged(LiveAudioPool());
    });
    AppSettings.AutoTag.AutoTAG = true;
    AppSettings.AutoTag.ID3AutoAuto.fill(true);  // the tags come from the disc's titles
    CddbLookups lookups(page_.get(), page_.get());
    lookups.Timer()->stop();
    lookups.ManualLookup();
    ASSERT_TRUE(CurrentDisc.Tracks[1].Title == title) << CurrentDisc.Tracks[1].Title.size();
    page_->TrackList()->selectAll();
    page_->SendToAudioQueue();
    AudioPool stored;
    ASSERT_EQ(LoadAudioQueue(stored, AudioQueueFilePath()), 0);
    ASSERT_EQ(stored.Count(), 2);
    EXPECT_TRUE(stored.At(1).TagInfo.SongTitle == title.left(65535)) << stored.At(1).TagInfo.SongTitle.size();
    EXPECT_EQ(stored.At(2).TagInfo.SongTitle, QStringLiteral("Grid"));
}

// Asked for an address, the user lands in the options' e-mail box and types it there at once.
TEST_F(CdPageCddbTest, AddressAskedForIsTypedIntoTheOptionsEmailBox) {
    disc_ = testing::MakeSyntheticDisc(home_.path().toStdString(), TwoSongsAndData(), "Album", "Artist");
    ::setenv("QUORVEL_DISC_IMAGES", disc_.cuePath.c_str(), 1);
    AppSettings.CD.CDRIPOutPath = AppSettings.Compression.DestinationPath = home_.path();
    frmMain window;
    window.Load();
    window.SwitchModule(QStringLiteral("CDRIPPER"));
    ASSERT_FALSE(CurrentDisc.CDDBId.isEmpty());
    StartServer();
    server_->AddDisc(ServerDisc(QStringLiteral("Volt / Night Current"),
                                {QStringLiteral("Spark"), QStringLiteral("Grid"), QStringLiteral("Data")}));
    AppSettings.CDDB.EMail.clear();
    AppSettings.CDDB.UseHTTP = AppSettings.CDDB.UseProxy = false;
    // The address is asked for once; asked again, the user gives up.
    class AskedOnce final : public UserQuestions {
    public:
        int asked = 0;
        Answer Ask(const QString&, const QString& text, Buttons, MessageIcon) override {
            if (text == GetText(1164)) return ++asked == 1 ? Answer::Ok : Answer::Cancel;
            return Answer::No;
        }
        void ShowMessage(const QString&, const QString&, MessageIcon) override {}
    } questions;
    SetUserQuestions(&questions);
    const auto guard = qScopeGuard([this] { SetUserQuestions(&messages_); });
    QString focused;
    int tab = -1;
    QPoint offCentre;
    QTimer::singleShot(0, &window, [&] {
        auto* options = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
        ASSERT_NE(options, nullptr);
        tab = options->findChild<QTabWidget*>(QStringLiteral("tbsOptions"))->currentIndex();
        offCentre = options->frameGeometry().center() - window.frameGeometry().center();
        QWidget* focus = options->focusWidget();
        focused = focus ? focus->objectName() : QString();
        if (focus) QTest::keyClicks(focus, QStringLiteral("me@quorvel.example"));
        options->cmdOK_Click();
    });
    window.ToolButton(QStringLiteral("CDDB"))->trigger();
    EXPECT_EQ(questions.asked, 1);
    EXPECT_EQ(focused, QStringLiteral("CDDBEmail"));
    EXPECT_EQ(tab, 5);                          // CDDB
    EXPECT_LE(offCentre.manhattanLength(), 8);  // over the window, not off to one side
    EXPECT_EQ(AppSettings.CDDB.EMail, QStringLiteral("me@quorvel.example"));
    EXPECT_EQ(CurrentDisc.AlbumTitle, QStringLiteral("Night Current"));
    window.Unload();
}

TEST_F(CdPageCddbTest, BackgroundResultForARemovedDiscIsStoredButNotShown) {
    Open({{TrackKind::Music, 300}, {TrackKind::Music, 225}}, {}, {});
    StartServer();
    server_->AddDisc(
        ServerDisc(QStringLiteral("Volt / Night Current"), {QStringLiteral("Spark"), QStringLiteral("Grid")}));
    server_->SetByteAtATime(true);  // slow enough for another disc to be shown meanwhile
    AppSettings.CDDB.AutomaticRequest = true;
    CddbLookups lookups(page_.get(), page_.get());
    lookups.Timer()->stop();
    lookups.BackgroundTick();
    ASSERT_TRUE(lookups.BackgroundRunning());
    // Another disc, already named, is shown now.
    const AlbumRecord first = CurrentDisc;
    AlbumRecord other = first;
    other.CDDBId = QStringLiteral("0badd15c");
    other.AlbumTitle = QStringLiteral("Own Album");
    other.Tracks[1].Title = QStringLiteral("Own Song");
    CurrentDisc = other;
    lookups.BackgroundTick();
    ASSERT_TRUE(lookups.BackgroundRunning());
    ASSERT_EQ(WaitUntil(
                  [&] {
                      lookups.BackgroundTick();
                      return !lookups.BackgroundRunning();
                  },
                  20000),
              WaitResult::Done);
    lookups.BackgroundTick();
    EXPECT_EQ(CurrentDisc.AlbumTitle, QStringLiteral("Own Album"));
    EXPECT_EQ(CurrentDisc.Tracks[1].Title, QStringLiteral("Own Song"));
    QFile ini(AppSettings.Runtime.CDPlayerIniPath);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray stored = ini.readAll();
    EXPECT_TRUE(stored.contains("Night Current")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("Spark"));
}

TEST_F(CdPageTest, TagDefaultsDialog) {
    const int year = QDate::currentDate().year();
    AppSettings.AutoTag.AutoTAG = true;
    AppSettings.AutoTag.ID3AutoAuto = {true, true, true, false, false};
    AppSettings.AutoTag.ID3AutoTAG = {QString(), QString(), QString(), QStringLiteral("note"), QStringLiteral("1999")};
    AppSettings.AutoTag.ID3AutoStyle = 255;
    {
        CDDirectTAG100 dialog;
        // With no disc the automatic fields show their own labels.
        EXPECT_EQ(dialog.TextTAG(0)->text(), GetText(1503));
        EXPECT_EQ(dialog.TextTAG(1)->text(), GetText(1504));
        EXPECT_EQ(dialog.TextTAG(2)->text(), GetText(1505));
        EXPECT_FALSE(dialog.TextTAG(0)->isEnabled());
        EXPECT_EQ(dialog.TextTAG(4)->text(), QStringLiteral("1999"));
        dialog.CheckAuto(4)->click();
        EXPECT_EQ(dialog.TextTAG(4)->text(), QString::number(year));
        dialog.CheckAuto(4)->click();
        EXPECT_EQ(dialog.TextTAG(4)->text(), QStringLiteral("1999"));
        // Cancel after leaving an edited box keeps the text.
        dialog.SetCancelButtonVisible(true);
        dialog.TextTAG(3)->setText(QStringLiteral(" edited "));
        emit dialog.TextTAG(3)->editingFinished();
        // The button is a CoolButton (its Click signal) or, without the controls library, a push button.
        QWidget* cancel = dialog.CancelButton();
        const char* click = cancel->metaObject()->indexOfSignal("Click()") >= 0 ? "Click" : "click";
        QTimer::singleShot(0, &dialog, [cancel, click] { QMetaObject::invokeMethod(cancel, click); });
        QTimer::singleShot(5000, &dialog, &QDialog::reject);  // never wait forever on a missed click
        dialog.exec();
        EXPECT_TRUE(dialog.DialogCancelled());
        EXPECT_EQ(AppSettings.AutoTag.ID3AutoTAG[3], QStringLiteral("edited"));
        EXPECT_EQ(AppSettings.AutoTag.ID3AutoStyle, 255);
    }
    {
        CDDirectTAG100 dialog;
        dialog.CheckDontTAG()->click();
        EXPECT_FALSE(dialog.TextTAG(3)->isEnabled());
        EXPECT_FALSE(dialog.ComboEstilo()->isEnabled());
        EXPECT_TRUE(dialog.CheckDontTAG()->isEnabled());
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        dialog.Store();
        EXPECT_FALSE(AppSettings.AutoTag.AutoTAG);
    }
    // The keyboard: Esc is Cancel (the caller then rips nothing), Enter is Accept (it stores).
    struct Key {
        Qt::Key key;
        bool cancelled;
        int result;
    };
    for (const Key k : {Key{Qt::Key_Escape, true, QDialog::Rejected}, Key{Qt::Key_Return, false, QDialog::Accepted},
                        Key{Qt::Key_Enter, false, QDialog::Accepted}}) {
        AppSettings.AutoTag.AutoTAG = true;
        CDDirectTAG100 dialog;
        dialog.SetCancelButtonVisible(true);
        dialog.CheckDontTAG()->setChecked(true);
        QTimer::singleShot(0, &dialog, [&dialog, k] { QTest::keyClick(dialog.CheckDontTAG(), k.key); });
        QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(-1); });  // never wait forever
        EXPECT_EQ(dialog.exec(), k.result) << k.key;
        EXPECT_EQ(dialog.DialogCancelled(), k.cancelled) << k.key;
        EXPECT_EQ(AppSettings.AutoTag.AutoTAG, k.cancelled) << k.key;
    }
}

}  // namespace
}  // namespace quorvel
