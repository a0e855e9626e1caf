/*
 * Puts three objects in place for batch jobs (the rip window, the compression runner and the
 * pool's host) and takes them away again. Install can be called repeatedly: it keeps the rip
 * window it has already made and registers all three afresh. The compression window is made by the
 * first load request or the first item, and Unload closes and destroys it.
 */
#include "shell/pages/audiopool/PoolJobWindows.h"

#include "audio/compress/CompressDriver.h"
#include "audio/ui/CompressWindow.h"
#include "cd/pool/AudioPoolItem.h"
#include "cd/rip/RipWindow.h"
#include "cd/ui/CDRIPForm.h"
#include "foundation/ProgramSettings.h"
#include "foundation/ui/NotifyStyleForm.h"
#include "foundation/ui/frmNotify.h"

namespace quorvel {

namespace {
constexpr int kPowerOffNoticeSeconds = 30;
}  // namespace

WindowCompressRunner::WindowCompressRunner() = default;
WindowCompressRunner::~WindowCompressRunner() { Unload(); }

bool WindowCompressRunner::RunCompressAudioItem(AudioPoolItem& item) {
    if (!form_) SetSoftLoad(true);
    return quorvel::RunCompressAudioItem(item.WavFileInfo, form_.get());
}

bool WindowCompressRunner::Running() const { return form_ && form_->Running(); }

void WindowCompressRunner::SetSoftLoad(bool load) {
    if (load && !form_) {
        form_ = std::make_unique<FormCompress>();
        PrepareNotifyForm(*form_);
        form_->Load();
    }
    if (form_) form_->SetSoftLoad(load);
}

void WindowCompressRunner::Unload() {
    if (!form_) return;
    // The batch is over: the window may close even though no Cancel was pressed.
    AppSettings.Runtime.CompressWindowOpen = false;
    form_->close();
    form_.reset();
}

void MainWindowPoolHost::SetMainFormEnabled(bool enabled) {
    if (main_) main_->setEnabled(enabled);
}

bool MainWindowPoolHost::PowerOffNoticeCancelled(const QString& title, const QString& text) {
    frmNotify box;
    PrepareNotifyForm(box);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.ActiveBox(title, text, frmNotify::kCancelButton, true, kPowerOffNoticeSeconds);
    if (QWidget* over = CurrentParentForm() ? CurrentParentForm() : main_) CenterForm(&box, over);
    box.SetSoftLoad(true);
    const int pressed = WaitForExitButton(box);
    box.Unload();
    // Any button but zero counts as cancelling; zero lets the power-off go ahead.
    return pressed != 0;
}

PoolJobWindows::PoolJobWindows(QWidget* mainWindow) : host_(mainWindow) {}
PoolJobWindows::~PoolJobWindows() { Remove(); }

void PoolJobWindows::Install() {
    if (!rip_) {
        rip_ = std::make_unique<CDRIPForm>();
        PrepareNotifyForm(*rip_);
    }
    SetRipWindow(rip_.get());
    SetPoolRunnerHost(&host_);
    SetCompressRunner(&compress_);
}

void PoolJobWindows::Remove() {
    // A rip window or compression runner that someone else has registered since stays in place.
    // The registrations go before the objects they point to are destroyed, so nobody is left with
    // a dangling pointer.
    if (rip_ && &CurrentRipWindow() == rip_.get()) SetRipWindow(nullptr);
    SetPoolRunnerHost(nullptr);
    if (CurrentCompressRunner() == &compress_) SetCompressRunner(nullptr);
    compress_.Unload();
    rip_.reset();
}

}  // namespace quorvel
