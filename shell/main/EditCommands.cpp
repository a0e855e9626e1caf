/*
 * Carries out the Edit menu's commands on the widget that has the focus, which the caller passes
 * in. The two finders, EditTextBox and ListOf, sort that widget into a text box, a list or
 * neither, and every command starts from them, so an unsuitable or null widget simply does
 * nothing. EditAbilitiesOf answers in advance which commands apply. The commands that change a
 * list's selection also refresh the status bar when the CD page is current.
 */
#include "shell/main/EditCommands.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>

#include "shell/main/frmMain.h"
#include "shell/pages/cdripper/CdRipperPage.h"

namespace quorvel {

namespace {

// A list view (the CD's track list) always; a file list only when it takes many entries.
QAbstractItemView* ListOf(QWidget* focus) {
    auto* view = qobject_cast<QAbstractItemView*>(focus);
    // A view without a model is turned away here, so EditInvert can use the model without checking
    // it.
    if (!view || !view->model()) return nullptr;
    if (qobject_cast<QTreeView*>(view)) return view;
    if (qobject_cast<QListView*>(view) && view->selectionMode() == QAbstractItemView::ExtendedSelection) return view;
    return nullptr;
}

bool ClipboardHasText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && !clipboard->text().isEmpty();
}

void RefreshCdStatus(frmMain& window) {
    if (ModuleState.Current == QLatin1String(kPageCdRipper)) window.CdRipper()->RefreshCDStatusBar();
}

}  // namespace

QLineEdit* EditTextBox(QWidget* focus) {
    if (auto* box = qobject_cast<QLineEdit*>(focus)) return box;
    if (auto* combo = qobject_cast<QComboBox*>(focus)) return combo->lineEdit();
    return nullptr;
}

EditAbilities EditAbilitiesOf(QWidget* focus) {
    EditAbilities can;
    if (QLineEdit* box = EditTextBox(focus)) {
        // A box that hides its text, such as one for a password, offers neither Cut nor Copy. A
        // read-only box with a selection still offers Copy and Select All.
        const bool selected = box->hasSelectedText() && box->echoMode() == QLineEdit::Normal;
        can.cut = selected && !box->isReadOnly();
        can.copy = selected;
        can.paste = ClipboardHasText() && !box->isReadOnly();
        can.selectAll = true;
    } else if (ListOf(focus)) {
        can.selectAll = can.invert = true;
    }
    return can;
}

void EditCut(QWidget* focus) {
    QLineEdit* box = EditTextBox(focus);
    // The conditions are tested again because the command does not rely on the menu item's state.
    if (!box || !box->hasSelectedText() || box->isReadOnly()) return;
    QGuiApplication::clipboard()->setText(box->selectedText().trimmed());
    // Removes the whole selection, blanks included: with " Blue " selected, "Blue" goes to the
    // clipboard and all six characters leave the box.
    box->del();
}

void EditCopy(QWidget* focus) {
    if (QLineEdit* box = EditTextBox(focus); box && box->hasSelectedText())
        QGuiApplication::clipboard()->setText(box->selectedText().trimmed());
}

void EditPaste(QWidget* focus) {
    QLineEdit* box = EditTextBox(focus);
    if (!box || box->isReadOnly()) return;
    // The typed-text rules (length, validator) hold for pasted text as well.
    box->insert(QGuiApplication::clipboard()->text());
}

void EditSelectAll(frmMain& window, QWidget* focus) {
    if (QLineEdit* box = EditTextBox(focus)) {
        box->selectAll();
    } else if (QAbstractItemView* list = ListOf(focus)) {
        list->selectAll();
        RefreshCdStatus(window);
    }
}

void EditInvert(frmMain& window, QWidget* focus) {
    QAbstractItemView* list = ListOf(focus);
    if (!list) return;
    // An entry counts as chosen by its first column, which is all that a list shows of it.
    QAbstractItemModel* model = list->model();
    // The new selection is collected in full before it is applied, so isSelected still answers for
    // the old one. With five rows of which 1 and 3 are selected, rows 0, 2 and 4 are gathered.
    QItemSelectionModel* chosen = list->selectionModel();
    const QModelIndex root = list->rootIndex();
    QItemSelection inverted;
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex entry = model->index(row, 0, root);
        if (!chosen->isSelected(entry)) inverted.select(entry, entry);
    }
    // ClearAndSelect drops the old rows in the same call, and Rows widens each first-column entry
    // to its whole row. When everything was selected, the gathered set is empty and nothing stays
    // selected.
    chosen->select(inverted, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    RefreshCdStatus(window);
}

}  // namespace quorvel
