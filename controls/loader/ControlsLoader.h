#pragma once
// How the program creates the controls library's controls: by programmatic identifier, through the library's
// class factory. The library the program was built with (in its own library folder) is used first, so a fresh
// build runs unregistered; otherwise the per-user class table says where a class is served from.

#include <QString>

class QWidget;

namespace quorvel {

// A new control, or null (with the reason in `error`) when no library serves the class.
QWidget* CreateControl(const QString& progId, QWidget* parent, QString* error = nullptr);

// The library that serves `progId`: the program's own when it exists, else the class table's entry.
QString ControlsLibraryFor(const QString& progId);

}  // namespace quorvel
