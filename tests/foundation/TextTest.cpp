/*
 * Checks small text helpers, the command line splitter, the priority list mapping and version
 * texts by comparing fixed inputs with exact results. The helpers are free functions, so the tests
 * keep no fixture; NextLine is the exception that carries state between calls, in the caller's
 * position variable. Many checks pin down odd edge results that callers may rely on, so a changed
 * expectation means changed behaviour. The last test also depends on the machine: it reads files
 * and expects Linux.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "foundation/CommandLine.h"
#include "foundation/Priorities.h"
#include "foundation/ProgramFolders.h"
#include "foundation/SystemInfo.h"
#include "foundation/TextUtils.h"

using namespace quorvel;

TEST(Text, TrimmingAndShortening) {
    EXPECT_EQ(TrimNul(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(TrimNul(QString(QChar(u'\0'))), QString());
    EXPECT_EQ(TrimNul(QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd")), QStringLiteral("ab"));
    // The length limit comes first and the NUL cut second: three characters leave "ab" plus the
    // NUL, which then goes too.
    EXPECT_EQ(TrimBuffer(QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd"), 3), QStringLiteral("ab"));
    EXPECT_EQ(TrimBuffer(QStringLiteral("abcd"), 3), QStringLiteral("abc"));
    EXPECT_EQ(TrimBuffer(QStringLiteral("abcd"), 0), QString());
    // Trimming takes spaces and no other white space: the last space goes, then the tab stops it.
    EXPECT_EQ(TrimText(QStringLiteral("  a b \t ")), QStringLiteral("a b \t"));
    const QString forty = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCD");
    // The limit is an upper bound. Both ends get (20 - 3) / 2 = 8 characters around the dots, so
    // the result has 19.
    EXPECT_EQ(ShortenText(forty, 20), QStringLiteral("01234567...wxyzABCD"));
    EXPECT_EQ(ShortenText(QStringLiteral("short"), 20), QStringLiteral("short"));
    EXPECT_EQ(HexPad(0xABu, 4), QStringLiteral("00AB"));
    // The width is a minimum; longer numbers keep all their digits.
    EXPECT_EQ(HexPad(0xFFFFFFFFu, 2), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(SwapLongBytes(0x11223344u), 0x44332211u);
    // The first character is the lowest byte. Fewer than four characters, as in the next check,
    // give 0.
    EXPECT_EQ(BytesToLong(QStringLiteral("\x01\x02\x03\x04")), 0x04030201);
    EXPECT_EQ(BytesToLong(QStringLiteral("abc")), 0);
    EXPECT_TRUE(HasFlag(0x80000000LL, 0x80000000LL));
    EXPECT_TRUE(IsValidEmail(QStringLiteral("me@quorvel.example")));
    EXPECT_FALSE(IsValidEmail(QStringLiteral("me.you@example")));
}

TEST(Text, ReplaceAllAlsoReplacesWhatAReplacementForms) {
    // Removing the inner "ab" of "aabb" forms a new "ab", which must go as well.
    EXPECT_EQ(ReplaceAll(QStringLiteral("aabb"), QStringLiteral("ab"), QString()), QString());
    // The replacement contains the searched text, so searching it again would never end.
    EXPECT_EQ(ReplaceAll(QStringLiteral("a-b"), QStringLiteral("-"), QStringLiteral("--")), QStringLiteral("a--b"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("Ab ab"), QStringLiteral("ab"), QStringLiteral("x")), QStringLiteral("Ab x"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
}

TEST(Text, CaseTimesLinesAndTags) {
    // A hyphen starts a new word, an apostrophe does not.
    EXPECT_EQ(CapitalizeText(QStringLiteral("o'NEIL and the BAND-aid"), 1), QStringLiteral("O'neil And The Band-Aid"));
    EXPECT_EQ(CapitalizeText(QStringLiteral("Ñu"), 2), QStringLiteral("ÑU"));
    EXPECT_EQ(CapitalizeText(QStringLiteral("x"), 4), QString());
    EXPECT_EQ(SecondsToText(3725), QStringLiteral("01:02:05"));
    EXPECT_EQ(SecondsToText(360000), QStringLiteral("100:00:00"));
    EXPECT_EQ(SecondsToText(-5), QStringLiteral("00:00:00"));

    const QString text = QStringLiteral("one\r\ntwo\r\nthree");
    int pos = 0;
    EXPECT_EQ(NextLine(text, pos), QStringLiteral("one"));
    // The position counts from 1: "one" and its line break take five characters, so the next line
    // starts at 6.
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(NextLine(text, pos), QStringLiteral("two"));
    EXPECT_EQ(NextLine(text, pos), QStringLiteral("three"));
    // After the last line the position is 0 again, which is also the value that starts a scan, so
    // a loop must test it after the call.
    EXPECT_EQ(pos, 0);

    // Tags match in either case, and the text after the last tag is dropped.
    EXPECT_EQ(HtmlToText(QStringLiteral("<html><title>T</TITLE>a<p >b<b>c</b>tail")), QStringLiteral("T\r\na\r\nbc"));

    std::vector<std::int32_t> values{3, 9, -1, 9, 0, 42, 7};
    // Both bounds are inclusive, and the order is descending.
    QuickSortLongs(values, 0, static_cast<int>(values.size()) - 1);
    EXPECT_EQ(values, (std::vector<std::int32_t>{42, 9, 9, 7, 3, 0, -1}));
}

TEST(Text, CommandLinesSplitAtTheirSeparators) {
    CommandLineTokens t = SplitCommandLine(QStringLiteral("a /RESET -x"), QStringLiteral(" /-"), 31);
    // Entry 0 does not come from the given text, so three tokens make a count of 4.
    ASSERT_EQ(t.Count, 4);
    EXPECT_EQ(t.Tokens.mid(1), (QStringList{QStringLiteral("a"), QStringLiteral("RESET"), QStringLiteral("x")}));
    EXPECT_EQ(t.Separators, (QStringList{QString(), QString(), QStringLiteral("/"), QStringLiteral("-")}));
    EXPECT_FALSE(t.Tokens[0].isEmpty());

    t = SplitCommandLine(QStringLiteral("-open \"C:/My Music/x.wav\" \"unclosed"), QString(), 3);
    // The count reaches 4 although Tokens holds three entries, so it is no safe bound for the list
    // here.
    EXPECT_EQ(t.Count, 4);
    EXPECT_EQ(t.Tokens.mid(1), (QStringList{QStringLiteral("-open"), QStringLiteral("\"C:/My Music/x.wav\"")}));
    // A quoted token takes the separator of the token before it (none, for the first).
    EXPECT_EQ(t.Separators[2], QString());
}

TEST(Text, PrioritiesAndVersions) {
    EXPECT_EQ(ListIndexToPriority(4), 0);
    EXPECT_EQ(ListIndexToPriority(0), 0);
    EXPECT_EQ(ListIndexToPriority(7), -15);
    // Index 0 stands for a priority the list lacks, so 3 does not survive the round trip: it
    // becomes index 0, then priority 0.
    EXPECT_EQ(PriorityToListIndex(3), 0);
    EXPECT_EQ(PriorityToListIndex(15), 1);
    EXPECT_EQ(PriorityToListIndex(0), 4);
    // Each number is split into unsigned 16-bit halves: 0x8000 must read 32768, not a negative
    // value.
    EXPECT_EQ(FormatFileVersion(0x00018000u, 0x00020003u), QStringLiteral("1.32768.2.3"));
    EXPECT_EQ(FormatFileVersion(0x00010005u, 0u), QStringLiteral("1.05.0.0"));
    EXPECT_EQ(FormatFileVersion(0, 0), QString());
    // Our own modules carry a version; other files none.
    EXPECT_EQ(GetFileVersionText(QStringLiteral("/bin/sh")), QString());
    const QString native = ProgramLibraryFolder() + QStringLiteral("/libKorvaneACM.so");
    // Without the built library this check is skipped and the test still passes.
    if (QFile::exists(native)) {
        EXPECT_TRUE(GetFileVersionText(native).startsWith(QStringLiteral("1.60.")))
            << GetFileVersionText(native).toStdString();
    }
    EXPECT_EQ(GetPlatformId(), 2);
    const QString version = GetWindowsVersionText();
    EXPECT_TRUE(version.contains(QStringLiteral("Linux"))) << version.toStdString();
    EXPECT_FALSE(version.contains(QStringLiteral("Windows")));
}
