// Output names and the conversions between the per-track record, the WAV tag pairs and the tag.
#include <gtest/gtest.h>

#include <QDir>

#include "AudioTestFiles.h"
#include "audio/naming/NamePatterns.h"
#include "audio/naming/TagInfo.h"
#include "audio/tag/Tag.h"
#include "foundation/ProgramSettings.h"

namespace quorvel {
namespace {

// Follows a track's details from the record to file names, WAV pairs and compressed-file tags. The
// naming tests expand masks and clean paths; the pair tests turn a TagInfo into ordered text pairs
// and back, then carry pairs stored in a WAV file over to the tag of an MP3 file. Pair order
// matters, because the checks pick pairs by index.
TEST(NamePatterns, Expansion) {
    struct Case {
        const char* mask;
        int track;
        const char* album;
        const char* artist;
        const char* song;
        int total;
        const char* expected;
    };
    // Track and total are padded to two digits. With artist and song both empty the result is
    // empty instead of a lone dash, yet a song alone keeps the dash. An unknown %x stays as
    // written, and %% is no escape: the first sign is copied and %s is then expanded.
    const std::vector<Case> cases = {
        {"%t-%s", 3, "", "", "Intro", 0, "03-Intro"},
        {"%t-%s", 12, "", "", "Intro", 0, "12-Intro"},
        {"[%t-%o] %a-%s", 5, "", "A", "B", 11, "[05-11] A-B"},
        {"%a-%s", 0, "", "", "", 0, ""},
        {"%a-%s", 0, "", "", "B", 0, "-B"},
        {"%d/%s", 1, "%s album", "", "100%s", 0, "%s album/100%s"},  // values are inserted as they are
        {"%x %%s", 1, "", "", "S", 0, "%x %S"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandNamePattern(c.mask, c.track, c.album, c.artist, c.song, c.total), c.expected) << c.mask;
    // A track of 100 throws instead of widening the two-digit field.
    EXPECT_THROW(ExpandNamePattern("%t", 100, "", "", "", 0), std::exception);
    InitNamePatterns();
    EXPECT_EQ(AppSettings.Runtime.NameMasks[5], "[%t-%o] %a-%s");
}

TEST(NamePatterns, PathsAndFolders) {
    QTemporaryDir dir;
    const QString existing = dir.filePath("odd;name?");
    ASSERT_TRUE(QDir().mkpath(existing));
    // A path that already exists comes back unchanged, even with characters that would be replaced
    // in a new one.
    EXPECT_EQ(SanitizePathName(existing), existing);
    // Slashes survive, a question mark is dropped, double quotes become single ones and angle
    // brackets become round ones.
    EXPECT_EQ(SanitizePathName("/music/A;B/C*D?\"E\"<F>|G"), "/music/A_B/C_D'E'(F)_G");
    TagInfo info;
    info.AlbumArtist = "  X ";
    info.AlbumTitle = "Y";
    EXPECT_EQ(AlbumFolderName(info), "X-Y");
    info.AlbumArtist.clear();
    EXPECT_EQ(AlbumFolderName(info), "Y");
}

TEST(TagInfoPairs, RoundTripsAndConversions) {
    TagInfo info;
    info.SongTitle = " Song ";
    info.Artist = "Artist";
    info.Year = "1999";
    info.Genre = "Trance";
    info.TrackNumber = 7;
    info.PeakValue = -1;
    AttachInfo pairs;
    ASSERT_TRUE(IDToAttachInfo(info, pairs));
    ASSERT_EQ(pairs.size(), 10u);
    EXPECT_EQ(pairs[0].Value, "Song");
    EXPECT_EQ(pairs[5], (AttachInfoPair{"STYLE-WINAMP", "31"}));
    EXPECT_EQ(pairs[8].Value, "-1");
    for (const char* genre : {"Unknown", "", "No Such Genre", "trance"}) {
        info.Genre = genre;
        // The same vector is passed again, so the call must replace its contents: appended pairs
        // would leave the old 31 at index 5. The genre lookup here respects case, which is why
        // "trance" gives 255.
        IDToAttachInfo(info, pairs);
        EXPECT_EQ(pairs[5].Value, "255") << genre;
    }

    TagInfo back;
    // Number 255 names no genre, so the text in STYLE is used. A track number is read up to its
    // first non-digit, and a missing peak gives -1.
    AttachInfoToID({{"VERSION", "x"},
                    {"STYLE-WINAMP", "255"},
                    {"STYLE", "Trance"},
                    {"TRACKNUMBER", "7abc"},
                    {"SOURCETOTALTRACKS", ""}},
                   back);
    EXPECT_EQ(back.Genre, "Trance");
    EXPECT_EQ(back.TrackNumber, 7);
    EXPECT_EQ(back.PeakValue, -1);
    AttachInfoToID({{"STYLE-WINAMP", "200"}}, back);
    EXPECT_EQ(back.Genre, "Unknown");  // a number without a name
    AttachInfoToID({{"STYLE-WINAMP", "0"}}, back);
    EXPECT_EQ(back.Genre, "Blues");

    TAG tag;
    AttachInfoToTAG({{"YEAR", "85"}, {"STYLE-WINAMP", "0"}, {"PEAKVALUE", "32000"}}, tag);
    // A two-digit year is taken as one of the 1900s, so 85 becomes 1985.
    EXPECT_EQ(tag.Year(), 1985);
    EXPECT_EQ(tag.Genre(), "Blues");
    EXPECT_EQ(tag.RAWPeakValue(), 32000);
}

TEST(TagInfoPairs, TaggingACompressedFileFromItsWav) {
    QTemporaryDir dir;
    const QString wav = dir.filePath("t.wav");
    const QString mp3 = dir.filePath("t.mp3");
    test::WriteAll(wav, test::MakeWav(2, 44100, 16, test::Samples16({1, 2})));
    test::WriteAll(mp3, QByteArray(4000, '\x55'));
    TagInfo info;
    EXPECT_FALSE(ReadAttachInfo(wav, info));
    EXPECT_EQ(info, TagInfo{});
    EXPECT_FALSE(TagFileFromWavExtendedInfo(wav, mp3));

    ASSERT_TRUE(AttachInfoToWav(wav, {{"ALBUM", "only an album"}}));
    // Pairs that hold just an album count as success, but nothing is written to the MP3 file.
    EXPECT_TRUE(TagFileFromWavExtendedInfo(wav, mp3));
    EXPECT_EQ(test::ReadAll(mp3), QByteArray(4000, '\x55'));

    // Forty letters are more than ID3v1 can hold, which makes the save use a Lyrics3 block.
    info.SongTitle = QString(40, QLatin1Char('L'));
    info.Artist = "Me";
    info.TrackNumber = 9;
    AttachInfo pairs;
    IDToAttachInfo(info, pairs);
    ASSERT_TRUE(AttachInfoToWav(wav, pairs));
    ASSERT_TRUE(ReadAttachInfo(wav, info));
    EXPECT_EQ(info.TrackNumber, 9);
    ASSERT_TRUE(TagFileFromWavExtendedInfo(wav, mp3));
    TAG tag;
    ASSERT_TRUE(tag.ReadFromFile(mp3, kNatureMpeg));
    EXPECT_EQ(tag.TAGTypeValue(), kTagLyrics3);
    EXPECT_EQ(tag.SongTitle(), QString(40, QLatin1Char('L')));
    EXPECT_EQ(tag.TrackNumber(), 9);
}

}  // namespace
}  // namespace quorvel
