// The RIFF reader and silence trimming, judged by ffprobe and ffmpeg.
#include <gtest/gtest.h>

#include "AudioTestFiles.h"
#include "audio/files/AudioFile.h"
#include "audio/files/FileAccess.h"
#include "audio/files/WavFile.h"
#include "audio/wav/SilenceTrim.h"
#include "audio/wav/WavExtendedInfo.h"
#include "audio/wav/WavLayout.h"
#include "foundation/FileChecks.h"
#include "foundation/ProgramSettings.h"
#include "foundation/UserQuestions.h"

namespace quorvel {
namespace {

using test::ReadAll;
using test::WriteAll;

// Each test gets its own temporary directory, deleted with its contents when the fixture goes, so
// file names may repeat between tests.
class WavFiles : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // False means either that the file did not open or that its header was refused, so a test that
    // expects false has to write the file first.
    static bool Layout(const QString& path, WavLayout& layout) {
        AudioFileHandle file;
        return file.Open(path, AudioFileHandle::Mode::Read) && ReadWavHeader(file, layout);
    }
    // What ffmpeg decodes the file to, as raw 16-bit samples.
    static QByteArray Decoded(const QString& path) {
        QByteArray out;
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(test::Run("ffmpeg", {"-v", "error", "-i", path, "-f", "s16le", "-"}, &out));
        return out;
    }
    QTemporaryDir dir_;
};

// ffmpeg puts a LIST chunk before the data; the file is still identified with ffprobe's figures, also under a
// name whose extension lies.
TEST_F(WavFiles, FfmpegWavWithListChunkIsIdentified) {
    const QString path = Path("listed.mp3");
    // 1.5 s at 22050 Hz are 33075 frames; two channels of 16 bits make 4 bytes a frame, hence the
    // 132300 data bytes expected below. "-f wav" is needed because ffmpeg would otherwise pick the
    // format from the .mp3 name.
    ASSERT_TRUE(test::Run(
        "ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=1.5:sample_rate=22050", "-ac", "2",
                   "-metadata", "title=Listed", "-metadata", "artist=Someone", "-f", "wav", path}));
    // Guards the premise: without a LIST chunk the checks below would prove nothing about skipping
    // one.
    ASSERT_TRUE(ReadAll(path).contains("LIST"));
    cFile file;
    file.SetFullFileName(path);
    ASSERT_EQ(file.Identify(), kNatureWav);
    EXPECT_EQ(file.RightExtension(), ".wav");
    const auto* wav = dynamic_cast<const cFileWAV*>(file.CurrentObject());
    ASSERT_NE(wav, nullptr);
    const auto probed = test::Probe(path);
    EXPECT_EQ(wav->Frequency(), probed.SampleRate);
    EXPECT_EQ(wav->Channels(), probed.Channels);
    EXPECT_NEAR(wav->LengthAsSeconds(), probed.Duration, 0.001);
    EXPECT_EQ(wav->FormatName(), "PCM");
    EXPECT_EQ(wav->BitsPerSample(), 16);

    WavFileInfo info;
    ASSERT_FALSE(ReadWavFileInfo(path, info));  // the failure flag
    EXPECT_EQ(info.DurationMs, 1500);
    EXPECT_EQ(info.SampleRate, 22050);
    EXPECT_EQ(info.BlockAlign, 4);
    EXPECT_EQ(info.DataSize, 22050 * 4 * 3 / 2);
    EXPECT_EQ(info.FileSize, ReadAll(path).size());
}

// A file that cannot be opened is asked about until the user cancels.
TEST_F(WavFiles, MissingFileIsRetriedUntilCancelled) {
    struct RetryOnce : UserQuestions {
        // Retry for the first question and Cancel from the second on, so a count of 2 shows
        // exactly one further attempt.
        Answer Ask(const QString&, const QString&, Buttons buttons, MessageIcon) override {
            EXPECT_EQ(buttons, Buttons::RetryCancel);
            return ++asked == 1 ? Answer::Retry : Answer::Cancel;
        }
        void ShowMessage(const QString&, const QString&, MessageIcon) override {}
        int asked = 0;
    } questions;
    // The handler is a local object behind a global pointer, so it must be unset before the test
    // returns. The checks in between are EXPECTs, which do not leave early.
    SetUserQuestions(&questions);
    WavFileInfo info;
    EXPECT_TRUE(ReadWavFileInfo(Path("missing.wav"), info));
    SetUserQuestions(nullptr);
    EXPECT_EQ(questions.asked, 2);
}

