#pragma once
// The flat look of a form's standard controls: flat variants of their properties, and thin frames that light
// up (sunken) while the pointer is over a control or it has the focus. The frames are painted from the
// controls' window messages, received through the native library's message hooks; each control's state lives
// in a small block from the native library's heap, the extra value of all its hooks.
//
// Forms call MakeFormFlat at the end of loading and UndoFormFlat when unloading, both only while the hidden
// setting General.UseFlatControls is on. A control may say what kind it is with the dynamic property
// "controlKind" ("DirListBox", "FileListBox", "DriveListBox", ...); otherwise its class decides.

#include <cstdint>

#include <QString>

class QWidget;

namespace quorvel {

struct FlatControlState {
    std::intptr_t window;   // the hooked control (for an image combo: its inner combo)
    std::intptr_t child;    // a drop-down combo's edit field, else 0
    std::intptr_t paintIn;  // the window whose Command messages are watched (combos only)
    std::int16_t hooked;
    std::int16_t hot;    // the pointer is over the control and the hover timer runs
    std::int16_t combo;  // painted as a combo box
};

// Frame styles.
constexpr int kFlatNormal = 1;
constexpr int kFlatActive = 2;
constexpr int kFlatDropped = 4;

void MakeFormFlat(QWidget* form);
void UndoFormFlat(QWidget* form);
void Attach(QWidget* control);
void Detach(QWidget* control);
std::int32_t FlatControlMsgProc(std::intptr_t window, std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam,
                                std::int32_t phase, std::intptr_t extra);

// The kind name the flat look goes by ("TextBox", "ComboBox", "CommandButton", ...; "" for any other).
QString FlatControlKind(const QWidget* control);
// Controls attached now (state blocks alive).
int AttachedFlatControls();

}  // namespace quorvel
