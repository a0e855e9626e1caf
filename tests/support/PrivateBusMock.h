#pragma once
// A D-Bus of the test's own with one service mocked on it by python-dbusmock; the machine's buses are never
// touched. The mock logs every call it gets, so a test can read what reached it.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "desktop/Wait.h"

namespace quorvel::testing {

class PrivateBusMock {
public:
    ~PrivateBusMock() { Stop(); }

    // Starts the bus and the mock (`mockArguments` follow "python3 -m dbusmock --session -l LOG") and waits
    // until `service` is on the bus. An empty text on success, else what went wrong.
    QString Start(const QStringList& mockArguments, const QString& service) {
        if (!folder_.isValid()) return QStringLiteral("no temporary folder");
        bus_.setProgram(QStringLiteral("dbus-daemon"));
        bus_.setArguments(
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        bus_.start();
        if (!bus_.waitForStarted(10000)) return QStringLiteral("dbus-daemon is missing");
        while (!bus_.canReadLine())
            if (!bus_.waitForReadyRead(10000)) return QStringLiteral("dbus-daemon gave no address");
        address_ = QString::fromUtf8(bus_.readLine().trimmed());
        if (address_.isEmpty()) return QStringLiteral("dbus-daemon gave no address");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        mock_.setProcessEnvironment(env);
        mock_.setProgram(QStringLiteral("/usr/bin/python3"));
        mock_.setArguments(QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                                       QStringLiteral("-l"), LogPath()} +
                           mockArguments);
        mock_.setProcessChannelMode(QProcess::ForwardedChannels);
        mock_.start();
        if (!mock_.waitForStarted(10000)) return QStringLiteral("python3 -m dbusmock did not start");

        QDBusConnection watcher = Connection();
        if (!watcher.isConnected()) return QStringLiteral("cannot reach the private bus");
        const auto registered = [&] { return watcher.interface()->isServiceRegistered(service).value(); };
        if (WaitUntil(registered, 30000, 20) != WaitResult::Done) return QStringLiteral("the mock did not come up");
        return {};
    }

    // Ends the mock, leaving the bus: the service is then gone.
    bool StopMock() {
        mock_.terminate();
        return mock_.waitForFinished(10000);
    }

    void Stop() {
        QDBusConnection::disconnectFromBus(kWatcher);
        for (QProcess* p : {&mock_, &bus_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
            p->waitForFinished(5000);
        }
    }

    const QString& Address() const { return address_; }
    QDBusConnection Connection() const { return QDBusConnection::connectToBus(address_, kWatcher); }
    QString LogPath() const { return folder_.filePath(QStringLiteral("calls.log")); }
    QByteArray Calls() const {
        QFile log(LogPath());
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

private:
    inline static const QString kWatcher = QStringLiteral("test-watcher");
    QTemporaryDir folder_;
    QProcess bus_;
    QProcess mock_;
    QString address_;
};

}  // namespace quorvel::testing
