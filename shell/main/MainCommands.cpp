/*
 * Carries out the menu commands that concern the program as a whole, working on the main window
 * passed in. ModuleState.Current decides which page a file command takes its file from, and
 * messages to the user go through CurrentUserQuestions. The options dialog reaches back into the
 * program through one host object, which is registered while the main window's menus exist. After
 * that dialog the CD drive is selected again and the temp folder checked, since the settings may
 * have changed.
 */
#include "shell/main/MainCommands.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListView>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "audio/files/AudioFile.h"
#include "cd/drives/DriveLayer.h"
#include "cd/ui/FormMMCCaps.h"
#include "desktop/TrashFolder.h"
#include "foundation/FileChecks.h"
#include "foundation/Languages.h"
#include "foundation/Paths.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/DesktopActions.h"
#include "foundation/ui/LanguageSelection.h"
#include "foundation/ui/frmNotify.h"
#include "os/QuorvelVersion.h"
#include "shell/about/frmAbout.h"
#include "shell/browser/FileBrowser.h"
#include "shell/main/DesktopSwitches.h"
#include "shell/main/MainMenus.h"
#include "shell/main/RunningJob.h"
#include "shell/main/TempFolderCheck.h"
#include "shell/main/frmMain.h"
#include "shell/options/OptionsHost.h"
#include "shell/options/frmOptions.h"
#include "shell/pages/cdripper/CdRipperPage.h"
#include "shell/pages/tageditor/TagEditorPage.h"
#include "shell/supportmail/TechSupport.h"
#include "shell/tagdefaults/CDDirectTAG100.h"

