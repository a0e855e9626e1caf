// The command-line encoders the suite ships, through the driver and the compression window: the window shows
// the output growing while the encoder runs, and a Cancel, an encoder that crashes or the end of the program
// that started it leaves no file of the job behind.

#include <QDirIterator>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "CompressFixture.h"

#include "audio/ui/CompressWindow.h"
#include "desktop/Wait.h"
#include "foundation/ExternalProcess.h"

namespace quorvel::compresstest {

namespace {

// A source long enough that every encoder is still at work when the window first looks.
constexpr double kSourceSeconds = 60.0;
// How often the test looks, and how long it waits for what the window must show at the latest.
constexpr int kLookMs = 20;
constexpr int kPatienceMs = 30000;
constexpr int kSlowLooks = 8;

struct CommandLineEncoder {
    const char* Name;
    const char* Extension;
    const char* Codec;
    bool Mp3;
    std::function<void()> Configure;
};

std::vector<CommandLineEncoder> Encoders() {
    return {
        {"L3Enc", "mp3", "mp3", true,
         [] {
             AppSettings.Compression.L3Enc.Path = BuildPath("libexec/quorvel/l3enc");
             AppSettings.Compression.L3Enc.BitRate = 128000;
         }},
        {"MP3Enc", "mp3", "mp3", true,
         [] {
             AppSettings.Compression.MP3Enc.Path = BuildPath("libexec/quorvel/mp3enc");
             AppSettings.Compression.MP3Enc.BitRate = 128000;
             AppSettings.Compression.MP3Enc.HQ = 5;
         }},
        // Its console is captured: the encoder runs behind the capture program.
        {"Psytel MP4", "aac", "aac", false,
         [] {
             AppSettings.Compression.PsytelMP4 = {BuildPath("libexec/quorvel/mp4"), 128000, 0,
                                                  QStringLiteral("AAC raw"), false};
         }},
    };
}

std::vector<pid_t> ChildrenOf(pid_t pid) {
    std::vector<pid_t> out;
    QDirIterator tasks(QStringLiteral("/proc/%1/task").arg(pid), QDir::Dirs | QDir::NoDotAndDotDot);
    while (tasks.hasNext()) {
        QFile f(tasks.next() + QStringLiteral("/children"));
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& word : f.readAll().split(' '))
            if (const int child = word.trimmed().toInt(); child > 0) out.push_back(child);
    }
    return out;
}

// The encoder itself: the started program, or the one the capture program started.
pid_t EncoderOf(pid_t started) {
    if (started <= 0) return 0;
    QFile comm(QStringLiteral("/proc/%1/comm").arg(started));
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == kCaptureProgramName) {
        const std::vector<pid_t> children = ChildrenOf(started);
        return children.empty() ? 0 : children.front();
    }
    return started;
}

// Gone, or a zombie waiting for whoever collects orphans.
bool ProcessEnded(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

std::int64_t BytesIn(const QString& folder) {
    std::int64_t total = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) total += f.size();
    return total;
}

std::int64_t Digits(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c.isDigit()) digits += c;
    return digits.toLongLong();
}

class CompressCommandLine : public CompressFixture, public ::testing::WithParamInterface<int> {
public:
    const CommandLineEncoder& Encoder() const {
        static const std::vector<CommandLineEncoder> all = Encoders();
        return all[static_cast<std::size_t>(GetParam())];
    }
    void SetUp() override {
        CompressFixture::SetUp();
        AppSettings.Compression.UsingSoftware = QLatin1String(Encoder().Name);
        Encoder().Configure();
        source_ = MakeSource(QStringLiteral("long.wav"), kSourceSeconds);
        form_ = std::make_unique<FormCompress>();
        form_->Load();
        form_->show();
    }
    void TearDown() override {
        if (encoder_ > 0) kill(encoder_, SIGCONT);
        form_->close();
        CompressFixture::TearDown();
    }

    // Runs the job. From the moment output reaches the disk the encoder is held still, and let go for one look
    // in every kSlowLooks, while the window looks every 50 ms; `held` runs on every look until it answers true,
    // then the encoder runs free.
    bool RunHeld(const std::function<bool()>& held) {
        QTimer look;
        look.setInterval(kLookMs);
        int looks = 0;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (done_) return;
            if (encoder_ == 0) {
                const pid_t encoder = EncoderOf(static_cast<pid_t>(AppSettings.Runtime.ExternalProcessId));
                if (encoder <= 0 || BytesIn(Out()) == 0) return;
                encoder_ = encoder;
                AppSettings.Runtime.PollInterval = 50;
                heldSince_.start();
            }
            kill(encoder_, ++looks % kSlowLooks == 0 ? SIGCONT : SIGSTOP);
            if (held() || heldSince_.elapsed() > kPatienceMs) {
                done_ = true;
                kill(encoder_, SIGCONT);
                encoder_ = 0;
            }
        });
        look.start();
        WavFileInfo item;
        item.Path = source_;
        const bool ok = RunCompressAudioItem(item, form_.get());
        look.stop();
        return ok;
    }

    std::unique_ptr<FormCompress> form_;
    QString source_;
    pid_t encoder_ = 0;
    bool done_ = false;
    QElapsedTimer heldSince_;
};

