// The queue file's one owner, from outside: a queue file that an ordinary user cannot read (mode 000, or root's
// with mode 600, what a run with sudo leaves) is left as it is and the user is told; a second copy started on
// the home of a running program leaves that program's queue alone and says so. The program's start and end are
// the built program's, or the harness that runs the same start-up and shut-down steps.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>

#include "cd/pool/AudioPool.h"
#include "cd/pool/AudioQueueFile.h"
#include "desktop/Wait.h"
#include "foundation/Log.h"
#include "foundation/SettingsStore.h"

namespace quorvel::testing {
namespace {

constexpr uid_t kNobody = 65534;
constexpr int kRunMs = 30000;

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "QueueOwnerTest";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

struct ChildRun {
    int exitCode = -1;
    QString output;
};

class QueueOwnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        // Under /tmp, so that an ordinary user can reach it.
        char pattern[] = "/tmp/quorvel-owner-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = QString::fromLatin1(pattern);
        ASSERT_EQ(chmod(pattern, 0755), 0);
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("HOME"), home_);
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            const QString folder = home_ + u'/' + QString::fromLatin1(v);
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env_.insert(QString::fromLatin1(v), folder);
            saved_.emplace_back(v, qgetenv(v));
            qputenv(v, QFile::encodeName(folder));
        }
        env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        state_ = home_ + QStringLiteral("/XDG_STATE_HOME/quorvel");
        QDir().mkpath(state_);
        queue_ = state_ + u'/' + QLatin1String(kAudioQueueFileName);
        // A run of this version was here before: no first-run question, no splash.
        const QString title = QString::fromUtf8(kProgramTitle);
        ForgetLoadedSettings();
        WriteSetting(title, QStringLiteral("Settings"), QStringLiteral("CurrentVersion"), QStringLiteral("1.60"));
        WriteSetting(title, QStringLiteral("Settings"), QStringLiteral("Language"), 1);
        WriteSetting(title, QStringLiteral("General"), QStringLiteral("Show Splash"), false);
        ForgetLoadedSettings();
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) qputenv(name, value);
        ForgetLoadedSettings();
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), home_});
    }

    static QString Tests() { return QCoreApplication::applicationDirPath(); }

    // A queue file of `jobs` compress jobs; its bytes.
    QByteArray WriteQueue(int jobs) const {
        AudioPool pool;
        for (int i = 1; i <= jobs; ++i) {
            AudioPoolItem job;
            job.Kind = kPoolCompressFile;
            job.Checked = true;
            job.WavFileInfo.Path = QStringLiteral("/music/%1.wav").arg(i);
            pool.Items.push_back(job);
        }
        EXPECT_EQ(SaveAudioQueue(pool, queue_), 0);
        return Bytes();
    }
    QByteArray Bytes() const {
        QFile file(queue_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    int JobsOnDisk() const {
        AudioPool pool;
        return LoadAudioQueue(pool, queue_) == 0 ? static_cast<int>(pool.Count()) : -1;
    }

    ChildRun Start(const QStringList& command) const {
        QProcess process;
        process.setProcessEnvironment(env_);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(command.first(), command.mid(1));
        ChildRun run;
        if (!process.waitForStarted(kRunMs) || !process.waitForFinished(kRunMs)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.output = QString::fromUtf8(process.readAllStandardOutput());
        return run;
    }
    ChildRun Harness() const { return Start({Tests() + QStringLiteral("/QueueStartProgram")}); }

    QString LogText() const {
        QFile log(state_ + u'/' + QLatin1String(kLogFileName));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QString home_, state_, queue_;
    QProcessEnvironment env_;
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

// What a run of the program as an ordinary user meets: its own file of mode 000, or root's of mode 600; and a
// copy run with sudo that holds the queue.
TEST_F(QueueOwnerTest, UnreadableQueueFileIsLeftAsItIsAndTheUserIsTold) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a program as another user";
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) GTEST_SKIP() << "setpriv is missing";
    const QStringList asNobody = {setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                  QStringLiteral("--clear-groups")};
    if (Start(asNobody + QStringList{QStringLiteral("/bin/true")}).exitCode != 0)
        GTEST_SKIP() << "cannot run a program as an ordinary user here";
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        QProcess::execute(QStringLiteral("chown"),
                          {QStringLiteral("-R"), QStringLiteral("65534:65534"), env_.value(QString::fromLatin1(v))});
    struct Case {
        const char* name;
        uid_t owner;
        mode_t mode;
    };
    for (const Case& c : {Case{"the user's, mode 000", kNobody, 0000}, Case{"root's, mode 600", 0, 0600}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(queue_);
        const QByteArray before = WriteQueue(8);
        const QByteArray path = QFile::encodeName(queue_);
        ASSERT_EQ(chown(path.constData(), c.owner, c.owner), 0);
        ASSERT_EQ(chmod(path.constData(), c.mode), 0);

        const ChildRun run = Start(asNobody + QStringList{Tests() + QStringLiteral("/QueueStartProgram")});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.output.contains(QStringLiteral("MESSAGE Unable to read the audio queue file: ") + queue_))
            << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("POOL 0"))) << run.output.toStdString();
        struct stat st {};
        ASSERT_EQ(stat(path.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(JobsOnDisk(), 8);
    }

    // A copy run with sudo holds the queue, in a lock file of root's: the user's copy still sees the lock.
    const QByteArray lockPath = QFile::encodeName(queue_ + QStringLiteral(".lock"));
    const int lock = open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(fchown(lock, 0, 0), 0);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    const ChildRun run = Start(asNobody + QStringList{Tests() + QStringLiteral("/QueueStartProgram")});
    close(lock);
    EXPECT_TRUE(run.output.contains(QStringLiteral("MESSAGE Another Quorvel! is running"))) << run.output.toStdString();
}

// The built program runs with a queue of two jobs; a second copy on its home neither takes them up nor writes
// the file, and says so. Once the first has ended, the next start owns the queue again.
TEST_F(QueueOwnerTest, SecondCopyLeavesTheRunningCopysQueueAlone) {
    const QByteArray before = WriteQueue(2);
    QProcess first;
    first.setProcessEnvironment(env_);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(Tests() + QStringLiteral("/../bin/Quorvel"), {});
    ASSERT_TRUE(first.waitForStarted(kRunMs));
    ASSERT_EQ(WaitUntil(
                  [&] {
                      return LogText().contains(QStringLiteral("Main window loaded")) ||
                             first.state() == QProcess::NotRunning;
                  },
                  kRunMs),
              WaitResult::Done);
    ASSERT_EQ(first.state(), QProcess::Running) << LogText().toStdString();

    const ChildRun second = Harness();
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(
        second.output.contains(QStringLiteral("MESSAGE Another Quorvel! is running and keeps the audio queue.")))
        << second.output.toStdString();
    EXPECT_TRUE(second.output.contains(QStringLiteral("POOL 0"))) << second.output.toStdString();
    EXPECT_EQ(Bytes(), before);

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(kRunMs));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(JobsOnDisk(), 2);

    const ChildRun third = Harness();
    EXPECT_FALSE(third.output.contains(QStringLiteral("MESSAGE"))) << third.output.toStdString();
    EXPECT_TRUE(third.output.contains(QStringLiteral("POOL 2"))) << third.output.toStdString();
    EXPECT_EQ(JobsOnDisk(), 3);
}

// What killed runs left in the output folders and beside the settings and the queue goes at the next start of
// the built program; what a running writer (this test) holds, and files of other names, stay.
TEST_F(QueueOwnerTest, StartUpRemovesTheTemporariesOfEndedRunsOnly) {
    const QString music = home_ + QStringLiteral("/music"), encoded = home_ + QStringLiteral("/encoded");
    QDir().mkpath(music);
    QDir().mkpath(encoded);
    const QString title = QString::fromUtf8(kProgramTitle);
    WriteSetting(title, QStringLiteral("CD"), QStringLiteral("CDRIP Out Path"), music);
    WriteSetting(title, QStringLiteral("Compression"), QStringLiteral("Destination Path"), encoded);
    ForgetLoadedSettings();
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(ended.waitForStarted(kRunMs));
    const QString dead = QString::number(ended.processId()), alive = QString::number(getpid());
    ASSERT_TRUE(ended.waitForFinished(kRunMs));
    const QStringList stale = {
        music + QStringLiteral("/..01 One.rip.wav.quorvel-") + dead + QStringLiteral("-Ab3dEf"),
        encoded + QStringLiteral("/.quorvel-") + dead + QStringLiteral("-Ab3dEf.mp3"),
        state_ + QStringLiteral("/.quorvelaudioqueuetmp.que.quorvel-") + dead + QStringLiteral("-Ab3dEf")};
    const QStringList kept = {encoded + QStringLiteral("/.quorvel-") + alive + QStringLiteral("-Ab3dEf.mp3"),
                              encoded + QStringLiteral("/.notes.Ab3dEf"), music + QStringLiteral("/01 One.wav")};
    for (const QString& path : stale + kept) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    QProcess program;
    program.setProcessEnvironment(env_);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(Tests() + QStringLiteral("/../bin/Quorvel"), {});
    ASSERT_TRUE(program.waitForStarted(kRunMs));
    ASSERT_EQ(WaitUntil(
                  [&] {
                      return LogText().contains(QStringLiteral("Main window loaded")) ||
                             program.state() == QProcess::NotRunning;
                  },
                  kRunMs),
              WaitResult::Done);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(kRunMs));
    for (const QString& path : stale) EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    for (const QString& path : kept) EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
}

}  // namespace
}  // namespace quorvel::testing
