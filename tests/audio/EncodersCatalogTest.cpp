// The encoder catalogue: which choices each encoder's version allows, how a set-up becomes a program and its
// arguments, the versions read from the encoders' own files, and the compression manager's codecs.

#include "CompressFixture.h"

#include "audio/encoders/AcmCatalog.h"
#include "audio/encoders/EncoderPriority.h"
#include "audio/encoders/EncoderSetup.h"
#include "audio/encoders/EncoderVersions.h"

namespace quorvel::compresstest {

namespace {

// Each dotted part counts as a whole number. 3.100 is above 3.50 because 100 > 50, though as text
// "3.1" sorts before "3.5". Leading zeros carry no weight, so 00 equals 0 and 0136 equals 136.
TEST(EncoderVersions, CompareNumberByNumber) {
    EXPECT_GT(CompareVersions(QStringLiteral("3.100"), QStringLiteral("3.50")), 0);
    EXPECT_LT(CompareVersions(QStringLiteral("3.9"), QStringLiteral("3.50")), 0);
    EXPECT_EQ(CompareVersions(QStringLiteral("1.00.0136"), QStringLiteral("1.0.136")), 0);
    // An unknown, empty version sorts below even "0".
    EXPECT_LT(CompareVersions(QString(), QStringLiteral("0")), 0);
    EXPECT_EQ(CompareVersions(QStringLiteral("2.7"), QStringLiteral("2.70")), -1);  // 7 < 70
}

TEST(EncoderCapabilities, RowsFollowTheVersion) {
    InitBitrateTable();
    // Offers a single rate, written as the list shows it ("256000 Bps"), and answers with its
    // Enabled flag after the call, since EnableBitrateOptions edits the list in place.
    auto enabled = [](int kind, const char* version, int rate) {
        std::vector<BitrateChoice> one{{QString::number(rate) + QStringLiteral(" Bps"), true, false}};
        EnableBitrateOptions(kind, QLatin1String(version), one);
        return one[0].Enabled;
    };
    // A row is a list of rates and not an upper limit: 2.60 takes 256000 yet refuses the lower
    // 192000, which 2.70 then allows.
    EXPECT_TRUE(enabled(kKindL3Enc, "2.60", 256000));
    EXPECT_FALSE(enabled(kKindL3Enc, "2.60", 192000));
    EXPECT_TRUE(enabled(kKindL3Enc, "2.70", 192000));
    // A version without a row of its own takes the nearest older row, so 0150 uses the one for
    // 0136. A newer row can also drop a rate: 80000 is gone for 0198.
    EXPECT_TRUE(enabled(kKindPsytelAAC, "1.00.0150", 80000));   // row "1.00.0136"
    EXPECT_FALSE(enabled(kKindPsytelAAC, "1.00.0198", 80000));  // third row
    EXPECT_TRUE(enabled(kKindPsytelAAC, "", 64000));            // row 1
    // LAME 3.100 is newer than 3.50: its row lists 144000, the older one does not.
    EXPECT_TRUE(enabled(kKindLameDLL, "3.100", 144000));
    EXPECT_FALSE(enabled(kKindLameDLL, "3.40", 144000));

    // The selected entry is a rate that 2.60 refuses. The call then returns false and clears the
    // selection as well, so a disabled rate does not stay chosen.
    std::vector<BitrateChoice> choices{{QStringLiteral("192000 Bps"), true, true},
                                       {QStringLiteral("128000 Bps"), true, false}};
    EXPECT_FALSE(EnableBitrateOptions(kKindL3Enc, QStringLiteral("2.60"), choices));
    EXPECT_FALSE(choices[0].Selected);
}

// An empty answer means there is no objection to the combination. Otherwise the answer lists the
// allowed entries, joined by "\r\n" with none after the last.
TEST(EncoderCapabilities, CheckBitrateChoiceAnswersTheAllowedEntries) {
    InitBitrateTable();
    struct Row {
        int Kind;
        const char* Version;
        int Rate;
        const char* Mode;
        int SampleRate;
        // An entry is a sample rate, a dash and possibly a mode letter. Rate and mode must both
        // fit: 96000 in Mono at 44100 is still answered with "44100-S".
        const char* Answer;
    } rows[] = {
        {kKindMSAudio, "0", 20000, "Stereo", 11025, ""},
        {kKindMSAudio, "0", 96000, "Stereo", 22050, "44100-S"},
        {kKindMSAudio, "0", 64000, "Mono", 44100, ""},
        {kKindMSAudio, "0", 96000, "Mono", 44100, "44100-S"},
        {kKindLameDLL, "3.60", 8000, "Auto", 44100, "24000-\r\n22050-\r\n16000-"},
        {kKindLameDLL, "3.60", 8000, "Stereo", 0, ""},
        {kKindL3Enc, "2.70", 128000, "Mono", 8000, ""},  // "()" allows everything
        {kKindL3Enc, "2.70", 12345, "Mono", 8000, ""},   // a rate the row does not list
    };
    for (const Row& r : rows)
        EXPECT_EQ(CheckBitrateChoice(r.Kind, QLatin1String(r.Version), r.Rate, QLatin1String(r.Mode), r.SampleRate),
                  QLatin1String(r.Answer))
            << r.Kind << " " << r.Rate << " " << r.Mode;
}

// The estimate scales the bytes written so far by total over current frame: 1000 * 4800 / 120 =
// 40000. The ratio is the part done, 120 / 4800 = 0.025.
TEST(EncoderProgressText, ReadsTheFrameCounter) {
    std::int64_t estimate = 7;
    double ratio = 0;
    ParseEncoderProgress(QStringLiteral("...frame 120 of 4800"), 1000, estimate, ratio);
    EXPECT_EQ(estimate, 40000);
    EXPECT_DOUBLE_EQ(ratio, 0.025);
    // The newest whole counter of a console tail; the one cut short at its end is passed over.
    ParseEncoderProgress(QStringLiteral("e 4800 of 5000\rframe 4900 of 5000\rframe 5000 of 50"), 1000, estimate, ratio);
    // 1000 * 5000 / 4900 is 1020.4, and the fraction is cut. Taking the last counter, "5000 of
    // 50", would have given 10.
    EXPECT_EQ(estimate, 1020);
    // Without a usable total the estimate must stay untouched, so a caller keeps its previous
    // figure. The 7 is set again before each text to show that.
    for (const char* nothing : {"frame 12 of 0", "no counter", "frame 5 without total"}) {
        estimate = 7;
        ParseEncoderProgress(QLatin1String(nothing), 1000, estimate, ratio);
        EXPECT_EQ(estimate, 7) << nothing;
    }
}

// The template's quotes only group text and do not reach the arguments. Text put in for a
// placeholder is not searched again, otherwise the "%o" inside the source's name would turn into
// the target path.
TEST(EncoderArguments, EachPlaceholderIsReplacedOnceInsideOneArgument) {
    const QString awkward = QStringLiteral("/m/it's \"x\" %o %O.wav");
    const QStringList args =
        BuildEncoderArguments(QStringLiteral("-if \"%i\" -of \"%o\" -br 128000"), awkward,
                              QStringLiteral("/m/.tmp %i.mp3"), awkward, QStringLiteral("/m/d.mp3"));
    EXPECT_EQ(args, (QStringList{QStringLiteral("-if"), awkward, QStringLiteral("-of"),
                                 QStringLiteral("/m/.tmp %i.mp3"), QStringLiteral("-br"), QStringLiteral("128000")}));
    // An unquoted %i still gives one argument when the path holds a space, so a template need not
    // quote its placeholders.
    EXPECT_EQ(BuildEncoderArguments(QStringLiteral("-c \"-main\" %i"), QStringLiteral("a b"), {}, {}, {}),
              (QStringList{QStringLiteral("-c"), QStringLiteral("-main"), QStringLiteral("a b")}));
}

class EncoderSetup : public CompressFixture {};

// The steps share program, args and the global settings, so each one also has to replace what the
// step before it left behind.
TEST_F(EncoderSetup, PreparesProgramsTemplatesAndTheRecord) {
    CompressionSettings& c = AppSettings.Compression;
    QString program, args;

    c.UsingSoftware = QStringLiteral("XingMP3");
    EXPECT_EQ(PrepareEncoder(program, args), QStringLiteral("Xing"));
    // "*" takes the place of a path for an encoder that runs inside the program, which is why
    // ExternalEncoderActive stays false.
    EXPECT_EQ(program, QStringLiteral("*"));
    EXPECT_FALSE(AppSettings.Runtime.ExternalEncoderActive);

    // The 99 is a leftover planted to show that the set-up resets the rate.
    AppSettings.Runtime.CurrentBitRate = 99;
    c.UsingSoftware = QStringLiteral("Ogg Vorbis");
    EXPECT_EQ(PrepareEncoder(program, args), QStringLiteral("Ogg Vorbis"));
    EXPECT_EQ(AppSettings.Runtime.CurrentBitRate, 0);
    EXPECT_EQ(CurrentEncoder().Extension, QStringLiteral("ogg"));

    c.UsingSoftware = QStringLiteral("MP3Enc");
    c.MP3Enc = {BuildPath("libexec/quorvel/mp3enc"), {}, 160000, 7, true, false, false, true, 32000};
    EXPECT_EQ(PrepareEncoder(program, args), QStringLiteral("MP3Enc"));
    // The placeholders stay in the template here; BuildEncoderArguments fills them in later.
    EXPECT_EQ(args, QStringLiteral("-if \"%i\" -of \"%o\" -br 160000 -crc -qual 7 -no-is -esr 32000"));
    EXPECT_TRUE(AppSettings.Runtime.ExternalEncoderActive);
    EXPECT_EQ(CurrentEncoder().Description, QStringLiteral("MPEG Layer-3 Encoder 3.10"));

    c.UsingSoftware = QStringLiteral("Psytel MP4");
    c.PsytelMP4 = {BuildPath("libexec/quorvel/mp4"), 96000, 0, QStringLiteral("AAC raw"), false};
    EXPECT_EQ(PrepareEncoder(program, args), QStringLiteral("Psytel MP4"));
    EXPECT_EQ(args, QStringLiteral("-m tf -r 96000 -c -aac_raw -vr -eo .wav %i -o %o"));
    EXPECT_TRUE(CurrentEncoder().ReadConsoleProgress);

    // An unknown name gives an empty result and also clears the program, so the mp4 path of the
    // previous step cannot be run by mistake.
    c.UsingSoftware = QStringLiteral("Nonesuch");
    EXPECT_TRUE(PrepareEncoder(program, args).isEmpty());
    EXPECT_TRUE(program.isEmpty());
}

// An L3Enc older than 2.50 cannot make 8000 bit/s: the set-up refuses with its message, and the driver then
// stops the batch without touching the source.
TEST_F(EncoderSetup, AnOldL3EncRefusesAndStopsTheBatch) {
    const QString program = Folder() + QStringLiteral("/l3enc");
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The version text stands behind 40,000 filler bytes, so it is found only by searching well
    // into the file. The file is not executable either: its version has to be read, not asked for.
    f.write(QByteArray(40000, 'x') + "****  L3ENC V2.40 ISO/MPEG Layer-3 audio encoder");
    f.close();
    AppSettings.Compression.UsingSoftware = QStringLiteral("L3Enc");
    AppSettings.Compression.L3Enc = {program, {}, 8000, false, false, false, false};
    const QString source = MakeSource(QStringLiteral("old.wav"), 0.5);
    EXPECT_FALSE(Compress(source));
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_TRUE(AppSettings.Runtime.StopRip);
    // Stops the test here if the count is wrong, because the lines below index both messages. The
    // refusal of the set-up comes first.
    ASSERT_EQ(questions_.Messages.size(), 2);
    EXPECT_TRUE(questions_.Messages[0].startsWith(QStringLiteral("L3Enc version less 2.50")))
        << questions_.Messages[0].toStdString();
    EXPECT_TRUE(questions_.Messages[1].contains(QStringLiteral("'Options'")));
}

// The warning before the highest priority comes once in a run, whatever the answer; Cancel keeps the old one.
TEST_F(EncoderSetup, TheHighestPriorityQuestionIsAskedOncePerRun) {
    // The record that the question was asked outlives a test, so an earlier test in the same
    // process could have used it up.
    ResetHighestPriorityQuestion();
    int position = 1;
    // -1 reports the cancelled change, and position, passed by reference, goes from the requested
    // 1 back to the old 4.
    EXPECT_EQ(SetEncoderThreadPriority(0, position, 4), -1);
    EXPECT_EQ(position, 4);
    ASSERT_EQ(questions_.Messages.size(), 1);
    EXPECT_TRUE(questions_.Messages[0].startsWith(QStringLiteral("Danger! Setting highest")));
    EXPECT_TRUE(questions_.Messages[0].contains(QStringLiteral("\r\n")));
    position = 1;
    // The second request goes through unasked although the first was cancelled, and position keeps
    // its 1.
    EXPECT_NE(SetEncoderThreadPriority(0, position, 4), -1);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(questions_.Messages.size(), 1);
}

TEST_F(EncoderSetup, VersionsComeFromTheEncodersFiles) {
    EXPECT_EQ(GetEncoderVersion(QStringLiteral("L3Enc"), BuildPath("libexec/quorvel/l3enc")), QStringLiteral("2.72"));
    EXPECT_EQ(GetEncoderVersion(QStringLiteral("Psytel MP4"), BuildPath("libexec/quorvel/mp4")),
              QStringLiteral("1.00.0136"));
    // A file that is not there gives an empty version, which the bitrate table treats as its first
    // row.
    EXPECT_TRUE(GetEncoderVersion(QStringLiteral("L3Enc"), Folder() + QStringLiteral("/none")).isEmpty());
    EncoderVersion lame{};
    EXPECT_EQ(GetLameVersion(lame), 0);
    EXPECT_TRUE(QByteArray(lame.HomePage).startsWith("https://"));
}

TEST(AcmCatalogue, ListsCodecsTagsAndFormats) {
    ASSERT_TRUE(ACMInitialize());
    ASSERT_GT(ACMGetDriversCount(), 0);
    bool sawAdpcm = false;
    for (int i = 0; i < ACMGetDriversCount(); ++i) {
        // The loop index only serves to fetch the driver's id; the other calls take that id.
        const std::int32_t id = ACMGetDriverHandle(i);
        ACMFormatCatalog catalog;
        ASSERT_TRUE(ACMEnumDriverFormats(id, catalog)) << ACMGetDriverName(id).toStdString();
        EXPECT_EQ(catalog.TagCount, ACMGetDriverFormatTags(id));
        // PCM comes first for every driver, so a codec's own formats start at index 1.
        EXPECT_EQ(catalog.Tags[0].Name, QStringLiteral("PCM"));
        // Tags and Formats run in parallel: entry t of one describes entry t of the other.
        for (int t = 0; t < catalog.TagCount; ++t)
            EXPECT_EQ(catalog.Tags[t].FormatCount, static_cast<int>(catalog.Formats[t].size()));
        const QString description = ACMGetDriverDescription(id);
        EXPECT_TRUE(
            description.startsWith(QStringLiteral("Driver Name: ") + ACMGetDriverName(id) + QStringLiteral("\r\n")));
        EXPECT_TRUE(description.endsWith(QStringLiteral("\r\n")));
        if (ACMGetDriverName(id) != QLatin1String("IMA ADPCM Codec")) continue;
        sawAdpcm = true;
        // These two checks guard the access to Formats[1][0] below.
        ASSERT_GE(catalog.TagCount, 2);
        ASSERT_GT(catalog.Tags[1].FormatCount, 0);
        const ACMFormatEntry& f = catalog.Formats[1][0];
        EXPECT_EQ(f.FormatTag, 17);
        EXPECT_EQ(f.WaveFormat.BitsPerSample, 4);
        EXPECT_EQ(f.ExtraBytes.size(), f.ExtraSize);
    }
    // Without this, a missing ADPCM codec would skip its checks unnoticed.
    EXPECT_TRUE(sawAdpcm);
    // The top byte is the major number, the next one the minor (0x32 = 50), and the low 16 bits
    // are the last part.
    EXPECT_EQ(ACMVersionText(0x03320000), QStringLiteral("3.50.0"));
}

}  // namespace

}  // namespace quorvel::compresstest
