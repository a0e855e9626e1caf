// The desktop switches: the screen saver kept away through a mocked org.freedesktop.ScreenSaver on a private
// bus, disc autorun through the desktop's media-handling setting in a settings file of the test's own, and
// the power action after a job through a mocked login manager.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "MainFixture.h"
#include "desktop/MediaAutorun.h"
#include "desktop/ScreenSaverInhibit.h"
#include "desktop/Wait.h"
#include "foundation/PowerActions.h"
#include "foundation/SettingsKeys.h"
#include "foundation/ui/frmNotify.h"
#include "shell/main/DesktopSwitches.h"
#include "shell/main/MainCommands.h"
#include "shell/main/RunningJob.h"
#include "shell/options/OptionsHost.h"
#include "shell/pages/audiopool/AudioPoolPage.h"
#include "shell/pages/cdripper/CdRipperPage.h"
#include "tests/support/PrivateBusMock.h"

namespace quorvel::testing {
namespace {

constexpr char kScreenSaver[] = "org.freedesktop.ScreenSaver";
constexpr char kScreenSaverPath[] = "/org/freedesktop/ScreenSaver";

// A bus of the test's own with the screen saver mocked on it; the machine's buses are never touched.
class MockScreenSaver : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        const QString error =
            bus_.Start({QLatin1String(kScreenSaver), QLatin1String(kScreenSaverPath), QLatin1String(kScreenSaver)},
                       QLatin1String(kScreenSaver));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        QDBusConnection watcher = bus_.Connection();
        AddMethod(watcher, "Inhibit", "ss", "u", "ret = 7");
        AddMethod(watcher, "UnInhibit", "u", "", "");
        SetScreenSaverBusAddress(bus_.Address());
    }

    void TearDown() override {
        SetScreenSaverSuspended(true);
        SetScreenSaverBusAddress({});
        bus_.Stop();
        MainTest::TearDown();
    }

    static void AddMethod(QDBusConnection& bus, const char* name, const char* in, const char* out, const char* code) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(QLatin1String(kScreenSaver), QLatin1String(kScreenSaverPath),
                                           QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddMethod"));
        call << QLatin1String(kScreenSaver) << QLatin1String(name) << QLatin1String(in) << QLatin1String(out)
             << QLatin1String(code);
        const QDBusMessage reply = bus.call(call);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    QByteArray Calls() const { return bus_.Calls(); }

    PrivateBusMock bus_;
};

TEST_F(MockScreenSaver, TheScreenSaverIsInhibitedOnceAndHandedBackWithItsCookie) {
    SetScreenSaverSuspended(true);  // restoring what was never suspended asks nothing
    EXPECT_FALSE(Calls().contains("Inhibit"));
    SetScreenSaverSuspended(false);
    SetScreenSaverSuspended(false);
    EXPECT_TRUE(ScreenSaverSuspended());
    EXPECT_EQ(Calls().count("Inhibit"), 1) << Calls().toStdString();
    SetScreenSaverSuspended(true);
    EXPECT_FALSE(ScreenSaverSuspended());
    EXPECT_TRUE(Calls().contains("UnInhibit 7")) << Calls().toStdString();
    EXPECT_EQ(Calls().count("UnInhibit"), 1);
}

TEST_F(MockScreenSaver, TheOptionAloneNeverSwitchesTheScreenSaverOff) {
    InstallMainOptionsHost(true);
    CurrentOptionsHost().SetScreenSaverSuspended(false);
    EXPECT_FALSE(ScreenSaverSuspended());
    SetRunningJobStop([] { ClearRunningJob(); });
    CurrentOptionsHost().SetScreenSaverSuspended(false);
    EXPECT_TRUE(ScreenSaverSuspended());
    ClearRunningJob();
    CurrentOptionsHost().SetScreenSaverSuspended(true);
    EXPECT_FALSE(ScreenSaverSuspended());
    EXPECT_EQ(Calls().count("UnInhibit"), 1) << Calls().toStdString();
    InstallMainOptionsHost(false);
}

TEST_F(MockScreenSaver, WithNoServiceTheJobGoesOnUninhibited) {
    ASSERT_TRUE(bus_.StopMock());
    quint32 cookie = 0;
    QString error;
    EXPECT_FALSE(InhibitScreenSaver(QStringLiteral("test"), &cookie, &error));
    EXPECT_FALSE(error.isEmpty());
    SetScreenSaverSuspended(false);
    EXPECT_TRUE(ScreenSaverSuspended());
    SetScreenSaverSuspended(true);  // nothing to hand back
    EXPECT_FALSE(ScreenSaverSuspended());
}

// The login manager mocked on a bus of the test's own, and every count-down box run out as if left alone.
class MockLoginManager : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        const QString error =
            bus_.Start({QStringLiteral("-t"), QStringLiteral("logind")}, QStringLiteral("org.freedesktop.login1"));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        SetPowerBusAddress(bus_.Address());
        QObject::connect(&boxes_, &QTimer::timeout, &boxes_, [] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<frmNotify*>(widget); box && box->IsLoaded() && box->CountdownRunning())
                    while (box->IsLoaded() && box->ExitButton() == 0) box->FadeOutTimerTick();
        });
        boxes_.start(10);
    }
    void TearDown() override {
        boxes_.stop();
        SetPowerBusAddress({});
        bus_.Stop();
        MainTest::TearDown();
    }
    QByteArray Calls() const { return bus_.Calls(); }

    PrivateBusMock bus_;
    QTimer boxes_;
};

