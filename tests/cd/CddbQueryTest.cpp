/*
 * Checks disc ids in two ways: the tables in kDiscs go through StandardDiscQuery and through a
 * separate program built on libcddb, and a few fixed tables are compared with ids written out
 * here. The other tests cover the text helpers for both directions of the CDDB exchange: cleaning
 * and encoding what is sent, splitting and decoding what comes back. The reference output is
 * matched to kDiscs by position alone.
 */
#include <gtest/gtest.h>

#include <QProcess>

#include "cd/cddb/CddbQuery.h"
#include "cd/cddb/CddbText.h"

namespace quorvel {
namespace {

// TOCs as the drive gives them: track starts in frames, then the lead-out.
const std::vector<std::vector<std::int64_t>> kDiscs = {
    {150, 15150, 33360, 52161, 70123},
    {333, 15150, 33360, 52161, 70123},
    {150, 20000},
    {182, 23567, 41298, 60011, 80233, 99850, 120075, 141902, 160333, 181144, 203999, 225000, 245601, 266998, 299871},
    {0, 17, 18, 330000},  // tracks a frame apart, a lead-out past 73 minutes
    {32,    1000,  2000,  3000,  4000,  5000,  6000,  7000,  8000,  9000,  10000, 11000, 12000, 13000, 14000,
     15000, 16000, 17000, 18000, 19000, 20000, 21000, 22000, 23000, 24000, 25000, 26000, 27000, 28000, 29000,
     30000, 31000, 32000, 33000, 34000, 35000, 36000, 37000, 38000, 39000, 40000, 41000, 42000, 43000, 44000,
     45000, 46000, 47000, 48000, 49000, 50000, 51000, 52000, 53000, 54000, 55000, 56000, 57000, 58000, 59000,
     60000, 61000, 62000, 63000, 64000, 65000, 66000, 67000, 68000, 69000, 70000, 71000, 72000, 73000, 74000,
     75000, 76000, 77000, 78000, 79000, 80000, 81000, 82000, 83000, 84000, 85000, 86000, 87000, 88000, 89000,
     90000, 91000, 92000, 93000, 94000, 95000, 96000, 97000, 98000, 332999},
};

QString TocText(const std::vector<std::int64_t>& disc, QChar separator) {
    QStringList items;
    for (const std::int64_t v : disc) items << QString::number(v);
    return items.join(separator);
}

TEST(CddbQuery, IdAndLengthAgreeWithTheReferenceLibrary) {
    QStringList args;
    for (const auto& disc : kDiscs) args << TocText(disc, QLatin1Char(','));
    QProcess reference;
    reference.start(QStringLiteral(CDDB_REFERENCE_IDS), args);
    ASSERT_TRUE(reference.waitForFinished(30000));
    ASSERT_EQ(reference.exitCode(), 0);
    const QStringList lines =
        QString::fromLatin1(reference.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line per disc must be there before lines is indexed below; SkipEmptyParts has dropped
    // the empty piece after the last newline.
    ASSERT_EQ(lines.size(), static_cast<int>(kDiscs.size()));
    for (std::size_t i = 0; i < kDiscs.size(); ++i) {
        const CddbDiscQuery query = StandardDiscQuery(TocText(kDiscs[i], QLatin1Char(' ')));
        EXPECT_EQ(query.IdText() + QLatin1Char(' ') + QString::number(query.LengthSeconds), lines[static_cast<int>(i)])
            << "disc " << i;
    }
}

TEST(CddbQuery, CommandCarriesTheStandardIdAndLength) {
    // The id worked out: the starts lie at 2, 202, 444 and 695 whole seconds, whose digits add up
    // to 38 (26h). The length is (70123 + 150) / 75 = 936, and 936 - 2 = 934 (3A6h), followed by
    // the 4 tracks.
    EXPECT_EQ(CddbQueryCommand(StandardDiscQuery(QStringLiteral("150 15150 33360 52161 70123"))),
              QLatin1String("cddb query 2603a604 4 150 15150 33360 52161 936"));
    EXPECT_EQ(StandardDiscQuery(QStringLiteral("333 15150 33360 52161 70123")).IdText(), QLatin1String("2803a404"));
    // The ids the album database keeps stay as they always were.
    QString alt;
    // The second id leaves the 150 frames out of the lead-out: 70123 / 75 = 934, less 2 is 932
    // (3A4h).
    EXPECT_EQ(CDDBIdFromToc(QStringLiteral("150 15150 33360 52161 70123"), alt), QLatin1String("2603A604"));
    EXPECT_EQ(alt, QLatin1String("2603A404"));
    // A lone number is the lead-out, so there is no track to make an id from.
    EXPECT_TRUE(CDDBIdFromToc(QStringLiteral("70123"), alt).isEmpty());
    EXPECT_EQ(StandardDiscQuery(QStringLiteral("70123")).TrackCount, 0);
}

TEST(CddbText, RequestTextsCannotCarryAnotherCommand) {
    EXPECT_EQ(UrlEncode(QStringLiteral("cddb query a-b_c.d~e f&g+h=i/\r\n\u00e9")),
              QLatin1String("cddb%20query%20a-b_c.d~e%20f%26g%2Bh%3Di%2F%0D%0A%C3%A9"));
    // CR, LF and tab each become one blank, hence two after "me"; CommandWord drops them instead,
    // since a blank would end the word.
    EXPECT_EQ(CommandSafe(QStringLiteral("me\r\nquit\tx")), QLatin1String("me  quit x"));
    EXPECT_EQ(CommandWord(QStringLiteral("rock\r\nquit")), QLatin1String("rockquit"));
}

TEST(CddbText, RepliesSplitIntoWordsWithTheRestInTheLast) {
    EXPECT_EQ(ParseCDDBCommand(1, QStringLiteral("  rock 2603a604  Some / Title here"), 3),
              (QStringList{QStringLiteral("rock"), QStringLiteral("2603a604"), QStringLiteral("Some / Title here")}));
    EXPECT_EQ(ParseCDDBCommand(1, QStringLiteral("a b"), 3), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(ParseCDDBCommand(5, QStringLiteral("a b"), 3).isEmpty());
    // A lone E9 byte is not valid UTF-8 and is taken as the Latin-1 letter, while the next text is
    // valid UTF-8 and decodes as such.
    EXPECT_EQ(DecodeReplyLine("Caf\xe9"), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(DecodeReplyLine("Caf\xc3\xa9 \xe2\x82\xac"), QStringLiteral("Caf\u00e9 \u20ac"));
}

}  // namespace
}  // namespace quorvel
