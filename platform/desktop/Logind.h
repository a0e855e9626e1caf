#pragma once
// Powering the machine off and suspending it through the login manager (org.freedesktop.login1) on D-Bus.

#include <QString>

namespace quorvel {

enum class PowerRequest { PowerOff, Suspend };

// Asks the login manager for the action. `busAddress` empty: the system bus; otherwise the bus at that address
// (tests give a private one). `interactive` lets the manager ask the user for authorisation. True when the
// manager accepted the request; `error` then stays empty, else it holds the bus's message.
bool RequestPowerAction(PowerRequest request, const QString& busAddress, bool interactive, QString* error = nullptr);

}  // namespace quorvel
