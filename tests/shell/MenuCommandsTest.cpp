// The main window's menus through the real widgets: items, shortcuts and icons, the language switch, Delete
// with a trash that takes the file and one that refuses it, the Edit commands, Help, options, and the
// properties window beside the tag editor.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "MainFixture.h"
#include "SyntheticDisc.h"
#include "audio/ui/PropertiesWindow.h"
#include "cd/disc/CurrentDisc.h"
#include "desktop/Wait.h"
#include "foundation/PowerActions.h"
#include "foundation/ui/frmNotify.h"
#include "shell/browser/FileBrowser.h"
#include "shell/main/MainCommands.h"
#include "shell/main/MainMenus.h"
#include "shell/main/PropertiesBeside.h"
#include "shell/options/OptionsHost.h"
#include "shell/options/frmOptions.h"
#include "shell/pages/tageditor/TagEditorPage.h"
#include "shell/tagdefaults/CDDirectTAG100.h"

namespace quorvel::testing {
namespace {

// Ten frames of MPEG-1 Layer III at 128 kbit/s, 44.1 kHz.
QByteArray MpegFrames() {
    // At these rates a frame takes 144 * 128000 / 44100 = 417.9 bytes, cut to 417 when it carries
    // no padding byte. The three bytes set below start its header and the rest stays zero.
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    // The frames follow each other without a gap, 4170 bytes in all, so each header stands where
    // the length of the frame before it says.
    return frame.repeated(10);
}

// Replaces whatever the file held, since WriteOnly alone truncates. The ASSERTs leave only this
// helper: the calling test runs on with the failure recorded. The bytes are on disk when the
// function returns, because the QFile closes as it goes out of scope.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Records what the desktop would have been asked to open.
class OpenedAddresses : public QObject {
    Q_OBJECT
public:
    // URL handlers are registered per scheme for the whole process, so while this object lives
    // QDesktopServices hands addresses of these three schemes to Open instead of to the desktop.
    // Qt finds the method by the name in the string, which is why Open has to be a slot and keep
    // that name.
    OpenedAddresses() {
        for (const char* scheme : {"https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "Open");
    }
    // The handlers would otherwise go on naming a destroyed object, and the next test's addresses
    // would not reach the desktop services as usual.
    ~OpenedAddresses() override {
        for (const char* scheme : {"https", "file", "mailto"}) QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    // In the order of the calls, so a test can tell by index which command opened which address.
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

// Closes the next modal window as soon as it is up.
void CloseNextModal() {
    // A modal box runs its own event loop and holds up the test until it closes, so this must be
    // called before the command that opens it; the timer then fires inside that loop. The timer
    // has no parent and lives until it has closed one window. If none comes up it keeps polling.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            // The timer is in the middle of its own signal here, so it may not be deleted
            // directly.
            poll->deleteLater();
        }
    });
    poll->start(10);
}

// Common steps of the menu tests. A test writes its files first, calls Start, picks items by their
// internal name with Item, and calls Open before it reads an item's state, as the user would open
// the menu before choosing from it.
class MenuTest : public MainTest {
protected:
    // Returns null when there is no window. A function with a result cannot use ASSERT, so each
    // test checks the pointer itself before going on.
    frmMain* Start() {
        WriteSeenSettings();
        EXPECT_TRUE(Main({}));
        frmMain* window = Window();
        if (window) {
            // activateWindow only asks the window system, which may answer late or not at all.
            // setActiveWindow makes Qt treat the window as the active one at once, and keyboard
            // focus depends on that.
            window->activateWindow();
            QApplication::setActiveWindow(window);
        }
        return window;
    }
    static QAction* Item(frmMain* window, const char* name) {
        // An unknown name records a failure with the name in it and gives null back to the caller.
        QAction* action = window->Menus()->Item(QLatin1String(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    static void Open(frmMain* window, const char* menu) {
        // Runs what is connected to the menu's opening without showing the menu, so no popup grabs
        // the mouse or keyboard. Call it again after each change of selection, clipboard, page or
        // focus whose effect on the items is to be checked.
        emit window->Menus()->Menu(QLatin1String(menu))->aboutToShow();
    }
    QString Music() {
        const QString music = home_.filePath(QStringLiteral("Music"));
        // mkpath also succeeds when the folder is already there.
        EXPECT_TRUE(QDir().mkpath(music));
        return music;
    }
    // The count is the number of entries the list must show before the name is selected, not an
    // upper limit: with a.mp3 and b.mp3 in the folder it is 2, and after one was deleted it is 1.
    // A wrong count runs into the timeout.
    static void ChooseInBrowser(frmMain* window, const QString& folder, const QString& name, int files) {
        FileBrowser* browser = window->Browser();
        browser->SetPath(folder);
        // The folder is read in the background, so right after SetPath the name may not be in the
        // list yet.
        ASSERT_EQ(WaitUntil([&] { return browser->FileNames().size() == files; }, 5000), WaitResult::Done);
        ASSERT_TRUE(browser->SelectFileName(name));
    }
};

TEST_F(MenuTest, EveryItemHasItsCaptionShortcutIconAndStartingState) {
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    // One row of expectations. A null text leaves the caption unchecked, and an empty shortcut
    // means that the item must have none.
    struct Case {
        const char* name;
        const char* text;
        QKeySequence shortcut;
        bool icon;
        bool enabled;
    };
    // The states are those right after the start, with no file chosen and before any menu was
    // opened: commands that need a file, a selection or a disc are off.
    const Case cases[] = {
        {"mnuFileFind", "&Search", {}, true, false},
        {"mnuFileDelete", "&Delete", {}, true, false},
        {"mnuFileRename", "&Rename", {}, false, false},
        {"mnuFileExit", "&Exit", {}, false, true},
        {"mnuEditUndo", "&Undo", QKeySequence::Undo, false, false},
        {"mnuEditCut", "Cu&t", QKeySequence::Cut, true, false},
        {"mnuEditCopy", "&Copy", QKeySequence::Copy, true, false},
        {"mnuEditPaste", "&Paste", QKeySequence::Paste, true, false},
        {"mnuCopyTrackInfo", nullptr, {}, true, false},
        {"mnuCopyTrackNumber", nullptr, {}, true, true},
        {"mnuEditTrackName", nullptr, QKeySequence(Qt::Key_F2), false, false},
        {"mnuEditSelectAll", "Select &All", QKeySequence::SelectAll, false, false},
        {"mnuEditInvert", "&Invert", {}, false, false},
        {"mnuViewRefresh", "Upda&te", QKeySequence(Qt::Key_F5), true, true},
        {"mnuViewOptions", "&Options...", {}, true, true},
        {"mnuHelpContents", "&Contents", QKeySequence::HelpContents, true, true},
        {"mnuHelpSearch", nullptr, {}, false, false},
        {"mnuWEBLinks", "WWW links", {}, true, true},
        {"mnuQuorvelWEBPage", "Quorvel! home page", {}, true, true},
        {"mnuSelectedWEBLinks", "Selected web links", {}, true, true},
        {"mnuSelectedWebPages(0)", "Music news", {}, true, true},
        {"mnuTechSupport", "Technical support...", {}, true, true},
        {"mnuHelpAbout", "&About Quorvel!...", {}, true, true},
    };
    for (const Case& c : cases) {
        QAction* action = Item(window, c.name);
        // The missing item has already been reported by Item; going on lets the rest of the table
        // be checked in the same run.
        if (!action) continue;
        if (c.text) {
            EXPECT_EQ(action->text(), QLatin1String(c.text)) << c.name;
        }
        // The standard keys in the table are turned into the platform's own binding, so the
        // comparison does not fix them to one key combination.
        EXPECT_EQ(action->shortcut(), c.shortcut) << c.name;
        // Compares both ways: an icon that is missing and one that should not be there both fail.
        EXPECT_EQ(!action->icon().isNull(), c.icon) << c.name;
        EXPECT_EQ(action->isEnabled(), c.enabled) << c.name;
    }
    QStringList titles;
    // The captions come with their & marks. The first four places and the last are fixed below;
    // menus between CD and Help may vary without failing the test.
    for (QAction* menu : window->menuBar()->actions()) titles << menu->text();
    EXPECT_EQ(titles.first(), QStringLiteral("&File"));
    EXPECT_EQ(titles.at(1), QStringLiteral("&Edit"));
    EXPECT_EQ(titles.at(2), QStringLiteral("&View"));
    EXPECT_EQ(titles.at(3), QStringLiteral("CD"));
    EXPECT_EQ(titles.last(), QStringLiteral("&Help"));
    // One item per language with its flag, the current one checked.
    const auto& languages = window->Menus()->LanguageItems();
    // Stops the test here if there are fewer than two, as the lines below index both entries.
    ASSERT_GE(languages.size(), 2u);
    EXPECT_EQ(languages[0]->text(), QStringLiteral("Español"));
    EXPECT_EQ(languages[1]->text(), QStringLiteral("English"));
    EXPECT_FALSE(languages[0]->icon().isNull());
    EXPECT_TRUE(languages[1]->isChecked());
    EXPECT_FALSE(languages[0]->isChecked());
    // Without a drive the CD page's commands stay off, also on that page; Refresh TOC is always offered there.
    window->ToolButton(QStringLiteral("CD"))->trigger();
    // The page has changed since the start, so the menu's items have to be brought up to date
    // before they are read.
    Open(window, "mnuCD");
    EXPECT_TRUE(Item(window, "mnuCDRefreshTOC")->isEnabled());
    EXPECT_FALSE(Item(window, "mnuEditTrackName")->isEnabled());
    EXPECT_FALSE(Item(window, "mnuCDRIP")->isEnabled());
    window->close();
}

TEST_F(MenuTest, CdMenuActsOnTheDiscOfTheCdPageOnly) {
    // Two tracks, so that commands on the track list have more than one line to produce. The image
    // is written before the variable below names it, and both come before Start.
    const testing::SyntheticDisc disc = testing::MakeSyntheticDisc(
        home_.path().toStdString(), {{testing::TrackKind::Music, 150}, {testing::TrackKind::Music, 150}}, "Album",
        "Artist");
    ::setenv("QUORVEL_DISC_IMAGES", disc.cuePath.c_str(), 1);
    // Also runs when an ASSERT leaves the test early; otherwise later tests in the same process
    // would find a disc.
    const auto unset = qScopeGuard([] { ::unsetenv("QUORVEL_DISC_IMAGES"); });
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    QMenu* cd = window->Menus()->Menu(QStringLiteral("mnuCD"));
    ASSERT_NE(cd, nullptr);
    // The disc alone does not turn the menu on: it stays off until the CD page is shown.
    EXPECT_FALSE(cd->menuAction()->isEnabled());
    EXPECT_FALSE(Item(window, "mnuCDPlayerEject")->isEnabled());  // F12 does nothing off the page

    window->ToolButton(QStringLiteral("CD"))->trigger();
    // Reading the disc goes on after the page has come up. A filled CDDBId is the sign that it is
    // done; on a timeout the track count and the drive state are printed.
    ASSERT_EQ(WaitUntil([] { return !CurrentDisc.CDDBId.isEmpty(); }, 5000), WaitResult::Done)
        << CurrentDisc.TrackCount << " " << AppSettings.CD.DrivesPresent;
    Open(window, "mnuCD");
    EXPECT_TRUE(cd->menuAction()->isEnabled());
    // The same commands that need a disc are off in the test without a drive, for instance
    // mnuCDRIP and mnuEditTrackName.
    for (const char* name : {"mnuCDRefreshTOC", "mnuCDCDDB", "mnuCDStoreTitles", "mnuCDRIP", "mnuCDPlayer",
                             "mnuCDTitles", "mnuCDCapitalize", "mnuCDPlayerEject", "mnuEditTrackName"})
        EXPECT_TRUE(Item(window, name)->isEnabled()) << name;
    EXPECT_FALSE(Item(window, "mnuCDFlip")->isEnabled());  // not a various-artists disc
    EXPECT_FALSE(Item(window, "mnuCDCutTracks")->isVisible());
    EXPECT_EQ(Item(window, "mnuCDPlayerEject")->shortcut(), QKeySequence(Qt::Key_F12));

    Item(window, "mnuCopyTrackNumber")->trigger();
    // One line per track, and the last one ends with a line break too: tracks 1 and 2 give "1", CR
    // LF, "2", CR LF.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1\r\n2\r\n"));
    auto* artist = window->findChild<QLineEdit*>(QStringLiteral("TextCDAuthor_0"));
    ASSERT_NE(artist, nullptr);
    // All in lower case, so each of the three words has to change for the check below to hold.
    artist->setText(QStringLiteral("the night band"));
    Item(window, "mnuCDCapitalize")->trigger();
    EXPECT_EQ(artist->text(), QStringLiteral("The Night Band"));
    window->close();
}

TEST_F(MenuTest, ChoosingALanguageRelabelsTheWindowAndSaysWhatChanges) {
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    // Entry 0 is Spanish and entry 1 English, the order checked in the test of the starting state.
    // The window is relabelled by the time trigger returns, without a restart.
    window->Menus()->LanguageItems()[0]->trigger();
    EXPECT_TRUE(window->Menus()->LanguageItems()[0]->isChecked());
    EXPECT_FALSE(window->Menus()->LanguageItems()[1]->isChecked());
    // The menu bar, a menu's title, single items and the status bar are checked one by one, as a
    // switch could reach some of them and miss others.
    EXPECT_EQ(window->menuBar()->actions().first()->text(), QStringLiteral("&Archivo"));
    EXPECT_EQ(window->Menus()->Menu(QStringLiteral("mnuHelp"))->title(), QStringLiteral("Ay&uda"));
    EXPECT_EQ(Item(window, "mnuFileDelete")->text(), QStringLiteral("&Eliminar"));
    EXPECT_EQ(Item(window, "mnuViewOptions")->text(), QStringLiteral("&Opciones..."));
    // GetText is asked after the switch, so the expected text follows the language now in force.
    EXPECT_EQ(window->StatusPanel(2)->text(), GetText(1500));
    // One message for one switch. questions_ collects what the user is told, so no box comes up
    // that would have to be closed.
    ASSERT_EQ(questions_.told.size(), 1);
    const QString told = questions_.told.constFirst();
    // The message is made of parts with an empty line between them: text 1998, then 1994 with the
    // version filled in, and at the end 1997. Checking start and end separately leaves room for an
    // optional part in the middle, which the next check rules out.
    EXPECT_TRUE(told.startsWith(GetText(1998) + QStringLiteral("\n\n") + FormatText(1994, QStringLiteral("1.60"))));
    // The translation is of this version: nothing is said about missing texts.
    EXPECT_FALSE(told.contains(GetText(1995)));
    EXPECT_TRUE(told.endsWith(QStringLiteral("\n\n") + GetText(1997)));
    // The switch does not move the user to another page.
    EXPECT_EQ(ModuleState.Current, QStringLiteral("ID3TAG"));

    // Back to English: the captions must return as well, not only change once.
    window->Menus()->LanguageItems()[1]->trigger();
    EXPECT_EQ(Item(window, "mnuFileDelete")->text(), QStringLiteral("&Delete"));
    EXPECT_EQ(window->Menus()->Menu(QStringLiteral("mnuEdit"))->title(), QStringLiteral("&Edit"));
    window->close();
    // Read after the window has closed. English, the item at index 1, is stored as 1.
    EXPECT_EQ(Setting("Settings", "Language").toDouble(), 1.0);
}

TEST_F(MenuTest, DeleteSendsTheFileToTheTrashOrKeepsItWhenRefused) {
    const QString music = Music();
    // Two files: the first goes to the trash, the second is kept for the round in which the trash
    // refuses.
    WriteFile(music + QStringLiteral("/a.mp3"), MpegFrames());
    WriteFile(music + QStringLiteral("/b.mp3"), MpegFrames());
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    QAction* remove = Item(window, "mnuFileDelete");
    Open(window, "mnuFile");
    EXPECT_FALSE(remove->isEnabled());  // no file chosen yet

    // Choosing the file also loads it into the tag editor, which is why the editor is checked
    // after the deletion.
    ChooseInBrowser(window, music, QStringLiteral("a.mp3"), 2);
    Open(window, "mnuFile");
    ASSERT_TRUE(remove->isEnabled());
    // Goes through without a question to the user; the empty list of messages below confirms that
    // nothing was said either.
    remove->trigger();
    EXPECT_FALSE(QFile::exists(music + QStringLiteral("/a.mp3")));
    // The desktop's trash lies in the user's data folder: Trash/files holds the deleted files
    // under their names.
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");
    EXPECT_TRUE(QFile::exists(trash + QStringLiteral("/files/a.mp3")));
    // The editor must let go of the file, or it would still offer to work on one that has gone.
    EXPECT_TRUE(window->TagEditor()->EditorTag().SourceFile().isEmpty());
    EXPECT_TRUE(questions_.told.isEmpty());
    Open(window, "mnuFile");
    EXPECT_FALSE(remove->isEnabled());

    // A trash that cannot be made: the user is told, and the file and the editor stay as they were.
    ASSERT_TRUE(QDir(trash).removeRecursively());
    // A plain file under the trash folder's name keeps the folder from being created, so moving a
    // file there fails whatever rights the test runs with.
    WriteFile(trash, "not a folder");
    // Only b.mp3 is left in the folder, hence a count of 1.
    ChooseInBrowser(window, music, QStringLiteral("b.mp3"), 1);
    Open(window, "mnuFile");
    ASSERT_TRUE(remove->isEnabled());
    remove->trigger();
    EXPECT_TRUE(QFile::exists(music + QStringLiteral("/b.mp3")));
    // ASSERT, since the next line takes the first entry. The message names the file by its full
    // path.
    ASSERT_EQ(questions_.told.size(), 1);
    EXPECT_EQ(questions_.told.constFirst(), FormatText(1542, music + QStringLiteral("/b.mp3")));
    EXPECT_EQ(window->TagEditor()->EditorTag().SourceFile(), music + QStringLiteral("/b.mp3"));
    window->close();
}

TEST_F(MenuTest, EditCommandsActOnTheFocusedTextBox) {
    const QString music = Music();
    WriteFile(music + QStringLiteral("/a.mp3"), MpegFrames());
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    ChooseInBrowser(window, music, QStringLiteral("a.mp3"), 1);
    QLineEdit* song = window->TagEditor()->Text(TagEditorPage::kSong);
    // Only an enabled field can take the focus, and the Edit commands go by the focus.
    ASSERT_TRUE(song->isEnabled());
    song->setFocus();
    ASSERT_EQ(window->focusWidget(), song);
    // The blanks at both ends are there to show that Cut trims what it puts on the clipboard.
    song->setText(QStringLiteral("  Blue Song  "));
    // With no selection and an empty clipboard, Copy and Paste must both be off, while Select All
    // needs only text in the field.
    song->deselect();
    QGuiApplication::clipboard()->clear();
    Open(window, "mnuEdit");
    EXPECT_FALSE(Item(window, "mnuEditCopy")->isEnabled());
    EXPECT_FALSE(Item(window, "mnuEditPaste")->isEnabled());
    EXPECT_TRUE(Item(window, "mnuEditSelectAll")->isEnabled());
    // Inverting makes sense for rows of a list, not for text.
    EXPECT_FALSE(Item(window, "mnuEditInvert")->isEnabled());

    Item(window, "mnuEditSelectAll")->trigger();
    EXPECT_EQ(song->selectedText(), song->text());
    // The selection has changed since the menu was last opened, so Cut's state is worked out
    // afresh.
    Open(window, "mnuEdit");
    ASSERT_TRUE(Item(window, "mnuEditCut")->isEnabled());
    Item(window, "mnuEditCut")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Blue Song"));  // trimmed
    // Cut removes the whole selection, blanks included, although the clipboard gets the trimmed
    // text.
    EXPECT_TRUE(song->text().isEmpty());
    Open(window, "mnuEdit");
    ASSERT_TRUE(Item(window, "mnuEditPaste")->isEnabled());
    // The first paste leaves the cursor behind the inserted text, so the second adds to it: "Blue
    // Song" twice in a row, without a blank between.
    Item(window, "mnuEditPaste")->trigger();
    Item(window, "mnuEditPaste")->trigger();
    EXPECT_EQ(song->text(), QStringLiteral("Blue SongBlue Song"));
    // Characters 0 to 3, the word "Blue".
    song->setSelection(0, 4);
    Open(window, "mnuEdit");
    Item(window, "mnuEditCopy")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Blue"));
    // Unlike Cut, Copy leaves the field as it was.
    EXPECT_EQ(song->text(), QStringLiteral("Blue SongBlue Song"));

    // A file list that takes one entry offers neither Select All nor Invert.
    window->Browser()->FileBox()->setFocus();
    Open(window, "mnuEdit");
    EXPECT_FALSE(Item(window, "mnuEditSelectAll")->isEnabled());
    EXPECT_FALSE(Item(window, "mnuEditCut")->isEnabled());

    // The pool page's list takes many: all of them, then the others.
    for (const char* name : {"/1.wav", "/2.wav", "/3.wav"}) WriteFile(music + QLatin1String(name), "RIFF");
    window->ToolButton(QStringLiteral("AudioPool"))->trigger();
    QListView* pool = window->Browser()->FileBoxM();
    // The .wav files were written after the browser had read this folder, so it is told to read it
    // again.
    window->Browser()->Refresh();
    // Counts below the list's root index, that is, in the folder shown. a.mp3 lies there too but
    // is not counted, as this list takes the .wav files only.
    const auto rows = [pool] { return pool->model()->rowCount(pool->rootIndex()); };
    ASSERT_EQ(WaitUntil([&] { return rows() == 3; }, 5000), WaitResult::Done);
    pool->setFocus();
    Open(window, "mnuEdit");
    ASSERT_TRUE(Item(window, "mnuEditSelectAll")->isEnabled());
    ASSERT_TRUE(Item(window, "mnuEditInvert")->isEnabled());
    Item(window, "mnuEditSelectAll")->trigger();
    EXPECT_EQ(pool->selectionModel()->selectedRows().size(), 3);
    // Takes row 0 out of the full selection, leaving rows 1 and 2. Inverting must then leave row 0
    // alone selected, a result that neither clearing nor selecting everything would give.
    pool->selectionModel()->select(pool->model()->index(0, 0, pool->rootIndex()),
                                   QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    Item(window, "mnuEditInvert")->trigger();
    ASSERT_EQ(pool->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(pool->selectionModel()->selectedRows().constFirst().row(), 0);
    window->close();
}

TEST_F(MenuTest, EditMenuOpenedFromTheKeyboardActsOnTheControlThatHadTheFocus) {
    const QString music = Music();
    WriteFile(music + QStringLiteral("/a.mp3"), MpegFrames());
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    ChooseInBrowser(window, music, QStringLiteral("a.mp3"), 1);
    QLineEdit* song = window->TagEditor()->Text(TagEditorPage::kSong);
    song->setFocus();
    song->setText(QStringLiteral("Blue Song"));
    song->setSelection(0, 4);
    QGuiApplication::clipboard()->clear();
    // This test shows the real menu and sends it keys, as the focus changes only when a menu truly
    // opens; Open would not do here.
    QMenu* edit = window->Menus()->Menu(QStringLiteral("mnuEdit"));
    // Two rounds that differ only in how the menu is opened. Each must find the same starting
    // point: "Blue" selected, the field focused and the clipboard empty.
    for (const bool altAlone : {false, true}) {
        // Alt+E, or Alt on its own and then E: either way the menu bar takes the keyboard.
        if (altAlone) {
            // After Alt alone the menu bar holds the keyboard, so the E goes to the bar and not to
            // the field.
            QTest::keyClick(song, Qt::Key_Alt);
            QTest::keyClick(window->menuBar(), Qt::Key_E);
        } else {
            QTest::keyClick(song, Qt::Key_E, Qt::AltModifier);
        }
        ASSERT_EQ(WaitUntil([edit] { return edit->isVisible(); }, 5000), WaitResult::Done) << altAlone;
        // Cut and Copy depend on the text selected in the field. They would be off if the state
        // were worked out from the menu bar, which has the keyboard now.
        EXPECT_TRUE(Item(window, "mnuEditCut")->isEnabled()) << altAlone;
        EXPECT_TRUE(Item(window, "mnuEditCopy")->isEnabled()) << altAlone;
        EXPECT_TRUE(Item(window, "mnuEditSelectAll")->isEnabled()) << altAlone;
        // Down to Copy and Enter.
        for (int i = 0; i < 20 && edit->activeAction() != Item(window, "mnuEditCopy"); ++i)
            QTest::keyClick(edit, Qt::Key_Down);
        // The loop above gives up after 20 steps, so Enter is pressed only once Copy is known to
        // be the active entry.
        ASSERT_EQ(edit->activeAction(), Item(window, "mnuEditCopy"));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(WaitUntil([edit] { return !edit->isVisible(); }, 5000), WaitResult::Done);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Blue")) << altAlone;
        // Without this the second round would find the first round's "Blue" and pass even if Copy
        // did nothing.
        QGuiApplication::clipboard()->clear();
        song->setFocus();
        song->setSelection(0, 4);
    }
    window->close();
}

TEST_F(MenuTest, HelpOpensTheIndexTheLinksTheSupportWindowAndTheAboutBox) {
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    // Stands in for the desktop before the first link is triggered, so no browser is started by
    // the test.
    OpenedAddresses desktop;
    Item(window, "mnuHelpContents")->trigger();
    Item(window, "mnuQuorvelWEBPage")->trigger();
    Item(window, "mnuSelectedWebPages(0)")->trigger();
    // ASSERT, because the entries are read by index next: 0 is the help index, 1 the home page, 2
    // the first selected page.
    ASSERT_EQ(desktop.opened.size(), 3);
    EXPECT_TRUE(desktop.opened[0].isLocalFile());
    EXPECT_TRUE(desktop.opened[0].toLocalFile().endsWith(QStringLiteral("share/quorvel/Help/index.html")))
        << desktop.opened[0].toString().toStdString();
    for (int i : {1, 2}) EXPECT_TRUE(desktop.opened[i].host().endsWith(QStringLiteral("quorvel.example")));
    // Both links share a host ending, so this makes sure that they do not lead to the same page.
    EXPECT_NE(desktop.opened[1], desktop.opened[2]);

    // Each call closes one window only, so it is repeated before the second way of opening the
    // box.
    CloseNextModal();
    Item(window, "mnuHelpAbout")->trigger();  // returns once the box was closed
    // The first status panel opens it as well.
    CloseNextModal();
    QTest::mouseClick(window->StatusPanel(1), Qt::LeftButton);

    // This window is not modal: trigger returns while it stays open, so no timer is needed here.
    Item(window, "mnuTechSupport")->trigger();
    auto* support = window->findChild<QWidget*>(QStringLiteral("TechSupport"));
    ASSERT_NE(support, nullptr);
    EXPECT_TRUE(support->isVisible());
    Item(window, "mnuTechSupport")->trigger();  // the same window again, not a second one
    EXPECT_EQ(window->findChildren<QWidget*>(QStringLiteral("TechSupport")).size(), 1);
    // The program does not end under an open support window.
    window->close();
    // The close request was turned down: the main window is not on its way out while the other is
    // open.
    EXPECT_FALSE(window->Unloading());
    // Esc in a field is the window's Cancel.
    const QPointer<QWidget> open(support);
    // The key goes to a field inside the window, so the test covers the way from the field up to
    // the window. The window may be hidden or deleted by it; the QPointer turns null in the second
    // case, and both count as closed.
    QTest::keyClick(support->findChild<QWidget*>(QStringLiteral("EMailHDR0")), Qt::Key_Escape);
    EXPECT_TRUE(open.isNull() || !open->isVisible());
    // With the support window gone the same request now goes through.
    window->close();
    EXPECT_TRUE(window->Unloading());
}

TEST_F(MenuTest, EnterClosesTheAboutBoxFromItsCloseButtonWhereTheFocusStarts) {
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    OpenedAddresses desktop;
    QString focused;
    bool closedByEnter = false;
    // Queued before the box opens and run inside the box's own event loop. The captured locals are
    // still there, since trigger below does not return before the box has closed.
    QTimer::singleShot(0, window, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        const QPointer<QWidget> open(box);
        QWidget* focus = box->focusWidget();
        // Taken before any key is sent, so it is the control that has the focus when the box comes
        // up.
        focused = focus ? focus->objectName() : QString();
        if (focus) QTest::keyClick(focus, Qt::Key_Return);
        closedByEnter = WaitUntil([&] { return open.isNull() || !open->isVisible(); }, 2000) == WaitResult::Done;
        // If Enter did not close the box, it is closed here; otherwise trigger would never return
        // and the test would hang instead of failing.
        if (!closedByEnter) box->close();
    });
    Item(window, "mnuHelpAbout")->trigger();
    EXPECT_EQ(focused, QStringLiteral("cmdOK"));
    EXPECT_TRUE(closedByEnter);
    // Enter must press the button and not follow a link in the box.
    EXPECT_TRUE(desktop.opened.isEmpty());
    window->close();
}

TEST_F(MenuTest, OptionsOpenOverTheDisabledWindowFromMenuAndToolbar) {
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    QAction* button = window->ToolButton(QStringLiteral("Options"));
    EXPECT_TRUE(button->isEnabled());
    // Counts the rounds in which the checks ran to the end. An ASSERT in the lambda leaves only
    // the lambda, and a dialog that never opened would otherwise pass unnoticed.
    int opened = 0;
    for (QAction* action : {Item(window, "mnuViewOptions"), button}) {
        QTimer::singleShot(0, window, [&] {
            auto* dialog = window->findChild<frmOptions*>();
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->isVisible());
            // Window modal blocks the dialog's parent window, not every window of the program.
            EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
            // The loading box is gone once the dialog is up.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<frmNotify*>(top)) {
                    EXPECT_FALSE(box->isVisible());
                }
            ++opened;
            // Ends the dialog's event loop, so that trigger returns and the state after it can be
            // checked.
            dialog->cmdCancel_Click();
        });
        action->trigger();
        // The dialog must be deleted, not just hidden: one left over would be the first that
        // findChild gives in the next round.
        EXPECT_EQ(window->findChild<frmOptions*>(), nullptr);
        EXPECT_TRUE(window->isEnabled());
    }
    EXPECT_EQ(opened, 2);
    // Each override cursor set on the way must have been taken back, or the whole program would
    // keep it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    window->close();
}

TEST_F(MenuTest, TagDefaultsOpenFromTheCompressionPageAndKeepTheirValuesThroughCancel) {
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    // Starts as true so that one click on the check box turns it off; the false at the end then
    // shows that the click was stored.
    AppSettings.AutoTag.ID3AutoAuto[1] = true;
    bool shown = false;
    // Two timers for two nested dialogs: this one runs in the options dialog's event loop, the
    // inner one in that of the tag defaults dialog.
    QTimer::singleShot(0, window, [&] {
        auto* dialog = window->findChild<frmOptions*>();
        ASSERT_NE(dialog, nullptr);
        auto* options = dialog->findChild<QPushButton*>(QStringLiteral("ButCompID3Auto"));
        ASSERT_NE(options, nullptr);
        // Must be queued before the click below, which returns only when the tag defaults dialog
        // has closed.
        QTimer::singleShot(0, dialog, [&, dialog] {
            auto* tags = qobject_cast<CDDirectTAG100*>(QApplication::activeModalWidget());
            ASSERT_NE(tags, nullptr);
            shown = tags->isVisible();
            // Over the options dialog and centred on it.
            EXPECT_EQ(tags->parentWidget(), dialog);
            // Horizontal and vertical distance added together may come to 2 pixels, which leaves
            // room for rounding when sizes are odd.
            EXPECT_LE((tags->frameGeometry().center() - dialog->frameGeometry().center()).manhattanLength(), 2);
            EXPECT_FALSE(tags->CancelButton()->isVisible());
            tags->CheckAuto(1)->click();
            tags->TextTAG(1)->setText(QStringLiteral("Fixed Artist"));
            // Enter in the field accepts the dialog: the new values reach AppSettings although no
            // button was pressed.
            QTest::keyClick(tags->TextTAG(1), Qt::Key_Return);
        });
        QTest::mouseClick(options, Qt::LeftButton);
        // The tag defaults are stored by their own dialog; the options' Cancel leaves them so.
        dialog->cmdCancel_Click();
    });
    Item(window, "mnuViewOptions")->trigger();
    EXPECT_TRUE(shown);
    // Neither closing the dialog nor the Cancel of the options leaves an instance behind.
    EXPECT_EQ(window->findChildren<CDDirectTAG100*>().size(), 0);
    EXPECT_FALSE(AppSettings.AutoTag.ID3AutoAuto[1]);
    EXPECT_EQ(AppSettings.AutoTag.ID3AutoTAG[1], QStringLiteral("Fixed Artist"));
    window->close();
}

TEST_F(MenuTest, PropertiesStayBesideThePageWithoutTakingTheFocus) {
    const QString music = Music();
    WriteFile(music + QStringLiteral("/a.mp3"), MpegFrames());
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    // Room on the screen beside the window.
    window->setGeometry(QRect(QPoint(20, 20), window->minimumSize()));
    // The window exists from the start and is only shown and hidden, so one pointer serves the
    // whole test.
    MP3Propiedades* properties = window->Properties()->Window();
    ASSERT_NE(properties, nullptr);
    EXPECT_FALSE(properties->isVisible());  // an empty window says nothing: it waits for a file
    // The flag keeps the window from getting the focus later on, and the attribute below keeps
    // showing it from activating it. Together they let the user go on typing in the page.
    EXPECT_TRUE(properties->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(properties->testAttribute(Qt::WA_ShowWithoutActivating));
    QLineEdit* song = window->TagEditor()->Text(TagEditorPage::kSong);
    // The focus is in a field of the page before the file is chosen, which is the moment the
    // properties window appears.
    song->setFocus();
    ChooseInBrowser(window, music, QStringLiteral("a.mp3"), 1);
    EXPECT_EQ(properties->CurrentPanel(), MP3Propiedades::kPanelMpeg);
    EXPECT_TRUE(properties->isVisible());
    auto* page = window->findChild<QStackedWidget*>(QStringLiteral("AppFrame"));
    // The properties window is a window of its own, placed in screen coordinates, so the page's
    // area has to be translated to them before the two are compared.
    const QRect pageArea(page->mapToGlobal(QPoint(0, 0)), page->size());
    EXPECT_FALSE(properties->frameGeometry().intersects(pageArea))
        << "window " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " properties "
        << properties->frameGeometry().x() << "," << properties->frameGeometry().y() << " "
        << properties->frameGeometry().width() << "x" << properties->frameGeometry().height() << " page "
        << pageArea.y() << " screen " << window->screen()->availableGeometry().width() << "x"
        << window->screen()->availableGeometry().height();
    EXPECT_NE(QApplication::activeWindow(), properties);

    // The CD page has no file list: the window goes. The pool page's list has nothing chosen; the tag
    // editor's file brings it back.
    window->ToolButton(QStringLiteral("CD"))->trigger();
    EXPECT_FALSE(properties->isVisible());
    // The page has a file list, yet without a choice in it there is nothing to describe.
    window->ToolButton(QStringLiteral("AudioPool"))->trigger();
    EXPECT_FALSE(properties->isVisible());
    window->ToolButton(QStringLiteral("ID3Tools"))->trigger();
    // No file is chosen anew here: the one still loaded in the editor is enough.
    EXPECT_TRUE(properties->isVisible());
    EXPECT_NE(QApplication::activeWindow(), properties);
    window->close();
}

// Answers the next notification box as soon as it is up: by running out its count-down, or with Cancel.
void AnswerNextBox(bool waitItOut) {
    // Works like CloseNextModal, but must press a certain button or let the time run out, because
    // the answer decides whether the power action follows.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waitItOut] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<frmNotify*>(widget);
            // Passes over other windows, boxes that are not up and boxes without a running
            // count-down, such as the loading box.
            if (!box || !box->IsLoaded() || !box->CountdownRunning()) continue;
            if (waitItOut)
                while (box->IsLoaded() && box->ExitButton() == 0) box->FadeOutTimerTick();
            else
                box->PressButton(1);
            // One box is answered per call, and the search ends at once, since answering may have
            // destroyed widgets that are still in the list.
            poll->deleteLater();
            return;
        }
    });
    // Waiting it out takes no real time: the ticks are called directly, one after the other, until
    // the box has an answer or is gone.
    poll->start(10);
}

TEST_F(MenuTest, ThePowerOffCountdownShowsOverTheWindowTheUserIsIn) {
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    Item(window, "mnuTechSupport")->trigger();
    auto* support = window->findChild<QWidget*>(QStringLiteral("TechSupport"));
    ASSERT_NE(support, nullptr);
    // The two windows' centres have to differ clearly, or the distance check below could not tell
    // which one the box was centred on.
    support->move(window->frameGeometry().topLeft() + QPoint(5, 5));  // well away from the main window's centre
    support->activateWindow();
    QApplication::setActiveWindow(support);
    AppSettings.General.PowerOff = true;
    AppSettings.General.PowerOffMethod = 0;
    // Null, and the distance below starts far too large, so both checks fail if the box never came
    // up.
    QWidget* owner = nullptr;
    QPoint offCentre(1000, 1000);
    auto* poll = new QTimer;
    // Has a poll of its own instead of AnswerNextBox, because the owner and position must be read
    // before the button is pressed.
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<frmNotify*>(widget); box && box->IsLoaded() && box->CountdownRunning()) {
                owner = box->ParentForm();
                offCentre = box->frameGeometry().center() - support->frameGeometry().center();
                // Button 1 is Cancel, so the machine is not asked to power off.
                box->PressButton(1);
                poll->deleteLater();
                return;
            }
    });
    poll->start(10);
    // Returns only when the box has been answered, which the timer does from inside the wait.
    window->PowerActionAfterWork();
    EXPECT_FALSE(AppSettings.Runtime.PowerOffAfterJob);
    EXPECT_EQ(owner, support);
    // The offsets across and down are added together and may come to 8 pixels.
    EXPECT_LE(offCentre.manhattanLength(), 8) << offCentre.x() << "," << offCentre.y();
    support->close();
    window->close();
}

