// The built program driven from outside, as a user at a desktop would: started on an X display with the demo
// disc in the image drive, the tracks selected and extracted with the mouse and the keyboard through xdotool,
// MP3 files that ffprobe accepts, and File > Exit ending the program cleanly with nothing left running.
// ctest runs it under xvfb-run, which gives it a display of its own; another window like the program's is on it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRasterWindow>
#include <QTemporaryDir>

#include "PrivateHome.h"
#include "desktop/Wait.h"
#include "foundation/Log.h"
#include "foundation/SettingsStore.h"
#include "os/QuorvelVersion.h"

namespace quorvel::testing {
namespace {

constexpr int kStartMs = 60000;
constexpr int kRipMs = 180000;
constexpr int kExitMs = 60000;
constexpr int kToolMs = 30000;
constexpr int kDemoTracks = 4;

struct ToolRun {
    int exitCode = -1;
    QString output;
};

// Runs an outside tool to its end (or its time limit).
ToolRun RunTool(const QString& program, const QStringList& arguments, int timeoutMs = kToolMs) {
    QProcess tool;
    tool.start(program, arguments);
    ToolRun run;
    if (!tool.waitForStarted(timeoutMs)) return run;
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return run;
    }
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.output = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    return run;
}

ToolRun Xdotool(const QStringList& arguments) { return RunTool(QStringLiteral("xdotool"), arguments); }

// Processes still running from the build tree's programs and helpers.
// Every process the program starts inherits this variable, which names the test run.
constexpr char kRunMarkerName[] = "QUORVEL_E2E_RUN";

// The processes of this run still alive: the build's programs that inherited the run's own marker from the
// program's environment (other tests may run the same programs at the same time).
QStringList ProgramsLeft(const QString& buildDir, const QByteArray& marker) {
    QStringList left;
    const QString root = QFileInfo(buildDir).canonicalFilePath();
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        pid.toInt(&number);
        if (!number || pid.toLongLong() == QCoreApplication::applicationPid()) continue;
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
        if (exe.isEmpty() ||
            !(exe.startsWith(root + QStringLiteral("/bin/")) || exe.startsWith(root + QStringLiteral("/libexec/"))))
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(marker))
            left << pid + u' ' + exe;
    }
    return left;
}

class OutsideJourney : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display (ctest gives it one)";
        ASSERT_TRUE(home_.isValid());
        build_ = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        env_ = PrivateHomeEnvironment(home_, QStringLiteral("xcb"));
        env_.insert(QString::fromLatin1(kRunMarkerName), QString::number(QCoreApplication::applicationPid()));
        marker_ = QByteArray(kRunMarkerName) + '=' + QByteArray::number(QCoreApplication::applicationPid());
        env_.insert(QStringLiteral("QUORVEL_DISC_IMAGES"), build_ + QStringLiteral("/share/quorvel/demo/demo.cue"));
        env_.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("rips")));
        ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("mp3")));

        // A user who has been here before, who left the program on the CD page, and wants MP3 files.
        const QString title = QString::fromUtf8(kProgramTitle);
        const auto set = [&](const char* section, const char* key, const QVariant& value) {
            WriteSetting(title, QLatin1String(section), QLatin1String(key), value);
        };
        ForgetLoadedSettings();
        set("Settings", "CurrentVersion",
            QStringLiteral("%1.%2").arg(QUORVEL_VERSION_MAJOR).arg(QUORVEL_VERSION_MINOR));
        set("Settings", "Language", 1);
        set("General", "Show Splash", false);
        set("Settings", "ActiveModule", QStringLiteral("CDRIPPER"));
        set("Settings", "Compress Audio", true);
        set("Settings", "MainLeft", 0);
        set("Settings", "MainTop", 0);
        set("Settings", "MainWidth", 13500);
        set("Settings", "MainHeight", 10500);
        set("CD", "CDRIP Out Path", home_.filePath(QStringLiteral("rips")));
        set("Compression", "Destination Path", home_.filePath(QStringLiteral("mp3")));
        set("Compression", "Using Software", QStringLiteral("LameDLL"));
        set("ID3", "ID3AutoShowWhenRIP", false);
        ForgetLoadedSettings();
    }
    void TearDown() override {
        if (quorvel_.state() != QProcess::NotRunning) {
            quorvel_.kill();
            quorvel_.waitForFinished();
        }
    }

    QString LogText() const {
        QFile log(home_.filePath(QStringLiteral("XDG_STATE_HOME/quorvel/")) + QLatin1String(kLogFileName));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    QStringList Mp3Files() const {
        return QDir(home_.filePath(QStringLiteral("mp3"))).entryList({QStringLiteral("*.mp3")}, QDir::Files);
    }

    // A home outside the shared temporary folder, as a user's is: the folder tree watches the home's parents,
    // and a folder that other programs keep changing would keep the window too busy to follow the keys.
    QTemporaryDir home_{QDir::currentPath() + QStringLiteral("/journey-home-XXXXXX")};
    QString build_;
    QProcessEnvironment env_;
    QByteArray marker_;  // "NAME=VALUE" as the run's processes carry it
    QProcess quorvel_;
};

