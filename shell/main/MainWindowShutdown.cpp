// The main window's unload: the program's orderly shut-down.
#include <QApplication>
#include <QTimer>

#include "cd/autocddb/CDDBAutomatic.h"
#include "cd/drives/DriveLayer.h"
#include "foundation/Log.h"
#include "foundation/PowerActions.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/FlatLook.h"
#include "foundation/ui/frmNotify.h"
#include "shell/main/AudioQueueFile.h"
#include "shell/main/DesktopSwitches.h"
#include "shell/main/RunningJob.h"
#include "shell/main/frmMain.h"
#include "shell/pages/cdripper/CdRipperPage.h"
#include "shell/splash/frmSplash.h"

namespace quorvel {

namespace {

constexpr int kTextCloseSupportFirst = 1298;
constexpr int kTextPowerOffFailed = 1227;
// How long the shut-down waits for a drive command that does not come back.
constexpr int kDriveWaitSeconds = 20;

}  // namespace

// Every drive procedure runs on this thread and waits for its command with window events running, so a close
// that finds one under way came from inside its wait: waiting for it here would wait on itself. The box says
// what the shut-down waits for; the close is refused and comes back once the procedure has left, or once the
// box has given up on a drive that does not answer, and then the shut-down goes on.
bool frmMain::DriveCommandsDone() {
    const bool done = !ASPIBusy() && !ASPICommandPending();
    if (done || (driveWait_ && !driveWait_->IsLoaded())) {
        if (driveWait_) {
            driveWait_->disconnect(this);
            driveWait_->Unload();
        }
        driveWait_.reset();
        return true;
    }
    if (!driveWait_) {
        driveWait_ = std::make_unique<frmNotify>();
        PrepareNotifyForm(*driveWait_);
        driveWait_->ActiveBox(QStringLiteral(" "), QStringLiteral("ASPI in progress... Waiting..."), 0, true,
                              kDriveWaitSeconds);
        connect(driveWait_.get(), &frmNotify::Unloaded, this,
                [this] { QTimer::singleShot(0, this, [this] { close(); }); });
        driveWait_->SetSoftLoad(true);
        LogWrite(kLogProgram, QStringLiteral("Shut-down waits for the drive"), 3);
    }
    CallWhenDriveLayerIdle(this, [this] { close(); });
    return false;
}

bool frmMain::Unload() {
    const QString title = QString::fromUtf8(kProgramTitle);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"TechSupport" && widget->isVisible()) {
            CurrentUserQuestions().ShowMessage(title, GetText(kTextCloseSupportFirst), MessageIcon::Information);
            return false;
        }
    }
    if (unloading_) return true;
    // A rip or a pool run is stopped before its state is saved. It runs in an event loop below this call and
    // cannot end before this returns: the close is refused now and comes back once the job has ended.
    if (!StopRunningJob([this] { QTimer::singleShot(0, this, [this] { close(); }); })) {
        LogWrite(kLogProgram, QStringLiteral("Shut-down waits for the running job to stop"), 3);
        return false;
    }
    if (!DriveCommandsDone()) return false;
    unloading_ = true;
    cdRipper_->TearDown();
    SaveAudioQueue();

    const QWidgetList others = QApplication::topLevelWidgets();
    for (auto it = others.crbegin(); it != others.crend(); ++it)
        if (*it != this && (*it)->isVisible()) (*it)->close();

    StorePlacement();
    WriteSetting(title, QStringLiteral("Settings"), QStringLiteral("Language"), LanguageBase() / 1000.0);
    SaveAllSettings();
    SplashDone = true;

    if (AppSettings.Runtime.PowerOffAfterJob) {
        LogWrite(kLogProgram, QStringLiteral("Powering off computer"), 2);
        CloseLogFile();
        AppSettings.Runtime.LogFileNumber = 0;
        if (!SystemPowerAction(AppSettings.General.PowerOffMethod)) {
            LogWrite(kLogProgram, QStringLiteral("Power off failure or system not compatible"), 1);
            CurrentUserQuestions().ShowMessage(title, GetText(kTextPowerOffFailed), MessageIcon::Information);
        }
    }
    LogWrite(kLogProgram, QStringLiteral("Shutting down Quorvel!"));
    SetCDAutoPlay(true);
    SetScreenSaverSuspended(true);

    cCDDBAutomatic autoCddb;
    autoCddb.SetFileName(DefaultAutoCddbPath());
    autoCddb.Purge(false);

    if (AppSettings.General.UseFlatControls) UndoFormFlat(this);
    SetMainForm(nullptr);
    return true;
}

}  // namespace quorvel
