// The built program from outside: started with a private home, it ends in order on SIGTERM and SIGINT.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "PrivateHome.h"
#include "desktop/Wait.h"
#include "foundation/Log.h"
#include "foundation/SettingsStore.h"

namespace quorvel::testing {
namespace {

// The parameter is the signal to send. Each signal gets a new fixture and so a new home, whose log
// cannot hold lines from the run before.
class MainProgram : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        env_ = PrivateHomeEnvironment(home_, QStringLiteral("offscreen"));
        // A run of this version was here before: no first-run question, no splash.
        const QString title = QString::fromUtf8(kProgramTitle);
        // Both signals can be tested in one process, so settings loaded for an earlier home are
        // dropped before the writes.
        ForgetLoadedSettings();
        WriteSetting(title, QStringLiteral("Settings"), QStringLiteral("CurrentVersion"), QStringLiteral("1.60"));
        WriteSetting(title, QStringLiteral("Settings"), QStringLiteral("Language"), 1);
        WriteSetting(title, QStringLiteral("General"), QStringLiteral("Show Splash"), false);
        ForgetLoadedSettings();
    }

    // Reads the whole log anew at each call, so it can be polled. Until the program has created
    // the file the answer is an empty string.
    QString LogText() const {
        QFile log(home_.filePath(QStringLiteral("XDG_STATE_HOME/quorvel/")) + QLatin1String(kLogFileName));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QTemporaryDir home_;
    QProcessEnvironment env_;
};

TEST_P(MainProgram, ASignalRunsTheOrderlyShutDown) {
    static int argc = 1;
    static char name[] = "MainProgramTest";
    static char* argv[] = {name, nullptr};
    // A process may have only one application object, and this body runs once per signal, so it is
    // static, as are the arguments it refers to.
    static QCoreApplication app(argc, argv);
    // Test binaries live in the build tree's tests/, beside its bin/.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Quorvel");
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();

    QProcess quorvel;
    quorvel.setProcessEnvironment(env_);
    quorvel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    quorvel.start(program, {});
    ASSERT_TRUE(quorvel.waitForStarted(10000));
    // The wait also ends when the program dies, so a failed start is noticed at once and not after
    // 30 seconds. A signal sent before the program handles it would simply kill it.
    ASSERT_EQ(WaitUntil(
                  [&] {
                      return LogText().contains(QStringLiteral("Main window loaded")) ||
                             quorvel.state() == QProcess::NotRunning;
                  },
                  30000),
              WaitResult::Done);
    // This must come before the kill: processId() is 0 for a process that has ended, and kill with
    // 0 signals the test's own process group.
    ASSERT_EQ(quorvel.state(), QProcess::Running) << LogText().toStdString();
    ::kill(static_cast<pid_t>(quorvel.processId()), GetParam());
    ASSERT_TRUE(quorvel.waitForFinished(30000));
    // A process killed by the signal itself would report CrashExit.
    EXPECT_EQ(quorvel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quorvel.exitCode(), 0);
    const QStringList lines = LogText().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().trimmed().endsWith(QStringLiteral("Shutting down Quorvel!")))
        << lines.last().toStdString();
    ForgetLoadedSettings();
    // SetUp never wrote MainWidth, so a value here shows that the shut-down stored the window's
    // size.
    EXPECT_FALSE(ReadSetting(QString::fromUtf8(kProgramTitle), QStringLiteral("Settings"), QStringLiteral("MainWidth"),
                             QString())
                     .toString()
                     .isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Signals, MainProgram, ::testing::Values(SIGTERM, SIGINT));

}  // namespace
}  // namespace quorvel::testing
