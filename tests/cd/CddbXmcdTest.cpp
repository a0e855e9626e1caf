/*
 * Feeds xmcd replies, given as lists of lines, to ParseXmcdReply and reads the results back from a
 * cAlbumEntry. The second argument is the disc's track count, which decides which TTITLE lines are
 * kept.
 */
#include <gtest/gtest.h>

#include "cd/album/AlbumEntry.h"
#include "cd/cddb/XmcdParser.h"

namespace quorvel {
namespace {

QStringList Lines(const char* text) { return QString::fromUtf8(text).split(QLatin1Char('\n')); }

// A slash with blanks around it is preferred, so "Volt/Ampere / Night Current" keeps the first
// slash in the artist; a bare slash splits when there is no other. Repeated DTITLE lines join with
// nothing in between: "Go" and "es On" make "Goes On".
TEST(CddbXmcd, DiscTitleIsJoinedThenSplitAtTheSeparator) {
    struct Case {
        const char* lines;
        const char* artist;
        const char* title;
    } cases[] = {
        {"DTITLE=Volt/Ampere / Night Current", "Volt/Ampere", "Night Current"},
        {"DTITLE=Long Named Ensemble / A Title That Go\nDTITLE=es On", "Long Named Ensemble", "A Title That Goes On"},
        {"DTITLE=Solo/Album", "Solo", "Album"},
        {"DTITLE=Only An Artist", "Only An Artist", ""},
    };
    for (const Case& c : cases) {
        cAlbumEntry album;
        ParseXmcdReply(Lines(c.lines), 1, album);
        EXPECT_EQ(album.Artist(), QString::fromUtf8(c.artist)) << c.lines;
        EXPECT_EQ(album.AlbumTitle(), QString::fromUtf8(c.title)) << c.lines;
    }
}

TEST(CddbXmcd, TrackTitlesFillTheDiscsTracksOnly) {
    cAlbumEntry album;
    ParseXmcdReply(Lines("# xmcd\n#\nDISCID=2603a604\nDTITLE=Band / Album\nTTITLE0=Opening\nTTITLE1=Guest / Duet\n"
                         "TTITLE2=Tab\\tand\\\\slash\\n\nTTITLE2= continued\nTTITLE3=Past the end\nTTITLE-1=Before\n"
                         "TTITLEx=Junk\nEXTD=notes\nPLAYORDER="),
                   3, album);
    // TTITLE numbers start at 0 and items at 1, so TTITLE3 would be a fourth track and is ignored,
    // like -1 and x.
    ASSERT_EQ(album.ItemCount(), 3);
    EXPECT_EQ(album.ExactItem(1).SongTitle(), QLatin1String("Opening"));
    EXPECT_TRUE(album.ExactItem(1).Artist().isEmpty());
    // The blanks around a track's slash stay where they are.
    EXPECT_EQ(album.ExactItem(2).Artist(), QLatin1String("Guest "));
    EXPECT_EQ(album.ExactItem(2).SongTitle(), QLatin1String(" Duet"));
    // The \t escape becomes a blank, and the two TTITLE2 lines meet with a single blank.
    EXPECT_EQ(album.ExactItem(3).SongTitle(), QLatin1String("Tab and\\slash continued"));
    EXPECT_EQ(album.ExactItem(3).TrackNumber(), 3);
    EXPECT_EQ(album.ExactItem(3).AlbumArtist(), QLatin1String("Band"));
    EXPECT_EQ(album.CDDBId(), QLatin1String("2603A604"));
}

}  // namespace
}  // namespace quorvel
