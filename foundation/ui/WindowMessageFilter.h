#pragma once
// Widgets as windows of the message layer. A widget gets a window id when first asked for one; from then on
// an event filter turns its toolkit events into window messages and sends them through the window's
// procedure, whose original is the widget's own event handling. So whatever subclasses the window (the native
// library's hooks) runs before and after the widget handles the event, and can stand in for it.
//
// Carried: focus in and out (SetFocus, KillFocus), paint, pointer entry and moves (MouseMove), presses
// (MouseActivate, then the button's down message), releases and leaving. A combo box's list closing is told to
// its parent as a Command message (kComboCloseUp in the high word, the combo's window in lParam).

#include <QtGlobal>

#include "os/WindowMessages.h"

class QWidget;

namespace quorvel {

// The widget's window id, created on first use (0 for null).
WindowId WindowOf(QWidget* widget);
// The id a widget already has, 0 when it has none.
WindowId ExistingWindowOf(const QWidget* widget);
// The widget of a live window id; null for an unknown or dead one (never dereferences the id).
QWidget* WidgetOf(WindowId window);

// A timer that sends Timer messages (wParam = id) to the window every `ms` until killed or the window dies.
void SetWindowTimer(WindowId window, int id, int ms);
void KillWindowTimer(WindowId window, int id);
bool IsWindowTimerActive(WindowId window, int id);

}  // namespace quorvel
