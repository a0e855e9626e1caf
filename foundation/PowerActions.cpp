/*
 * Turns a method number into a request to the login manager, on a bus whose address is shared
 * under a mutex.
 */
#include "foundation/PowerActions.h"

#include <mutex>

#include "desktop/Logind.h"
#include "foundation/Log.h"

namespace quorvel {

namespace {

std::mutex busMutex;
QString powerBusAddress;

// Returns a copy, so the lock is not held during the request.
QString BusAddress() {
    std::lock_guard lock(busMutex);
    return powerBusAddress;
}

}  // namespace

void SetPowerBusAddress(const QString& address) {
    std::lock_guard lock(busMutex);
    powerBusAddress = address;
}

bool SystemPowerAction(int method) {
    // An unknown method such as 2 ends here, with nothing sent or logged.
    if (method != 0 && method != 1) return false;
    QString error;
    const bool ok =
        RequestPowerAction(method == 0 ? PowerRequest::PowerOff : PowerRequest::Suspend, BusAddress(), true, &error);
    if (!ok) LogWrite(kLogProgram, QStringLiteral("Power action refused: ") + error, 2);
    return ok;
}

}  // namespace quorvel
