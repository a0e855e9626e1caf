// Ripping into compressed files: MP3 encoded while reading, MP3 compressed after the rip, and Ogg Vorbis
// while reading with its own settings. The files are judged by ffprobe, mp3val, ogginfo and mutagen.
#include "../native/encoders/EncoderJudge.h"
#include "RipFixture.h"
#include "audio/encoders/EncoderSetup.h"

namespace quorvel {
namespace {

using encoderjudge::Probe;
using encoderjudge::Quote;
using encoderjudge::RunCommand;

// The ID3 fields mutagen reads from an MP3 file (the ID3v1.1 record when there is no ID3v2 tag).
std::string Id3(const QString& path, const std::string& frame) {
    const auto r = RunCommand(
        "PYTHONIOENCODING=utf-8 /usr/bin/python3 -c 'import sys, mutagen.id3; t = mutagen.id3.ID3(sys.argv[1]); "
        "f = t.get(sys.argv[2]); sys.stdout.write(str(f.text[0]) if f else \"\")' " +
        Quote(path.toStdString()) + " " + frame);
    return r.Exit == 0 ? r.Output : "<mutagen failed: " + r.Output + ">";
}

class RipEncodeTest : public testing::RipTest {
protected:
    void SetUp() override {
        RipTest::SetUp();
        AppSettings.CompressAudio = true;
        mainForm_.selected = {1, 3};
    }
    void ExpectTaggedMp3(const QString& path, const std::string& title, int track, double seconds) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(QFileInfo::exists(path)) << Entries(encoded_).join(QLatin1Char('|')).toStdString();
        const auto facts = Probe(path.toStdString());
        EXPECT_EQ(facts.Codec, "mp3");
        EXPECT_NEAR(facts.Duration, seconds, 0.1);
        EXPECT_EQ(encoderjudge::Mp3valProblems(path.toStdString()), "");
        EXPECT_EQ(Id3(path, "TIT2"), title);
        EXPECT_EQ(Id3(path, "TALB"), "Album");
        EXPECT_EQ(Id3(path, "TRCK"), std::to_string(track));
    }
};

TEST_F(RipEncodeTest, Mp3OnTheFlyIsTaggedAndLeavesNoWav) {
    UseImageDisc(testing::LateFirstTrackDisc());
    Select(1);
    AppSettings.Compression.LameDLL.OnTheFly = true;
    AppSettings.CD.ThreadAppart = true;
    RIPTracks();
    EXPECT_TRUE(questions_.shown.empty()) << questions_.shown.front().toStdString();
    ExpectTaggedMp3(encoded_ + QStringLiteral("/01 First.mp3"), "First", 1, 160 / 75.0);
    ExpectTaggedMp3(encoded_ + QStringLiteral("/03 Third.mp3"), "Third", 3, 120 / 75.0);
    EXPECT_EQ(Entries(encoded_).size(), 2);
    EXPECT_TRUE(Entries(music_).isEmpty());
    EXPECT_TRUE(LiveAudioPool().Items.empty());
}

TEST_F(RipEncodeTest, Mp3AfterTheRipCompressesOnlyTheTrackJustRipped) {
    UseImageDisc(testing::LateFirstTrackDisc());
    Select();
    // A job the user queued earlier stays queued.
    AudioPoolItem earlier;
    earlier.Kind = kPoolCompressFile;
    earlier.Checked = true;
    earlier.WavFileInfo.Path = QStringLiteral("/nowhere/earlier.wav");
    AudioPoolAdd(LiveAudioPool(), earlier);
    RIPTracks();
    EXPECT_TRUE(questions_.shown.empty()) << questions_.shown.front().toStdString();
    ExpectTaggedMp3(encoded_ + QStringLiteral("/01 First.mp3"), "First", 1, 160 / 75.0);
    ExpectTaggedMp3(encoded_ + QStringLiteral("/03 Third.mp3"), "Third", 3, 120 / 75.0);
    ASSERT_EQ(LiveAudioPool().Count(), 1);
    EXPECT_EQ(LiveAudioPool().At(1).WavFileInfo.Path, earlier.WavFileInfo.Path);
}

// A file whose name is taken by a folder cannot be put in place: the rip has failed, says so, and leaves
// nothing behind, whether the encoder wrote the file while reading or the reader wrote a WAV file.
TEST_F(RipEncodeTest, FinishedFileThatCannotTakeItsNameIsAFailure) {
    UseImageDisc(testing::LateFirstTrackDisc());
    Select();
    for (const bool onTheFly : {true, false}) {
        SCOPED_TRACE(onTheFly ? "on the fly" : "WAV");
        questions_.shown.clear();
        AppSettings.Runtime.StopRip = false;
        AppSettings.CompressAudio = onTheFly;
        AppSettings.Compression.LameDLL.OnTheFly = onTheFly;
        const QString folder = onTheFly ? encoded_ : music_;
        const QString name = onTheFly ? QStringLiteral("01 First.mp3") : QStringLiteral("01 First.wav");
        ASSERT_TRUE(QDir(folder).mkdir(name));
        EXPECT_EQ(RipTrack(1), kRipStopBatch);
        ASSERT_EQ(questions_.shown.size(), 1u);
        EXPECT_EQ(questions_.shown.front(), GetText(1539));
        EXPECT_EQ(Entries(folder), QStringList{}) << Entries(folder).join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(QFileInfo(folder + QLatin1Char('/') + name).isDir());
    }
}

TEST_F(RipEncodeTest, VorbisOnTheFlyUsesItsOwnSettings) {
    UseImageDisc(testing::LateFirstTrackDisc());
    Select();
    mainForm_.selected = {3};
    AppSettings.Compression.UsingSoftware = QStringLiteral("Ogg Vorbis");
    AppSettings.Compression.VorbisDLL.OnTheFly = true;
    AppSettings.Compression.VorbisDLL.Pan = QStringLiteral("Mono");
    AppSettings.Compression.VorbisDLL.Sampling = 22050;
    AppSettings.Compression.VorbisDLL.VBRLevel = 5;
    // The album folder cannot be made (a file has its name): the file goes into the destination folder.
    AppSettings.Compression.NewDirAlbum = true;
    testing::WriteTextFile((encoded_ + QStringLiteral("/Artist-Album")).toStdString(), "in the way");
    RIPTracks();
    const QString ogg = encoded_ + QStringLiteral("/03 Third.ogg");
    ASSERT_TRUE(QFileInfo::exists(ogg)) << Entries(encoded_).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(encoderjudge::OgginfoProblems(ogg.toStdString()), "");
    const auto facts = Probe(ogg.toStdString());
    EXPECT_EQ(facts.Codec, "vorbis");
    EXPECT_EQ(facts.Channels, 1);
    EXPECT_EQ(facts.SampleRate, 22050);
    EXPECT_EQ(encoderjudge::VorbisComment(ogg.toStdString(), "title"), "Third");
}

}  // namespace
}  // namespace quorvel
