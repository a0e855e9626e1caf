/*
 * Checks the log file and the error handling that reports through it. The first write of a run
 * opens the log, trims it if it is too long and adds a header; later writes only append, until
 * CloseLogFile lets the next one count as first again. ErrorGuard runs one step of a job, and when
 * the step throws, the error is logged and the user's answer decides whether it is repeated,
 * skipped or ends the program.
 */
#include <QRegularExpression>

#include "FoundationFixture.h"
#include "foundation/ErrorReport.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

class LogTest : public FoundationTest {
protected:
    // Splitting at LF leaves the CR on each line, and the closing CR LF adds an empty last
    // element: two lines in the file give three elements.
    QList<QByteArray> Lines() { return Read(AppSettings.General.LogFilePath).split('\n'); }
};

// Lines of exactly 100 bytes, CR LF included, numbered from 0.
QByteArray NumberedLines(int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        // Six digits, 92 dots and CR LF make the 100 bytes, so line n starts at byte n * 100.
        QByteArray line = QByteArray::number(i).rightJustified(6, '0');
        out += line + QByteArray(92, '.') + "\r\n";
    }
    return out;
}

}  // namespace

TEST_F(LogTest, LinesHaveTheirFixedFormat) {
    struct Case {
        int category;
        const char* expected;
    } cases[] = {{0, " (Quorvel!)text"}, {1, " (ASPI)    text"}, {2, " (Ripper)  text"}, {3, " (Unknown) text"},
                 {4, " (ID3 TAG) text"}, {8, " (Compress)text"}, {-7, " (Unknown) text"}};
    const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    for (const Case& c : cases) {
        // The time takes the first eight characters. The label is padded to ten, so all texts
        // start in the same column, and numbers without a label, such as -7, read as Unknown.
        const QString line = FormatLogLine(c.category, QStringLiteral("text"));
        EXPECT_TRUE(time.match(line.left(8)).hasMatch()) << line.toStdString();
        EXPECT_EQ(line.mid(8), QLatin1String(c.expected));
    }
}

TEST_F(LogTest, ARunStartsWithAHeaderAndKeepsToTheLevel) {
    // Levels of 0 and below are dropped before the file is even created.
    LogWrite(kLogAspi, QStringLiteral("never"), 0);
    LogWrite(kLogAspi, QStringLiteral("never"), -1);
    EXPECT_FALSE(QFile::exists(AppSettings.General.LogFilePath));
    // Level 6 is above the configured 5, so the text is left out, but the call still opens the log
    // and writes the header.
    LogWrite(kLogAspi, QStringLiteral("chatter"), 6);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3);  // empty line, header, and the end after the last CR LF
    EXPECT_EQ(lines[0], "\r");
    EXPECT_TRUE(lines[1].startsWith("-------- Quorvel! Suite 1.60.0 Start at ")) << lines[1].toStdString();
    LogWrite(kLogRipper, QStringLiteral("Título ✓"));
    lines = Lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[2].endsWith(" (Ripper)  Título ✓\r")) << lines[2].toStdString();
    EXPECT_TRUE(AppSettings.General.LogFilePath.endsWith(QStringLiteral("/quorvel/Quorvel!.log")));
}

TEST_F(LogTest, TheFirstWriteTrimsALongLogToWholeLines) {
    const QString path = AppSettings.General.LogFilePath;
    Write(path, NumberedLines(655));         // 65500 bytes: within the limit
    AppSettings.General.LogSizeLimit = 100;  // raised to the least limit
    LogWrite(kLogProgram, QStringLiteral("first"));
    EXPECT_EQ(AppSettings.General.LogSizeLimit, kMinLogSizeLimit);
    EXPECT_TRUE(Read(path).startsWith(NumberedLines(1)));
    // Without this the next write would not be the first of a run, and the longer file would not
    // be trimmed.
    CloseLogFile();

    Write(path, NumberedLines(1000));  // 100000 bytes; the last 32768 start inside line 672
    LogWrite(kLogProgram, QStringLiteral("second"));
    const QByteArray kept = Read(path);
    EXPECT_TRUE(kept.startsWith("000673....")) << kept.left(12).toStdString();
    EXPECT_TRUE(kept.contains(NumberedLines(1000).right(32700)));
    CloseLogFile();

    // No line break where the kept part would start: exactly the last 32768 bytes stay.
    QByteArray solid(70000, 'x');
    Write(path, solid);
    int limit = kMinLogSizeLimit;
    TrimLogFile(path, limit);
    EXPECT_EQ(Read(path), QByteArray(32768, 'x'));
}

