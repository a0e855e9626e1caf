/*
 * Sends Inhibit and UnInhibit calls to the screen saver service and turns the replies into a
 * success flag and a cookie. Both requests go through one blocking helper, which picks the
 * connection from a bus address held for the whole process. An inhibition and its release must use
 * the same bus, so the address has to be set before the first request.
 */
#include "desktop/ScreenSaverInhibit.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>

namespace quorvel {

namespace {

constexpr char kService[] = "org.freedesktop.ScreenSaver";
constexpr char kPath[] = "/org/freedesktop/ScreenSaver";
constexpr char kInterface[] = "org.freedesktop.ScreenSaver";
// The connection must outlive the call: the desktop ends an inhibition when its owner disconnects.
constexpr char kConnectionName[] = "quorvel-screensaver";
constexpr int kCallTimeoutMs = 5000;

QString busAddress;

QDBusConnection Bus() {
    if (busAddress.isEmpty()) return QDBusConnection::sessionBus();
    return QDBusConnection::connectToBus(busAddress, QLatin1String(kConnectionName));
}

// Without a connection the result is a default message of type InvalidMessage, so callers need
// only test for ReplyMessage.
QDBusMessage Call(const char* method, const QList<QVariant>& arguments, QString* error) {
    QDBusConnection bus = Bus();
    if (!bus.isConnected()) {
        if (error) *error = bus.lastError().message();
        return {};
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), QLatin1String(method));
    call.setArguments(arguments);
    QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage && error) *error = reply.errorMessage();
    return reply;
}

}  // namespace

void SetScreenSaverBusAddress(const QString& address) {
    // Connecting again under a name still in use would return the old connection and ignore the
    // new address.
    if (!busAddress.isEmpty()) QDBusConnection::disconnectFromBus(QLatin1String(kConnectionName));
    busAddress = address;
}

bool InhibitScreenSaver(const QString& reason, quint32* cookie, QString* error) {
    const QString application =
        QCoreApplication::instance() ? QCoreApplication::applicationName() : QStringLiteral("Quorvel");
    const QDBusMessage reply = Call("Inhibit", {application, reason}, error);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    bool ok = false;
    // The cookie is written only if the first reply argument converts to a number; otherwise the
    // caller's value stays untouched.
    const quint32 value = reply.arguments().constFirst().toUInt(&ok);
    if (ok && cookie) *cookie = value;
    return ok;
}

bool UnInhibitScreenSaver(quint32 cookie, QString* error) {
    return Call("UnInhibit", {QVariant::fromValue(cookie)}, error).type() == QDBusMessage::ReplyMessage;
}

}  // namespace quorvel