TEST_F(OutsideJourney, FromStartToMp3FilesAndACleanExit) {
    const QString program = build_ + QStringLiteral("/bin/Quorvel");
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    quorvel_.setProcessEnvironment(env_);
    quorvel_.setProcessChannelMode(QProcess::ForwardedChannels);
    quorvel_.start(program, {});
    ASSERT_TRUE(quorvel_.waitForStarted(kToolMs));
    const QString pid = QString::number(quorvel_.processId());

    // The window is loaded (and the disc read into the CD page) once the log says so.
    ASSERT_EQ(WaitUntil(
                  [&] {
                      return LogText().contains(QStringLiteral("Main window loaded")) ||
                             quorvel_.state() == QProcess::NotRunning;
                  },
                  kStartMs),
              WaitResult::Done);
    ASSERT_EQ(quorvel_.state(), QProcess::Running) << LogText().toStdString();
    // Another program's window with a name like the program's, opened last, as on a desktop in use.
    QRasterWindow other;
    other.setTitle(QStringLiteral("Quorvel notes"));
    other.setGeometry(1000, 850, 200, 100);
    other.show();
    ASSERT_EQ(Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                       QStringLiteral("--pid"), QString::number(QCoreApplication::applicationPid())})
                  .exitCode,
              0);
    // Both conditions: by default xdotool takes a window that meets either.
    const ToolRun search = Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--all"),
                                    QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid,
                                    QStringLiteral("--name"), QStringLiteral("Quorvel")});
    ASSERT_EQ(search.exitCode, 0) << "no window of the program appeared";
    const QString window = search.output.split(u'\n').last();
    ASSERT_EQ(Xdotool({QStringLiteral("getwindowpid"), window}).output.toStdString(), pid.toStdString())
        << "another program's window was taken";
    ASSERT_EQ(Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}).exitCode, 0);
    const QStringList geometry =
        Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}).output.split(u'\n');
    int width = 0;
    int height = 0;
    for (const QString& line : geometry) {
        if (line.startsWith(QStringLiteral("WIDTH="))) width = line.mid(6).toInt();
        if (line.startsWith(QStringLiteral("HEIGHT="))) height = line.mid(7).toInt();
    }
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);

    // The track list fills the left of the CD page: a click there, Ctrl+A for every track, then CD > Extract
    // by the keyboard: File, back round to Help and CD, then down from Refresh TOC past CDDB and Store Titles.
    ASSERT_EQ(Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(width * 3 / 10),
                       QString::number(height * 6 / 10), QStringLiteral("click"), QStringLiteral("1")})
                  .exitCode,
              0);
    ASSERT_EQ(Xdotool({QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("ctrl+a")}).exitCode,
              0);
    ASSERT_EQ(Xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("alt+f"),
                       QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Down"), QStringLiteral("Down"),
                       QStringLiteral("Down"), QStringLiteral("Return")})
                  .exitCode,
              0);

    ASSERT_EQ(WaitUntil([&] { return Mp3Files().size() == kDemoTracks || quorvel_.state() == QProcess::NotRunning; },
                        kRipMs, 250),
              WaitResult::Done)
        << "MP3 files so far: " << Mp3Files().join(u',').toStdString() << "\n"
        << LogText().toStdString();
    ASSERT_EQ(quorvel_.state(), QProcess::Running);

    // File > Exit. While the rip window still has the main window disabled the keys are not taken, so they are
    // sent again until the program has gone.
    ASSERT_EQ(WaitUntil(
                  [&] {
                      if (quorvel_.state() == QProcess::NotRunning) return true;
                      Xdotool({QStringLiteral("windowfocus"), window});
                      Xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50"),
                               QStringLiteral("alt+f"), QStringLiteral("e")});
                      return quorvel_.waitForFinished(1000);
                  },
                  kExitMs, 1000),
              WaitResult::Done);
    EXPECT_EQ(quorvel_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quorvel_.exitCode(), 0);
    EXPECT_TRUE(LogText().trimmed().endsWith(QStringLiteral("Shutting down Quorvel!")));
    EXPECT_TRUE(ProgramsLeft(build_, marker_).isEmpty()) << ProgramsLeft(build_, marker_).join(u'\n').toStdString();

    const QStringList mp3s = Mp3Files();
    ASSERT_EQ(mp3s.size(), kDemoTracks);
    for (const QString& name : mp3s) {
        const QString path = home_.filePath(QStringLiteral("mp3/") + name);
        const ToolRun probe = RunTool(QStringLiteral("ffprobe"),
                                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                       QStringLiteral("stream=codec_name,sample_rate,channels:format=duration"),
                                       QStringLiteral("-of"), QStringLiteral("default=nw=1"), path});
        EXPECT_EQ(probe.exitCode, 0) << name.toStdString();
        EXPECT_TRUE(probe.output.contains(QStringLiteral("codec_name=mp3"))) << probe.output.toStdString();
        EXPECT_TRUE(probe.output.contains(QStringLiteral("sample_rate=44100")));
        EXPECT_TRUE(probe.output.contains(QStringLiteral("channels=2")));
        const qsizetype at = probe.output.indexOf(QStringLiteral("duration="));
        ASSERT_GE(at, 0);
        EXPECT_GT(probe.output.mid(at + 9).section(u'\n', 0, 0).toDouble(), 10.0) << name.toStdString();
    }
}

}  // namespace
}  // namespace quorvel::testing

int main(int argc, char** argv) {
    // On a display the test opens a window of its own next to the program's; without one it skips.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
