// Damaged and cut-off files: every reader answers False or "not recognised" without crashing, hanging,
// reading past the end or allocating what the file claims. Run under the address sanitizer to see the last.
#include <gtest/gtest.h>

#include <QFile>

#include <random>

#include "AudioTestFiles.h"
#include "audio/files/AudioFile.h"
#include "audio/files/FileAccess.h"
#include "audio/files/Mp3File.h"
#include "audio/tag/Tag.h"
#include "audio/wav/SilenceTrim.h"
#include "audio/wav/WavExtendedInfo.h"
#include "audio/wav/WavLayout.h"

namespace quorvel {
namespace {

using test::ReadAll;
using test::WriteAll;

// Builds one good WAV, MP3 and Ogg file for the whole suite, then feeds cut, patched and randomly
// damaged copies to the readers. The good bytes sit in static pointers that the tests read but do
// not change, so each damaged copy starts from the same data. All damage goes through
// ReadEverything, which writes the bytes to a scratch file, runs identification, the tag, pair and
// header readers and the silence trimmer over it, and returns the nature found. Tests with a known
// outcome compare that nature; the others rely on the checks inside ReadEverything and on the run
// finishing.
class MalformedInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        const QString wav = dir_->filePath("good.wav");
        WriteAll(wav, test::MakeWav(2, 44100, 16, test::ToneWithSilence(44100, 0.05, 0.02)));
        ASSERT_TRUE(AttachInfoToWav(wav, {{"SONG", "song"}, {"ARTIST", "artist"}}));
        const QString mp3 = dir_->filePath("good.mp3");
        ASSERT_TRUE(test::Run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=duration=0.3", "-c:a", "libmp3lame",
                                         "-metadata", "title=t", "-write_id3v1", "0", mp3}));
        TAG tag;
        // Forty letters do not fit the 30-byte title field of ID3v1, so the full title needs the
        // Lyrics3 block that later cases damage.
        tag.SetSongTitle(QString(40, QLatin1Char('T')));
        ASSERT_TRUE(tag.SaveToFile(mp3, kNatureMpeg, kModeLyrics3));
        const QString source = dir_->filePath("source.wav");
        ASSERT_TRUE(test::Run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=duration=0.5", source}));
        const QString ogg = dir_->filePath("good.ogg");
        ASSERT_TRUE(test::Run("oggenc", {"-Q", "-t", "title", "-o", ogg, source}));
        // The bytes are read only after the pairs and the tag have been saved, so the trailing
        // blocks are part of what gets cut and patched.
        wav_ = new QByteArray(ReadAll(wav));
        mp3_ = new QByteArray(ReadAll(mp3));
        ogg_ = new QByteArray(ReadAll(ogg));
    }
    static void TearDownTestSuite() {
        delete wav_;
        delete mp3_;
        delete ogg_;
        delete dir_;
    }

    // Runs every reader over the bytes; gives the nature identification found.
    static FileNature ReadEverything(const QByteArray& bytes) {
        const QString path = dir_->filePath("damaged.bin");
        WriteAll(path, bytes);
        cFile file;
        file.SetFullFileName(path);
        const FileNature nature = file.Identify();
        // Each tag reader runs whatever identification said, so a reader also meets bytes of a
        // foreign format. The results are ignored, since damage may or may not leave a readable
        // tag.
        for (const std::int32_t kind : {kNatureMpeg, kNatureWav, kNatureOgg}) {
            TAG tag;
            tag.ReadFromFile(path, kind);
        }
        AttachInfo pairs;
        ReadWavExtendedInfo(path, pairs);
        AudioFileHandle handle;
        EXPECT_TRUE(handle.Open(path, AudioFileHandle::Mode::Read));
        WavLayout layout;
        if (ReadWavHeader(handle, layout)) {
            // Positions in the layout count from 1 and DataEnd is one past the last audio byte. A
            // 1000-byte file may therefore give at most 1001, however much its header claims.
            EXPECT_LE(layout.DataEnd, bytes.size() + 1);
            EXPECT_GE(layout.DataStart, 1);
        }
        // Writers must not make a damaged file worse: trimming keeps its length.
        float start = 0, end = 0;
        RemoveWavSilences(path, kTrimBoth, start, end);
        EXPECT_EQ(QFile(path).size(), bytes.size());
        return nature;
    }
    // Overwrites bytes in place, so the length stays the same while the patch lies inside the
    // data. A negative position counts from the end: -4 in 100 bytes becomes 96 and covers the
    // last four. The array is taken by value, which leaves the shared good file as it was.
    static QByteArray Patched(QByteArray bytes, qsizetype at, const QByteArray& with) {
        if (at < 0) at += bytes.size();
        return bytes.replace(at, with.size(), with);
    }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline QByteArray* wav_ = nullptr;
    static inline QByteArray* mp3_ = nullptr;
    static inline QByteArray* ogg_ = nullptr;
};

