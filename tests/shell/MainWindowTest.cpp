// Start-up, the main window's frame and shut-down, through the real widgets.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStorageInfo>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "KorvaneACM.h"
#include "KorvaneControls.h"
#include "MainFixture.h"
#include "audio/tag/Tag.h"
#include "desktop/Wait.h"
#include "foundation/ErrorReport.h"
#include "foundation/FileNames.h"
#include "foundation/ui/FlatLook.h"
#include "foundation/ui/WindowMessageFilter.h"
#include "foundation/ui/frmNotify.h"
#include "shell/browser/DriveComboFiller.h"
#include "shell/browser/FileBrowser.h"
#include "shell/main/CommandLineSwitches.h"
#include "shell/main/MainWindowPlacement.h"
#include "shell/main/RunningJob.h"
#include "shell/main/StartUp.h"
#include "shell/main/TempFolderCheck.h"
#include "shell/options/frmOptions.h"
#include "shell/pages/tageditor/RenameStyles.h"
#include "shell/pages/tageditor/TagEditorPage.h"

namespace quorvel::testing {
namespace {

// Ten frames of MPEG-1 Layer III at 128 kbit/s, 44.1 kHz: 417 bytes each.
QByteArray MpegFrames() {
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x00);
    return frame.repeated(10);
}

// A WAV file around `data`, whose format code says what the data is (1 PCM, 0x55 MPEG layer 3).
QByteArray WaveAround(const QByteArray& data, quint16 format) {
    QByteArray fmt;
    QDataStream out(&fmt, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << format << quint16(2) << quint32(44100) << quint32(format == 1 ? 176400 : 16000)
        << quint16(format == 1 ? 4 : 1) << quint16(format == 1 ? 16 : 0);
    QByteArray riff;
    QDataStream r(&riff, QIODevice::WriteOnly);
    r.setByteOrder(QDataStream::LittleEndian);
    r.writeRawData("RIFF", 4);
    r << quint32(4 + 8 + fmt.size() + 8 + data.size());
    r.writeRawData("WAVEfmt ", 8);
    r << quint32(fmt.size());
    r.writeRawData(fmt.constData(), static_cast<int>(fmt.size()));
    r.writeRawData("data", 4);
    r << quint32(data.size());
    r.writeRawData(data.constData(), static_cast<int>(data.size()));
    return riff;
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST_F(MainTest, StartsIntoTheTagEditorAndShutsDownInOrder) {
    WriteSeenSettings();
    ASSERT_TRUE(Main({}));
    frmMain* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorvel! Suite 1.60.0"));
    EXPECT_EQ(window->MainWindowCaption(), window->windowTitle());
    EXPECT_EQ(ModuleState.Current, QStringLiteral("ID3TAG"));
    EXPECT_EQ(ActiveModule, QStringLiteral("ID3TAG"));
    EXPECT_EQ(window->StatusPanel(2)->text(), QStringLiteral("Idle"));
    // The browser opens in the home folder, listing the tag editor's files only.
    EXPECT_EQ(window->Browser()->Path(), QDir::homePath());
    EXPECT_EQ(window->Browser()->GetSelectedDriveKey(), QDir::homePath());
    EXPECT_TRUE(window->ToolButton(QStringLiteral("ID3Tools"))->isChecked());
    EXPECT_FALSE(window->ToolButton(QStringLiteral("RIP"))->isVisible());
    EXPECT_TRUE(questions_.told.isEmpty()) << questions_.told.join(u'|').toStdString();

    // The View menu's bars follow their checks, which are stored.
    window->findChild<QAction*>(QStringLiteral("mnuViewToolbar"))->trigger();
    EXPECT_FALSE(window->ToolBar()->isVisible());
    window->findChild<QAction*>(QStringLiteral("mnuViewTextInButtonBar"))->trigger();
    EXPECT_EQ(window->ToolBar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(window->ToolButton(QStringLiteral("Options"))->text(), QStringLiteral("Options"));

    // A running job is stopped before anything is saved.
    bool stopped = false;
    SetRunningJobStop([&stopped] {
        stopped = true;
        ClearRunningJob();
    });
    window->close();
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(JobRunning());
    EXPECT_EQ(Setting("General", "ViewButtonBar"), QStringLiteral("0"));
    EXPECT_EQ(Setting("General", "ViewTextInButtonBar"), QStringLiteral("1"));
    EXPECT_TRUE(window->Unloading());
    EXPECT_EQ(MainForm(), nullptr);
    EXPECT_FALSE(Setting("Settings", "MainWidth").isEmpty());
    EXPECT_EQ(Setting("Settings", "Language").toDouble(), 1.0);
    ASSERT_FALSE(LogLines().isEmpty());
    EXPECT_TRUE(LogLines().last().trimmed().endsWith(QStringLiteral("Shutting down Quorvel!")));
}

TEST_F(MainTest, ClosingWhileAJobRunsStopsTheJobFirstWithoutWaitingForIt) {
    WriteSeenSettings();
    ASSERT_TRUE(Main({}));
    frmMain* window = Window();
    ASSERT_NE(window, nullptr);
    // A job runs its own event loop, as a rip and a batch do; the close (or a termination signal) arrives in
    // that loop, under which the job cannot end.
    bool stopAsked = false;
    bool unloadedInsideTheJob = true;
    QElapsedTimer clock;
    clock.start();
    SetRunningJobStop([&stopAsked] { stopAsked = true; });
    QTimer::singleShot(0, window, [window] { window->close(); });
    WaitUntil([&stopAsked] { return stopAsked; }, 15000);
    unloadedInsideTheJob = window->Unloading();
    ClearRunningJob();
    ASSERT_EQ(WaitUntil([window] { return window->Unloading(); }, 5000), WaitResult::Done);
    EXPECT_TRUE(stopAsked);
    EXPECT_FALSE(unloadedInsideTheJob);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(MainForm(), nullptr);
}

TEST_F(MainTest, PagesSwitchAndUnknownPagesAreRefused) {
    WriteSeenSettings();
    WriteSetting(QString::fromUtf8(kProgramTitle), QStringLiteral("Settings"), QStringLiteral("ActiveModule"),
                 QStringLiteral("AUDIOPOOL"));
    ForgetLoadedSettings();
    ASSERT_TRUE(Main({}));
    frmMain* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ModuleState.Current, QStringLiteral("AUDIOPOOL"));
    EXPECT_TRUE(window->Browser()->FileBoxM()->isVisible());
    EXPECT_FALSE(window->Browser()->FileBox()->isVisible());

    struct Case {
        const char* button;
        const char* page;
        bool browserShown;
        bool ripShown;
    };
    for (const Case& c : {Case{"CD", "CDRIPPER", false, true}, Case{"ID3Tools", "ID3TAG", true, false},
                          Case{"CD", "CDRIPPER", false, true}, Case{"AudioPool", "AUDIOPOOL", true, false}}) {
        window->ToolButton(QLatin1String(c.button))->trigger();
        EXPECT_EQ(ModuleState.Current, QLatin1String(c.page));
        EXPECT_EQ(window->SplitterH()->isVisible(), c.browserShown) << c.page;
        EXPECT_EQ(window->ToolButton(QStringLiteral("RIP"))->isVisible(), c.ripShown) << c.page;
        EXPECT_TRUE(window->ToolButton(QLatin1String(c.button))->isChecked());
    }
    EXPECT_TRUE(ModuleState.CdRipperReady && ModuleState.AudioPoolReady && ModuleState.TagEditorReady);
    // Switching to the page shown brings it up again without a tear-down.
    window->SwitchModule(QStringLiteral("AUDIOPOOL"));
    EXPECT_EQ(ModuleState.Current, QStringLiteral("AUDIOPOOL"));
    EXPECT_THROW(window->SwitchModule(QStringLiteral("PLAYER")), ProgramError);
    window->close();
}

// The page buttons are in the Tab chain and Space presses them; a window the user sized keeps its size through
// page switches and captions in the tool bar, and a taller one shares the height between browser and page.
TEST_F(MainTest, PageButtonsTakeTheKeyboardAndTheWindowKeepsItsSize) {
    WriteSeenSettings();
    ASSERT_TRUE(Main({}));
    frmMain* window = Window();
    ASSERT_NE(window, nullptr);
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("tbToolBar2"));
    ASSERT_NE(bar, nullptr);
    const std::pair<const char*, const char*> pages[] = {
        {"CD", "CDRIPPER"}, {"AudioPool", "AUDIOPOOL"}, {"ID3Tools", "ID3TAG"}};
    QSize least;
    for (const auto& [key, page] : pages) {
        window->SwitchModule(QLatin1String(page));
        QCoreApplication::processEvents();
        least = least.expandedTo(window->minimumSize()).expandedTo(window->size());
    }
    const QSize user = least + QSize(60, 40);
    window->resize(user);
    QCoreApplication::processEvents();
    for (const auto& [key, page] : pages) {
        QWidget* button = bar->widgetForAction(window->ToolButton(QLatin1String(key)));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << key;
        bool inChain = false;
        for (QWidget* w = window->nextInFocusChain(); w != window && !inChain; w = w->nextInFocusChain())
            inChain = w == button;
        EXPECT_TRUE(inChain) << key;
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_EQ(ModuleState.Current, QLatin1String(page));
        QCoreApplication::processEvents();
        EXPECT_EQ(window->size(), user) << page;
    }
    window->findChild<QAction*>(QStringLiteral("mnuViewTextInButtonBar"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), user);
    // A taller window gives the browser more rows as well as the page.
    const int browserHeight = window->SplitterVPosition();
    window->resize(user + QSize(0, 200));
    QCoreApplication::processEvents();
    EXPECT_GT(window->SplitterVPosition(), browserHeight + 50 * kTwipsPerPixel);
    window->close();
}

// Tab walks the tag editor as it is seen: each box, then its Fix check, row by row; nothing of it is cut off.
TEST_F(MainTest, TagEditorTabFollowsTheRows) {
    WriteSeenSettings();
    ASSERT_TRUE(Main({}));
    frmMain* window = Window();
    ASSERT_NE(window, nullptr);
    auto* song = window->findChild<QWidget*>(QStringLiteral("ID3Texts_0"));
    ASSERT_NE(song, nullptr);
    QStringList names;
    for (QWidget* w = song; w && names.size() < 20; w = w->nextInFocusChain())
        if (w->objectName().startsWith(QLatin1String("ID3")) && (w->focusPolicy() & Qt::TabFocus) &&
            !names.contains(w->objectName()))
            names << w->objectName();
    const QStringList expected = {"ID3Texts_0",    "ID3Preserve_0", "ID3Texts_1",    "ID3Preserve_1",  "ID3Texts_2",
                                  "ID3Preserve_2", "ID3Texts_3",    "ID3Preserve_3", "ID3Texts_4",     "ID3Preserve_4",
                                  "ID3Texts_6",    "ID3Preserve_7", "ID3Preserve_8", "ID3Style_0",     "ID3Preserve_5",
                                  "ID3Texts_5",    "ID3Preserve_6", "ID3Style_1",    "ID3ChkJumpNext", "ID3SaveBut"};
    EXPECT_EQ(names, expected);
    // At the least size, with captions in the tool bar too, the last row is whole above the status bar.
    if (auto* text = window->findChild<QAction*>(QStringLiteral("mnuViewTextInButtonBar")); !text->isChecked())
        text->trigger();
    window->resize(window->minimumSize());
    QCoreApplication::processEvents();
    QWidget* save = window->TagEditor()->SaveButton();
    EXPECT_LE(save->geometry().bottom(), window->TagEditor()->height() - 1);
    window->close();
}

TEST_F(MainTest, WindowAndSplittersComeBackWhereTheyWere) {
    WriteSeenSettings();
    const QString title = QString::fromUtf8(kProgramTitle);
    for (const auto& [key, value] : {std::pair{"MainLeft", 1500},
                                     {"MainTop", 1200},
                                     {"MainWidth", 12000},
                                     {"MainHeight", 8700},
                                     {"SplitterH", 4500},
                                     {"SplitterV", 2250}})
        WriteSetting(title, QStringLiteral("Settings"), QLatin1String(key), value);
    ForgetLoadedSettings();
    ASSERT_TRUE(Main({}));
    frmMain* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(800, 580));
    EXPECT_EQ(window->SplitterHPosition(), 4500);
    EXPECT_EQ(window->SplitterVPosition(), 2250);

    // A splitter dragged past its margin stops there, and what the user left is stored.
    window->SetSplitterPositions(100, 2400);
    EXPECT_EQ(window->SplitterHPosition(), kSplitterMarginHTwips);
    window->resize(820, 590);
    window->close();
    EXPECT_EQ(Setting("Settings", "MainWidth").toInt(), 820 * kTwipsPerPixel);
    EXPECT_EQ(Setting("Settings", "MainHeight").toInt(), 590 * kTwipsPerPixel);
    EXPECT_EQ(Setting("Settings", "SplitterH").toInt(), kSplitterMarginHTwips);
    EXPECT_EQ(Setting("Settings", "SplitterV").toInt(), 2400);
}

TEST(MainPlacement, WindowsOutsideTheWorkAreaComeBackInside) {
    const QRect area(0, 0, 1000, 700);
    struct Case {
        QRect window, expected;
    };
    for (const Case& c : {Case{{900, 600, 400, 300}, {600, 400, 400, 300}},  // off the right and bottom
                          Case{{-50, -20, 400, 300}, {0, 0, 400, 300}},      // off the left and top
                          Case{{100, 100, 1400, 900}, {0, 0, 1000, 700}},    // larger than the area
                          Case{{10, 10, 400, 300}, {10, 10, 400, 300}}})
        EXPECT_EQ(KeepInsideWorkArea(c.window, area), c.expected);
    EXPECT_EQ(ClampSplitter(100, 12000, 1500), 1500);
    EXPECT_EQ(ClampSplitter(11900, 12000, 1500), 10500);
}

TEST_F(MainTest, TagEditorSavesAndRenamesTheChosenFile) {
    WriteSeenSettings();
    const QString music = home_.filePath(QStringLiteral("Music"));
    ASSERT_TRUE(QDir().mkpath(music));
    WriteFile(music + QStringLiteral("/a.mp3"), MpegFrames());
    WriteFile(music + QStringLiteral("/b.mp3"), MpegFrames());
    WriteFile(music + QStringLiteral("/Taken-Song.mp3"), MpegFrames());
    WriteFile(music + QStringLiteral("/notes.txt"), "x");
    FileBrowser* browser = StartIn(music, 3);
    ASSERT_NE(browser, nullptr);
    frmMain* window = Window();
    EXPECT_FALSE(browser->FileNames().contains(QStringLiteral("notes.txt")));

    TagEditorPage* page = window->TagEditor();
    ASSERT_TRUE(browser->SelectFileName(QStringLiteral("a.mp3")));
    EXPECT_EQ(window->StatusPanel(2)->text(), music + QStringLiteral("/a.mp3"));
    ASSERT_TRUE(page->Text(TagEditorPage::kSong)->isEnabled());
    page->Text(TagEditorPage::kSong)->setText(QStringLiteral("Song"));
    page->Text(TagEditorPage::kArtist)->setText(QStringLiteral("Band"));
    page->Text(TagEditorPage::kYear)->setText(QStringLiteral("1999"));
    page->TrackBox()->setValue(3);
    page->GenreList()->setCurrentText(QStringLiteral("Blues"));
    page->RenameStyleList()->setCurrentIndex(1);
    page->Preserve(TagEditorPage::kPreserveRename)->setChecked(true);
    page->JumpNext()->setChecked(true);
    page->Text(TagEditorPage::kFileName)->setText(QStringLiteral("Band-Song.mp3"));
    page->Save();

    TAG saved;
    saved.ReadFromFile(music + QStringLiteral("/Band-Song.mp3"), kNatureMpeg);
    EXPECT_EQ(saved.SongTitle(), QStringLiteral("Song"));
    EXPECT_EQ(saved.Artist(), QStringLiteral("Band"));
    EXPECT_EQ(saved.Year(), 1999);
    EXPECT_EQ(saved.TrackNumber(), 3);
    EXPECT_EQ(saved.WinAMPGenre(), 0);  // genre 0 is Blues
    EXPECT_FALSE(QFile::exists(music + QStringLiteral("/a.mp3")));
    // The jump goes to the file after the saved one.
    ASSERT_EQ(WaitUntil([&] { return browser->SelectedFileName() == u"b.mp3"; }, 5000), WaitResult::Done);

    // A name that is taken is reported, and the file and its editor stay as they were.
    page->Text(TagEditorPage::kFileName)->setText(QStringLiteral("Taken-Song.mp3"));
    page->JumpNext()->setChecked(false);
    page->Save();
    EXPECT_TRUE(questions_.told.contains(QStringLiteral("File name already exists.")));
    EXPECT_TRUE(QFile::exists(music + QStringLiteral("/b.mp3")));
    EXPECT_EQ(page->EditorTag().SourceFile(), music + QStringLiteral("/b.mp3"));
    window->close();
}

TEST(MainDriveBox, HomeAndRootComeFirstAndVolumesGoByKind) {
    const std::vector<DriveEntry> drives = KorvaneNewDriveCombo::GetLocalDrives();
    ASSERT_GE(drives.size(), 2u);
    EXPECT_EQ(drives[0].key, QDir::homePath());
    EXPECT_EQ(drives[1].key, QStringLiteral("/"));
    for (const DriveEntry& d : drives)
        EXPECT_FALSE(d.key.startsWith(u"/proc") || d.key.startsWith(u"/sys")) << d.key.toStdString();
    // The other volumes are real file systems on a device, not the system's own mounts.
    for (std::size_t i = 2; i < drives.size(); ++i)
        EXPECT_TRUE(QStorageInfo(drives[i].key).device().startsWith("/dev/")) << drives[i].key.toStdString();
    struct Case {
        const char *device, *type;
        bool removable;
        const char* key;
    };
    for (const Case& c :
         {Case{"/dev/sda1", "ext4", false, "HARDDISKDRIVE"}, Case{"/dev/sdb1", "vfat", true, "REMOVABLEDRIVE"},
          Case{"/dev/sr0", "iso9660", true, "CDROMDRIVE"}, Case{"/dev/fd0", "vfat", true, "DISKETTEDRIVE"},
          Case{"server:/music", "nfs4", false, "NETDRIVE"}, Case{"//nas/share", "cifs", false, "NETDRIVE"}})
        EXPECT_EQ(DriveImageKey(QLatin1String(c.device), QLatin1String(c.type), c.removable), QLatin1String(c.key));
}

TEST_F(MainTest, AFileWithTheWrongExtensionIsPutRight) {
    WriteSeenSettings();
    const QString music = home_.filePath(QStringLiteral("Music"));
    ASSERT_TRUE(QDir().mkpath(music));
    // MPEG audio wrapped in a WAV file under an MPEG name, with an old ".bak" beside it.
    WriteFile(music + QStringLiteral("/wrapped.mp3"), WaveAround(MpegFrames(), 0x55));
    WriteFile(music + QStringLiteral("/wrapped.mp3.bak"), "keep");
    // PCM under an MPEG name: renaming is all there is to do.
    WriteFile(music + QStringLiteral("/pcm.mp3"), WaveAround(QByteArray(4000, '\0'), 1));
    FileBrowser* browser = StartIn(music, 2);
    ASSERT_NE(browser, nullptr);
    frmMain* window = Window();

    questions_.answers = {Answer::Yes, Answer::Yes};
    ASSERT_TRUE(browser->SelectFileName(QStringLiteral("wrapped.mp3")));
    EXPECT_EQ(ReadFile(music + QStringLiteral("/wrapped.mp3")), MpegFrames());
    EXPECT_EQ(ReadFile(music + QStringLiteral("/wrapped.mp3.bak")), QByteArray("keep"));
    EXPECT_EQ(window->TagEditor()->EditorTag().SourceFile(), music + QStringLiteral("/wrapped.mp3"));

    // No conversion is offered for PCM: one question, then the rename.
    questions_.told.clear();
    questions_.answers = {Answer::Yes};
    ASSERT_TRUE(browser->SelectFileName(QStringLiteral("pcm.mp3")));
    EXPECT_EQ(questions_.told.size(), 1);
    EXPECT_TRUE(QFile::exists(music + QStringLiteral("/pcm.wav")));
    EXPECT_FALSE(QFile::exists(music + QStringLiteral("/pcm.mp3")));
    // The editor and the list go on with the renamed file.
    EXPECT_EQ(window->TagEditor()->EditorTag().SourceFile(), music + QStringLiteral("/pcm.wav"));
    EXPECT_EQ(browser->SelectedFileName(), QStringLiteral("pcm.wav"));
    window->close();
}

// Stands in for the desktop's opener of files: notes what it was given.
class DesktopOpener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

// A double click opens a document with the desktop's program for its type; it never starts the file, whose
// execute bit means nothing on sticks that give every file one.
TEST_F(MainTest, ADoubleClickHandsTheFileToTheDesktopAndRunsNothing) {
    WriteSeenSettings();
    const QString music = home_.filePath(QStringLiteral("Music"));
    ASSERT_TRUE(QDir().mkpath(music));
    const QString marker = home_.filePath(QStringLiteral("MARKER"));
    const QString song = music + QStringLiteral("/song.mp3");
    WriteFile(song, "#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\n");
    ASSERT_TRUE(QFile::setPermissions(
        song, QFile::permissions(song) | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    DesktopOpener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "Open");
    const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });

    FileBrowser* browser = StartIn(music, 1);
    ASSERT_NE(browser, nullptr);
    frmMain* window = Window();
    QListView* list = browser->FileBox();
    const QModelIndex entry = list->model()->index(0, 0, list->rootIndex());
    ASSERT_TRUE(entry.isValid());
    ASSERT_TRUE(window->TagEditor()->isVisible());
    ASSERT_EQ(WaitUntil([&] { return list->visualRect(entry).isValid(); }, 5000), WaitResult::Done);
    const QPoint at = list->visualRect(entry).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);

    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(song)});
    // A file that had been started would have made its marker by now: the wait ends as soon as it appears.
    EXPECT_EQ(WaitUntil([&] { return QFile::exists(marker); }, 2000), WaitResult::TimedOut);
    window->close();
}

// A file under an MPEG name that is no MPEG audio: its fields stay greyed, and Save says that the file is not
// understood and leaves it as it is, renamed or not.
TEST_F(MainTest, SavingAFileThatIsNotUnderstoodSaysSo) {
    WriteSeenSettings();
    const QString music = home_.filePath(QStringLiteral("Music"));
    ASSERT_TRUE(QDir().mkpath(music));
    QByteArray junk;
    for (int i = 0; i < 3000; ++i) junk.append(static_cast<char>((i * 37) % 113));
    WriteFile(music + QStringLiteral("/junk.mp3"), junk);
    FileBrowser* browser = StartIn(music, 1);
    ASSERT_NE(browser, nullptr);
    frmMain* window = Window();
    TagEditorPage* page = window->TagEditor();
    ASSERT_TRUE(browser->SelectFileName(QStringLiteral("junk.mp3")));
    EXPECT_FALSE(page->Text(TagEditorPage::kSong)->isEnabled());
    page->Preserve(TagEditorPage::kPreserveRename)->setChecked(true);
    page->Text(TagEditorPage::kFileName)->setText(QStringLiteral("renamed.mp3"));
    questions_.told.clear();
    page->Save();
    EXPECT_EQ(questions_.told, QStringList{FormatText(1670, QStringLiteral("junk.mp3"))});
    EXPECT_TRUE(ReadFile(music + QStringLiteral("/junk.mp3")) == junk);
    EXPECT_FALSE(QFile::exists(music + QStringLiteral("/renamed.mp3")));
    window->close();
}

