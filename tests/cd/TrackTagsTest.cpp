// The per-track tag made from the disc record and the tag defaults, and its way into a compressed file.
#include <gtest/gtest.h>

#include <QDate>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "audio/tag/Tag.h"
#include "cd/tags/TrackTags.h"
#include "foundation/ProgramSettings.h"

namespace quorvel {
namespace {

// Tracks are indexed by track number, so Tracks[1] belongs to track 1. Its title contains the
// separator and the title of track 2 does not, which gives both outcomes of the split.
AlbumRecord Disc(bool various) {
    AlbumRecord disc;
    disc.TrackCount = 3;
    disc.Artist = QStringLiteral("Band");
    disc.AlbumTitle = QStringLiteral("Album");
    disc.VariousArtists = various;
    disc.Separator = QStringLiteral("/");
    disc.Tracks[1].Title = QStringLiteral("Guest / Song");
    disc.Tracks[2].Title = QStringLiteral("Plain");
    return disc;
}

// The tag builder reads the global AppSettings, so the fixture resets it before and after each
// test to keep one test's settings out of the next.
class TrackTags : public ::testing::Test {
protected:
    void SetUp() override {
        AppSettings = ProgramSettings{};
        // With the switches on, fields come from the disc. The typed texts below differ from the
        // disc's values, so a field taken from the wrong source shows up.
        AppSettings.AutoTag.ID3AutoAuto.fill(true);
        AppSettings.AutoTag.ID3AutoTAG = {QStringLiteral("Typed song"), QStringLiteral("Typed artist"),
                                          QStringLiteral("Typed album"), QStringLiteral("Typed comment"),
                                          QStringLiteral("1987")};
        AppSettings.AutoTag.ID3AutoStyle = 17;
    }
    void TearDown() override { AppSettings = ProgramSettings{}; }
};

TEST_F(TrackTags, FieldsComeFromTheDiscOrTheTypedDefaults) {
    const QString thisYear = QString::number(QDate::currentDate().year());
    // Track 0 stands for a range of tracks. In the first row "Guest / Song" is cut at the
    // separator and the blanks around it are dropped, giving artist "Guest" and title "Song".
    const struct {
        const char* Case;
        bool Various;
        int Track;
        bool FromDisc;
        const char* Song;
        const char* Artist;
    } cases[] = {
        {"various artists: the title is split", true, 1, true, "Song", "Guest"},
        {"no separator in the title: album artist", true, 2, true, "Plain", "Band"},
        {"not various: the whole title", false, 1, true, "Guest / Song", "Band"},
        {"a range of tracks: no song title", true, 0, true, "", "Band"},
        {"typed defaults", true, 1, false, "Typed song", "Typed artist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // The switches are set together, so a row takes its song, artist, album, comment and year
        // all from the disc or all from the typed texts.
        AppSettings.AutoTag.ID3AutoAuto.fill(c.FromDisc);
        const TagInfo info = BuildTrackTag(c.Track, Disc(c.Various));
        EXPECT_EQ(info.SongTitle, QString::fromUtf8(c.Song));
        EXPECT_EQ(info.Artist, QString::fromUtf8(c.Artist));
        EXPECT_EQ(info.AlbumTitle, c.FromDisc ? QStringLiteral("Album") : QStringLiteral("Typed album"));
        EXPECT_EQ(info.Comment, c.FromDisc ? QStringLiteral("Quorvel 1.60.0") : QStringLiteral("Typed comment"));
        EXPECT_EQ(info.Year, c.FromDisc ? thisYear : QStringLiteral("1987"));
        // The number, album artist, track total and genre are expected to be the same for either
        // setting of the switches.
        EXPECT_EQ(info.TrackNumber, c.Track);
        EXPECT_EQ(info.AlbumArtist, QLatin1String("Band"));  // always the disc's
        EXPECT_EQ(info.SourceTotalTracks, 3);
        EXPECT_EQ(info.Genre, QLatin1String("Rock"));
        // The builder receives only a track number and the disc record, so the peak stays 0 until
        // a caller fills it in.
        EXPECT_EQ(info.PeakValue, 0);
    }
    // Style 255 has no genre name and must give "Unknown", not an empty text.
    AppSettings.AutoTag.ID3AutoStyle = 255;
    EXPECT_EQ(BuildTrackTag(1, Disc(false)).Genre, QLatin1String("Unknown"));
}

TEST_F(TrackTags, TagObjectTakesNumbersFromTexts) {
    TagInfo info = BuildTrackTag(1, Disc(true));
    info.PeakValue = 30000;
    TAG tag;
    // Puts an old value in the target, so the later comment check shows that the conversion
    // replaces what was there.
    tag.SetComment(QStringLiteral("left over"));
    ASSERT_TRUE(TrackTagToTAG(info, tag));
    EXPECT_EQ(tag.SongTitle(), QLatin1String("Song"));
    EXPECT_EQ(tag.Artist(), QLatin1String("Guest"));
    EXPECT_EQ(tag.AlbumArtist(), QLatin1String("Band"));
    EXPECT_EQ(tag.Comment(), QLatin1String("Quorvel 1.60.0"));
    // The genre travels as the text "Rock" in the tag info and must come back as style number 17.
    EXPECT_EQ(tag.WinAMPGenre(), 17);
    EXPECT_EQ(tag.TrackNumber(), 1);
    EXPECT_EQ(tag.RAWPeakValue(), 30000);
    EXPECT_EQ(tag.SourceTotalTracks(), 3);
    EXPECT_EQ(tag.Year(), QDate::currentDate().year());
    // The tag still holds the current year from the first conversion, so 0 proves that an
    // unreadable or empty year clears the old value.
    for (const char* year : {"not a year", ""}) {
        info.Year = QString::fromLatin1(year);
        TrackTagToTAG(info, tag);
        EXPECT_EQ(tag.Year(), 0) << year;
    }
}

TEST_F(TrackTags, WrittenMp3TagReadsBackElsewhere) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    const QString mp3 = dir.filePath(QStringLiteral("track.mp3"));
    // ffmpeg is told to write neither an ID3v2 tag nor a Xing header, so the tags read back below
    // come from WriteTrackTagToFile. A nonzero exit code ends the test, as there would be no
    // usable file to tag.
    ASSERT_EQ(QProcess::execute(ffmpeg, {"-v", "error", "-f", "lavfi", "-i", "sine=duration=0.3", "-c:a", "libmp3lame",
                                         "-id3v2_version", "0", "-write_xing", "0", mp3}),
              0);
    AlbumRecord disc = Disc(true);
    // Longer than ID3v1 holds: the whole title goes into the Lyrics3 block in front of it.
    disc.Tracks[1].Title = QStringLiteral("Guest / A song title longer than thirty characters");
    TagInfo info = BuildTrackTag(1, disc);
    // A year that is not a number must still let the file be written. It reads back as 0 here and
    // as an empty last field in the Python output.
    info.Year = QStringLiteral("typed");
    ASSERT_TRUE(WriteTrackTagToFile(mp3, info));

    TAG back;
    ASSERT_TRUE(back.ReadFromFile(mp3, 0));
    EXPECT_TRUE(back.HaveID3101TAG());
    // Both blocks are needed: an ID3v1 title field holds 30 characters and this title has 42, so
    // the full text can only come from the Lyrics3 block.
    EXPECT_TRUE(back.HaveLyricsTAG());
    EXPECT_EQ(back.SongTitle(), QLatin1String("A song title longer than thirty characters"));
    EXPECT_EQ(back.Year(), 0);

    // An independent reader checks the ID3v1 part. With no ID3v2 tag present, mutagen falls back
    // to ID3v1 and presents its fields under ID3v2 frame names.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {"-c",
                  "import sys, mutagen.mp3\n"
                  "t = mutagen.mp3.MP3(sys.argv[1]).tags\n"
                  "print('|'.join(str(t.get(k, '')) for k in ('TIT2', 'TPE1', 'TALB', 'TRCK', 'TCON', 'TDRC')))",
                  mp3});
    // The exit code and output are meaningful only once the process has ended, so a start failure
    // or a run over 30 seconds stops the test here.
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // mutagen does not use the Lyrics3 block, so the title ends after 30 characters, at "thirt".
    // Trimming removes the newline that print adds.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
              QStringLiteral("A song title longer than thirt|Guest|Album|1|Rock|"));
}

}  // namespace
}  // namespace quorvel