TEST_F(MenuTest, AfterAJobTheMachineIsPoweredOffUnlessTheUserCancels) {
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    // No login manager to ask: the request fails and the user is told, whatever the test machine is.
    SetPowerBusAddress(QStringLiteral("unix:path=/nonexistent/bus"));
    // With the option off there is neither a box nor a request, so no answer is prepared for this
    // call.
    window->PowerActionAfterWork();  // not asked for
    EXPECT_TRUE(questions_.told.isEmpty());
    AppSettings.General.PowerOff = true;
    AppSettings.General.PowerOffMethod = 0;
    // Prepared before the call, which waits for the answer.
    AnswerNextBox(false);
    window->PowerActionAfterWork();
    EXPECT_FALSE(AppSettings.Runtime.PowerOffAfterJob);
    // After Cancel the program goes on running as before.
    EXPECT_FALSE(window->Unloading());

    // Left alone, the count-down accepts and the shut-down powers off.
    AnswerNextBox(true);
    window->PowerActionAfterWork();
    // Acceptance also closes the program: the window is on its way out before the call returns.
    EXPECT_TRUE(window->Unloading());
    // Nothing was told after the first two calls, so this single message comes from the failed
    // request of the third.
    ASSERT_EQ(questions_.told.size(), 1);
    EXPECT_EQ(questions_.told.constFirst(), GetText(1227));
    SetPowerBusAddress({});
}

