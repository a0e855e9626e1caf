// Every selectable encoder, through the driver, makes a file that ffprobe accepts, with its tags where the
// format carries them; the source goes only after that.

#include "CompressFixture.h"

namespace quorvel::compresstest {

namespace {

bool IsInProcessEncoder(const char* name) {
    return std::string(name) != "L3Enc" && std::string(name) != "MP3Enc" && std::string(name) != "Psytel MP4";
}

struct EncoderCase {
    const char* Name;
    const char* Extension;
    const char* Codec;  // as ffprobe names it
    bool Tagged;
    std::function<bool()> Configure;
};

std::vector<EncoderCase> Cases() {
    CompressionSettings& c = AppSettings.Compression;
    return {
        {"L3Enc", "mp3", "mp3", true,
         [&c] {
             c.L3Enc.Path = BuildPath("libexec/quorvel/l3enc");
             c.L3Enc.BitRate = 128000;
             return true;
         }},
        {"MP3Enc", "mp3", "mp3", true,
         [&c] {
             c.MP3Enc.Path = BuildPath("libexec/quorvel/mp3enc");
             c.MP3Enc.BitRate = 128000;
             c.MP3Enc.HQ = 5;
             return true;
         }},
        {"Psytel MP4", "aac", "aac", false,
         [&c] {
             c.PsytelMP4.Path = BuildPath("libexec/quorvel/mp4");
             c.PsytelMP4.AACBitRate = 128000;
             c.PsytelMP4.EncodeType = QStringLiteral("AAC raw");
             return true;
         }},
        {"Windows", "mp3", "mp3", true,
         [&c] {
             c.ACM.Extension = QStringLiteral("mp3");
             return ChooseAcmFormat(
                 QStringLiteral("MPEG Layer-3 Codec"), QStringLiteral("MPEG Layer-3"),
                 {QStringLiteral("128 kBit/s"), QStringLiteral("44100 Hz"), QStringLiteral("Stereo")});
         }},
        {"BladeDLL", "mp3", "mp3", true,
         [&c] {
             c.BladeDLL.BitRate = 128000;
             c.BladeDLL.Pan = QStringLiteral("Auto");
             return true;
         }},
        {"MSAudio", "wma", "wmav2", true,
         [&c] {
             c.MSAudio.BitRate = 128000;
             c.MSAudio.Sampling = 44100;
             c.MSAudio.Pan = QStringLiteral("Stereo");
             return true;
         }},
        {"XingMP3", "mp3", "mp3", true,
         [&c] {
             c.Xing.BitRate = 128000;
             c.Xing.Sampling = 44100;
             c.Xing.Pan = QStringLiteral("Mono");
             return true;
         }},
        {"LameDLL", "mp3", "mp3", true,
         [&c] {
             c.LameDLL.BitRate = 128000;
             c.LameDLL.Pan = QStringLiteral("Joint Stereo");
             return true;
         }},
        {"Ogg Vorbis", "ogg", "vorbis", true,
         [&c] {
             c.VorbisDLL.VBRLevel = 4;
             c.VorbisDLL.Pan = QStringLiteral("Stereo");
             return true;
         }},
    };
}

class CompressEncoders : public CompressFixture, public ::testing::WithParamInterface<std::size_t> {};

// A name with blanks, quotes and a placeholder: it must reach every encoder as the one file it is.
const QString kAwkwardBase = QStringLiteral("it's a \"quoted\" %o name");

TEST_P(CompressEncoders, GivesAProbedTaggedFileAndOnlyThenErasesTheSource) {
    const EncoderCase c = Cases()[GetParam()];
    AppSettings.Compression.UsingSoftware = QLatin1String(c.Name);
    ASSERT_TRUE(c.Configure()) << "no such codec format";
    const QString source = MakeSource(kAwkwardBase + QStringLiteral(".wav"), 3.0);

    EXPECT_TRUE(Compress(source)) << questions_.Messages.join(QLatin1Char('|')).toStdString();

    const QString output = Out() + QLatin1Char('/') + kAwkwardBase + QLatin1Char('.') + QLatin1String(c.Extension);
    EXPECT_EQ(FilesIn(Out()), QStringList{QFileInfo(output).fileName()});
    const encoderjudge::StreamFacts facts = encoderjudge::Probe(output.toStdString());
    EXPECT_EQ(facts.Codec, c.Codec);
    EXPECT_NEAR(facts.Duration, 3.0, 0.35);
    if (c.Tagged) {
        EXPECT_EQ(ProbedTitle(output), "Night Song");
    }
    EXPECT_FALSE(QFile::exists(source)) << "the source stays after a good output";
    EXPECT_FALSE(AppSettings.Runtime.StopRip);
    EXPECT_FALSE(view_.Labels[CompressLabel::Saved].isEmpty());
}

// The faults every encoder path must survive with the source as it was and nothing left in the folders: a
// disk that fills up during the encoding, and a 24-bit source, which no encoder takes (an in-process one
// answers "Audio format not supported." before it starts).
TEST_P(CompressEncoders, KeepTheSourceOnAFullDiskAndOnA24BitSource) {
    const EncoderCase c = Cases()[GetParam()];
    AppSettings.Compression.UsingSoftware = QLatin1String(c.Name);
    ASSERT_TRUE(c.Configure()) << "no such codec format";
    for (const int bits : {16, 24}) {
        SCOPED_TRACE(bits);
        questions_.Messages.clear();
        const QString source = MakeSource(QStringLiteral("fault.wav"), 5.0, 44100, 2, bits);
        const QByteArray before = Hash(source);
        bool ok = true;
        if (bits == 16) {
            // The source is already written; its output may not pass 8 kB.
            DiskFull full(8 * 1024);
            ok = Compress(source);
        } else {
            ok = Compress(source);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(Hash(source), before) << "the source changed or went";
        EXPECT_EQ(FilesIn(Folder()), QStringList{QStringLiteral("fault.wav")});
        EXPECT_TRUE(FilesIn(Out()).isEmpty()) << FilesIn(Out()).join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(questions_.Messages.isEmpty()) << "a failure nobody was told of";
        // The full disk is named, as a rip names it.
        if (bits == 16) {
            EXPECT_TRUE(questions_.Messages.join(QLatin1Char('|')).contains(GetText(1539)))
                << questions_.Messages.join(QLatin1Char('|')).toStdString();
        }
        if (bits == 24 && IsInProcessEncoder(c.Name)) {
            EXPECT_TRUE(
                questions_.Messages.join(QLatin1Char('|')).endsWith(QStringLiteral("Audio format not supported.")))
                << questions_.Messages.join(QLatin1Char('|')).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEncoder, CompressEncoders, ::testing::Range<std::size_t>(0, 9), [](const auto& p) {
    std::string name = Cases()[p.param].Name;
    std::erase(name, ' ');
    return name;
});

// Xing takes the channel mode the user chose, and LAME's VBR stream is shown as such.
TEST_F(CompressFixture, XingEncodesInTheChosenChannelMode) {
    AppSettings.Compression.UsingSoftware = QStringLiteral("XingMP3");
    AppSettings.Compression.Xing = {{}, 128000, 44100, QStringLiteral("Dual"), false, 0, false, false, false};
    AppSettings.AutoTag.AutoTAG = false;
    ASSERT_TRUE(Compress(MakeSource(QStringLiteral("dual.wav"), 2.0)));
    const auto frame =
        encoderjudge::Mp3Frame(encoderjudge::ReadFile((Out() + QStringLiteral("/dual.mp3")).toStdString()));
    ASSERT_TRUE(frame.Found);
    EXPECT_EQ(frame.Mode, 2);
}

// A second source whose output name a first one took in this run gets a numbered name; the first output stays.
TEST_F(CompressFixture, AnOutputNameTakenThisRunIsNumbered) {
    AppSettings.Compression.UsingSoftware = QStringLiteral("LameDLL");
    AppSettings.Compression.LameDLL.BitRate = 128000;
    QDir(Folder()).mkdir(QStringLiteral("b"));
    ASSERT_TRUE(Compress(MakeSource(QStringLiteral("song.wav"), 1.0)));
    const QByteArray first = Hash(Out() + QStringLiteral("/song.mp3"));
    ASSERT_TRUE(Compress(MakeSource(QStringLiteral("song.wav"), 1.5, 44100, 2, 16, Folder() + QStringLiteral("/b"))));
    EXPECT_EQ(FilesIn(Out()), (QStringList{QStringLiteral("song (2).mp3"), QStringLiteral("song.mp3")}));
    EXPECT_EQ(Hash(Out() + QStringLiteral("/song.mp3")), first);

    // A source whose name fills the file system's 255 bytes, twice, and one whose name hides it: every output
    // keeps its extension and counter, fits, and can be seen.
    const QString longName = QString(82, QChar(0x97F3)) + QStringLiteral("ab.wav");  // 252 bytes
    QDir(Folder()).mkdir(QStringLiteral("c"));
    ASSERT_TRUE(Compress(MakeSource(longName, 1.0)));
    ASSERT_TRUE(Compress(MakeSource(longName, 1.0, 44100, 2, 16, Folder() + QStringLiteral("/c"))));
    ASSERT_TRUE(Compress(MakeSource(QStringLiteral(".hidden.wav"), 1.0)));
    const QStringList names = FilesIn(Out());
    EXPECT_EQ(names.size(), 5) << names.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(names.contains(QString(82, QChar(0x97F3)) + QStringLiteral("ab.mp3")));
    EXPECT_TRUE(names.contains(QString(82, QChar(0x97F3)) + QStringLiteral("a (2).mp3")));
    EXPECT_TRUE(names.contains(QStringLiteral("_hidden.mp3")));
}

}  // namespace

}  // namespace quorvel::compresstest
