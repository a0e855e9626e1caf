/*
 * Checks the steps between the support text and the bytes on the wire, without a window or a
 * network. The outgoing side covers quoted-printable encoding, the choice of charset and headers,
 * and the doubling of leading dots. The incoming side feeds raw bytes to the reply reader and
 * takes whole replies out of it.
 */
#include "ShellFixture.h"
#include "shell/supportmail/QuotedPrintable.h"
#include "shell/supportmail/SmtpReplyReader.h"
#include "shell/supportmail/SupportMessage.h"

namespace quorvel {
namespace {

TEST(QuotedPrintable, EncodesWhatIsNotPlainAndKeepsLinesShort) {
    struct Case {
        QByteArray in, out;
    };
    // A bare line feed becomes CRLF, an existing CRLF is not doubled, and a carriage return on its
    // own is escaped. Of several blanks before a line end only the last is escaped, which is
    // enough to keep them all from being trimmed.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"a=b", "a=3Db"},
        {"caf\xE9\n", "caf=E9\r\n"},
        {"two\r\nlines", "two\r\nlines"},
        {"trailing  \nblank\t", "trailing =20\r\nblank=09"},
        {"lone\rcr", "lone=0Dcr"},
        {"\x01\x7F", "=01=7F"},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeQuotedPrintable(c.in), c.out) << c.in.toStdString();

    const QByteArray longLine(200, 'x');
    const QByteArray encoded = EncodeQuotedPrintable(longLine + "\xE9");
    // Splitting at the line feed leaves the carriage return on each piece, hence the one extra
    // byte.
    for (const QByteArray& line : encoded.split('\n')) EXPECT_LE(line.size(), kQuotedPrintableLineLength + 1);
    QByteArray joined = encoded;
    // Taking out the soft breaks must give back the unbroken text.
    joined.replace("=\r\n", "");
    EXPECT_EQ(joined, longLine + "=E9");
    // An escape is never split by a soft break.
    const QByteArray escapes = EncodeQuotedPrintable(QByteArray(100, '\xE9'));
    for (const QByteArray& line : escapes.split('\n')) {
        // Every input byte turns into three characters such as =E9. Without its soft break a line
        // must therefore have a length divisible by three, or an escape was cut.
        const QByteArray body = line.endsWith("=\r") ? line.left(line.size() - 2) : line;
        EXPECT_EQ(body.size() % 3, 0);
    }
}

TEST(SupportMessage, DeclaresTheCharsetItIsWrittenIn) {
    // The reference number is the time in seconds since midnight: 1:00:01 gives 3600 + 1 = 3601.
    const QByteArray latin = BuildSupportMessage(QStringLiteral("a@quorvel.example"), QStringLiteral("b@x.example"),
                                                 QStringLiteral("Canción"), QTime(1, 0, 1));
    EXPECT_TRUE(latin.contains("Content-Type: text/plain; charset=\"iso-8859-1\"\r\n"));
    EXPECT_TRUE(latin.contains("\r\n\r\nCanci=F3n\r\n\r\n"));
    EXPECT_TRUE(latin.contains("Subject: [Quorvel! Report v.1.15] RefID: 3601\r\n"));
    EXPECT_TRUE(latin.contains("X-mailer: Quorvel! Suite 1.60.0\r\n"));
    EXPECT_TRUE(latin.startsWith("To: a@quorvel.example\r\nFrom: b@x.example\r\n"));

    const QByteArray wide =
        BuildSupportMessage(QStringLiteral("a@quorvel.example"), QString(), QStringLiteral("10 €"), QTime(0, 0));
    EXPECT_TRUE(wide.contains("charset=\"utf-8\""));
    EXPECT_TRUE(wide.contains("\r\n\r\n10 =E2=82=AC\r\n\r\n"));
}

TEST(SupportMessage, DotsAtLineStartsAreDoubledAndLineBreaksFound) {
    // Only a dot that opens a line gains another one; the dot in " a." stays as it is.
    EXPECT_EQ(DotStuff(".\r\nx\r\n..y\r\n a.\r\n."), QByteArray("..\r\nx\r\n...y\r\n a.\r\n.."));
    EXPECT_TRUE(HasLineBreak(QStringLiteral("a@b\r\nRCPT TO:<c@d>")));
    EXPECT_TRUE(HasLineBreak(QStringLiteral("host\n")));
    EXPECT_TRUE(HasLineBreak(QStringLiteral("host\rx")));
    EXPECT_FALSE(HasLineBreak(QStringLiteral("smtp.quorvel.example")));
}

TEST(SmtpReplyReader, ReadsWholeRepliesFromAnyPieces) {
    SmtpReplyReader reader;
    const QByteArray stream = "220 ready\r\n250-first\r\n250-second\r\n250 last\r\n354 go";
    // Feeding single bytes puts a break at every possible place, and all replies queue up before
    // the first is taken.
    for (const char c : stream) reader.Feed(QByteArray(1, c));
    auto reply = reader.Next();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->code, 220);
    reply = reader.Next();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->code, 250);
    // A hyphen after the code announces further lines and a blank marks the last, so three lines
    // form one reply.
    EXPECT_EQ(reply->text, QStringLiteral("250-first\r\n250-second\r\n250 last"));
    EXPECT_FALSE(reader.Next());  // "354 go" has no line end yet
    reader.Feed("\n");
    reply = reader.Next();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->code, 354);

    SmtpReplyReader flooded;
    // Without a line end the buffer could grow for ever; past the limit the reader gives up
    // instead.
    flooded.Feed(QByteArray(kMaxReplyLineBytes + 10, 'x'));
    EXPECT_FALSE(flooded.Next());
    EXPECT_TRUE(flooded.Broken());
}

}  // namespace
}  // namespace quorvel
