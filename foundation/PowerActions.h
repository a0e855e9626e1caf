#pragma once
// The power action after a batch: power off (method 0) or suspend (method 1), through the login manager.

#include <QString>

namespace quorvel {

// True when the system accepted the action; any other method does nothing and gives false.
bool SystemPowerAction(int method);
// The bus the login manager is asked on; empty (the default) is the system bus.
void SetPowerBusAddress(const QString& address);

}  // namespace quorvel