// Tries the places in order: right of the window, left of it, then over the browser's bottom right
// corner, moved back onto the screen where needed. It works on plain rectangles, so no window has
// to be shown.
TEST(PropertiesPlace, BesideTheWindowOrOverTheBrowserCorner) {
    // With a window ending at x = 1000 there are 920 pixels free on the right. One from 1720 to
    // 1920 has none there, so the left edge becomes 1720 - 200 = 1520.
    const QRect screen(0, 0, 1920, 1080);
    // Beside a window 700 high the top edge is 700 - 300 = 400, which brings both bottoms level.
    const QSize size(200, 300);
    // Its bottom right corner is at x = 10 + 800 = 810 and y = 40 + 400 = 440. Less the size of
    // 200 x 300 this gives 610, 140. The browser of 100 x 100 in the last case would give -100,
    // -200, which is moved to 0, 0.
    const QRect browser(10, 40, 800, 400);
    // Room on the right: left edge at the window's right, bottoms level.
    EXPECT_EQ(PropertiesBeside::PlaceFor(QRect(0, 0, 1000, 700), browser, size, screen), QRect(1000, 400, 200, 300));
    // Room on the left only.
    EXPECT_EQ(PropertiesBeside::PlaceFor(QRect(1720, 0, 200, 700), browser, size, screen), QRect(1520, 400, 200, 300));
    // A maximised window: the browser's bottom right corner.
    EXPECT_EQ(PropertiesBeside::PlaceFor(screen, browser, size, screen), QRect(610, 140, 200, 300));
    // A browser lower than the window is tall: kept on the screen.
    EXPECT_EQ(PropertiesBeside::PlaceFor(screen, QRect(0, 0, 100, 100), size, screen).topLeft(), QPoint(0, 0));
}

}  // namespace
}  // namespace quorvel::testing

#include "MenuCommandsTest.moc"
