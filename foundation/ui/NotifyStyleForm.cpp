/*
 * Keeps a chain of owner windows and a list of the live forms. PrepareNotifyForm gives a form its
 * owner and tray state before SetSoftLoad(true) makes that form current, so the next one prepared
 * is owned by it; SetSoftLoad(false) hands the place back. Soft-load and soft-hide are separate
 * flags, and these methods show the window only when the first is set and the second is not.
 */
#include "foundation/ui/NotifyStyleForm.h"

#include <QWindow>

#include <algorithm>

#include "foundation/ProgramSettings.h"
#include "foundation/ui/MainWindowUi.h"

namespace quorvel {

namespace {

QPointer<QWidget>& CurrentParent() {
    static QPointer<QWidget> current;
    return current;
}

std::vector<NotifyStyleForm*>& Registry() {
    static std::vector<NotifyStyleForm*> forms;
    return forms;
}

}  // namespace

QWidget* CurrentParentForm() { return CurrentParent(); }
void SetCurrentParentForm(QWidget* form) { CurrentParent() = form; }

NotifyStyleForm::NotifyStyleForm(QWidget* form) : form_(form) { Registry().push_back(this); }

NotifyStyleForm::~NotifyStyleForm() { std::erase(Registry(), this); }

// A copy, so forms that register or go do not upset a caller's loop; its pointers do not keep a
// form alive.
std::vector<NotifyStyleForm*> NotifyStyleForm::LoadedForms() { return Registry(); }

void NotifyStyleForm::SetParentForm(QWidget* owner) { parentForm_ = owner; }

void NotifyStyleForm::ShowForm() {
    // The first show ties the window to its owner, so it stays above it; owning does not mean deleting.
    if (!shownOnce_ && parentForm_) {
        // winId() forces the native window into being; until then windowHandle() may be null and
        // no owner could be set.
        form_->winId();
        QWidget* owner = parentForm_->window();
        owner->winId();
        if (form_->windowHandle() && owner->windowHandle())
            form_->windowHandle()->setTransientParent(owner->windowHandle());
    }
    shownOnce_ = true;
    form_->show();
}

void NotifyStyleForm::SetSoftLoad(bool load) {
    if (load) {
        SetCurrentParentForm(form_);
        if (!softHide_) ShowForm();
    } else {
        form_->hide();
        SetCurrentParentForm(parentForm_);
        if (parentForm_ && parentForm_->isVisible() && parentForm_->isEnabled()) {
            parentForm_->activateWindow();
            parentForm_->setFocus();
        }
    }
    softLoad_ = load;
}

void NotifyStyleForm::SetSoftHide(bool hide) {
    if (hide)
        form_->hide();
    else if (softLoad_)
        ShowForm();
    softHide_ = hide;
}

void NotifyStyleForm::NotifyStyleUnload() {
    SetCurrentParentForm(parentForm_);
    SetSoftLoad(false);
    shownOnce_ = false;
}

void PrepareNotifyForm(NotifyStyleForm& form) {
    if (!CurrentParentForm()) SetCurrentParentForm(MainWindowWidget());
    form.SetParentForm(CurrentParentForm());
    form.SetSoftHide(AppSettings.Runtime.TrayMode == 1);
}

// Over an area at (100, 100) sized 800 by 600, a form of 300 by 200 goes to (350, 300). A child's
// position is mapped first, as move() takes its parent's coordinates.
void CenterForm(QWidget* form, const QWidget* over) {
    if (!form || !over) return;
    const QRect area = over->isWindow() ? over->frameGeometry() : QRect(over->mapToGlobal(QPoint(0, 0)), over->size());
    const QSize size = form->isWindow() ? form->frameGeometry().size() : form->size();
    QPoint topLeft(area.left() + area.width() / 2 - size.width() / 2,
                   area.top() + area.height() / 2 - size.height() / 2);
    if (!form->isWindow() && form->parentWidget()) topLeft = form->parentWidget()->mapFromGlobal(topLeft);
    form->move(topLeft);
}

}  // namespace quorvel
