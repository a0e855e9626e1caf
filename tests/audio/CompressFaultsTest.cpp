// Whatever goes wrong, the source stays as it was and no unfinished file is left behind.

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "CompressFixture.h"

#include "audio/encoders/AcmCatalog.h"

namespace quorvel::compresstest {

namespace {

// A stand-in for a command-line encoder: a shell script that starts an output and then misbehaves. It
// notes its own process id, so a test can see that nothing of it is left.
QString WriteEncoderScript(const QString& folder, const QString& name, const QString& behaviour,
                           const QString& banner = {}) {
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    const QString text = QStringLiteral(
                             "#!/bin/sh\n: '%1'\necho $$ > \"%2/encoder.pid\"\n"
                             "out=\"$2\"; prev=; for a; do [ \"$prev\" = -o ] && out=\"$a\"; prev=\"$a\"; done\n"
                             "printf 'partial' > \"$out\"\n%3\n")
                             .arg(banner, folder, behaviour);
    f.write(text.toUtf8());
    f.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

bool ProcessGone(const QString& pidFile) {
    QFile f(pidFile);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const pid_t pid = static_cast<pid_t>(f.readAll().trimmed().toInt());
    if (pid <= 0) return false;
    // An orphan is collected by the system, not by us; give it that moment.
    for (int i = 0; i < 50 && kill(pid, 0) == 0; ++i) usleep(20000);
    return kill(pid, 0) != 0;
}

struct Fault {
    const char* Name;
    std::function<void(CompressFixture&, const QString& scripts)> Arrange;
    bool StopsBatch;
    rlim_t DiskLimit = 0;  // writes past this many bytes fail as on a full disk (0: no limit)
};

class CompressFaults : public CompressFixture, public ::testing::WithParamInterface<int> {
public:
    static std::vector<Fault> Faults();
};

void UseScript(const QString& program) {
    AppSettings.Compression.UsingSoftware = QStringLiteral("L3Enc");
    AppSettings.Compression.L3Enc.Path = program;
    AppSettings.Compression.L3Enc.BitRate = 128000;
}

std::vector<Fault> CompressFaults::Faults() {
    return {
        {"EncoderCrashes",
         [](CompressFixture&, const QString& s) {
             UseScript(WriteEncoderScript(s, QStringLiteral("enc"), QStringLiteral("kill -SEGV $$")));
         },
         false},
        {"EncoderExitsOne",
         [](CompressFixture&, const QString& s) {
             UseScript(WriteEncoderScript(s, QStringLiteral("enc"), QStringLiteral("exit 1")));
         },
         false},
        {"EncoderHangsUntilCancelled",
         [](CompressFixture& f, const QString& s) {
             UseScript(WriteEncoderScript(s, QStringLiteral("enc"), QStringLiteral("exec sleep 600")));
             static_cast<CompressFaults&>(f).view_.OnTick = [] { CancelCompression(); };
         },
         true},
        {"CapturedEncoderHangsUntilCancelled",
         [](CompressFixture& f, const QString& s) {
             // The banner makes it the older encoder whose console is captured: it runs behind the capture
             // program, and Cancel must reach it there.
             AppSettings.Compression.UsingSoftware = QStringLiteral("Psytel MP4");
             AppSettings.Compression.PsytelMP4 = {
                 WriteEncoderScript(s, QStringLiteral("mp4"), QStringLiteral("trap '' TERM; exec sleep 600"),
                                    QStringLiteral("PsyTEL(R) MPEG-4 Command Line Encoder\nVersion 1.0.136 ")),
                 128000, 0, QStringLiteral("AAC raw"), false};
             static_cast<CompressFaults&>(f).view_.OnTick = [] { CancelCompression(); };
         },
         true},
        {"UnwritableFolder",
         [](CompressFixture& f, const QString&) {
             AppSettings.Compression.UsingSoftware = QStringLiteral("LameDLL");
             AppSettings.Compression.LameDLL.BitRate = 128000;
             if (geteuid() == 0) {
                 // Permissions do not hold back the superuser; this folder refuses everyone.
                 AppSettings.Compression.DestinationPath = QStringLiteral("/proc/self/fdinfo");
             } else {
                 QFile::setPermissions(f.Out(), QFile::ReadOwner | QFile::ExeOwner);
             }
         },
         false},
        {"MissingFolder",
         [](CompressFixture& f, const QString&) {
             AppSettings.Compression.UsingSoftware = QStringLiteral("LameDLL");
             AppSettings.Compression.LameDLL.BitRate = 128000;
             AppSettings.Compression.DestinationPath = f.Out() + QStringLiteral("/gone");
         },
         false},
        {"Source24Bit",
         [](CompressFixture&, const QString&) {
             AppSettings.Compression.UsingSoftware = QStringLiteral("LameDLL");
             AppSettings.Compression.LameDLL.BitRate = 128000;
         },
         false},
        {"NormalisationFails",
         [](CompressFixture&, const QString&) {
             AppSettings.Compression.UsingSoftware = QStringLiteral("LameDLL");
             AppSettings.Compression.LameDLL.BitRate = 128000;
             // The source's peak is half of full scale, below the lower bound: it is normalised first, on a
             // disk that has room for the output but not for the source's new tag pairs at its end.
             AppSettings.DSP = {false, false, false, true, 90, 95, 60};
         },
         false, 64 * 1024},
        {"TaggingFails",
         [](CompressFixture&, const QString& s) {
             // The encoder's output fits on the disk; the tags that follow it do not.
             UseScript(WriteEncoderScript(s, QStringLiteral("enc"), QStringLiteral("exit 0")));
         },
         false, 64},
    };
}

TEST_P(CompressFaults, KeepTheSourceAndLeaveNoStrayFile) {
    const Fault fault = Faults()[static_cast<std::size_t>(GetParam())];
    QDir(Folder()).mkdir(QStringLiteral("scripts"));
    const QString scripts = Folder() + QStringLiteral("/scripts");
    const bool wide = std::string(fault.Name) == "Source24Bit";
    const QString source = MakeSource(QStringLiteral("take.wav"), 2.0, 44100, 2, wide ? 24 : 16);
    // An older output of the same name is replaced only by a complete one.
    const QString older = Out() + QStringLiteral("/take.mp3");
    {
        QFile f(older);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older output");
    }
    const QByteArray before = Hash(source);
    fault.Arrange(*this, scripts);

    bool ok = true;
    if (fault.DiskLimit != 0) {
        DiskFull full(fault.DiskLimit);
        ok = Compress(source);
    } else {
        ok = Compress(source);
    }
    EXPECT_FALSE(ok);

    EXPECT_EQ(Hash(source), before) << "the source changed or went";
    EXPECT_EQ(FilesIn(Folder()), QStringList{QStringLiteral("take.wav")});
    EXPECT_EQ(FilesIn(Out()), QStringList{QStringLiteral("take.mp3")}) << "a stray file was left";
    EXPECT_EQ(Hash(older), QCryptographicHash::hash("older output", QCryptographicHash::Sha256));
    EXPECT_EQ(AppSettings.Runtime.StopRip, fault.StopsBatch);
    // A stop is the user's own doing; every other failure is told.
    EXPECT_EQ(questions_.Messages.isEmpty(), fault.StopsBatch)
        << questions_.Messages.join(QLatin1Char('|')).toStdString();
    if (QFile::exists(scripts + QStringLiteral("/encoder.pid"))) {
        EXPECT_TRUE(ProcessGone(scripts + QStringLiteral("/encoder.pid"))) << "the encoder outlived the job";
    }
    QFile::setPermissions(Out(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Table, CompressFaults, ::testing::Range(0, static_cast<int>(CompressFaults::Faults().size())),
                         [](const auto& p) {
                             return std::string(CompressFaults::Faults()[static_cast<std::size_t>(p.param)].Name);
                         });

// Cancel during an in-process encoding stops the worker; the unfinished output goes and the batch stops.
TEST_F(CompressFixture, CancelDuringAnInProcessEncodingKeepsTheSource) {
    AppSettings.Compression.ACM.Extension = QStringLiteral("mp3");
    ASSERT_TRUE(ChooseAcmFormat(QStringLiteral("MPEG Layer-3 Codec"), QStringLiteral("MPEG Layer-3"),
                                {QStringLiteral("128 kBit/s"), QStringLiteral("44100 Hz"), QStringLiteral("Stereo")}));
    for (const char* encoder : {"Windows", "BladeDLL", "LameDLL", "Ogg Vorbis", "MSAudio", "XingMP3"}) {
        SCOPED_TRACE(encoder);
        AppSettings.Compression.UsingSoftware = QLatin1String(encoder);
        AppSettings.Compression.BladeDLL.BitRate = 128000;
        AppSettings.Compression.LameDLL.BitRate = 128000;
        AppSettings.Compression.VorbisDLL.VBRLevel = 4;
        AppSettings.Compression.MSAudio = {{}, 128000, 44100, QStringLiteral("Stereo"), false};
        AppSettings.Compression.Xing = {{}, 128000, 44100, QStringLiteral("Stereo"), false, 0, false, false, false};
        const QString source = MakeSource(QStringLiteral("stop.wav"), 5.0);
        const QByteArray before = Hash(source);
        // Cancel as soon as the encoder describes its stream, before its first block.
        view_.OnLabel = [](CompressLabel label, const QString& text) {
            if (label == CompressLabel::BitRate && text != QStringLiteral("??????")) CancelCompression();
        };
        EXPECT_FALSE(Compress(source));
        EXPECT_EQ(Hash(source), before);
        EXPECT_TRUE(FilesIn(Out()).isEmpty()) << FilesIn(Out()).join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(AppSettings.Runtime.StopRip);
        EXPECT_EQ(view_.Progress, 0) << "the worker went on after the stop";
        EXPECT_TRUE(questions_.Messages.isEmpty()) << questions_.Messages.join(QLatin1Char('|')).toStdString();
    }
}

// A source cut short while it is encoded (another program truncated it) has lost audio: the job fails, and
// what is left of the source stays.
TEST_F(CompressFixture, ASourceCutShortDuringTheEncodingFailsTheJob) {
    AppSettings.Compression.UsingSoftware = QStringLiteral("LameDLL");
    AppSettings.Compression.LameDLL.BitRate = 128000;
    const QString source = MakeSource(QStringLiteral("cut.wav"), 5.0);
    // Cut when the encoder describes its stream, before its first block: one second of audio is left.
    view_.OnLabel = [&source](CompressLabel label, const QString& text) {
        if (label == CompressLabel::BitRate && text != QStringLiteral("??????")) QFile::resize(source, 44 + 176400);
    };
    EXPECT_FALSE(Compress(source));
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_TRUE(FilesIn(Out()).isEmpty()) << FilesIn(Out()).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(questions_.Messages, QStringList{QStringLiteral("LameDLL Error processing audio data.")});
    EXPECT_FALSE(AppSettings.Runtime.StopRip);
}

// A file that is no WAV at all is reported and dropped from the batch; it stays where it is.
TEST_F(CompressFixture, AFileThatIsNoWavIsReportedAndDropped) {
    AppSettings.Compression.UsingSoftware = QStringLiteral("LameDLL");
    const QString source = Folder() + QStringLiteral("/notes.wav");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some text, no RIFF here");
    }
    EXPECT_TRUE(Compress(source));
    EXPECT_EQ(questions_.Messages, QStringList{QStringLiteral("Not valid WAV file.")});
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_TRUE(FilesIn(Out()).isEmpty());
}

// An ACM "wav" format with the default folders would write over its own source: the output is numbered.
TEST_F(CompressFixture, ADestinationEqualToTheSourceIsNumbered) {
    AppSettings.Compression.UsingSoftware = QStringLiteral("Windows");
    AppSettings.Compression.DestinationPath.clear();
    AppSettings.Compression.DeleteAfterCompression = false;
    AppSettings.Compression.ACM.Extension = QStringLiteral("wav");
    ACMInitialize();
    bool chosen = false;
    for (int i = 0; i < ACMGetDriversCount() && !chosen; ++i) {
        const std::int32_t id = ACMGetDriverHandle(i);
        if (ACMGetDriverName(id) != QLatin1String("IMA ADPCM Codec")) continue;
        ACMFormatCatalog catalog;
        ASSERT_TRUE(ACMEnumDriverFormats(id, catalog));
        ASSERT_GE(catalog.TagCount, 2);
        EXPECT_EQ(catalog.Tags[1].Name, QStringLiteral("IMA ADPCM"));
        for (const ACMFormatEntry& f : catalog.Formats[1])
            if (!chosen && f.Name.contains(QStringLiteral("44100")) && f.Name.contains(QStringLiteral("Stereo"))) {
                AppSettings.Compression.ACM.Codec = QStringLiteral("IMA ADPCM Codec");
                AppSettings.Compression.ACM.Format = catalog.Tags[1].Name;
                AppSettings.Compression.ACM.Config = f.Name;
                chosen = true;
            }
    }
    ASSERT_TRUE(chosen);
    const QString source = MakeSource(QStringLiteral("take.wav"), 2.0);
    const QByteArray before = Hash(source);
    ASSERT_TRUE(Compress(source)) << questions_.Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Hash(source), before);
    EXPECT_EQ(FilesIn(Folder()), (QStringList{QStringLiteral("take (2).wav"), QStringLiteral("take.wav")}));
    EXPECT_EQ(encoderjudge::Probe((Folder() + QStringLiteral("/take (2).wav")).toStdString()).Codec, "adpcm_ima_wav");
}

}  // namespace

}  // namespace quorvel::compresstest
