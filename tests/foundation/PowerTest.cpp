#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "desktop/Wait.h"
#include "foundation/PowerActions.h"

using namespace quorvel;

namespace {

// A bus of the test's own with the login manager mocked on it; the machine's buses are never touched.
class MockLoginManager : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        bus_.setProgram(QStringLiteral("dbus-daemon"));
        bus_.setArguments(
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        bus_.start();
        ASSERT_TRUE(bus_.waitForStarted(10000)) << "dbus-daemon is missing";
        while (!bus_.canReadLine()) ASSERT_TRUE(bus_.waitForReadyRead(10000));
        address_ = QString::fromUtf8(bus_.readLine().trimmed());
        ASSERT_FALSE(address_.isEmpty());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        mock_.setProcessEnvironment(env);
        mock_.setProgram(QStringLiteral("/usr/bin/python3"));
        mock_.setArguments({QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                            QStringLiteral("-t"), QStringLiteral("logind"), QStringLiteral("-l"), LogPath()});
        mock_.setProcessChannelMode(QProcess::ForwardedChannels);
        mock_.start();
        ASSERT_TRUE(mock_.waitForStarted(10000));

        QDBusConnection watcher = QDBusConnection::connectToBus(address_, QStringLiteral("test-watcher"));
        ASSERT_TRUE(watcher.isConnected());
        const auto registered = [&] {
            return watcher.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")).value();
        };
        ASSERT_EQ(WaitUntil(registered, 30000, 20), WaitResult::Done) << "the mock did not come up";
        SetPowerBusAddress(address_);
    }

    void TearDown() override {
        SetPowerBusAddress({});
        QDBusConnection::disconnectFromBus(QStringLiteral("test-watcher"));
        for (QProcess* p : {&mock_, &bus_}) {
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
        }
    }

    QString LogPath() const { return folder_.filePath(QStringLiteral("calls.log")); }
    QByteArray Calls() const {
        QFile log(LogPath());
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    int argc_ = 0;
    QCoreApplication app_{argc_, nullptr};
    QTemporaryDir folder_;
    QProcess bus_;
    QProcess mock_;
    QString address_;
};

}  // namespace

TEST_F(MockLoginManager, PowerOffAndSuspendReachTheLoginManager) {
    EXPECT_TRUE(SystemPowerAction(0));
    EXPECT_TRUE(Calls().contains("PowerOff True")) << Calls().toStdString();
    EXPECT_TRUE(SystemPowerAction(1));
    EXPECT_TRUE(Calls().contains("Suspend True")) << Calls().toStdString();
    const QByteArray before = Calls();
    EXPECT_FALSE(SystemPowerAction(2));
    EXPECT_EQ(Calls(), before);
}

TEST_F(MockLoginManager, ARefusalIsReportedAsFailure) {
    // With the manager gone, the request has nobody to accept it.
    mock_.terminate();
    ASSERT_TRUE(mock_.waitForFinished(10000));
    EXPECT_FALSE(SystemPowerAction(0));
    SetPowerBusAddress(QStringLiteral("unix:path=/nonexistent/bus"));
    EXPECT_FALSE(SystemPowerAction(1));
}
