// CD-Text decoding from raw packs, as discs are written.
#include <gtest/gtest.h>

#include "CdFixtures.h"
#include "cd/cdtext/CdTextAlbum.h"

namespace quorvel {
namespace {

using namespace std::string_literals;
using testing::CdTextAnswer;
using testing::Pack;

// Titles and artists are indexed by track number with the album's own text at 0, so a disc of n
// tracks yields n + 1 entries. The s suffix on the pack texts keeps the NULs that separate one
// title from the next.
TEST(CdTextDecode, PacksAsDiscsCarryThem) {
    struct Case {
        const char* what;
        std::vector<Pack> packs;
        int tracks;
        CdTextAlbum expected;
    };
    const auto album = [](QString title, QString artist, std::vector<QString> titles, std::vector<QString> artists) {
        return CdTextAlbum{std::move(title), std::move(artist), std::move(titles), std::move(artists)};
    };
    const Case cases[] = {
        {"several short titles end in one pack",
         {{0x80, 0, "Album\0One\0Tw"s}, {0x80, 2, "o\0Three\0"s}},
         3,
         album("Album", "", {"Album", "One", "Two", "Three"}, {"", "", "", ""})},
        {"a title over two packs is stored under the track of its first character",
         {{0x80, 0, "A\0A very lon"s}, {0x80, 1, "g title\0Nxt\0"s}},
         2,
         album("A", "", {"A", "A very long title", "Nxt"}, {"", "", ""})},
        {"a lone TAB repeats the track before",
         {{0x81, 0, "Band\0Band\0\t\0"s}},
         2,
         album("", "Band", {"", "", ""}, {"Band", "Band", "Band"})},
        {"other pack types and other blocks change nothing",
         {{0x82, 0, "Writer\0"s}, {0x80, 0, "Block one\0"s, 1}, {0x80, 0, "Kanji\0"s, 0, true}, {0x80, 0, "Right\0"s}},
         1,
         album("Right", "", {"Right", ""}, {"", ""})},
        {"tracks past the disc's count are dropped",
         {{0x80, 0, "X\0Y\0Z\0W\0"s}},
         1,
         album("X", "", {"X", "Y"}, {"", ""})},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeCdText(CdTextAnswer(c.packs), c.tracks), c.expected) << c.what;
}

TEST(CdTextDecode, LengthFieldDoesNotCountItself) {
    // The length field says 4 + 36 - 2 = 38, which puts the end at byte 40, right after the second
    // pack. A decoder that counted the field itself would stop at 38 and lose that pack.
    auto answer = CdTextAnswer({{0x80, 0, "First\0"s}, {0x80, 1, "Second\0"s}});
    // Bytes after the stated length are not packs of this answer.
    const auto stray = CdTextAnswer({{0x80, 2, "Stray\0"s}});
    // The stray answer's own 4-byte header is skipped, so its pack lines up with the others and
    // would fill track 2 if the stated length were ignored.
    answer.insert(answer.end(), stray.begin() + 4, stray.end());
    const auto decoded = DecodeCdText(answer, 2);
    EXPECT_EQ(decoded.Titles[1], QStringLiteral("Second"));
    EXPECT_EQ(decoded.Titles[2], QString());
    // A stated length longer than what came is cut to what came.
    answer.resize(4 + 18);
    EXPECT_EQ(DecodeCdText(answer, 2).AlbumTitle, QStringLiteral("First"));
}

}  // namespace
}  // namespace quorvel