TEST_F(LogTest, AnUnwritableLogStopsLoggingNotTheProgram) {
    AppSettings.General.LogFilePath = Path(QStringLiteral("no-such-folder/Quorvel!.log"));
    LogWrite(kLogProgram, QStringLiteral("lost"));
    // The value -1 marks a log that could not be opened; the next write must neither fail nor
    // create the file.
    EXPECT_EQ(AppSettings.Runtime.LogFileNumber, -1);
    LogWrite(kLogProgram, QStringLiteral("lost too"));
    EXPECT_FALSE(QFile::exists(AppSettings.General.LogFilePath));
    // A log that is a folder cannot be opened either.
    CloseLogFile();
    AppSettings.General.LogFilePath = Path(QString());
    LogWrite(kLogProgram, QStringLiteral("lost"));
    EXPECT_EQ(AppSettings.Runtime.LogFileNumber, -1);
}

TEST_F(LogTest, TheErrorReportLogsAndAsks) {
    DebugStep = 0;
    questions_.answers = {Answer::Retry};
    const ErrorInfo error{53, QStringLiteral("File not found"), QStringLiteral("CompressAudioItem"), 2};
    EXPECT_EQ(ShowErrorReport(error), Answer::Retry);
    ASSERT_EQ(questions_.asked.size(), 1);
    const QString shown = questions_.asked[0];
    EXPECT_TRUE(shown.startsWith(
        QStringLiteral("Unhandled error code 53\r\nDebug info follows: \r\nDescription: File not found\r\n"
                       "Source: CompressAudioItem\r\nLastDLL Error: 2\r\n\r\nIgnoring")));
    // A step of 0 is left out of the question but still written to the log.
    EXPECT_FALSE(shown.contains(QStringLiteral("Debug Step")));
    EXPECT_TRUE(Read(AppSettings.General.LogFilePath)
                    .contains("(Quorvel!)FAIL ERRORCODE:53 \"File not found\" Source: \"CompressAudioItem\" "
                              "LastDLLError: 2 Debug Step: 0\r\n"));
    DebugStep = 7;
    ShowErrorReport(error, QStringLiteral("while tagging"));
    EXPECT_TRUE(questions_.asked[1].contains(QStringLiteral("Debug Step: 7\r\nwhile tagging\r\n\r\n")));
    // DebugStep is global and the fixture does not reset it, so the test puts it back itself.
    DebugStep = 0;
}

TEST_F(LogTest, TheGuardRetriesSkipsAndAbortsAfterTheHooks) {
    ErrorGuard guard(QStringLiteral("RIPAudioItem"));
    int tries = 0;
    // The first two tries throw and use up one Retry each; the third succeeds, and Run returns
    // true.
    questions_.answers = {Answer::Retry, Answer::Retry};
    EXPECT_TRUE(guard.Run([&] {
        if (++tries < 3) throw ProgramError(61, QStringLiteral("Disk full"));
    }));
    EXPECT_EQ(tries, 3);
    EXPECT_FALSE(guard.Failed());

    questions_.answers = {Answer::Ignore};
    bool after = false;
    // Ignore makes Run return false without repeating the step. An out_of_range exception is
    // reported as error code 9.
    EXPECT_FALSE(guard.Run([] { throw std::out_of_range("index"); }));
    EXPECT_TRUE(guard.Failed());
    EXPECT_TRUE(questions_.asked.last().startsWith(QStringLiteral("Unhandled error code 9")));
    EXPECT_TRUE(guard.Run([&] { after = true; }));  // the job goes on with its next step
    EXPECT_TRUE(after);

    struct Ended {};
    std::vector<QString> order;
    const int first = RegisterAbortHook([&] { order.push_back(QStringLiteral("queue saved")); });
    // A hook that throws must not keep the program from ending, so "ended" is still expected in
    // the order below.
    const int second = RegisterAbortHook([&] { throw std::runtime_error("a failing hook"); });
    SetProgramEndForTesting([&] {
        order.push_back(QStringLiteral("ended"));
        // Throwing takes the place of ending the process and carries control out of Run to the
        // EXPECT_THROW.
        throw Ended{};
    });
    questions_.answers = {Answer::Abort};
    // An int is not a std::exception and carries no text, so it is logged as code 5, "Unknown
    // error".
    EXPECT_THROW(guard.Run([] { throw 42; }), Ended);
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("queue saved"), QStringLiteral("ended")}));
    EXPECT_TRUE(Read(AppSettings.General.LogFilePath).contains("FAIL ERRORCODE:5 \"Unknown error\""));
    // The end function and the hooks refer to local variables of this test, so they have to be
    // removed before it returns.
    SetProgramEndForTesting(nullptr);
    UnregisterAbortHook(first);
    UnregisterAbortHook(second);
}