TEST_F(MainTest, FixedFieldsStayAndTrackNumbersCountOn) {
    WriteSeenSettings();
    const QString music = home_.filePath(QStringLiteral("Music"));
    ASSERT_TRUE(QDir().mkpath(music));
    for (const char* name : {"1.mp3", "2.mp3"}) WriteFile(music + u'/' + QLatin1String(name), MpegFrames());
    FileBrowser* browser = StartIn(music, 2);
    ASSERT_NE(browser, nullptr);
    frmMain* window = Window();
    TagEditorPage* page = window->TagEditor();
    ASSERT_TRUE(browser->SelectFileName(QStringLiteral("1.mp3")));
    page->Text(TagEditorPage::kArtist)->setText(QStringLiteral("Kept"));
    page->Preserve(TagEditorPage::kArtist)->setChecked(true);
    page->Preserve(TagEditorPage::kPreserveAutoIncrement)->setChecked(true);
    page->TrackBox()->setValue(4);
    ASSERT_TRUE(browser->SelectFileName(QStringLiteral("2.mp3")));
    EXPECT_EQ(page->Text(TagEditorPage::kArtist)->text(), QStringLiteral("Kept"));
    EXPECT_EQ(page->TrackBox()->value(), 5);
    page->Save();
    TAG saved;
    saved.ReadFromFile(music + QStringLiteral("/2.mp3"), kNatureMpeg);
    EXPECT_EQ(saved.Artist(), QStringLiteral("Kept"));
    EXPECT_EQ(saved.TrackNumber(), 5);
    window->close();
}

