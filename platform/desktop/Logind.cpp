/*
 * Makes one blocking PowerOff or Suspend call to the login manager, over a bus connection opened
 * for that call and closed after it.
 */
#include "desktop/Logind.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QUuid>

namespace quorvel {

namespace {

constexpr char kService[] = "org.freedesktop.login1";
constexpr char kPath[] = "/org/freedesktop/login1";
constexpr char kInterface[] = "org.freedesktop.login1.Manager";
// Long enough for a polkit agent to ask the user.
constexpr int kCallTimeoutMs = 120000;

}  // namespace

bool RequestPowerAction(PowerRequest request, const QString& busAddress, bool interactive, QString* error) {
    // Qt keeps connections by name and hands back an existing one when the name is taken, whatever
    // the address, so each request uses a fresh name.
    const QString name = QStringLiteral("quorvel-power-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QDBusConnection bus = busAddress.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, name)
                                                   : QDBusConnection::connectToBus(busAddress, name);
        if (!bus.isConnected()) {
            if (error) *error = bus.lastError().message();
        } else {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                request == PowerRequest::PowerOff ? QStringLiteral("PowerOff") : QStringLiteral("Suspend"));
            call << interactive;
            // Blocks the calling thread without running its event loop until the answer or the
            // time-out.
            const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
            ok = reply.type() == QDBusMessage::ReplyMessage;
            if (!ok && error) *error = reply.errorMessage();
        }
    }
    // The block above has ended, so no local QDBusConnection still holds a reference that would
    // keep the connection open.
    QDBusConnection::disconnectFromBus(name);
    return ok;
}

}  // namespace quorvel
