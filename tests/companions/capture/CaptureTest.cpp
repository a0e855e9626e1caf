/*
 * Runs the capture program as a child process and checks the file it writes and the status it ends
 * with. Each test starts the program with a capture file and usually an encoder command, for which
 * a shell script or a sleep stands in. The file holds a four-byte process id followed by the
 * encoder's output; the tests use that id to compare with the shell's own and to see whether the
 * process is gone.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <cerrno>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class CaptureProgram : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // The build tree's helper folder, beside the tests folder this binary runs from.
    static QString Program() {
        const QFileInfo self(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
        return self.absoluteDir().absoluteFilePath(QStringLiteral("../libexec/quorvel/quorvel-capture"));
    }
    QString CaptureFile() const { return folder_.filePath(QStringLiteral("QVLtest")); }
    // Gives an empty array when the file cannot be opened, so a caller can poll before it exists.
    QByteArray Captured() const {
        QFile f(CaptureFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Decodes the first four bytes, lowest first: D2 04 00 00 is 1234. Fewer than four give 0. The
    // cast to unsigned char keeps bytes above 0x7F from being sign-extended.
    static quint32 Pid(const QByteArray& captured) {
        if (captured.size() < 4) return 0;
        const auto b = [&](int i) { return static_cast<quint32>(static_cast<unsigned char>(captured[i])); };
        return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
    }

    // Runs the capture program on a shell script; gives its exit status.
    int Run(const QString& script) {
        QProcess p;
        p.start(Program(), {CaptureFile(), QStringLiteral("/bin/sh"), QStringLiteral("-c"), script});
        EXPECT_TRUE(p.waitForFinished(20000));
        // -1 means the capture program itself was killed, which no exit code from 0 to 255 can be
        // mistaken for.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QTemporaryDir folder_;
};

}  // namespace

TEST_F(CaptureProgram, TheFileBeginsWithTheEncodersIdThenItsOutput) {
    // The shell prints its own id, so the stored id must be that of the encoder process itself.
    // Both output streams must land in the file in the order written.
    ASSERT_EQ(Run(QStringLiteral("echo $$; echo to-error >&2; printf tail")), 0);
    const QByteArray captured = Captured();
    const QByteArray pid = QByteArray::number(Pid(captured));
    EXPECT_EQ(captured.mid(4), pid + "\nto-error\ntail");
}

TEST_F(CaptureProgram, EndsWithTheEncodersExitStatus) {
    struct Case {
        const char* script;
        int status;
    } cases[] = {
        {"exit 0", 0}, {"exit 3", 3}, {"exit 255", 255}, {"kill -KILL $$", 128 + 9}, {"kill -SEGV $$", 128 + 11}};
    // An encoder killed by a signal is reported as 128 plus the signal number, so SIGKILL gives
    // 137.
    for (const Case& c : cases) EXPECT_EQ(Run(QLatin1String(c.script)), c.status) << c.script;

    QProcess missing;
    missing.start(Program(), {CaptureFile(), folder_.filePath(QStringLiteral("no-such-encoder"))});
    ASSERT_TRUE(missing.waitForFinished(20000));
    EXPECT_EQ(missing.exitCode(), 127);
    EXPECT_TRUE(Captured().contains("cannot run")) << Captured().toStdString();

    QProcess usage;
    usage.start(Program(), {CaptureFile()});
    ASSERT_TRUE(usage.waitForFinished(20000));
    EXPECT_EQ(usage.exitCode(), 125);
}

TEST_F(CaptureProgram, EndingTheCaptureProgramEndsTheEncoder) {
    QProcess p;
    p.start(Program(), {CaptureFile(), QStringLiteral("/bin/sleep"), QStringLiteral("60")});
    ASSERT_TRUE(p.waitForStarted(20000));
    // The id is written before the encoder runs; nothing announces it, so look until it is there.
    QDeadlineTimer deadline(20000);
    while (Captured().size() < 4) {
        // Serves as both the 20 ms pause between looks and the check that the program has not
        // ended early.
        ASSERT_FALSE(p.waitForFinished(20));
        ASSERT_FALSE(deadline.hasExpired());
    }
    const quint32 encoder = Pid(Captured());
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 128 + 15);
    // Signal 0 delivers nothing and just tests whether the process exists. A zombie would still
    // count, so ESRCH means the encoder has also been reaped.
    EXPECT_EQ(kill(static_cast<pid_t>(encoder), 0), -1);
    EXPECT_EQ(errno, ESRCH);
}
