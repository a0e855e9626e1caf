#pragma once
// The convention of the program's small windows that follow a job (the notification box, the rip,
// compression, normalisation and file properties windows): each has an owner form, is shown and hidden
// through SoftLoad without being unloaded, hides itself while the program sits in the tray (SoftHide), and
// keeps CurrentParentForm pointing at the form that should own the next such window, so nested windows stack.

#include <QPointer>
#include <QWidget>

#include <vector>

namespace quorvel {

class NotifyStyleForm {
public:
    // `form` is the window itself (the class that derives from this and from QWidget).
    explicit NotifyStyleForm(QWidget* form);
    virtual ~NotifyStyleForm();
    NotifyStyleForm(const NotifyStyleForm&) = delete;
    NotifyStyleForm& operator=(const NotifyStyleForm&) = delete;

    void SetParentForm(QWidget* owner);
    QWidget* ParentForm() const { return parentForm_; }
    // True makes this form current and shows it (unless SoftHide); False hides it and hands the current
    // place back to its owner.
    void SetSoftLoad(bool load);
    bool SoftLoad() const { return softLoad_; }
    // True hides the form while it is soft-loaded; False shows it again.
    void SetSoftHide(bool hide);
    bool SoftHide() const { return softHide_; }
    QWidget* Form() const { return form_; }

    // Every notification-style form that exists now.
    static std::vector<NotifyStyleForm*> LoadedForms();

protected:
    // Called by the form's own unload: the owner becomes current again and the form is hidden.
    void NotifyStyleUnload();

private:
    void ShowForm();

    QWidget* form_;
    QPointer<QWidget> parentForm_;
    bool softLoad_ = false;
    bool softHide_ = false;
    bool shownOnce_ = false;
};

// The form that should own the next notification-style window; null at start and when that form is gone.
QWidget* CurrentParentForm();
void SetCurrentParentForm(QWidget* form);

// Gives a notification-style form its owner (the current parent form, else the main window) and its tray state.
void PrepareNotifyForm(NotifyStyleForm& form);
// Moves `form` so that its centre is the centre of `over`.
void CenterForm(QWidget* form, const QWidget* over);

}  // namespace quorvel
