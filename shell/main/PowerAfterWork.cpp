// What follows a rip, an extraction as one file or a pool run: the tray icon goes back to rest and, when the
// user asked for it, the machine is powered off (through the shut-down) or suspended, after a count-down the
// user can cancel.
#include <QApplication>
#include <QRandomGenerator>
#include <cmath>

#include "desktop/Wait.h"
#include "foundation/PowerActions.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/AskingWindow.h"
#include "foundation/ui/DesktopActions.h"
#include "foundation/ui/TrayIcon.h"
#include "foundation/ui/frmNotify.h"
#include "shell/main/frmMain.h"

namespace quorvel {

namespace {

constexpr int kTextPowerOffAsk = 1229;
constexpr int kTextSuspendAsk = 1239;
constexpr int kTextRestoring = 1240;
constexpr int kTextPowerFailed = 1227;
constexpr int kPowerOffMethod = 0;
constexpr int kSuspendMethod = 1;
// Left alone this long, the box accepts by itself.
constexpr int kAskSeconds = 30;
constexpr double kRestoreSeconds = 4.0;

// The count-down must be seen to be cancelled: it shows over the window the user is dealing with.
void OwnByAskingWindow(frmNotify& box, QWidget* fallback) {
    QWidget* owner = CurrentAskingWindow();
    if (!owner) owner = fallback;
    box.SetParentForm(owner);
    CenterForm(&box, owner);
}

}  // namespace

void frmMain::PowerActionAfterWork() {
    SetTrayMode(0);
    const GeneralSettings& general = AppSettings.General;
    if (AppSettings.Runtime.StopRip || !general.PowerOff) return;
    const QString title = QString::fromUtf8(kProgramTitle);
    const int method = general.PowerOffMethod;
    if (method == kPowerOffMethod || method == kSuspendMethod) {
        frmNotify box;
        PrepareNotifyForm(box);
        box.ActiveBox(title, GetText(method == kPowerOffMethod ? kTextPowerOffAsk : kTextSuspendAsk),
                      frmNotify::kAcceptButton | frmNotify::kCancelButton, true, kAskSeconds);
        OwnByAskingWindow(box, this);
        box.SetSoftLoad(true);
        SetTopMost(&box, true);
        box.raise();
        box.activateWindow();
        AppSettings.Runtime.PowerOffAfterJob = WaitForExitButton(box) == 1;
        box.Unload();
    }
    if (!AppSettings.Runtime.PowerOffAfterJob) return;
    QCoreApplication::processEvents();
    if (method != kSuspendMethod) {
        close();  // the shut-down powers the machine off
        return;
    }
    AppSettings.Runtime.PowerOffAfterJob = false;
    if (!SystemPowerAction(kSuspendMethod)) {
        CurrentUserQuestions().ShowMessage(title, GetText(kTextPowerFailed), MessageIcon::Information);
        return;
    }
    // Back from the suspend: a moment for the drives and the network to come back.
    frmNotify box;
    PrepareNotifyForm(box);
    const int seconds = static_cast<int>(std::lround(kRestoreSeconds + QRandomGenerator::global()->generateDouble()));
    box.ActiveBox(title, GetText(kTextRestoring), 0, true, seconds);
    OwnByAskingWindow(box, this);
    box.SetSoftLoad(true);
    WaitUntil([&box] { return !box.IsLoaded(); });
}

}  // namespace quorvel
