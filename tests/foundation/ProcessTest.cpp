/*
 * Starts real system programs through RunExternalEncoder and checks what reaches them and what
 * comes back: arguments, exit status, captured output, working folder and priority. The Run helper
 * starts a program, waits for it, collects and deletes the capture file and returns the status;
 * tests that must look at a program while it runs call RunExternalEncoder themselves. A capture
 * file begins with the encoder's process id in four bytes, followed by the output, and CapturedPid
 * and Output take the two apart. The last test covers the start-up removal of capture files whose
 * run has ended.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "FoundationFixture.h"
#include "foundation/ExternalProcess.h"
#include "foundation/FileNames.h"
#include "foundation/Paths.h"
#include "foundation/StaleTemporaries.h"
#include "os/ByteReader.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

class ProcessTest : public FoundationTest {
protected:
    // Runs a program to its end; gives its exit status and, when captured, the capture file's bytes.
    int Run(const QString& program, const QStringList& arguments, const LaunchOptions& options,
            QByteArray* captured = nullptr, const QString& folder = {}) {
        std::shared_ptr<EncoderProcess> process;
        ExternalEncoderFiles files;
        // No exit status can be -1000, so a start that failed is not mistaken for a program that
        // failed.
        if (!RunExternalEncoder(program, arguments, folder, process, options, files)) return -1000;
        EXPECT_TRUE(files.BatchFile.isEmpty());
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns an
        // int.
        EXPECT_TRUE(process->WaitForExit(20000));
        if (options.Capture) {
            EXPECT_TRUE(QFileInfo(files.CaptureFile).fileName().startsWith(QStringLiteral(".QVL.quorvel-")));
            captureFiles_ << files.CaptureFile;
            // Must be read before the file is removed just below; afterwards only its name is
            // left, in captureFiles_.
            if (captured) *captured = Read(files.CaptureFile);
            QFile::remove(files.CaptureFile);
        }
        return process->ExitStatus();
    }

    // Skips the four bytes of the process id.
    static QByteArray Output(const QByteArray& captured) { return captured.mid(4); }
    // Lowest byte first: D2 04 00 00 is 1234.
    static std::uint32_t CapturedPid(const QByteArray& captured) {
        ByteReader reader(captured.constData(), static_cast<std::size_t>(captured.size()));
        return reader.U32LE();
    }

    // Names of the capture files in the order of the runs, kept after the files are gone so that a
    // test can compare them.
    QStringList captureFiles_;
};

}  // namespace

TEST_F(ProcessTest, TitlesReachTheEncoderAsOneArgumentEach) {
    const QString folder = Path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Titles that a path, a shell or an option parser would read as something other than a name.
    // The long one takes three bytes a character in UTF-8, 900 in all.
    const QStringList titles{QStringLiteral("../../x"),   QStringLiteral("$(touch x)"),
                             QStringLiteral("-rf"),       QStringLiteral("one\ntwo"),
                             QString(300, QChar(0x97F3)), QStringLiteral("a \"b\" 'c' `d` ;e|f&")};
    for (bool capture : {true, false}) {
        for (const QString& title : titles) {
            const QString file = JoinPath(folder, SanitizeFileName(title) + QStringLiteral(".mp3"));
            QByteArray captured;
            LaunchOptions options;
            options.Capture = capture;
            options.UseBatch = !capture;  // the batch option starts it the same way
            if (capture) {
                // printf repeats its format for each further argument, so a name split in two
                // would come out as "[a][b]"; the brackets also show a lost blank or newline at
                // either end.
                ASSERT_EQ(Run(QStringLiteral("/usr/bin/printf"), {QStringLiteral("[%s]"), file}, options, &captured),
                          0);
                EXPECT_EQ(Output(captured), "[" + file.toUtf8() + "]");
            } else {
                // Without capture the program proves it got one argument by its exit status.
                EXPECT_EQ(Run(QStringLiteral("/bin/sh"),
                              {QStringLiteral("-c"), QStringLiteral("[ $# -eq 1 ] && [ \"$1\" = \"$0\" ]"), file, file},
                              options),
                          0);
            }
        }
    }
    // A shell that expanded the title "$(touch x)" would run touch.
    EXPECT_FALSE(QFile::exists(QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(JoinPath(folder, QStringLiteral("x"))));
}

TEST_F(ProcessTest, TheCallerGetsTheExitStatus) {
    LaunchOptions direct;
    EXPECT_EQ(Run(QStringLiteral("/bin/false"), {}, direct), 1);
    EXPECT_EQ(Run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 7")}, direct), 7);
    // Death by a signal is reported as 128 plus its number, as shells do: 143 for TERM, 137 for
    // KILL.
    EXPECT_EQ(Run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -TERM $$")}, direct),
              128 + 15);
    LaunchOptions captured;
    captured.Capture = true;
    // With capture another program stands between the caller and the encoder, and it has to pass
    // the encoder's status on unchanged.
    EXPECT_EQ(Run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 7")}, captured), 7);
    EXPECT_EQ(Run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -KILL $$")}, captured),
              128 + 9);
    std::shared_ptr<EncoderProcess> process;
    ExternalEncoderFiles files;
    // A program that does not exist fails at the start, not through an exit status, and leaves the
    // process pointer empty.
    EXPECT_FALSE(RunExternalEncoder(Path(QStringLiteral("no-such-encoder")), {}, {}, process, direct, files));
    EXPECT_FALSE(process);
}

TEST_F(ProcessTest, TheCaptureFileIsPrivateAndBeginsWithTheEncodersProcessId) {
    LaunchOptions options;
    options.Capture = true;
    std::shared_ptr<EncoderProcess> process;
    ExternalEncoderFiles files;
    // Not started through Run, which deletes the capture file before its mode could be looked at.
    ASSERT_TRUE(RunExternalEncoder(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")}, {},
                                   process, options, files));
    struct stat info {};
    // The file must exist, with its final mode, as soon as the start returns, whether or not the
    // encoder has finished.
    ASSERT_EQ(stat(QFile::encodeName(files.CaptureFile).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_TRUE(process->WaitForExit(20000));
    const QByteArray captured = Read(files.CaptureFile);
    QFile::remove(files.CaptureFile);
    // The shell prints its own process id, so the number in the first four bytes must equal the
    // text after them.
    EXPECT_EQ(QByteArray::number(CapturedPid(captured)) + "\n", Output(captured));
    EXPECT_NE(static_cast<qint64>(CapturedPid(captured)),
              process->ProcessId());  // the encoder, not the capture program

    QByteArray again;
    Run(QStringLiteral("/bin/true"), {}, options, &again);
    // The first file is already deleted here, and still its name must not be used again.
    EXPECT_NE(captureFiles_.last(), files.CaptureFile);
}

TEST_F(ProcessTest, FolderAndPriorityOfTheStartedProgram) {
    QByteArray captured;
    LaunchOptions capture;
    capture.Capture = true;
    ASSERT_EQ(Run(QStringLiteral("/usr/bin/pwd"), {QStringLiteral("-P")}, capture, &captured), 0);
    // Without a folder the program starts in the one it lies in. Both sides have links resolved,
    // by -P and by canonicalFilePath, since /usr/bin may be reached through a link.
    EXPECT_EQ(Output(captured).trimmed(), QFileInfo(QStringLiteral("/usr/bin")).canonicalFilePath().toUtf8());
    ASSERT_EQ(Run(QStringLiteral("/usr/bin/pwd"), {QStringLiteral("-P")}, capture, &captured, home_.path()), 0);
    EXPECT_EQ(Output(captured).trimmed(), QFileInfo(home_.path()).canonicalFilePath().toUtf8());

    // Idle, asked without capture, is the lowest nice value; with capture the capture program starts at normal.
    LaunchOptions idle;
    idle.Priority = -15;
    EXPECT_EQ(Run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("[ \"$(nice)\" = 19 ]")}, idle), 0);
    capture.Priority = -15;
    // nice without arguments prints its own value. The expected 0 relies on the tests themselves
    // running at normal priority.
    ASSERT_EQ(Run(QStringLiteral("/usr/bin/nice"), {}, capture, &captured), 0);
    EXPECT_EQ(Output(captured).trimmed(), "0");
}

TEST_F(ProcessTest, WaitingRunsWindowEventsAndTerminateEndsTheEncoder) {
    int argc = 0;
    // Timers need an application object with its event dispatcher.
    QCoreApplication app(argc, nullptr);
    std::shared_ptr<EncoderProcess> process;
    ExternalEncoderFiles files;
    ASSERT_TRUE(
        RunExternalEncoder(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, {}, process, LaunchOptions{}, files));
    bool ticked = false;
    QTimer::singleShot(10, [&] { ticked = true; });
    // The program sleeps for 30 seconds, so the wait runs out and gives false; the 10 ms timer can
    // only have fired if the wait handled events.
    EXPECT_FALSE(process->WaitForExit(100));
    EXPECT_TRUE(ticked);
    process->Terminate();
    // Terminate has to return with the process ended, as nothing waits between it and these
    // checks.
    EXPECT_FALSE(process->Running());
    EXPECT_EQ(process->ExitStatus(), 128 + 15);
}

// The console capture of a run that was killed is removed by the next start; one a living run holds stays.
TEST_F(ProcessTest, ACaptureLeftByAKilledRunGoesAtTheNextStart) {
    const QString temporary = Path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temporary));
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    // Points the clean-up at a folder of the test's own, so it does not search the real temporary
    // folder.
    qputenv("TMPDIR", QFile::encodeName(temporary));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child keeps its process id and would still seem to exist.
    waitpid(child, nullptr, 0);
    const QString dead = QStringLiteral("%1/.QVL.quorvel-%2-abcdef").arg(temporary).arg(child);
    // The test's own process id stands for a run that is still alive.
    const QString living = QStringLiteral("%1/.QVL.quorvel-%2-abcdef").arg(temporary).arg(getpid());
    Write(dead, "x");
    Write(living, "x");
    RemoveStartUpTemporaries();
    qputenv("TMPDIR", oldTemporary);
    EXPECT_FALSE(QFile::exists(dead));
    EXPECT_TRUE(QFile::exists(living));
}
