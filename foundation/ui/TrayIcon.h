#pragma once
// Sending the program to the tray while a long job runs: the main window and every notification-style window
// disappear, an icon with a tip takes their place, and a click on the icon brings everything back. Where the
// desktop has no tray, the main window is minimised instead, so it can always be found in the task bar;
// restoring it brings the other windows back.

#include <QString>

#include <optional>

class QSystemTrayIcon;

namespace quorvel {

// The images of the main window's image list that the tray shows.
inline constexpr int kTrayProgramImage = 16;
// The platform's tips hold 63 characters.
inline constexpr int kMaxTrayTipLength = 63;

// 1 sends the program to the tray, 0 brings it back. Keeps AppSettings.Runtime.TrayMode.
void SetTrayMode(int mode);
// The index of the image the tray icon shows; 0 while no icon is shown.
int TrayIconIndex();
// Shows the tray icon with the image and the tip.
void AddTrayIcon(int imageIndex, const QString& tip);
// Changes the shown icon's image (an index other than 0) and its tip; nothing while no icon is shown.
void UpdateTrayIcon(int imageIndex, const QString& tip);
void RemoveTrayIcon();
// A tip as the tray shows it: trimmed and cut to 63 characters.
QString TrayTipText(const QString& tip);
// The icon while it is shown, else null.
QSystemTrayIcon* TrayIcon();

// Whether the desktop has a tray; a test may decide instead (nullopt: ask the desktop again).
bool TrayAvailable();
void OverrideTrayAvailable(std::optional<bool> available);

}  // namespace quorvel
