#include <gtest/gtest.h>

#include <QByteArray>

#include "QStringPrinter.h"
#include "foundation/LanguageFile.h"

using namespace quorvel;

namespace {

std::span<const std::uint8_t> Bytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

std::map<int, QString> Parse(const QByteArray& bytes) { return ParseLanguageFile(Bytes(bytes)); }

}  // namespace

TEST(LanguageFile, ReadsResourceScriptLinesAsTheyStand) {
    const QByteArray file =
        "STRINGTABLE\r\n"
        "BEGIN\r\n"
        "    1001,   \"&Abrir\"\r\n"
        "\t1002 \"Sen&d\"   \r\n"
        "1500 \"Say \"hi\" now\"\r\n"  // inner quotes belong to the text
        "1501 \"no closing quote\r\n"  // skipped
        "1502 \"\"\r\n"                // an empty text is a text
        "1503 \"\r\n"                  // a lone quote is not
        "999 \"below the ids\"\r\n"
        "\"no number\"\r\n"
        "1099 \"a|b %1\"\n"
        "2000 \"ends the texts\"\r\n"
        "1504 \"after the end\"\r\n"
        "END\r\n";
    const auto texts = Parse(file);
    const std::map<int, QString> expected = {
        {1001, QStringLiteral("&Abrir")},         {1002, QStringLiteral("Sen&d")},
        {1500, QStringLiteral("Say \"hi\" now")}, {1502, QString()},
        {1099, QStringLiteral("a|b %1")},
    };
    EXPECT_EQ(texts, expected);
}

TEST(LanguageFile, ReadsUtf8AndWindows1252) {
    // The same line in both encodings, and bytes that only Windows-1252 gives a meaning.
    EXPECT_EQ(Parse("1001 \"Fran\xc3\xa7"
                    "ais \xe2\x82\xac\"")
                  .at(1001),
              QStringLiteral("Français €"));
    EXPECT_EQ(Parse("1001 \"Fran\xe7"
                    "ais \x80\"")
                  .at(1001),
              QStringLiteral("Français €"));
    EXPECT_EQ(Parse("1001 \"\x93quoted\x94 \x9f\"").at(1001), QStringLiteral("“quoted” Ÿ"));
    // A Windows-1252 byte at the very end looks like the start of a cut-off UTF-8 sequence.
    EXPECT_EQ(DecodeOutsideText(Bytes(QByteArray("Caf\xe9"))), QStringLiteral("Café"));
    EXPECT_EQ(Parse("\xef\xbb\xbf"
                    "1001 \"with a byte order mark\"")
                  .at(1001),
              QStringLiteral("with a byte order mark"));
}

TEST(LanguageFile, DamagedFilesGiveWhatCanBeRead) {
    EXPECT_TRUE(Parse(QByteArray()).empty());
    EXPECT_TRUE(Parse(QByteArray("\0\0\0\xff\xfe", 5)).empty());
    // A number too long to be an id ends the texts like any id past 1999.
    EXPECT_EQ(Parse("1001 \"a\"\n99999999999999999999 \"b\"\n1002 \"c\"\n").size(), 1u);
    // NUL bytes and stray control characters inside a text are kept, not trusted for ending anything.
    EXPECT_EQ(Parse(QByteArray("1001 \"a\0b\"\n1002 \"c\"", 19)).size(), 2u);
    QByteArray huge(static_cast<qsizetype>(kMaxLanguageFileBytes) + 1, ' ');
    huge.prepend("1001 \"too big\"\n");
    EXPECT_TRUE(Parse(huge).empty());
    // Random bytes never crash the reader.
    QByteArray noise;
    for (int i = 0; i < 20000; ++i) noise.append(static_cast<char>((i * 7919 + (i >> 3)) & 0xff));
    for (const auto& [id, text] : Parse(noise)) EXPECT_TRUE(id >= 1000 && id < 2000);
}