TEST_F(MalformedInput, TruncatedFilesAreReadSafely) {
    for (const QByteArray* good : {wav_, mp3_, ogg_}) {
        // The lengths sit on and around structure edges: 12 ends the RIFF/WAVE header, 20 the fmt
        // chunk's size, 36 its body and 44 the whole WAV header, while 27 is the fixed part of an
        // Ogg page header.
        for (const qsizetype length : {0, 1, 2, 3, 4, 8, 11, 12, 20, 27, 28, 36, 43, 44, 45, 100, 1000}) {
            SCOPED_TRACE(length);
            ReadEverything(good->left(length));
        }
        // Cuts from the end hit the trailers: 128 is the size of an ID3v1 record, and 143 adds the
        // 15 bytes that close a Lyrics3 block before it.
        for (const qsizetype less : {1, 15, 16, 17, 128, 129, 143}) ReadEverything(good->left(good->size() - less));
        ReadEverything(good->left(good->size() / 2));
    }
    // A WAV file cut inside its header is no WAV file; cut inside its data it still is one.
    EXPECT_EQ(ReadEverything(wav_->left(40)), kNatureByExtension);
    EXPECT_EQ(ReadEverything(wav_->left(1000)), kNatureWav);
}

TEST_F(MalformedInput, LengthsAndPositionsBeyondTheFileAreRefused) {
    const QByteArray huge("\xff\xff\xff\xff", 4);
    // Before the 128-byte ID3v1 record stand six size digits and the nine letters LYRICS200, so
    // 143 bytes from the end is the first digit.
    const qsizetype lyricsSize = -(128 + 15);
    struct Case {
        const char* name;
        QByteArray bytes;
        FileNature nature;  // what identification must say
    };
    // In the WAV header, offset 4 holds the RIFF size, 16 the fmt size, 22 the channel count and
    // 40 the data size. A wrong RIFF or data size still leaves a WAV file, but a broken fmt chunk
    // does not.
    const std::vector<Case> cases = {
        {"RIFF size beyond the file", Patched(*wav_, 4, huge), kNatureWav},
        {"fmt size beyond the file", Patched(*wav_, 16, huge), kNatureByExtension},
        {"fmt too small", Patched(*wav_, 16, QByteArray("\x02\0\0\0", 4)), kNatureByExtension},
        {"data size beyond the file", Patched(*wav_, 40, huge), kNatureWav},
        {"zero channels", Patched(*wav_, 22, QByteArray(2, '\0')), kNatureByExtension},
        {"pairs trailer at the file's start", Patched(*wav_, -4, QByteArray("\x01\0\0\0", 4)), kNatureWav},
        {"pairs value length beyond the block", Patched(*wav_, -(16 + 4 + 6 + 4 + 4), huge), kNatureWav},
        {"ID3v2 size beyond the file", Patched(*mp3_, 6, QByteArray("\x7f\x7f\x7f\x7f", 4)), kNatureByExtension},
        {"Lyrics3 size beyond the file", Patched(*mp3_, lyricsSize, "999999"), kNatureMpeg},
        {"Lyrics3 size no number", Patched(*mp3_, lyricsSize, "12a456"), kNatureMpeg},
        {"Ogg page of 255 full segments", Patched(*ogg_, 26, "\xff") + QByteArray(255, '\xff'), kNatureByExtension},
        {"Ogg lacing beyond the file", Patched(ogg_->left(40), 26, "\xff"), kNatureByExtension},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadEverything(c.bytes), c.nature);
    }

    // Damage in the pairs makes them unreadable, never part of the audio.
    const QString path = dir_->filePath("pairs.wav");
    WriteAll(path, Patched(*wav_, -(16 + 4 + 6 + 4 + 4), huge));
    AttachInfo pairs;
    EXPECT_FALSE(ReadWavExtendedInfo(path, pairs));
    // Lyrics3 damage leaves the ID3v1 record readable and the block alone on the next save.
    WriteAll(path, Patched(*mp3_, lyricsSize, "999999"));
    TAG tag;
    ASSERT_TRUE(tag.ReadFromFile(path, kNatureMpeg));
    EXPECT_EQ(tag.TAGTypeValue(), kTagId3v10);
    EXPECT_FALSE(tag.HaveLyricsTAG());
}

TEST_F(MalformedInput, RandomDamageToHeaders) {
    // The fixed seed makes each run damage the same bytes, so a failure can be repeated.
    std::mt19937 random(20261229);
    for (const QByteArray* good : {wav_, mp3_, ogg_}) {
        for (int round = 0; round < 150; ++round) {
            QByteArray bytes = *good;
            const int flips = 1 + static_cast<int>(random() % 6);
            for (int i = 0; i < flips; ++i) {
                // Mostly the first bytes, where the headers are, and the last, where the tags are.
                const qsizetype span = std::min<qsizetype>(bytes.size(), 300);
                // With a span of 300 this picks offsets 0 to 299 or the last 300 bytes. The good
                // files must not be empty, or the remainder would divide by zero.
                const qsizetype at = random() % 2 ? random() % span : bytes.size() - 1 - random() % span;
                bytes[at] = static_cast<char>(random());
            }
            ReadEverything(bytes);
        }
    }
}

}  // namespace
}  // namespace quorvel
