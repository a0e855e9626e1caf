#pragma once
// The Edit menu's commands on the control that has the focus: a text box, a list view, or a file list that
// takes many entries.

class QLineEdit;
class QWidget;

namespace quorvel {

class frmMain;

struct EditAbilities {
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool selectAll = false;
    bool invert = false;
};

// The text box of `focus`: itself, or the edit field of an editable combo; null for any other control.
QLineEdit* EditTextBox(QWidget* focus);
// What the Edit menu offers for `focus` (null: nothing).
EditAbilities EditAbilitiesOf(QWidget* focus);

// The selected text, trimmed, goes to the clipboard; Cut also deletes the selection.
void EditCut(QWidget* focus);
void EditCopy(QWidget* focus);
// The clipboard's text replaces the selection.
void EditPaste(QWidget* focus);
// Every entry or the whole text; a list tells the status bar its new selection.
void EditSelectAll(frmMain& window, QWidget* focus);
void EditInvert(frmMain& window, QWidget* focus);

}  // namespace quorvel
