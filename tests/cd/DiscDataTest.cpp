// Disc identifiers, time helpers, read profiles and the capabilities page.
#include <gtest/gtest.h>

#include "CdFixtures.h"
#include "KorvaneACM.h"
#include "cd/dialogs/DriveDialogs.h"
#include "cd/disc/AlbumRecord.h"
#include "cd/parse/DriveAnswers.h"
#include "cd/profiles/ReadProfiles.h"

namespace quorvel {
namespace {

// Takes the starts as LBAs and fills the slots from Tracks[1] on. StartMSF lies 150 frames past
// StartLBA, so LBA 0 becomes 00:02:00. The ids stay unset until CalculateDiscIds runs.
AlbumRecord Disc(const std::vector<std::int32_t>& starts, std::int32_t leadOut) {
    AlbumRecord a;
    a.TrackCount = static_cast<std::int16_t>(starts.size());
    a.LeadOut = leadOut;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        a.Tracks[i + 1].StartLBA = static_cast<std::uint32_t>(starts[i]);
        a.Tracks[i + 1].StartMSF = FramesToMSF(starts[i] + 150);
    }
    return a;
}

TEST(DiscIds, KnownTables) {
    struct Case {
        std::vector<std::int32_t> starts;
        std::int32_t leadOut;
        const char *cddb, *alt, *player, *queryToc;
    };
    // The first row worked out: the starts plus 150 lie at 2, 202 and 402 seconds, digit sum 12
    // (0Ch); 45000 / 75 = 600 (258h), then 3 tracks. The alternative id takes 2 seconds off the
    // length, 598 (256h). The CD Player id is the sum of the starts packed as minute, second and
    // frame bytes: 000200h + 031600h + 062A00h = 94200h. The query text adds 150 to the starts but
    // not to the lead-out.
    const Case cases[] = {
        {{0, 15000, 30000}, 45000, "0C025803", "0C025603", "94200", "150 15150 30150 45000"},
        // One or two tracks: the first start's frames mod 75 and the lead-out join the CD Player id.
        {{0, 20000}, 30000, "12019002", "12018E02", "49362", "150 20150 30000"},
        // A lead-out under 2 seconds: the alternative id shows the negative length in eight digits.
        {{0}, 100, "02000101", "02FFFFFFFF01", "264", "150 100"},
    };
    for (const Case& c : cases) {
        AlbumRecord disc = Disc(c.starts, c.leadOut);
        QString player;
        EXPECT_EQ(CalculateDiscIds(player, disc), QLatin1String(c.cddb));
        EXPECT_EQ(disc.CDDBId, QLatin1String(c.cddb));
        EXPECT_EQ(disc.AltCDDBId, QLatin1String(c.alt));
        // In the second row the packed starts 000200h and 041C32h plus the lead-out 30000 (7530h)
        // give 49362h.
        EXPECT_EQ(disc.CDPlayerId, QLatin1String(c.player));
        EXPECT_EQ(player, QLatin1String(c.player));
        EXPECT_EQ(BuildCDDBQueryToc(disc), QLatin1String(c.queryToc));
    }
    // Without tracks both results are "0" and the record's own CDDBId is left as it was.
    AlbumRecord empty;
    empty.CDDBId = QStringLiteral("kept");
    QString player;
    EXPECT_EQ(CalculateDiscIds(player, empty), QStringLiteral("0"));
    EXPECT_EQ(player, QStringLiteral("0"));
    EXPECT_EQ(empty.CDDBId, QStringLiteral("kept"));
}

TEST(DiscIds, TrackArtistAndTitle) {
    AlbumRecord disc = Disc({0, 100}, 200);
    disc.Artist = QStringLiteral("Album Artist");
    disc.Tracks[1].Title = QStringLiteral("Guest / Song");
    disc.Tracks[2].Title = QStringLiteral("Plain");
    // VariousArtists is still unset, so the title is not split and keeps its slash.
    EXPECT_EQ(GetTrackArtist(disc, 1), QStringLiteral("Album Artist"));
    EXPECT_EQ(GetTrackSongTitle(disc, 1), QStringLiteral("Guest / Song"));
    disc.VariousArtists = true;
    disc.Separator = QStringLiteral("/");
    // Now the title is cut at the separator and the blanks next to it are trimmed. Track 2 has no
    // separator and falls back to the album artist, as does index 0, which has an empty title.
    EXPECT_EQ(GetTrackArtist(disc, 1), QStringLiteral("Guest"));
    EXPECT_EQ(GetTrackSongTitle(disc, 1), QStringLiteral("Song"));
    EXPECT_EQ(GetTrackArtist(disc, 2), QStringLiteral("Album Artist"));
    EXPECT_EQ(GetTrackSongTitle(disc, 2), QStringLiteral("Plain"));
    EXPECT_EQ(GetTrackArtist(disc, 0), QStringLiteral("Album Artist"));
    EXPECT_EQ(GetTrackSongTitle(disc, 0), QString());
}

TEST(DiscTime, Helpers) {
    EXPECT_EQ(MSFToFrames({1, 2, 3}), 4500 + 150 + 3);
    EXPECT_EQ(FramesToMSF(4653), (PackedMSF{1, 2, 3}));
    EXPECT_EQ(MSFAdd({0, 59, 74}, {0, 0, 1}), (PackedMSF{1, 0, 0}));
    // A difference below zero gives zero.
    EXPECT_EQ(MSFSubtract({0, 1, 0}, {0, 2, 0}), (PackedMSF{}));
    EXPECT_EQ(MSFCompare({0, 1, 0}, {0, 0, 75 - 1}), 1);
    EXPECT_EQ(MSFToString({5, 7, 9}), QStringLiteral("05:07:09"));
    // The hour field appears only above one hour: at exactly one hour the minutes still read 60,
    // even with the flag set.
    EXPECT_EQ(FramesToTimeString(kFramesPerHour + 1, true), QStringLiteral("01:00:00:01"));
    EXPECT_EQ(FramesToTimeString(kFramesPerHour + 1, false), QStringLiteral("60:00:01"));
    EXPECT_EQ(FramesToTimeString(kFramesPerHour, true), QStringLiteral("60:00:00"));
    EXPECT_EQ(FramesToMSFLong(20150), 4 * 65536 + 28 * 256 + 50);
    // A field that is not a number counts as 0, and a lone number is frames.
    EXPECT_EQ(TextToPackedMSF(QStringLiteral("3:x:12")), (PackedMSF{3, 0, 12}));
    EXPECT_EQ(TextToPackedMSF(QStringLiteral("40")), (PackedMSF{0, 0, 40}));
    // The width is a minimum: longer values keep all their digits, and -2 comes out in its 32-bit
    // form.
    EXPECT_EQ(HexPad(-2, 4), QStringLiteral("FFFFFFFE"));
    EXPECT_EQ(HexPad(0x1ABCDE, 4), QStringLiteral("1ABCDE"));
}

TEST(ReadProfiles, TableRows) {
    struct Case {
        const char *name, *product;
        std::uint8_t command, swap, block, density;
        bool known;
    };
    // Names are trimmed but matched by case: "  NEC  " is known, "Toshiba" is not. An unknown name
    // still fills the request, with the same values as the ATAPI row, so only the return value
    // tells them apart. For GRUNDIG the product decides SwapBytes.
    const Case cases[] = {
        {"PLEXTOR", "CD-ROM PX-32TS", 0xD8, 0, 0, 0, true},
        {"TOSHIBA", "", 0x28, 0, 1, 0x82, true},
        {"GRUNDIG", "CDR100IPW", 0x28, 0, 1, 0, true},
        {"GRUNDIG", "CDR200", 0x28, 1, 1, 0, true},
        {"MITSUMI", "CD-R 4801", 0x28, 0, 1, 0, true},
        {"  NEC  ", "", 0xD4, 0, 0, 0, true},
        {"MATSHITA", "", 0xD8, 0, 1, 0, true},
        {"ATAPI", "", 0xBE, 0, 0, 0, true},
        {"Toshiba", "", 0xBE, 0, 0, 0, false},
        {"QUORVEL", "", 0xBE, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        CDDAReadRequest request{};
        EXPECT_EQ(ApplyReadProfile(QLatin1String(c.name), request, QLatin1String(c.product)), c.known) << c.name;
        EXPECT_EQ(request.ReadCommand, c.command) << c.name;
        EXPECT_EQ(request.SwapBytes, c.swap) << c.name << " " << c.product;
        EXPECT_EQ(request.SetBlockLength, c.block) << c.name;
        EXPECT_EQ(request.Density, c.density) << c.name;
    }
}

TEST(Capabilities, PageFromModeSenseAndItsText) {
    // MODE SENSE(10): 8-byte header without block descriptors, then page 2Ah.
    std::vector<std::uint8_t> answer(8 + 22);
    // The data length does not count its own two bytes: 30 - 2 = 28.
    answer[1] = static_cast<std::uint8_t>(answer.size() - 2);
    std::uint8_t* p = answer.data() + 8;
    p[0] = 0x2A;
    // The page length leaves out the page code and this byte: 22 - 2 = 20.
    p[1] = 20;
    p[2] = 0x03;                 // reads CD-R, CD-RW
    p[4] = 0x01;                 // plays audio
    p[5] = 0x03;                 // DAE, accurate
    p[6] = 0x29;                 // tray (001b), can eject, can lock
    p[8] = 0x1B, p[9] = 0x90;    // 7056 KB/s: 40x
    p[14] = 0x01, p[15] = 0xB9;  // 441 KB/s: 2.5x, rounds to 2
    const MMCCapabilities caps = ParseCapabilities(answer, true);
    ASSERT_TRUE(caps.Valid);
    EXPECT_TRUE(caps.IsATAPI);
    EXPECT_TRUE(caps.ReadCDRW);
    EXPECT_TRUE(caps.DAEAccurate);
    EXPECT_TRUE(caps.CanEject);
    EXPECT_EQ(caps.LoadingMechanism, 1);
    EXPECT_EQ(caps.MaxReadX, 40);
    EXPECT_EQ(caps.CurrentReadX, 2);
    const QString text = Return_MMC_AS_Text(caps);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Is ATAPI: True\r\nCan play audio: True\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Maximun read speed: 7,056 KB/Sec (40 X)\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Changer software slot selection: False\r\n")));

    // Index 8 is the page code, right after the header; an answer with another page is not
    // accepted.
    answer[8] = 0x2B;
    EXPECT_FALSE(ParseCapabilities(answer, true).Valid);
    EXPECT_FALSE(ParseCapabilities({answer.data(), 12}, true).Valid);
}

}  // namespace
}  // namespace quorvel
