#include <gtest/gtest.h>

#include "cd/album/AlbumEntry.h"
#include "cd/album/CDPlayerIni.h"
#include "foundation/ErrorReport.h"

namespace quorvel {
namespace {

struct IdCase {
    const char* toc;
    const char* cddbId;
    const char* cdPlayerId;
};

TEST(AlbumEntry, CalculatesTheStoredIdsFromTheToc) {
    const IdCase cases[] = {
        {"150 15150 33360 52161 70123", "2603A604", "155360"},
        // One or two tracks also count the first start's frames and the lead-out.
        {"150 20000 30000", "10019002", "49162"},
        {" 150   20000 30000 ", "10019002", "49162"},
    };
    for (const IdCase& c : cases) {
        cAlbumEntry album;
        album.CalculateIds(QString::fromLatin1(c.toc));
        EXPECT_EQ(album.CDDBId(), QLatin1String(c.cddbId)) << c.toc;
        EXPECT_EQ(album.CDPlayerId(), QLatin1String(c.cdPlayerId)) << c.toc;
        EXPECT_EQ(album.SourceTOC(), QString::fromLatin1(c.toc).simplified());
    }
}

TEST(AlbumEntry, IdLetsNormaliseHexadecimal) {
    cAlbumEntry album;
    album.SetCDDBId(QStringLiteral("3a4f"));
    EXPECT_EQ(album.CDDBId(), QLatin1String("00003A4F"));
    album.SetCDDBId(QStringLiteral("not hex"));
    EXPECT_EQ(album.CDDBId(), QLatin1String("00000000"));
    album.SetCDPlayerId(QStringLiteral("000abc"));
    EXPECT_EQ(album.CDPlayerId(), QLatin1String("ABC"));
}

TEST(AlbumEntry, ItemsGrowByTrackAndTrackZeroIsRefused) {
    cAlbumEntry album;
    AlbumTag tag;
    tag.SongTitle = QStringLiteral("Third");
    tag.TrackNumber = 3;
    album.AddItem(tag, 0);
    EXPECT_EQ(album.ItemCount(), 3);
    EXPECT_EQ(album.ExactItem(3).SongTitle, QLatin1String("Third"));
    EXPECT_TRUE(album.ExactItem(1).SongTitle.isEmpty());
    EXPECT_TRUE(album.ExactItem(9).SongTitle.isEmpty());
    album.SetArtist(QStringLiteral("Band"));
    EXPECT_EQ(album.ExactItem(3).AlbumArtist, QLatin1String("Band"));
    tag.TrackNumber = 0;
    EXPECT_THROW(album.AddItem(tag, 0), ProgramError);
}

TEST(AlbumEntry, SectionKeepsEveryValueOnItsOwnLine) {
    cAlbumEntry album;
    album.CalculateIds(QStringLiteral("150 20000 30000"));
    album.SetArtist(QStringLiteral("Band\r\n[FAKE]"));
    album.SetAlbumTitle(QStringLiteral("Album"));
    AlbumTag one;
    one.SongTitle = QStringLiteral("Song\nnumtracks=7");
    album.AddItem(one, 1);
    AlbumTag two;
    two.Artist = QStringLiteral("Guest");
    two.SongTitle = QStringLiteral("Duet");
    album.AddItem(two, 2);
    EXPECT_EQ(album.GetCDPlayerAlbumPacket(), QStringLiteral("[49162]\r\nartist=Band  [FAKE]\r\ntitle=Album\r\n"
                                                             "numtracks=2\r\n0=Song numtracks=7\r\n1=Guest/Duet\r\n"
                                                             "cddbid=0x10019002\r\nsourcetoc=150 20000 30000\r\n"));
}

TEST(AlbumEntry, RecordTakesTitlesAndFlagsVariousArtists) {
    cAlbumEntry album;
    album.CalculateIds(QStringLiteral("150 20000 30000"));
    album.SetArtist(QStringLiteral("Band"));
    AlbumTag own;
    own.SongTitle = QStringLiteral("Own");
    own.Artist = QStringLiteral("Band");
    album.AddItem(own, 1);
    AlbumTag guest;
    guest.SongTitle = QStringLiteral("Visit");
    guest.Artist = QStringLiteral("Guest");
    album.AddItem(guest, 2);
    DiscTitles disc;
    disc.TrackCount = 2;
    AlbumEntryToRecord(album, disc);
    EXPECT_TRUE(disc.VariousArtists);
    EXPECT_EQ(disc.Separator, QLatin1String("/"));
    EXPECT_EQ(disc.TrackTitles[1], QLatin1String("Own"));
    EXPECT_EQ(disc.TrackTitles[2], QLatin1String("Guest/Visit"));
    EXPECT_EQ(disc.CDPlayerId, QLatin1String("49162"));
    EXPECT_EQ(disc.Artist, QLatin1String("Band"));
}

}  // namespace
}  // namespace quorvel