TEST_F(MockLoginManager, AfterARipOrABatchTheMachineIsSuspendedWhenAskedFor) {
    WriteSeenSettings();
    ASSERT_TRUE(Main({}));
    frmMain* window = Window();
    ASSERT_NE(window, nullptr);
    // Not asked for: nothing reaches the login manager.
    emit window->CdRipper()->ExtractionFinished();
    EXPECT_FALSE(Calls().contains("Suspend"));
    AppSettings.General.PowerOff = true;
    AppSettings.General.PowerOffMethod = 1;
    emit window->CdRipper()->ExtractionFinished();
    EXPECT_EQ(Calls().count("Suspend True"), 1) << Calls().toStdString();
    emit window->AudioPool()->BatchFinished();
    EXPECT_EQ(Calls().count("Suspend True"), 2) << Calls().toStdString();
    // A job the user stopped is followed by nothing.
    AppSettings.Runtime.StopRip = true;
    emit window->CdRipper()->ExtractionFinished();
    EXPECT_EQ(Calls().count("Suspend True"), 2);
    AppSettings.Runtime.StopRip = false;
    // Power off goes through the shut-down, which asks for it once everything is saved.
    AppSettings.General.PowerOffMethod = 0;
    emit window->CdRipper()->ExtractionFinished();
    EXPECT_TRUE(window->Unloading());
    EXPECT_TRUE(Calls().contains("PowerOff True")) << Calls().toStdString();
}

// The desktop's settings live in a file under the test's private configuration folder.
class DesktopAutorun : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        qputenv("GSETTINGS_BACKEND", "keyfile");
    }
    void TearDown() override {
        qunsetenv("GSETTINGS_BACKEND");
        MainTest::TearDown();
    }
    static bool Volatile(const char* key) {
        ForgetLoadedSettings();
        return ReadTableSetting(*FindSettingKey(QStringLiteral("Volatile"), QLatin1String(key))).toBool();
    }
};

TEST_F(DesktopAutorun, SuppressedAutorunComesBackAfterACrashedRun) {
    ASSERT_TRUE(MediaAutorunAvailable()) << "gsettings or the media-handling schema is missing";
    ASSERT_EQ(ReadMediaAutorunNever(), false);
    SetCDAutoPlay(false);
    EXPECT_EQ(ReadMediaAutorunNever(), true);
    EXPECT_TRUE(Volatile("DataPendingNoDrive"));

    // The run crashes here. The next one suppresses again and must not take "off" for the user's own value.
    ForgetLoadedSettings();
    SetCDAutoPlay(false);
    EXPECT_EQ(ReadMediaAutorunNever(), true);
    SetCDAutoPlay(true);
    EXPECT_EQ(ReadMediaAutorunNever(), false);
    EXPECT_FALSE(Volatile("DataPendingNoDrive"));
    // Nothing pending: a restore leaves the user's later choice alone.
    ASSERT_TRUE(WriteMediaAutorunNever(true));
    SetCDAutoPlay(true);
    EXPECT_EQ(ReadMediaAutorunNever(), true);
    // A user who had autorun off gets it off again.
    SetCDAutoPlay(false);
    SetCDAutoPlay(true);
    EXPECT_EQ(ReadMediaAutorunNever(), true);
}

TEST_F(DesktopAutorun, ADesktopWithoutTheSwitchIsLeftAlone) {
    // Without a settings store of its own the desktop forgets every write; nothing may be recorded as changed.
    qputenv("GSETTINGS_BACKEND", "memory");
    SetCDAutoPlay(false);
    EXPECT_FALSE(Volatile("DataPendingNoDrive"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(home_.path()));
    EXPECT_FALSE(MediaAutorunAvailable());
    SetCDAutoPlay(false);
    EXPECT_FALSE(Volatile("DataPendingNoDrive"));
    qputenv("PATH", path);
}

TEST_F(DesktopAutorun, TheProgramSuppressesAutorunFromStartToShutDown) {
    WriteSeenSettings();
    WriteSetting(QString::fromUtf8(kProgramTitle), QStringLiteral("General"), QStringLiteral("CDInsertTurnOff"), true);
    ForgetLoadedSettings();
    ASSERT_TRUE(Main({}));
    EXPECT_EQ(ReadMediaAutorunNever(), true);
    Window()->close();
    EXPECT_EQ(ReadMediaAutorunNever(), false);
}

}  // namespace
}  // namespace quorvel::testing
