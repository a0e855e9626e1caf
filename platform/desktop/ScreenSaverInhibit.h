#pragma once
// Keeping the screen saver away while a long job runs, through the session's org.freedesktop.ScreenSaver
// service on D-Bus. The desktop drops an inhibition when the program's connection closes, so a crash never
// leaves the screen saver off.

#include <QString>
#include <QtGlobal>

namespace quorvel {

// The bus the screen saver is asked on; empty (the default) is the session bus. Tests give a private one.
void SetScreenSaverBusAddress(const QString& address);

// Asks the screen saver to stay off for `reason`. True with the service's cookie; false (error in `error`)
// when there is no service to ask.
bool InhibitScreenSaver(const QString& reason, quint32* cookie, QString* error = nullptr);
// Hands an inhibition back. True when the service took it.
bool UnInhibitScreenSaver(quint32 cookie, QString* error = nullptr);

}  // namespace quorvel
