#include <gtest/gtest.h>

#include <QCoreApplication>

#include "foundation/PowerActions.h"
#include "tests/support/PrivateBusMock.h"

using namespace quorvel;

namespace {

// A bus of the test's own with the login manager mocked on it; the machine's buses are never touched.
class MockLoginManager : public ::testing::Test {
protected:
    void SetUp() override {
        const QString error =
            bus_.Start({QStringLiteral("-t"), QStringLiteral("logind")}, QStringLiteral("org.freedesktop.login1"));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        SetPowerBusAddress(bus_.Address());
    }

    void TearDown() override {
        SetPowerBusAddress({});
        bus_.Stop();
    }

    QByteArray Calls() const { return bus_.Calls(); }

    int argc_ = 0;
    QCoreApplication app_{argc_, nullptr};
    quorvel::testing::PrivateBusMock bus_;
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
    ASSERT_TRUE(bus_.StopMock());
    EXPECT_FALSE(SystemPowerAction(0));
    SetPowerBusAddress(QStringLiteral("unix:path=/nonexistent/bus"));
    EXPECT_FALSE(SystemPowerAction(1));
}
