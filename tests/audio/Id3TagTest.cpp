// ID3v1/v1.1 records and Lyrics3 v2 blocks in MPEG files: what we write other programs read, what we read
// from damaged or foreign files, and no save ever moves or changes an audio byte.
#include <gtest/gtest.h>

#include "AudioTestFiles.h"
#include "audio/files/FileAccess.h"
#include "audio/id3v1/Id3v1Record.h"
#include "audio/lyrics3/Lyrics3Block.h"
#include "audio/tag/Tag.h"

namespace quorvel {
namespace {

using test::ReadAll;
using test::WriteAll;

class Id3Tags : public ::testing::Test {
protected:
    void SetUp() override {
        mp3_ = dir_.filePath("song.mp3");
        ASSERT_TRUE(
            test::Run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a",
                                 "libmp3lame", "-b:a", "128k", "-id3v2_version", "0", "-write_id3v1", "0", mp3_}));
        audio_ = ReadAll(mp3_);
    }
    // The fields mutagen reads from the file, one per line.
    QString Mutagen() const {
        QByteArray out;
        EXPECT_TRUE(test::Run("/usr/bin/python3",
                              {"-c",
                               "import sys, mutagen.id3 as m\n"
                               "t = m.ID3(sys.argv[1])\n"
                               "for k in ('TIT2','TPE1','TALB','TDRC','COMM:ID3v1 Comment:eng','TRCK','TCON'):\n"
                               "    print(k + '=' + (str(t[k]) if k in t else ''))\n",
                               mp3_},
                              &out));
        return QString::fromUtf8(out);
    }
    QTemporaryDir dir_;
    QString mp3_;
    QByteArray audio_;
};

TEST_F(Id3Tags, MutagenReadsTheId3v11RecordWeWrite) {
    TAG tag;
    tag.SetSongTitle("Intro à la carte");
    tag.SetArtist("The Band");
    tag.SetAlbumTitle("First Album");
    tag.SetYear(99);
    tag.SetComment("ripped");
    tag.SetTrackNumber(12);
    tag.SetGenre("rock");
    ASSERT_EQ(tag.WinAMPGenre(), 17);
    ASSERT_TRUE(tag.SaveToFile(mp3_, kNatureByExtension, kModeId3v11));
    EXPECT_EQ(
        Mutagen(),
        "TIT2=Intro à la carte\nTPE1=The Band\nTALB=First Album\nTDRC=1999\nCOMM:ID3v1 Comment:eng=ripped\nTRCK=12\n"
        "TCON=Rock\n");

    TAG back;
    ASSERT_TRUE(back.ReadFromFile(mp3_, kNatureMpeg));
    EXPECT_EQ(back.TAGTypeValue(), kTagId3v11);
    EXPECT_TRUE(back.HaveID3101TAG());
    EXPECT_EQ(back.SongTitle(), "Intro à la carte");
    EXPECT_EQ(back.TrackNumber(), 12);
    EXPECT_EQ(back.Year(), 1999);
    EXPECT_EQ(back.Genre(), "Rock");
}

// Saves that grow and shrink the tag, in every mode, in any order: the audio before the tags is never
// changed, and each save reads back as written.
TEST_F(Id3Tags, SavesThatGrowAndShrinkLeaveTheAudioAlone) {
    const QByteArray audio = test::HashRange(mp3_, 0, audio_.size());
    const QString longTitle = QString(40, QLatin1Char('t'));
    const QString longArtist = QString(200, QLatin1Char('a'));
    struct Save {
        QString title, artist;
        std::int32_t mode;
    };
    const std::vector<Save> saves = {{"short", "x", kModeId3v11},   {longTitle, longArtist, kModeLyrics3},
                                     {"short", "x", kModeLyrics3},  {longTitle, "y", kModeLyrics3},
                                     {longTitle, "y", kModeId3v10}, {longArtist, longTitle, kModeLyrics3},
                                     {"short", "z", kModeLyrics3}};
    for (const auto& save : saves) {
        TAG tag;
        tag.SetSongTitle(save.title);
        tag.SetArtist(save.artist);
        tag.SetTrackNumber(3);
        ASSERT_TRUE(tag.SaveToFile(mp3_, kNatureMpeg, save.mode));
        EXPECT_EQ(test::HashRange(mp3_, 0, audio_.size()), audio);
        TAG back;
        ASSERT_TRUE(back.ReadFromFile(mp3_, kNatureMpeg));
        if (save.mode == kModeLyrics3) {
            EXPECT_EQ(back.SongTitle(), save.title);
            EXPECT_EQ(back.Artist(), save.artist);
        } else {
            // The record holds 30 characters; a Lyrics3 block left by an earlier save may still continue them.
            EXPECT_EQ(back.SongTitle().left(30), save.title.left(30));
        }
    }
    // The last save had only short texts: the Lyrics3 block is gone and only the record follows the audio.
    EXPECT_EQ(ReadAll(mp3_).size(), audio_.size() + kId3v1Size);
}