TEST(MainRenameStyles, NamesFollowTheStyleTable) {
    struct Case {
        int style;
        const char *artist, *song, *comment;
        int track;
        const char* expected;
    };
    for (const Case& c :
         {Case{0, " Band ", "Song", "live", 0, "Band-Song (live).mp3"}, Case{0, "Band", "Song", "", 0, "Band-Song.mp3"},
          Case{1, "Band", "", "", 0, ""}, Case{2, "Band", "Song", "", 0, "[Band]-Song.mp3"},
          Case{3, "Band", "Song", "", 0, "(Band)-Song.mp3"}, Case{4, "Band", "Song", "", 7, "07_Band-Song.mp3"},
          Case{4, "", "", "", 0, "-.mp3"}, Case{4, "", "Song", "", 7, ""},
          Case{1, "AC/DC", "Why?", "", 0, "AC_DC-Why.mp3"}})
        EXPECT_EQ(BuildFileNameFromTAG(c.style, QString::fromUtf8(c.artist), QString::fromUtf8(c.song),
                                       QString::fromUtf8(c.comment), c.track, QStringLiteral(".mp3")),
                  QString::fromUtf8(c.expected))
            << c.style << " " << c.artist;
    // A name too long for the disk loses the end of its stem, never its extension; none is hidden.
    EXPECT_EQ(
        BuildFileNameFromTAG(1, QString(300, QLatin1Char('A')), QStringLiteral("Song"), {}, 0, QStringLiteral(".mp3")),
        QString(kMaxSanitizedNameBytes, QLatin1Char('A')) + QStringLiteral(".mp3"));
    EXPECT_EQ(
        BuildFileNameFromTAG(1, QStringLiteral("...And"), QStringLiteral("Justice"), {}, 0, QStringLiteral(".mp3")),
        QStringLiteral("_..And-Justice.mp3"));
}