TEST_F(WavFiles, ChunkWalkHandlesPadBytesAndRefusesBadFormats) {
    const QByteArray samples = test::Samples16({1, 2, 3, 4});
    // Both literals contain NUL bytes, so their lengths are given: 4 bytes of id, 4 of size (3,
    // little-endian) and 3 of content make 11, and the RIFF pad byte after an odd-sized chunk
    // makes 12.
    const QByteArray oddWithPad = QByteArray("junk\x03\0\0\0abc\0", 12);
    const QByteArray oddWithoutPad = QByteArray("junk\x03\0\0\0abc", 11);
    WavLayout expected;
    WriteAll(Path("plain.wav"), test::MakeWav(2, 44100, 16, samples));
    ASSERT_TRUE(Layout(Path("plain.wav"), expected));
    for (const auto& extra : {oddWithPad, oddWithoutPad}) {
        WriteAll(Path("odd.wav"), test::MakeWav(2, 44100, 16, samples, extra));
        WavLayout layout;
        ASSERT_TRUE(Layout(Path("odd.wav"), layout));
        // The distance from the format chunk to the samples grows by 12 with the pad byte and by
        // 11 without it. A reader that skipped a pad byte unconditionally would miss the data
        // chunk in the second file.
        EXPECT_EQ(layout.DataStart - layout.FmtChunkPos, expected.DataStart - expected.FmtChunkPos + extra.size());
        EXPECT_EQ(layout.DataEnd - layout.DataStart, 8);
        EXPECT_EQ(layout.Channels, 2);
    }

    QByteArray zeroChannels = test::MakeWav(2, 44100, 16, samples);
    // The channel count sits at offset 22 and the sample rate at 24. A count of 2 fits the low
    // byte, so clearing that one byte gives 0, while the rate needs all four cleared.
    zeroChannels[22] = 0;
    QByteArray zeroRate = test::MakeWav(2, 44100, 16, samples);
    zeroRate.replace(24, 4, QByteArray(4, '\0'));
    // "data" before "fmt ": the format is never seen.
    QByteArray dataFirst = "RIFF" + QByteArray(4, '\0') + "WAVE" + QByteArray("data\x04\0\0\0\x01\0\x02\0", 12) +
                           test::MakeWav(2, 44100, 16, samples).mid(12, 24);
    QByteArray notWave = test::MakeWav(2, 44100, 16, samples);
    notWave.replace(8, 4, "AVI ");
    for (const auto& bad : {zeroChannels, zeroRate, dataFirst, notWave}) {
        WriteAll(Path("bad.wav"), bad);
        WavLayout layout;
        EXPECT_FALSE(Layout(Path("bad.wav"), layout));
    }
}

