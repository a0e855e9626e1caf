/*
 * Checks how CDPlayer.INI files are written, read back and left alone on failure. Albums go in
 * through cAlbumDataBase::AddReplace and single discs through WriteCDPlayerIni, while
 * ReadCDPlayerIni looks a section up by its disc id. Put and Get move raw bytes, so line ends and
 * encodings are compared exactly as stored. The failure tests answer the writers' retry questions
 * from a script and count them, and what they change in the program's global state they put back
 * before returning.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "cd/album/AlbumDataBase.h"
#include "cd/album/AlbumEntry.h"
#include "cd/album/CDPlayerIni.h"
#include "foundation/ProgramSettings.h"
#include "foundation/UserQuestions.h"

namespace quorvel {
namespace {

class AlbumDatabase : public ::testing::Test {
protected:
    QString Path() const { return dir_.filePath(QStringLiteral("CDPlayer.INI")); }
    // Opened without the Text flag, so the CRLF pairs in the test data reach the disk unconverted.
    // A failed ASSERT leaves only this helper, not the test that called it.
    void Put(const QByteArray& bytes) {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // An empty result can mean an empty file as well as one that did not open.
    QByteArray Get() const {
        QFile f(Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // This TOC gives the section name 49162 and the CDDB id 10019002, which the tests below
    // expect. The single track has no artist of its own, so its line is the bare title.
    static cAlbumEntry Album(const QString& title) {
        cAlbumEntry album;
        album.CalculateIds(QStringLiteral("150 20000 30000"));
        album.SetArtist(QStringLiteral("Band"));
        album.SetAlbumTitle(title);
        TAG tag;
        tag.SetSongTitle(QStringLiteral("One"));
        album.AddItem(tag, 1);
        return album;
    }
    QTemporaryDir dir_;
};

TEST_F(AlbumDatabase, AlbumWriterReplacesTheFirstSectionAndKeepsTheRest) {
    // Another disc's section in Windows-1252 and a second section of the same disc must come through as they are.
    Put("[ABC]\r\nartist=Caf\xe9\r\n0=x\r\n\r\n[49162]\r\nartist=Old\r\ntitle=Gone\r\n\r\n[other]\r\nk=v\r\n"
        "[49162]\r\nartist=Second\r\n");
    cAlbumDataBase db;
    ASSERT_TRUE(db.OpenDB(Path(), cAlbumDataBase::kStyleCDPlayerIni));
    cAlbumEntry album = Album(QStringLiteral("New"));
    ASSERT_TRUE(db.AddReplace(album));
    // The blank line before the second [49162] is new; the other bytes outside the replaced
    // section, \xe9 included, are as they were. numtracks is 1 because the album holds one item,
    // although the id ends in 02 for the two track starts in the TOC.
    EXPECT_EQ(Get(),
              "[ABC]\r\nartist=Caf\xe9\r\n0=x\r\n\r\n[49162]\r\nartist=Band\r\ntitle=New\r\nnumtracks=1\r\n0=One\r\n"
              "cddbid=0x10019002\r\nsourcetoc=150 20000 30000\r\n\r\n[other]\r\nk=v\r\n\r\n[49162]\r\n"
              "artist=Second\r\n");
}

TEST_F(AlbumDatabase, NewSectionIsAppendedAndReadBack) {
    // The last line has no line end. The writer has to finish it and add a blank line, or the new
    // header would be glued to the artist's name.
    Put("[ABC]\r\nartist=x");
    cAlbumDataBase db;
    db.OpenDB(Path(), cAlbumDataBase::kStyleCDPlayerIni);
    cAlbumEntry album = Album(QStringLiteral("Ol\u00e1 \u4e16\u754c"));  // does not fit Windows-1252: UTF-8
    ASSERT_TRUE(db.AddReplace(album));
    EXPECT_TRUE(Get().startsWith("[ABC]\r\nartist=x\r\n\r\n[49162]\r\n"));
    AlbumRecord disc;
    ASSERT_TRUE(ReadCDPlayerIni(Path(), QStringLiteral("49162"), disc));
    EXPECT_EQ(disc.AlbumTitle, QStringLiteral("Ol\u00e1 \u4e16\u754c"));
    EXPECT_EQ(disc.Tracks[1].Title, QLatin1String("One"));
}

TEST_F(AlbumDatabase, DiscWriterStoresPlaceholdersEmptyAndVariousArtists) {
    AlbumRecord disc;
    disc.TrackCount = 2;
    disc.Artist = QStringLiteral("Various");
    disc.AlbumTitle = QStringLiteral("Mix");
    disc.CDDBId = QStringLiteral("10019002");
    disc.VariousArtists = true;
    disc.Separator = QStringLiteral("/");
    // A title that is only the numbered placeholder is stored as an empty value, but its line
    // stays. Titles are read back in line order, so leaving the line out would move A/B to track
    // 1.
    disc.Tracks[1].Title = QStringLiteral("Track 01");
    disc.Tracks[2].Title = QStringLiteral("A/B");
    ASSERT_TRUE(WriteCDPlayerIni(Path(), QStringLiteral("49162"), disc));
    // Tracks count from 1 in the record and from 0 in the file. The id gains its 0x prefix here,
    // and the separator is the value of "various", from which the reader restores both the flag
    // and the separator.
    EXPECT_EQ(Get(),
              "[49162]\r\nartist=Various\r\ntitle=Mix\r\nnumtracks=2\r\n0=\r\n1=A/B\r\ncddbid=0x10019002\r\n"
              "various=/\r\n\r\n");
    AlbumRecord back;
    ASSERT_TRUE(ReadCDPlayerIni(Path(), QStringLiteral("49162"), back));
    EXPECT_TRUE(back.VariousArtists);
    EXPECT_EQ(back.Separator, QLatin1String("/"));
    EXPECT_EQ(back.Tracks[2].Title, QLatin1String("A/B"));
}

TEST_F(AlbumDatabase, ReaderFillsTracksInLineOrderAndStopsAtTheNextHeader) {
    // The number before the equals sign does not choose the track: "2=third" comes first and
    // becomes track 1. The line without an equals sign takes no track, and "TITLE" shows that keys
    // match in any case.
    QByteArray file =
        "[49162]\r\nTITLE=T\r\n2=third\r\n0=first\r\nno equals sign\r\n1=second\r\n[next]\r\n3=foreign\r\n";
    QByteArray many = "[big]\r\n";
    // 120 titles are more than the 99 tracks a CD can have. Track 99 must still hold t99, so the
    // surplus lines may not overwrite it.
    for (int i = 0; i < 120; ++i) many += QByteArray::number(i) + "=t" + QByteArray::number(i + 1) + "\r\n";
    Put(file + many);
    AlbumRecord disc;
    ASSERT_TRUE(ReadCDPlayerIni(Path(), QStringLiteral("49162"), disc));
    EXPECT_EQ(disc.AlbumTitle, QLatin1String("T"));
    EXPECT_EQ(disc.Tracks[1].Title, QLatin1String("third"));
    EXPECT_EQ(disc.Tracks[3].Title, QLatin1String("second"));
    EXPECT_TRUE(disc.Tracks[4].Title.isEmpty());

    AlbumRecord big;
    ASSERT_TRUE(ReadCDPlayerIni(Path(), QStringLiteral("BIG"), big));
    EXPECT_EQ(big.Tracks[99].Title, QLatin1String("t99"));
    AlbumRecord none;
    EXPECT_FALSE(ReadCDPlayerIni(Path(), QStringLiteral("404"), none));
}

TEST_F(AlbumDatabase, WriterThatGivesUpSaysSoAndLeavesTheFileAlone) {
    int asked = 0;
    AlbumWriteRetry retry;
    retry.DelayMs = 0;
    // Yes to the first question and no to the second, so a writer that obeys asks exactly twice.
    retry.AskRetry = [&](const QString&) { return ++asked < 2; };
    const QString missingFolder = dir_.filePath(QStringLiteral("gone/CDPlayer.INI"));
    AlbumRecord disc;
    disc.TrackCount = 1;
    EXPECT_FALSE(WriteCDPlayerIni(missingFolder, QStringLiteral("1"), disc, retry));
    EXPECT_EQ(asked, 2);

    // The database in use asks the user, who tries once more and then gives up.
    struct User : UserQuestions {
        // The text is recorded before the size is tested, so the first call sees 1 and answers
        // Retry, the second sees 2 and answers Cancel.
        Answer Ask(const QString&, const QString& text, Buttons buttons, MessageIcon) override {
            Asked << text;
            EXPECT_EQ(buttons, Buttons::RetryCancel);
            return Asked.size() < 2 ? Answer::Retry : Answer::Cancel;
        }
        void ShowMessage(const QString&, const QString&, MessageIcon) override {}
        QStringList Asked;
    } user;
    SetUserQuestions(&user);
    const QString inUse = AppSettings.Runtime.CDPlayerIniPath;
    // The overload without a path writes to the database named in the settings. Path and handler
    // are both restored before the ASSERT below, which could leave the test early.
    AppSettings.Runtime.CDPlayerIniPath = missingFolder;
    EXPECT_FALSE(WriteCDPlayerIni(QStringLiteral("1"), disc));
    AppSettings.Runtime.CDPlayerIniPath = inUse;
    SetUserQuestions(nullptr);
    ASSERT_EQ(user.Asked.size(), 2);
    EXPECT_EQ(user.Asked[0], QStringLiteral("Can't access to CDPlayer.INI file\r\n\r\n") + missingFolder);
    EXPECT_FALSE(QFile::exists(missingFolder));

    Put("[keep]\r\n");
    cAlbumDataBase db;
    // Opened while the path is still a file; the folder takes its place afterwards, so the failure
    // has to come from AddReplace.
    db.OpenDB(Path(), cAlbumDataBase::kStyleCDPlayerIni);
    db.Retry().DelayMs = 0;
    // The database replaced by a folder: nothing can be written in its place.
    ASSERT_TRUE(QFile::remove(Path()));
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("CDPlayer.INI")));
    cAlbumEntry album = Album(QStringLiteral("x"));
    EXPECT_FALSE(db.AddReplace(album));
}

// A database the user made read-only is not rewritten: the writer asks, and Cancel leaves it untouched. One
// reached through a link is updated where the link points, and keeps its mode.
TEST_F(AlbumDatabase, ReadOnlyDatabaseIsAskedAboutAndALinkedOneStaysLinked) {
    Put("[keep]\r\nartist=A\r\n");
    const QByteArray before = Get();
    ASSERT_TRUE(QFile::setPermissions(Path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    int asked = 0;
    AlbumWriteRetry retry;
    retry.DelayMs = 0;
    retry.AskRetry = [&](const QString&) { return ++asked < 2; };
    AlbumRecord disc;
    disc.TrackCount = 1;
    EXPECT_FALSE(WriteCDPlayerIni(Path(), QStringLiteral("1"), disc, retry));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Get(), before);

    ASSERT_TRUE(QFile::setPermissions(Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString link = dir_.filePath(QStringLiteral("linked.ini"));
    ASSERT_TRUE(QFile::link(Path(), link));
    // The same retry object is used again with its count already at 2, so another question would
    // be answered with no. Success here means that nothing was asked.
    EXPECT_TRUE(WriteCDPlayerIni(link, QStringLiteral("1"), disc, retry));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(Get().contains("[1]"));
    EXPECT_TRUE(Get().startsWith(before));
    // Qt also reports the rights of the current user, which depend on who runs the test, so only
    // the owner, group and other bits are compared. A file recreated with default rights would
    // typically show extra read bits here.
    const auto ownerGroupOther = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                 QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(Path()) & ownerGroupOther, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace
}  // namespace quorvel
