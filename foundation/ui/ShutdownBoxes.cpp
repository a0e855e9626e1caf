/*
 * Raises a flag that stays up, then goes through the top-level windows: a notification box is
 * closed as cancelled, a visible message box by clicking one of its buttons, another visible
 * dialog by rejecting it. The flag goes up first, so code that asks ShutdownClosesBoxes during the
 * closing already gets true.
 */
#include "foundation/ui/ShutdownBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>

#include "foundation/ui/frmNotify.h"

namespace quorvel {

namespace {

bool closing = false;

void CloseMessageBox(QMessageBox& box) {
    QMessageBox::StandardButtons offered;
    for (QAbstractButton* button : box.buttons()) offered |= box.standardButton(button);
    // Custom buttons have no standard value, so a box with only those gets its first button
    // clicked; one without buttons is rejected.
    QAbstractButton* answer = offered ? box.button(ShutdownAnswer(offered)) : nullptr;
    if (!answer && !box.buttons().isEmpty()) answer = box.buttons().constFirst();
    if (answer)
        answer->click();
    else
        box.reject();
}

}  // namespace

QMessageBox::StandardButton ShutdownAnswer(QMessageBox::StandardButtons offered) {
    for (QMessageBox::StandardButton b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ignore, QMessageBox::Ok})
        if (offered & b) return b;
    // Goes by button value, not by place in the box: Yes (0x4000) and Save (0x800) give Save.
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (offered & bit) return static_cast<QMessageBox::StandardButton>(bit);
    return QMessageBox::NoButton;
}

void CloseBoxesForShutdown() {
    closing = true;
    // Closing one box may end the wait of the code that opened another: each is looked up again before use.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
    for (const QPointer<QWidget>& w : windows) {
        if (!w) continue;
        // The order of the casts matters: a QMessageBox is a QDialog too and would otherwise just
        // be rejected, with no button clicked.
        if (auto* notify = qobject_cast<frmNotify*>(w.data())) {
            notify->CloseAsCancel();
        } else if (auto* box = qobject_cast<QMessageBox*>(w.data())) {
            if (box->isVisible()) CloseMessageBox(*box);
        } else if (auto* dialog = qobject_cast<QDialog*>(w.data())) {
            if (dialog->isVisible()) dialog->reject();
        }
    }
}

bool ShutdownClosesBoxes() { return closing; }

}  // namespace quorvel
