/*
 * Checks the album entry in memory: the two disc ids derived from a table of contents, the items
 * stored by track number, and the two ways out of it. GetCDPlayerAlbumPacket turns an entry into
 * the text of an INI section, and AlbumEntryToRecord copies its titles into the record of the disc
 * in the drive.
 */
#include <gtest/gtest.h>

#include "cd/album/AlbumEntry.h"
#include "cd/album/CDPlayerIni.h"
#include "foundation/ErrorReport.h"

namespace quorvel {
namespace {

// A TOC lists the track starts in frames, 75 to the second, and ends with the lead-out. Both
// expected ids are hexadecimal text.
struct IdCase {
    const char* toc;
    const char* cddbId;
    const char* cdPlayerId;
};

TEST(AlbumEntry, CalculatesTheStoredIdsFromTheToc) {
    // In the first case the starts fall in seconds 2, 202, 444 and 695, whose digits add up to 38
    // (26 hex); the lead-out is in second 934 (03A6), and there are 04 tracks. The other id adds
    // the starts as minute, second and frame bytes: 000200 + 031600 + 07183C + 0B2324 = 155360.
    // For two tracks, 000200 + 041A32 + 7530 (the lead-out, 30000) = 49162.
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
    // The CDDB id is padded to eight digits and falls back to zeros when it is not hexadecimal;
    // the player id loses its leading zeros instead.
    album.SetCDDBId(QStringLiteral("3a4f"));
    EXPECT_EQ(album.CDDBId(), QLatin1String("00003A4F"));
    album.SetCDDBId(QStringLiteral("not hex"));
    EXPECT_EQ(album.CDDBId(), QLatin1String("00000000"));
    album.SetCDPlayerId(QStringLiteral("000abc"));
    EXPECT_EQ(album.CDPlayerId(), QLatin1String("ABC"));
}

TEST(AlbumEntry, ItemsGrowByTrackAndTrackZeroIsRefused) {
    cAlbumEntry album;
    TAG tag;
    tag.SetSongTitle(QStringLiteral("Third"));
    tag.SetTrackNumber(3);
    // A track argument of 0 takes the number from the tag. Tracks 1 and 2 come into being empty,
    // and asking for a track past the end yields an empty item.
    album.AddItem(tag, 0);
    EXPECT_EQ(album.ItemCount(), 3);
    EXPECT_EQ(album.ExactItem(3).SongTitle(), QLatin1String("Third"));
    EXPECT_TRUE(album.ExactItem(1).SongTitle().isEmpty());
    EXPECT_TRUE(album.ExactItem(9).SongTitle().isEmpty());
    album.SetArtist(QStringLiteral("Band"));
    EXPECT_EQ(album.ExactItem(3).AlbumArtist(), QLatin1String("Band"));
    tag.SetTrackNumber(0);
    EXPECT_THROW(album.AddItem(tag, 0), ProgramError);
}

TEST(AlbumEntry, SectionKeepsEveryValueOnItsOwnLine) {
    cAlbumEntry album;
    album.CalculateIds(QStringLiteral("150 20000 30000"));
    // CR and LF each become one space, hence the two spaces expected after Band. Written as it is,
    // the value would open a section of its own.
    album.SetArtist(QStringLiteral("Band\r\n[FAKE]"));
    album.SetAlbumTitle(QStringLiteral("Album"));
    TAG one;
    one.SetSongTitle(QStringLiteral("Song\nnumtracks=7"));
    album.AddItem(one, 1);
    TAG two;
    two.SetArtist(QStringLiteral("Guest"));
    two.SetSongTitle(QStringLiteral("Duet"));
    album.AddItem(two, 2);
    EXPECT_EQ(album.GetCDPlayerAlbumPacket(), QStringLiteral("[49162]\r\nartist=Band  [FAKE]\r\ntitle=Album\r\n"
                                                             "numtracks=2\r\n0=Song numtracks=7\r\n1=Guest/Duet\r\n"
                                                             "cddbid=0x10019002\r\nsourcetoc=150 20000 30000\r\n"));
}

TEST(AlbumEntry, RecordTakesTitlesAndFlagsVariousArtists) {
    cAlbumEntry album;
    album.CalculateIds(QStringLiteral("150 20000 30000"));
    album.SetArtist(QStringLiteral("Band"));
    TAG own;
    own.SetSongTitle(QStringLiteral("Own"));
    own.SetArtist(QStringLiteral("Band"));
    album.AddItem(own, 1);
    TAG guest;
    guest.SetSongTitle(QStringLiteral("Visit"));
    guest.SetArtist(QStringLiteral("Guest"));
    album.AddItem(guest, 2);
    // The disc in the drive keeps its own count and ids whatever the album says.
    AlbumRecord disc;
    disc.TrackCount = 2;
    disc.CDDBId = QStringLiteral("0A0B0C02");
    disc.CDPlayerId = QStringLiteral("ABC");
    disc.Tracks[2].Audio = true;
    // The disc is changed in place and also returned. A track artist goes before the title only
    // where it differs from the album's, so Own stays bare.
    const AlbumRecord copy = AlbumEntryToRecord(album, disc);
    EXPECT_TRUE(disc.VariousArtists);
    EXPECT_EQ(disc.Separator, QLatin1String("/"));
    EXPECT_EQ(disc.Tracks[1].Title, QLatin1String("Own"));
    EXPECT_EQ(disc.Tracks[2].Title, QLatin1String("Guest/Visit"));
    EXPECT_TRUE(disc.Tracks[2].Audio);
    EXPECT_EQ(disc.TrackCount, 2);
    EXPECT_EQ(disc.CDDBId, QLatin1String("0A0B0C02"));
    EXPECT_EQ(disc.CDPlayerId, QLatin1String("ABC"));
    EXPECT_EQ(disc.Artist, QLatin1String("Band"));
    EXPECT_EQ(copy, disc);

    AlbumRecord shorter;
    shorter.TrackCount = 1;
    AlbumEntryToRecord(album, shorter);
    EXPECT_EQ(shorter.Tracks[1].Title, QLatin1String("Own"));
    EXPECT_TRUE(shorter.Tracks[2].Title.isEmpty());  // the disc has no second track
    EXPECT_FALSE(shorter.VariousArtists);
}

}  // namespace
}  // namespace quorvel