// Saved, the estimate, the bit rate and the bar move while the encoder is at work, not only at its end.
TEST_P(CompressCommandLine, TheWindowShowsTheOutputGrowing) {
    std::int64_t saved = 0, estimate = 0;
    int percent = 0;
    QString bitRate;
    ASSERT_TRUE(RunHeld([&] {
        saved = Digits(form_->Label(CompressLabel::Saved)->text());
        estimate = Digits(form_->Label(CompressLabel::TargetSize)->text());
        percent = form_->Progress()->value();
        bitRate = form_->Label(CompressLabel::BitRate)->text();
        return saved > 0 && percent > 0;
    })) << questions_.Messages.join(QLatin1Char('|')).toStdString();
    const QString output = Out() + QStringLiteral("/long.") + QLatin1String(Encoder().Extension);
    const std::int64_t final = QFileInfo(output).size();
    EXPECT_GT(saved, 0) << "the window saw nothing written while the encoder ran";
    EXPECT_LT(saved, final);
    EXPECT_GT(percent, 0);
    EXPECT_LT(percent, 100);
    EXPECT_GT(estimate, 0);
    if (Encoder().Mp3) {
        EXPECT_EQ(bitRate.toStdString(), "128,000 Bps");
    }
    EXPECT_EQ(form_->Progress()->value(), 100);
    EXPECT_EQ(encoderjudge::Probe(output.toStdString()).Codec, Encoder().Codec);
    EXPECT_EQ(FilesIn(Out()).join(QLatin1Char('|')), QFileInfo(output).fileName());
}

// Cancel, or an encoder that crashes, midway: the job fails, the source stays, and no file is left.
TEST_P(CompressCommandLine, CancelOrACrashLeavesNoFile) {
    // A crash leaves no core file in the encoder's folder either.
    const rlimit noCore{0, 0};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &noCore), 0);
    for (const char* how : {"Cancel", "Crash"}) {
        SCOPED_TRACE(how);
        const QByteArray before = Hash(source_);
        done_ = false;
        const bool cancel = std::string(how) == "Cancel";
        EXPECT_FALSE(RunHeld([&] {
            // Behind the capture program Cancel waits until the encoder's own process is known.
            if (cancel && !form_->CancelButton()->isEnabled()) return false;
            if (cancel) {
                QTest::mouseMove(form_->CancelButton());
                QTest::mouseClick(form_->CancelButton(), Qt::LeftButton);
            } else {
                kill(encoder_, SIGSEGV);
            }
            return true;
        }));
        EXPECT_TRUE(done_) << "the encoder finished before it could be stopped";
        EXPECT_EQ(FilesIn(Out()).join(QLatin1Char('|')).toStdString(), "") << "a file of the job was left";
        EXPECT_EQ(Hash(source_), before);
        EXPECT_EQ(AppSettings.Runtime.StopRip, cancel);
        AppSettings.Runtime.StopRip = false;
        form_->Load();
        form_->show();
    }
}

// The program killed outright while its encoder runs: the encoder goes too, and takes its output with it.
TEST_P(CompressCommandLine, AKilledProgramLeavesNoFile) {
    QProcess job;
    job.start(BuildPath("tests/quorvel-compress-job"), {QLatin1String(Encoder().Name), source_, Out()});
    ASSERT_TRUE(job.waitForStarted());
    pid_t encoder = 0;
    ASSERT_EQ(WaitUntil(
                  [&] {
                      const std::vector<pid_t> children = ChildrenOf(static_cast<pid_t>(job.processId()));
                      if (!children.empty()) encoder = EncoderOf(children.front());
                      return encoder > 0 && BytesIn(Out()) > 0;
                  },
                  kPatienceMs, kLookMs),
              WaitResult::Done)
        << "the encoder never wrote";
    kill(static_cast<pid_t>(job.processId()), SIGKILL);
    job.waitForFinished();
    EXPECT_EQ(WaitUntil([&] { return ProcessEnded(encoder); }, kPatienceMs, kLookMs), WaitResult::Done)
        << "the encoder outlived the program";
    EXPECT_EQ(FilesIn(Out()).join(QLatin1Char('|')).toStdString(), "") << "a file of the job was left";
    EXPECT_TRUE(QFile::exists(source_));
}

INSTANTIATE_TEST_SUITE_P(Companions, CompressCommandLine, ::testing::Range(0, 3), [](const auto& p) {
    std::string name = Encoders()[static_cast<std::size_t>(p.param)].Name;
    std::erase(name, ' ');
    return name;
});

}  // namespace

}  // namespace quorvel::compresstest
