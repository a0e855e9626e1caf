#pragma once
// The controls library's CoolButton for the CD windows, with a plain push button in its place when the library
// cannot be loaded, so a window never lacks its buttons.

#include <QString>

class QObject;
class QWidget;

namespace quorvel {

// A button named `name` whose caption is text `textId` (relabelled by ApplyLanguage), or `caption` when
// `textId` is 0.
QWidget* MakeCoolButton(QWidget* parent, const QString& name, int textId, const QString& caption = {});
// Connects the button's click (a CoolButton's Click, a push button's clicked) to `slot` of `receiver`.
void ConnectClick(QWidget* button, QObject* receiver, const char* slot);
// A CoolButton keeps its own Enabled state, which decides how it is painted.
void SetButtonEnabled(QWidget* button, bool enabled);

}  // namespace quorvel
