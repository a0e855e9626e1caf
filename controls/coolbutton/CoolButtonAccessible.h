#pragma once
// What assistive technology sees of a CoolButton: a push button named by its caption that can be pressed.

namespace korvane {

// Installs the accessibility factory once per process.
void InstallCoolButtonAccessibility();

}  // namespace korvane
