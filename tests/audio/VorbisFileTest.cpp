// Ogg Vorbis files made by oggenc: stream properties judged by ffprobe, and comments read as UTF-8, also when
// a picture makes the comment header run over many pages.
#include <gtest/gtest.h>

#include <QFile>

#include "AudioTestFiles.h"
#include "audio/files/AudioFile.h"
#include "audio/files/OggVorbisFile.h"
#include "audio/tag/Tag.h"
#include "audio/vorbis/OggVorbisComments.h"

namespace quorvel {
namespace {

using test::WriteAll;

class VorbisFiles : public ::testing::Test {
protected:
    QString Encode(const QStringList& comments, int rate = 44100, int channels = 2) {
        const QString wav = dir_.filePath("source.wav");
        const QString ogg = dir_.filePath("made.mp3");  // the extension lies on purpose
        EXPECT_TRUE(test::Run("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=330:duration=2.5",
                                         "-ar", QString::number(rate), "-ac", QString::number(channels), wav}));
        QStringList args = {"-Q", "-q", "3", "-o", ogg};
        for (const auto& c : comments) args << "-c" << c;
        EXPECT_TRUE(test::Run("oggenc", args << wav));
        return ogg;
    }
    QTemporaryDir dir_;
};

TEST_F(VorbisFiles, StreamAndCommentsAreRead) {
    const QString path = Encode({"TITLE=Canción", "artist=Ünïcode ☃", "ALBUM=Álbum", "DATE=1998-05-01", "GENRE=Trance",
                                 "DESCRIPTION=said", "ORGANIZATION=Label", "NOEQUALS"},
                                22050, 1);
    cFile file;
    file.SetFullFileName(path);
    ASSERT_EQ(file.Identify(), kNatureOgg);
    EXPECT_EQ(file.RightExtension(), ".ogg");
    const auto* ogg = dynamic_cast<const cFileOggVorbis*>(file.CurrentObject());
    ASSERT_NE(ogg, nullptr);
    const auto probed = test::Probe(path);
    EXPECT_EQ(ogg->Frequency(), probed.SampleRate);
    EXPECT_EQ(ogg->Channels(), probed.Channels);
    EXPECT_NEAR(ogg->LengthAsSeconds(), probed.Duration, 0.01);
    EXPECT_GT(ogg->Bitrate(), 0);

    const TAG* tag = ogg->Tag();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->TAGTypeValue(), kTagVorbis);
    EXPECT_EQ(tag->SongTitle(), "Canción");
    EXPECT_EQ(tag->Artist(), "Ünïcode ☃");
    EXPECT_EQ(tag->AlbumTitle(), "Álbum");
    EXPECT_EQ(tag->Year(), 1998);
    EXPECT_EQ(tag->Genre(), "Trance");
    EXPECT_EQ(tag->WinAMPGenre(), 31);
    EXPECT_EQ(tag->Comment(), "said");
    EXPECT_EQ(tag->KeptVorbisFields(), QByteArray("\x12\0\0\0ORGANIZATION=Label", 22));
    EXPECT_FALSE(tag->CanWrite(0));
    EXPECT_TRUE(tag->CanRead());
}

TEST_F(VorbisFiles, CommentHeaderOverManyPagesIsRead) {
    const QString path = Encode({"TITLE=Pictured"});
    // A 200 KB picture comment, added the way tag editors add cover art.
    const QString comments = dir_.filePath("comments.txt");
    WriteAll(comments, "TITLE=Pictured\nARTIST=Painter\nMETADATA_BLOCK_PICTURE=" + QByteArray(270000, 'Q') + "\n");
    ASSERT_TRUE(test::Run("vorbiscomment", {"-w", "-c", comments, path}));
    ASSERT_GT(QFile(path).size(), 270000);
    TAG tag;
    tag.ReadFromFile(path, kNatureOgg);
    EXPECT_EQ(tag.TAGTypeValue(), kTagVorbis);
    EXPECT_EQ(tag.SongTitle(), "Pictured");
    EXPECT_EQ(tag.Artist(), "Painter");
    cFile file;
    file.SetFullFileName(path);
    ASSERT_EQ(file.Identify(), kNatureOgg);
    EXPECT_NEAR(dynamic_cast<const cFileOggVorbis*>(file.CurrentObject())->LengthAsSeconds(),
                test::Probe(path).Duration, 0.01);
}

TEST(VorbisComments, DatesGiveTheirYearOrNone) {
    for (const auto& [date, year] : std::vector<std::pair<QString, int>>{
             {"1998-05-01", 1998}, {"2004", 2004}, {"05/01/1987", 1987}, {"spring", 0}, {"", 0}, {"12345", 0}})
        EXPECT_EQ(YearOfDate(date), year) << date.toStdString();

    // A packet whose lengths run past its end is refused; one that does not start with "vorbis" too.
    const QByteArray good = QByteArray("vorbis\x01\0\0\0V\x01\0\0\0\x07\0\0\0DATE=99", 26);
    TAG tag;
    EXPECT_TRUE(ReadVorbisComment({reinterpret_cast<const std::uint8_t*>(good.data()), 26}, tag));
    EXPECT_EQ(tag.Year(), 0);  // "99" holds no four-digit year
    QByteArray longer = good;
    longer[15] = '\x7f';
    EXPECT_FALSE(ReadVorbisComment({reinterpret_cast<const std::uint8_t*>(longer.data()), 26}, tag));
    EXPECT_FALSE(ReadVorbisComment({reinterpret_cast<const std::uint8_t*>("vorbix"), 6}, tag));

    // A good comment before a damaged one sets nothing: the tag stays as it was.
    const QByteArray torn = QByteArray("vorbis\x01\0\0\0V\x02\0\0\0\x07\0\0\0TITLE=a\x7f\0\0\0x", 31);
    TAG untouched;
    EXPECT_FALSE(ReadVorbisComment({reinterpret_cast<const std::uint8_t*>(torn.data()), 31}, untouched));
    EXPECT_TRUE(untouched.SongTitle().isEmpty());
    EXPECT_TRUE(untouched.IsEmpty());
}

}  // namespace
}  // namespace quorvel