TEST_F(Id3Tags, RecordParsing) {
    struct Case {
        const char* name;
        std::uint8_t marker, track, genre;
        int expectedTrack;
        std::int32_t type;
        const char* genreName;
    };
    const std::vector<Case> cases = {
        {"v1.1 track 7", 0, 7, 17, 7, kTagId3v11, "Rock"},
        {"zero track byte is v1.0", 0, 0, 0, 0, kTagId3v10, "Blues"},
        {"track over 99 is comment text", 0, 150, 255, 0, kTagId3v10, "Unknown"},
        {"genre without a name", 'x', 7, 200, 0, kTagId3v10, "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray record(kId3v1Size, '\0');
        record.replace(0, 8, "TAGTitle");
        record[125] = static_cast<char>(c.marker);
        record[126] = static_cast<char>(c.track);
        record[127] = static_cast<char>(c.genre);
        WriteAll(mp3_, audio_ + record);
        TAG tag;
        ASSERT_TRUE(tag.ReadFromFile(mp3_, kNatureMpeg));
        EXPECT_EQ(tag.TrackNumber(), c.expectedTrack);
        EXPECT_EQ(tag.TAGTypeValue(), c.type);
        EXPECT_EQ(tag.WinAMPGenre(), c.genre);
        EXPECT_EQ(tag.Genre(), c.genreName);
        EXPECT_EQ(tag.SongTitle(), "Title");
        // Saving it again keeps the genre number (genre 0 is Blues, not "none").
        ASSERT_TRUE(tag.SaveToFile(mp3_, kNatureMpeg, kModeId3v11));
        EXPECT_EQ(static_cast<std::uint8_t>(ReadAll(mp3_).back()), c.genre);
    }
}

TEST_F(Id3Tags, Lyrics3BlockBytesAndKeptFields) {
    const QString artist = QString(31, QLatin1Char('A'));
    const QByteArray block = BuildLyrics3Block({}, artist, "album", "title");
    EXPECT_EQ(block, "LYRICSBEGINEAR00031" + artist.toLatin1() + "000050LYRICS200");
    EXPECT_TRUE(BuildLyrics3Block({}, QString(30, 'a'), "b", "c").isEmpty());

    // A field we do not know is kept raw and written back first; an extended artist that does not continue
    // the record's artist is not taken.
    QByteArray record = QByteArray(kId3v1Size, '\0');
    record.replace(0, 8, QByteArray("TAGTitle"));
    record.replace(33, 5, QByteArray("Other"));
    const QByteArray foreign =
        "LYRICSBEGININD00002"
        "10"
        "EAR00005Names"
        "000034LYRICS200";
    WriteAll(mp3_, audio_ + foreign + record);
    TAG tag;
    ASSERT_TRUE(tag.ReadFromFile(mp3_, kNatureMpeg));
    EXPECT_EQ(tag.TAGTypeValue(), kTagLyrics3);
    EXPECT_EQ(tag.Artist(), "Other");
    EXPECT_EQ(tag.KeptLyricsFields(), "IND0000210");
    EXPECT_EQ(tag.TAGsFound(), 2);
    EXPECT_EQ(tag.TAGOffset(2, 1), audio_.size() + 1);
    EXPECT_EQ(tag.TAGOffset(2, 2), foreign.size());
    AudioFileHandle handle;
    ASSERT_TRUE(handle.Open(mp3_, AudioFileHandle::Mode::Read));
    EXPECT_EQ(FindLyrics3Start(handle), audio_.size() + 1);
    tag.SetArtist(artist);
    ASSERT_TRUE(tag.SaveToFile(mp3_, kNatureMpeg, kModeLyrics3));
    const QByteArray saved = ReadAll(mp3_);
    EXPECT_EQ(saved.left(audio_.size()), audio_);
    EXPECT_TRUE(saved.mid(audio_.size()).startsWith("LYRICSBEGININD0000210EAR00031"));
}

// A save replaces only a Lyrics3 block it could read. A block with a damaged field, or whose size points back
// past its own start into the audio (where the bytes "LYRICSBEGIN" may stand), stays as it is: the new tags
// follow it, and not a byte before them changes.
TEST_F(Id3Tags, ASaveCutsOnlyABlockItCouldRead) {
    QByteArray record(kId3v1Size, '\0');
    record.replace(0, 8, QByteArray("TAGTitle"));
    QByteArray trap = audio_;
    const qsizetype inAudio = trap.size() / 5;
    trap.replace(inAudio, kLyricsBeginSize, "LYRICSBEGIN");
    const QByteArray fields = "IND0000210";
    const QByteArray pointsIntoAudio =
        "LYRICSBEGIN" + fields + PadDigits(trap.size() + kLyricsBeginSize + fields.size() - inAudio, 6).toLatin1() +
        "LYRICS200";
    // A lyrics field the reader understands beside one whose length is no number.
    const QByteArray damagedBody = "LYRICSBEGINLYR00011Sing it nowIND0x00210";
    const QByteArray damagedField = damagedBody + PadDigits(damagedBody.size(), 6).toLatin1() + "LYRICS200";
    struct Case {
        const char* Name;
        QByteArray Before;  // everything but the ID3v1 record
    };
    for (const Case& c :
         {Case{"DamagedField", audio_ + damagedField}, Case{"SizePointsIntoAudio", trap + pointsIntoAudio}}) {
        SCOPED_TRACE(c.Name);
        WriteAll(mp3_, c.Before + record);
        const QByteArray decoded = test::AudioMd5(mp3_);
        TAG tag;
        ASSERT_TRUE(tag.ReadFromFile(mp3_, kNatureMpeg));
        EXPECT_FALSE(tag.HaveLyricsTAG());
        tag.SetSongTitle(QString(40, QLatin1Char('t')));
        ASSERT_TRUE(tag.SaveToFile(mp3_, kNatureMpeg, kModeLyrics3));
        const QByteArray saved = ReadAll(mp3_);
        EXPECT_TRUE(saved.left(c.Before.size()) == c.Before) << "bytes the save did not understand were cut";
        EXPECT_EQ(test::AudioMd5(mp3_), decoded);
        TAG back;
        ASSERT_TRUE(back.ReadFromFile(mp3_, kNatureMpeg));
        EXPECT_TRUE(back.HaveLyricsTAG());
        EXPECT_EQ(back.SongTitle(), QString(40, QLatin1Char('t')));
    }
}

TEST_F(Id3Tags, RefusedSavesWriteNothing) {
    TAG cleared;
    EXPECT_FALSE(cleared.SaveToFile(mp3_, kNatureMpeg, kModeId3v11));
    TAG bigTrack;
    bigTrack.SetSongTitle("x");
    bigTrack.SetTrackNumber(256);
    EXPECT_FALSE(bigTrack.SaveToFile(mp3_, kNatureMpeg, kModeLyrics3));
    TAG ogg;
    ogg.SetSongTitle("x");
    EXPECT_FALSE(ogg.SaveToFile(mp3_, kNatureOgg, kModeId3v11));
    EXPECT_EQ(ReadAll(mp3_), audio_);
}

TEST(TagFields, YearGenreAndClone) {
    TAG tag;
    for (const auto& [in, out] :
         std::vector<std::pair<int, int>>{{99, 1999}, {29, 2029}, {30, 1930}, {100, 100}, {0, 0}}) {
        tag.SetYear(in);
        EXPECT_EQ(tag.Year(), out) << in;
    }
    tag.SetWinAMPGenre(13);
    tag.SetGenre("rock");
    EXPECT_EQ(tag.WinAMPGenre(), 13);  // a number already set stays; only the name changes
    EXPECT_EQ(tag.Genre(), "rock");
    EXPECT_THROW(tag.SetWinAMPGenre(QVariant(QStringList{"x"})), std::exception);
    tag.SetWinAMPGenre(QVariant(QStringLiteral("Trance")));
    EXPECT_EQ(tag.WinAMPGenre(), 31);
    tag.SetComment("Track %TRACKNUMBER% of %albumtitle% by %ARTIST%");
    tag.SetTrackNumber(4);
    tag.SetAlbumTitle("Album");
    tag.SetAlbumArtist("AA");
    tag.ApplyMaskFilters();
    EXPECT_EQ(tag.Comment(), "Track 4 of Album by AA");

    tag.AddTagLocation(10, 128);
    const auto clone = tag.Clone();
    EXPECT_EQ(clone->TAGTypeValue(), 0);
    EXPECT_FALSE(clone->IsEmpty());
    EXPECT_EQ(clone->TAGOffset(1, 2), 128);
    EXPECT_EQ(clone->Comment(), tag.Comment());
    EXPECT_FALSE(clone->CanWrite(0));
    EXPECT_TRUE(clone->CanWrite(kTagWavExtendedInfo));
}

}  // namespace
}  // namespace quorvel