// 2 s of digital silence off each end: ffmpeg then decodes exactly the audible samples, the file keeps its
// length and every audio byte its place, and the tag pairs after the RIFF data survive.
TEST_F(WavFiles, TrimmedWavDecodesToTheAudibleSamples) {
    const QString path = Path("track.wav");
    const QByteArray tone = test::ToneWithSilence(44100, 1.0, 0.0);
    const QByteArray samples = test::ToneWithSilence(44100, 1.0, 2.0);
    const QByteArray wav = test::MakeWav(2, 44100, 16, samples);
    WriteAll(path, wav);
    // Attached before the trim, so the pairs have to survive it and are part of the size compared
    // afterwards.
    ASSERT_TRUE(AttachInfoToWav(path, {{"SONG", "kept"}}));
    const QByteArray before = ReadAll(path);

    float start = 0, end = 0;
    ASSERT_TRUE(RemoveWavSilences(path, kTrimBoth, start, end));
    EXPECT_NEAR(start, 2.0, 0.001);
    EXPECT_NEAR(end, 2.0, 0.001);
    const QByteArray after = ReadAll(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(Decoded(path), tone);
    WavLayout layout;
    ASSERT_TRUE(Layout(path, layout));
    // DataStart counts from 1 and mid() from 0, hence the 1 taken off.
    EXPECT_EQ(after.mid(layout.DataStart - 1, tone.size()), tone);
    AttachInfo pairs;
    ASSERT_TRUE(ReadWavExtendedInfo(path, pairs));
    EXPECT_EQ(pairs.back().Value, "kept");

    // Trimming again finds nothing more and changes nothing.
    ASSERT_TRUE(RemoveWavSilences(path, kTrimBoth, start, end));
    EXPECT_EQ(ReadAll(path), after);
}

// Trimming as the settings ask keeps the file's date when they say so.
TEST_F(WavFiles, TrimPerOptionsKeepsTheDate) {
    const QString path = Path("dated.wav");
    // 4000 zero bytes are 1000 stereo frames, 0.125 s at 8000 Hz, before a single frame of sound.
    // The date is set after this write, which would otherwise replace it.
    WriteAll(path, test::MakeWav(2, 8000, 16, QByteArray(4000, '\0') + test::Samples16({9, 9})));
    const QDateTime date(QDate(2001, 2, 3), QTime(4, 5, 6));
    SetFileDate(path, date);
    // The settings are global, so the whole DSP group is saved here and put back before the
    // checks.
    const auto saved = AppSettings.DSP;
    AppSettings.DSP.TrimSilenceBegin = true;
    AppSettings.DSP.PreserveTime = true;
    RemoveSilencesPerOptions(path);
    AppSettings.DSP = saved;
    // Shows that the trim did rewrite the file; an untouched file would pass the date check as
    // well.
    EXPECT_EQ(Decoded(path), test::Samples16({9, 9}));
    EXPECT_EQ(GetFileDate(path), date);
}

TEST_F(WavFiles, TrimEdges) {
    struct Case {
        const char* name;
        int channels, bits;
        QByteArray samples;
        std::int32_t flags;
        QByteArray audible;  // what ffmpeg must decode afterwards, as 16-bit samples
    };
    const QByteArray sound = test::Samples16({100, -100, 200, -200});
    // 8-bit silence is 128; the sound is the unsigned bytes 0x90 and 0x70.
    const QByteArray eightBit = QByteArray(400, '\x80') + QByteArray("\x90\x70", 2) + QByteArray(400, '\x80');
    // In the frame 5, 0 only the first of four bytes is non-zero, so cutting right after the last
    // sounding byte would split the frame. In the 8-bit case 0x90 lies 0x10 above the middle value
    // 0x80 and 0x70 as far below it, which widened to 16 bits gives 0x1000 and -0x1000.
    const std::vector<Case> cases = {
        {"eight silent bytes or fewer are kept", 2, 16, QByteArray(8, '\0') + sound + QByteArray(8, '\0'), kTrimBoth,
         QByteArray(8, '\0') + sound + QByteArray(8, '\0')},
        {"start only", 2, 16, QByteArray(4000, '\0') + sound + QByteArray(4000, '\0'), kTrimStart,
         sound + QByteArray(4000, '\0')},
        {"end only", 2, 16, QByteArray(4000, '\0') + sound + QByteArray(4000, '\0'), kTrimEnd,
         QByteArray(4000, '\0') + sound},
        {"all silent", 2, 16, QByteArray(40000, '\0'), kTrimBoth, QByteArray()},
        {"the frame of the last sound stays", 2, 16,
         QByteArray(400, '\0') + test::Samples16({5, 0}) + QByteArray(400, '\0'), kTrimBoth, test::Samples16({5, 0})},
        {"eight-bit silence is 128", 1, 8, eightBit, kTrimBoth, test::Samples16({0x1000, -0x1000})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path("edge.wav");
        WriteAll(path, test::MakeWav(c.channels, 8000, c.bits, c.samples));
        float start = 0, end = 0;
        // True also when nothing was cut, as in the first case: the result reports success, not a
        // change.
        ASSERT_TRUE(RemoveWavSilences(path, c.flags, start, end));
        EXPECT_EQ(Decoded(path), c.audible);
    }
}

}  // namespace
}  // namespace quorvel
