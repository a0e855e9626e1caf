/*
 * SetTrayMode drives the change: it stores the mode, swaps the main window for the icon or back,
 * then passes the state on to the loaded notification-style forms. With no tray the main window is
 * minimised, and a watch on its window state stands in for the click on the icon. Both ways back
 * lead to SetTrayMode(0), which ignores a mode already in force, so a click followed by a
 * double-click does the work once. The icon, its image index and the watch live in one shared
 * state.
 */
#include "foundation/ui/TrayIcon.h"

#include <QEvent>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/ui/MainWindowUi.h"
#include "foundation/ui/NotifyStyleForm.h"

namespace quorvel {

namespace {

struct TrayState {
    std::unique_ptr<QSystemTrayIcon> icon;
    int imageIndex = 0;
    // Empty means ask the desktop; a held false means there is no tray.
    std::optional<bool> availableOverride;
    QPointer<QWidget> minimisedWindow;  // the main window minimised in place of a tray
    std::unique_ptr<QObject> restoreWatch;
};

TrayState& State() {
    static TrayState state;
    return state;
}

// Without a tray the main window sits minimised; when the user restores it, the program leaves the tray mode.
class RestoreWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Minimising the window raises this event too, hence the test of the new state. The mode
        // change is left to the event loop because ShowMainWindow destroys this filter, which must
        // not happen while its own eventFilter is running.
        if (event->type() == QEvent::WindowStateChange) {
            auto* window = qobject_cast<QWidget*>(watched);
            if (window && !(window->windowState() & Qt::WindowMinimized) && AppSettings.Runtime.TrayMode == 1)
                QTimer::singleShot(0, [] { SetTrayMode(0); });
        }
        return false;
    }
};

void HideMainWindow(QWidget* window) {
    if (!window) return;
    if (TrayAvailable()) {
        window->hide();
        return;
    }
    auto& state = State();
    state.restoreWatch = std::make_unique<RestoreWatch>();
    window->installEventFilter(state.restoreWatch.get());
    state.minimisedWindow = window;
    window->showMinimized();
}

void ShowMainWindow(QWidget* window) {
    auto& state = State();
    // The watch comes off before the window is shown, so this restore does not set off another
    // mode change.
    if (state.minimisedWindow && state.restoreWatch) state.minimisedWindow->removeEventFilter(state.restoreWatch.get());
    state.restoreWatch.reset();
    state.minimisedWindow = nullptr;
    if (!window) return;
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->activateWindow();
}

}  // namespace

bool TrayAvailable() {
    const auto& state = State();
    return state.availableOverride ? *state.availableOverride : QSystemTrayIcon::isSystemTrayAvailable();
}

void OverrideTrayAvailable(std::optional<bool> available) { State().availableOverride = available; }

QString TrayTipText(const QString& tip) {
    QString text = tip.trimmed();
    if (text.size() > kMaxTrayTipLength) {
        // The limit counts UTF-16 units: when the 63rd is the first half of a surrogate pair it is
        // dropped as well, and 62 remain.
        text.truncate(kMaxTrayTipLength);
        if (text.back().isHighSurrogate()) text.chop(1);
    }
    return text;
}

int TrayIconIndex() { return State().imageIndex; }
QSystemTrayIcon* TrayIcon() { return State().icon.get(); }

void AddTrayIcon(int imageIndex, const QString& tip) {
    auto& state = State();
    if (!state.icon) {
        state.icon = std::make_unique<QSystemTrayIcon>();
        // A click on the icon brings the program back.
        QObject::connect(state.icon.get(), &QSystemTrayIcon::activated, [](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) SetTrayMode(0);
        });
    }
    state.imageIndex = imageIndex;
    state.icon->setIcon(MainWindowImage(imageIndex));
    state.icon->setToolTip(TrayTipText(tip));
    if (TrayAvailable()) state.icon->show();
}

void UpdateTrayIcon(int imageIndex, const QString& tip) {
    auto& state = State();
    if (state.imageIndex == 0 || !state.icon) return;
    // Index 0 keeps the present image and changes only the tip.
    if (imageIndex != 0) {
        state.imageIndex = imageIndex;
        state.icon->setIcon(MainWindowImage(imageIndex));
    }
    state.icon->setToolTip(TrayTipText(tip));
}

void RemoveTrayIcon() {
    auto& state = State();
    // The icon may be the one whose click is being handled: it goes once that is over.
    if (state.icon) {
        state.icon->hide();
        // release() empties the state at once, so the icon is deleted only by deleteLater and the
        // next AddTrayIcon builds a new one.
        state.icon.release()->deleteLater();
    }
    state.imageIndex = 0;
}

void SetTrayMode(int mode) {
    if (AppSettings.Runtime.TrayMode == mode) return;
    // Set first: the windows shown or hidden below may ask which mode the program is in.
    AppSettings.Runtime.TrayMode = mode;
    QWidget* mainWindow = MainWindowWidget();
    if (mode == 1) {
        AddTrayIcon(kTrayProgramImage, QString::fromUtf8(kProgramTitle));
        HideMainWindow(mainWindow);
    } else {
        RemoveTrayIcon();
        ShowMainWindow(mainWindow);
    }
    // Comes after the main window is back; on leaving the tray only the forms still soft-loaded
    // reappear.
    for (NotifyStyleForm* form : NotifyStyleForm::LoadedForms()) form->SetSoftHide(mode == 1);
}

}  // namespace quorvel