TEST_F(MainTest, CommandLineSwitches) {
    EXPECT_FALSE(ParseCommandLine(QStringLiteral("/simplecheck -StandardButtons DEBUGCDTEXT")));
    EXPECT_TRUE(AppSettings.SimpleCheck);
    EXPECT_TRUE(AppSettings.UseStandardButtons);
    EXPECT_FALSE(AppSettings.DebugCDText);  // no "/" or "-" before it
    EXPECT_FALSE(ParseCommandLine(QStringLiteral("UNINSTALL")));

    EXPECT_TRUE(ParseCommandLine(QStringLiteral("SCSIRESET 0:1:0 more")));
    EXPECT_TRUE(questions_.told.last().startsWith(QStringLiteral("Too many arguments.")));
    // With no drive at that address the reset is refused, and said to have failed.
    EXPECT_TRUE(ParseCommandLine(QStringLiteral("SCSIRESET 0:1:0")));
    EXPECT_EQ(questions_.told.last(), QStringLiteral("SCSI reset failed"));

    // RESET asks first; Accept deletes the whole settings area, and the program ends either way.
    WriteSeenSettings();
    for (const int button : {1, 0}) {
        QTimer::singleShot(0, [button] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<frmNotify*>(w); box && box->IsLoaded()) box->PressButton(button);
        });
        EXPECT_TRUE(ParseCommandLine(QStringLiteral("-reset")));
        EXPECT_EQ(Setting("Settings", "CurrentVersion").isEmpty(), button == 0) << button;
    }
}