namespace quorvel {

namespace {

constexpr int kTextLoadingOptions = 1225;
constexpr int kTextTranslationFor = 1994;
constexpr int kTextOtherVersion = 1995;
constexpr int kTextTranslationVersion = 1996;
constexpr int kTextAfterRestart = 1997;
constexpr int kTextTranslator = 1998;
constexpr int kTextTrashRefused = 1542;

QString Title() { return QString::fromUtf8(kProgramTitle); }

// Passes the options dialog's requests on to the program. It holds no state, so a single object
// serves every dialog.
class MainOptionsHost final : public OptionsHost {
public:
    // The flag is handed on as `restore`: true brings autorun back, false suppresses it. The
    // namespace has to be written out, as the bare name would make the method call itself. The
    // same holds for the screen saver below.
    void SetCDAutoPlay(bool enabled) override { quorvel::SetCDAutoPlay(enabled); }
    void SetScreenSaverSuspended(bool active) override {
        // The screen saver is kept away only while a job runs; the option alone never switches it off.
        if (active || JobRunning()) quorvel::SetScreenSaverSuspended(active);
    }
    void ShowTagDefaults(QWidget* owner) override {
        // The dialog stores the tag settings itself on OK, so the options' Cancel does not undo them.
        CDDirectTAG100 dialog(owner);
        dialog.SetCancelButtonVisible(false);
        // The size is fitted after the button is hidden, and the dialog is centred only then,
        // because centring depends on the final size.
        dialog.adjustSize();
        CenterForm(&dialog, owner);
        dialog.exec();
    }
    void ShowDriveCapabilities(QWidget* owner, int) override {
        FormMMCCaps caps(owner);
        caps.UpdateInfoCurrentDrive();
        caps.exec();
    }
};

MainOptionsHost& Host() {
    // Made on first use and kept until the program ends, so the pointer given to SetOptionsHost
    // does not go stale.
    static MainOptionsHost host;
    return host;
}

}  // namespace

void ChooseLanguage(frmMain& window, int index) {
    // A click toggles a checkable item before this runs, so choosing the current language would
    // leave it unticked. Setting all the ticks anew puts that right.
    window.Menus()->CheckLanguage(index);
    SelectLanguage(index);
    // The labels are refreshed only after SelectLanguage, so that they are read in the new
    // language.
    window.RefreshLanguage();
    for (QWidget* form : QApplication::topLevelWidgets())
        if (form != &window && form->isVisible()) ApplyLanguage(form);
    window.SwitchModule(ActiveModule);
    const QString version =
        QStringLiteral("%1.%2").arg(QUORVEL_VERSION_MAJOR).arg(QUORVEL_VERSION_MINOR, 2, 10, QLatin1Char('0'));
    QString text = GetText(kTextTranslator) + QStringLiteral("\n\n") +
                   FormatText(kTextTranslationFor, GetText(kTextTranslationVersion)) + u'\n';
    if (version != GetText(kTextTranslationVersion)) text += GetText(kTextOtherVersion) + u'\n';
    text += u'\n' + GetText(kTextAfterRestart);
    CurrentUserQuestions().ShowMessage(Title(), text, MessageIcon::Information);
}

void ShowOptionsCommand(frmMain& window) {
    // Override cursors are stacked, so this one needs exactly one restore, which the timer below
    // makes.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The pointer comes back as soon as the dialog is up and taking input.
    QTimer::singleShot(0, qApp, [] { QApplication::restoreOverrideCursor(); });
    {
        // The notice lives in its own block and is gone before the main window is enabled again.
        frmNotify box;
        PrepareNotifyForm(box);
        box.ActiveBox(Title(), GetText(kTextLoadingOptions), 0, true, 0);
        CenterForm(&box, &window);
        box.SetSoftLoad(true);
        // Paints at once; an ordinary update would wait for the event loop while the dialog is
        // being prepared.
        box.repaint();
        ShowOptionsModeless(&window, &box);
        box.Unload();
    }
    // Enabled before it is activated, since a disabled window cannot take the keyboard.
    window.setEnabled(true);
    window.activateWindow();
    window.ReselectCDDrive();
}

QString FileToDelete(const frmMain& window) {
    QString path;
    if (ModuleState.Current == QLatin1String(kPageTagEditor)) {
        path = window.TagEditor()->EditorTag().SourceFile();
    } else if (ModuleState.Current == QLatin1String(kPageAudioPool)) {
        // The list's current entry counts, whether or not it is selected. Its shown text is joined
        // to the browser's folder: "a.wav" in "/music" gives "/music/a.wav".
        const QModelIndex current = window.Browser()->FileBoxM()->currentIndex();
        if (current.isValid()) path = JoinPath(window.Browser()->Path(), current.data().toString());
    }
    // The disk is asked on each call, so a file removed by another program yields an empty path,
    // and the menu item that depends on it is disabled.
    return !path.isEmpty() && FileExists(path) ? path : QString();
}

void DeleteCurrentFile(frmMain& window) {
    // The file is looked up again instead of being taken from the menu, as it may have gone since
    // the item was enabled.
    const QString path = FileToDelete(window);
    if (path.isEmpty()) return;
    cFile file;
    file.SetFullFileName(path);
    // If the trash cannot be prepared, Delete is not tried at all. Both failures give the same
    // message and leave the browser and the tag editor as they were.
    if (!PrepareHomeTrash() || !file.Delete(true)) {
        CurrentUserQuestions().ShowMessage(Title(), FormatText(kTextTrashRefused, path), MessageIcon::Warning);
        return;
    }
    FileBrowser* browser = window.Browser();
    browser->Refresh();
    // The tag editor still refers to the file that has just gone, so it is given an empty path.
    if (ModuleState.Current == QLatin1String(kPageTagEditor)) window.TagEditor()->ChooseFile(QString());
}

void OpenHelpContents() {
    OpenURL(QUrl::fromLocalFile(JoinPath(ProgramFolder(), QString::fromLatin1(kHelpIndexFile))).toString());
}
void OpenHomePage() { OpenURL(QStringLiteral(QUORVEL_WEB_ADDRESS)); }
void OpenNewsSite() { OpenURL(QString::fromLatin1(kNewsSiteAddress)); }

void ShowTechSupport(frmMain& window) {
    // The pointer turns null by itself when the window is destroyed, and the next call then makes
    // a new one. A window that is merely hidden is shown again with its contents.
    static QPointer<TechSupport> open;
    if (!open) {
        open = new TechSupport(&window);
        CenterForm(open, &window);
    }
    open->show();
    open->raise();
    open->activateWindow();
}

void ShowAboutBox(frmMain& window) { frmAbout::ShowModal(&window); }

void InstallMainOptionsHost(bool installed) { SetOptionsHost(installed ? &Host() : nullptr); }

// Brings the CD page back in line with the settings. A drive number of 0 selects nothing, but the
// combos and the temp folder check follow all the same.
void frmMain::ReselectCDDrive() {
    // The CD page keeps its drive's number (from 1); the dialog may have changed what that drive is set to.
    if (AppSettings.CD.CurrentDrive > 0) ASPISelectByIndex(AppSettings.CD.CurrentDrive, false);
    cdRipper_->SincronizeCDCombos();
    CheckTempFolder();
}

}  // namespace quorvel
