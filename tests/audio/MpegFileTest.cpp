// MPEG frame headers and identification of files made by ffmpeg with libmp3lame, judged by ffprobe.
#include <gtest/gtest.h>

#include "AudioTestFiles.h"
#include "audio/files/AudioFile.h"
#include "audio/files/FileAccess.h"
#include "audio/files/Mp3File.h"
#include "audio/mpeg/FrameHeader.h"
#include "audio/mpeg/GenreTable.h"
#include "audio/mpeg/MpegTables.h"
#include "audio/tag/Tag.h"

namespace quorvel {
namespace {

using test::ReadAll;

// Checks MPEG audio from single header words up to whole files. The first tests decode
// hand-written headers, a Xing tag and a false sync in memory, and look up genres in the shared
// table. The later ones need ffmpeg with libmp3lame: they encode files into a temporary folder,
// identify them through cFile and compare the resulting cFileMP3 with what ffprobe reports. Stream
// positions of that object count from 1, while the frame search gives offsets from 0.
TEST(FrameHeaders, DecodeKnownHeaders) {
    struct Case {
        std::uint32_t header;
        int bitrate, rate, length, channels, layer;
        double version;
    };
    // The expected length leaves out the four header bytes. For the first row, 144 * 128000 /
    // 44100 gives 417, less 4 is 413, and padding adds one byte. MPEG-2 and 2.5 Layer III frames
    // hold half the samples, so the factor is 72: 72 * 64000 / 22050 gives 208, less 4 is 204.
    const std::vector<Case> cases = {
        {0xFFFB9064, 128000, 44100, 413, 2, 3, 1},  // MPEG-1 Layer III, joint stereo
        {0xFFFB9264, 128000, 44100, 414, 2, 3, 1},  // the same, padded
        {0xFFF380C4, 64000, 22050, 204, 1, 3, 2},   // MPEG-2 Layer III, mono
        {0xFFE318C4, 8000, 8000, 68, 1, 3, 2.5},    // MPEG 2.5: its true rate, bitrate and length
        {0xFFFD8004, 128000, 44100, 413, 2, 2, 1},  // MPEG-1 Layer II
    };
    for (const auto& c : cases) {
        const MP3FrameInfo info = DecodeFrameHeader(c.header);
        SCOPED_TRACE(c.header);
        EXPECT_EQ(info.Bitrate, c.bitrate);
        EXPECT_EQ(info.SampleRate, c.rate);
        EXPECT_EQ(info.FrameLength, c.length);
        EXPECT_EQ(info.Channels, c.channels);
        EXPECT_EQ(info.Layer, c.layer);
        // MPEG 2.5 is told by its own flag, which has to be looked at before MPEGVersion.
        EXPECT_EQ(info.IsMPEG25 ? 2.5 : info.MPEGVersion, c.version);
    }
    // The lowest bit of the second byte, 0xFB, is set, which in MPEG headers means that no
    // checksum follows.
    EXPECT_TRUE(DecodeFrameHeader(0xFFFB9064).NoCRC);
    // No sync, the reserved version, the reserved rate and a bad bitrate index give a zero record.
    for (const std::uint32_t bad : {0x00000000u, 0xFFEB9064u, 0xFFFB9C64u, 0xFFFBF064u})
        EXPECT_EQ(DecodeFrameHeader(bad).SampleRate, 0) << std::hex << bad;

    MP3FrameInfo xing = DecodeFrameHeader(0xFFFB9064);
    std::vector<std::uint8_t> frame(200, 0);
    // After the name come the flags, where 3 announces a frame count and a byte count, then 0x03E8
    // for 1000 frames and 0x1000 for 4096 bytes, all big-endian.
    const std::uint8_t tag[] = {'X', 'i', 'n', 'g', 0, 0, 0, 3, 0, 0, 0x03, 0xE8, 0, 0, 0x10, 0};
    // In an MPEG-1 stereo frame the Xing tag follows the 4 header bytes and 32 bytes of side
    // information, hence offset 36.
    std::copy(std::begin(tag), std::end(tag), frame.begin() + 36);
    ASSERT_TRUE(ParseXingHeader(frame, xing));
    EXPECT_EQ(xing.XingFrames, 1000);
    // 1000 frames of 1152 samples at 44100 Hz last 26.122 seconds.
    EXPECT_EQ(xing.XingDurationMs, 26122);
}

TEST(FrameHeaders, FalseSyncIsSkipped) {
    // A sync pair whose computed successor is no header, then two real frames.
    std::vector<std::uint8_t> buffer = {0x00, 0xFF, 0xFB, 0x90, 0x64, 0x00};
    for (int frame = 0; frame < 2; ++frame) {
        const std::size_t at = buffer.size();
        // A whole frame takes 417 bytes, the decoded 413 plus its header. The real frames thus
        // start at 6 and 423, while the false sync at 1 points to 418, which holds zeros.
        buffer.resize(at + 417, 0);
        buffer[at] = 0xFF;
        buffer[at + 1] = 0xFB;
        buffer[at + 2] = 0x90;
        buffer[at + 3] = 0x64;
    }
    EXPECT_EQ(FindFirstFrame(buffer), 6);
}

TEST(Genres, TableOrderAndLookups) {
    const auto& table = Genres();
    const auto entry = [&](const char* name) {
        return std::find(table.Names.begin(), table.Names.end(), QString(name)) - table.Names.begin();
    };
    EXPECT_LT(entry("A Cappella"), entry("Acid"));
    // EntryOf is indexed by genre number plus one: Rock is number 17 and stands at 18, which
    // leaves slot 0 for Unknown.
    EXPECT_EQ(table.Names[static_cast<std::size_t>(table.EntryOf[18])], "Rock");
    EXPECT_EQ(table.Names[static_cast<std::size_t>(table.EntryOf[0])], "Unknown");
    EXPECT_EQ(GenreName(0), "Blues");
    EXPECT_EQ(GenreName(148), "Unknown");
    EXPECT_EQ(GenreNumber("Unknown", false), 255);
    // The second argument set to true makes the lookup ignore case. Without it "rock" does not
    // match "Rock" and gives 255, the number for no known genre.
    EXPECT_EQ(GenreNumber("rock", false), 255);
    EXPECT_EQ(GenreNumber("rock", true), 17);
    EXPECT_EQ(MP3DataList().size(), 259);
    EXPECT_EQ(MP3DataList().last(), "END");
    EXPECT_TRUE(LoadMPEGTables(kGenreCount + 2));
}

class Mp3Files : public ::testing::Test {
protected:
    QTemporaryDir dir_;
};

// Each file is identified with ffprobe's rate and channels, and its length to within a frame or two (the
// encoder's delay, which ffprobe subtracts for VBR files).
TEST_F(Mp3Files, FilesMadeByTheEncoderAreIdentified) {
    const QString cover = dir_.filePath("cover.png");
    // Random pixels hardly compress, so 260 * 260 * 3 = 202800 bytes of noise stay above 150000 as
    // a PNG. The cover row later relies on that size to show that the whole leading tag was
    // skipped.
    ASSERT_TRUE(test::Run("ffmpeg", {"-v", "error", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "260x260", "-i",
                                     "/dev/urandom", "-frames:v", "1", cover}));
    ASSERT_GT(ReadAll(cover).size(), 150000);
    // The last three members have defaults, so rows for Layer III stop after withCover and only
    // the Layer II rows name codec, format and extension.
    struct Case {
        const char* name;
        QStringList encode;
        int rate, channels;
        double version;
        bool vbr;
        bool withCover;
        const char* codec = "libmp3lame";
        const char* format = "mp3";
        const char* extension = ".mp3";
    };
    const std::vector<Case> cases = {
        {"MPEG-1 CBR", {"-ar", "44100", "-ac", "2", "-b:a", "128k"}, 44100, 2, 1, false, false},
        {"MPEG-1 VBR", {"-ar", "48000", "-ac", "2", "-q:a", "4"}, 48000, 2, 1, true, false},
        {"MPEG-2 CBR mono", {"-ar", "22050", "-ac", "1", "-b:a", "64k"}, 22050, 1, 2, false, false},
        {"MPEG-2 VBR", {"-ar", "16000", "-ac", "2", "-q:a", "5"}, 16000, 2, 2, true, false},
        {"MPEG 2.5 CBR", {"-ar", "11025", "-ac", "1", "-b:a", "32k"}, 11025, 1, 2.5, false, false},
        {"MPEG 2.5 VBR", {"-ar", "8000", "-ac", "1", "-q:a", "6"}, 8000, 1, 2.5, true, false},
        {"cover art in ID3v2", {"-ar", "44100", "-ac", "2", "-b:a", "192k"}, 44100, 2, 1, false, true},
        {"MPEG-1 Layer II",
         {"-ar", "48000", "-ac", "2", "-b:a", "192k"},
         48000,
         2,
         1,
         false,
         false,
         "mp2",
         "mp2",
         ".mp2"},
        {"MPEG-2 Layer II mono",
         {"-ar", "22050", "-ac", "1", "-b:a", "64k"},
         22050,
         1,
         2,
         false,
         false,
         "mp2",
         "mp2",
         ".mp2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir_.filePath("made.wav");  // the extension lies on purpose
        QStringList args = {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=3"};
        if (c.withCover)
            args << "-i" << cover << "-map"
                 << "0:a"
                 << "-map"
                 << "1:v"
                 << "-c:v"
                 << "copy";
        // The format must be given with -f, because ffmpeg would otherwise choose a WAV container
        // from the file name. -y lets each round overwrite the file of the one before.
        args << "-c:a" << c.codec << c.encode << "-f" << c.format << "-y" << path;
        ASSERT_TRUE(test::Run("ffmpeg", args));
        const auto probed = test::Probe(path);

        cFile file;
        file.SetFullFileName(path);
        ASSERT_EQ(file.Identify(), kNatureMpeg);
        EXPECT_EQ(file.RightExtension(), c.extension);
        const auto* mp3 = dynamic_cast<const cFileMP3*>(file.CurrentObject());
        ASSERT_NE(mp3, nullptr);
        EXPECT_EQ(mp3->Frequency(), probed.SampleRate);
        EXPECT_EQ(mp3->Channels(), probed.Channels);
        EXPECT_EQ(mp3->MPEG(), c.version);
        EXPECT_EQ(mp3->IsVBR(), c.vbr);
        EXPECT_GT(mp3->Bitrate(), 0);
        // The tolerance covers one frame of 576 samples at 8000 Hz, which lasts 0.072 seconds, or
        // two of 1152 samples at 44100 Hz, about 0.052.
        EXPECT_NEAR(mp3->LengthAsSeconds(), probed.Duration, 0.08);
        if (c.withCover) {
            EXPECT_GT(mp3->StreamStart(), 150000);
        }
        AudioFileHandle handle;
        ASSERT_TRUE(handle.Open(path, AudioFileHandle::Mode::Read));
        // Both searches must agree on the first frame: offset 0 in the handle is StreamStart 1.
        EXPECT_EQ(FindFirstFrame(handle), mp3->StreamStart() - 1);
    }
}

// A tag saved into a file with a leading ID3v2 tag keeps that tag and the audio byte for byte.
TEST_F(Mp3Files, LeadingId3v2TagIsKept) {
    const QString path = dir_.filePath("tagged.mp3");
    // Turning off ffmpeg's own ID3v1 record makes the original end with its audio, so its size can
    // serve as the expected end of the stream.
    ASSERT_TRUE(test::Run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=duration=1", "-c:a", "libmp3lame",
                                     "-metadata", "title=From ID3v2", "-write_id3v1", "0", path}));
    const QByteArray before = ReadAll(path);
    TAG tag;
    tag.SetSongTitle(QString(50, QLatin1Char('s')));
    ASSERT_TRUE(tag.SaveToFile(path, kNatureMpeg, kModeLyrics3));
    // The second save has to replace the first block and record. If it only appended, the old ones
    // would lie inside the stream and the StreamEnd check below would fail.
    ASSERT_TRUE(tag.SaveToFile(path, kNatureMpeg, kModeLyrics3));
    EXPECT_EQ(ReadAll(path).left(before.size()), before);
    cFile file;
    file.SetFullFileName(path);
    ASSERT_EQ(file.Identify(), kNatureMpeg);
    const auto* mp3 = dynamic_cast<const cFileMP3*>(file.CurrentObject());
    ASSERT_NE(mp3, nullptr);
    EXPECT_EQ(mp3->StreamEnd(), before.size() + 1);  // the Lyrics3 block and the record are no audio
    // The file now has two titles, and the one from the Lyrics3 block wins over the one in the
    // ID3v2 tag.
    EXPECT_EQ(mp3->Tag()->SongTitle(), QString(50, QLatin1Char('s')));
}

}  // namespace
}  // namespace quorvel