TEST_F(MainTest, ScsiResetWithoutAnAddressOpensTheResetDialogAndThenEnds) {
    WriteSeenSettings();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("SCSIReset"));
        shown = dialog->isVisible();
        // With no drive at the address in the boxes the reset is refused, and said to have failed.
        QWidget* reset = dialog->findChild<QWidget*>(QStringLiteral("Command1"));
        ASSERT_NE(reset, nullptr);
        QTest::mouseClick(reset, Qt::LeftButton);
        EXPECT_EQ(questions_.told.value(0), QStringLiteral("SCSI reset failed"));
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("Command2")), Qt::LeftButton);
    });
    EXPECT_FALSE(Main({QStringLiteral("SCSIRESET")}));
    EXPECT_TRUE(shown);
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(MainTest, EndingCommandsSpeakTheStoredLanguage) {
    // The program starts in the first language; English is stored.
    WriteSeenSettings();
    // RESET is cancelled, which keeps the settings; UNINSTALL is accepted, which goes on to the uninstaller.
    for (const auto& [word, button] : {std::pair{"-RESET", 1}, std::pair{"/uninstall", 0}}) {
        SetLanguageBase(0);
        questions_.told.clear();
        QString accept;
        QTimer::singleShot(0, [&accept, button = button] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<frmNotify*>(w); box && box->IsLoaded()) {
                    accept = box->Button(0)->text();
                    box->PressButton(button);
                }
        });
        EXPECT_FALSE(Main({QLatin1String(word)})) << word;
        EXPECT_EQ(accept, QStringLiteral("Accept")) << word;
        EXPECT_EQ(Window(), nullptr);
        if (button == 1) {
            EXPECT_FALSE(Setting("Settings", "CurrentVersion").isEmpty());
        }
    }
    // Without the uninstaller of an installation, the user is sent to the package manager, in English too.
    ASSERT_EQ(questions_.told.size(), 1);
    EXPECT_TRUE(questions_.told.first().contains(QStringLiteral("package manager")))
        << questions_.told.first().toStdString();
    EXPECT_FALSE(questions_.told.first().contains(QStringLiteral("Control Panel")));
}

// The controls of a form that the flat look is for: text boxes, combos, list boxes, buttons and checks, and not
// the parts of which a combo, a number box, a list or a library control is made.
QList<QWidget*> FlatLookControls(QWidget* form) {
    QList<QWidget*> controls;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        const QString kind = FlatControlKind(w);
        if (kind.isEmpty() || kind == u"ListView" || w->window() != form) continue;
        bool part = false;
        for (QWidget* up = w->parentWidget(); up && up != form; up = up->parentWidget())
            part = part || qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractSpinBox*>(up) ||
                   qobject_cast<QAbstractItemView*>(up) || qobject_cast<KorvanePersistentControl*>(up);
        if (!part) controls << w;
    }
    return controls;
}

TEST_F(MainTest, FlatLookReachesEveryControlOfEveryPageAndDialog) {
    WriteSeenSettings();
    WriteSetting(QString::fromUtf8(kProgramTitle), QStringLiteral("General"), QStringLiteral("UseFlatControls"), true);
    ForgetLoadedSettings();
    ASSERT_TRUE(Main({}));
    frmMain* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(AppSettings.General.UseFlatControls);
    const auto unattached = [](QWidget* form) {
        QStringList names;
        for (QWidget* w : FlatLookControls(form))
            if (!Korvane_GetHookExtraInfoForHWND(ExistingWindowOf(w)))
                names << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
        return names;
    };
    // Every page's text boxes and combos and the browser's three lists.
    const QList<QWidget*> mainControls = FlatLookControls(window);
    for (const char* name : {"TextCDAuthor_0", "CDSelect", "ID3Texts_0", "ID3Style_0"})
        EXPECT_TRUE(std::any_of(mainControls.begin(), mainControls.end(), [name](QWidget* w) {
            return w->objectName() == QLatin1String(name);
        })) << name;
    EXPECT_GE(std::count_if(mainControls.begin(), mainControls.end(),
                            [](QWidget* w) { return FlatControlKind(w).endsWith(u"ListBox"); }),
              3);
    EXPECT_TRUE(unattached(window).isEmpty()) << unattached(window).join(u',').toStdString();
    const int mainAttached = AttachedFlatControls();
    EXPECT_GE(mainAttached, mainControls.size());

    int optionControls = 0;
    QTimer::singleShot(0, window, [&] {
        auto* dialog = window->findChild<frmOptions*>();
        ASSERT_NE(dialog, nullptr);
        optionControls = static_cast<int>(FlatLookControls(dialog).size());
        EXPECT_TRUE(unattached(dialog).isEmpty()) << unattached(dialog).join(u',').toStdString();
        EXPECT_GE(AttachedFlatControls(), mainAttached + optionControls);
        dialog->cmdCancel_Click();
    });
    window->findChild<QAction*>(QStringLiteral("mnuViewOptions"))->trigger();
    EXPECT_GT(optionControls, 50);
    // Closing the dialog and then the window lets every control go.
    EXPECT_EQ(AttachedFlatControls(), mainAttached);
    window->close();
    EXPECT_EQ(AttachedFlatControls(), 0);
}

TEST_F(MainTest, OutputFoldersAreCheckedAndAFolderJustCreatedIsGood) {
    AppSettings.CD.CDRIPOutPath = home_.filePath(QStringLiteral("rips"));
    AppSettings.Compression.DestinationPath = home_.path();
    questions_.answers = {Answer::No};
    EXPECT_FALSE(CheckTempFolder());
    EXPECT_FALSE(QDir(AppSettings.CD.CDRIPOutPath).exists());
    questions_.answers = {Answer::Yes};
    EXPECT_TRUE(CheckTempFolder());
    EXPECT_TRUE(QDir(AppSettings.CD.CDRIPOutPath).exists());
    EXPECT_FALSE(QFile::exists(home_.filePath(QStringLiteral("quorveltestfile.tmp"))));
}

}  // namespace
}  // namespace quorvel::testing

#include "MainWindowTest.moc"
