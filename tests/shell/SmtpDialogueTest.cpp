/*
 * Runs SmtpDialogue against a scripted server on loopback and checks both ends: the outcome it
 * signals and the commands the server received. Run starts a dialogue and handles events until
 * Finished arrives, and the tests then compare the result with the peer's record. Client and
 * server share one thread, so neither side moves on unless a wait lets events through.
 */
#include <QElapsedTimer>

#include "ScriptedSmtpPeer.h"
#include "ShellFixture.h"
#include "desktop/Wait.h"
#include "shell/supportmail/SmtpDialogue.h"

namespace quorvel {
namespace {

using testing::ScriptedSmtpPeer;
using testing::ShellTest;

class SmtpDialogueTest : public ShellTest {
protected:
    struct Result {
        bool finished = false;
        SmtpOutcome outcome = SmtpOutcome::NetworkError;
        QString detail;
        // Kept beside `finished` so that a second signal for the same request shows up as 2.
        int count = 0;
    };

    SmtpRequest Request(quint16 port) const {
        SmtpRequest request;
        request.host = QStringLiteral("127.0.0.1");
        request.port = port;
        request.heloName = QStringLiteral("127.0.0.1");
        request.from = QStringLiteral("me@quorvel.example");
        request.to = QStringLiteral("support@quorvel.example");
        // One line starts with a dot and the text ends in an empty line, the two places where the
        // end mark of SMTP data could be confused with content.
        request.message = "Subject: x\r\n\r\n.line\r\n\r\n";
        return request;
    }

    Result Run(SmtpDialogue& dialogue, const SmtpRequest& request) {
        Result result;
        // Connected before Start, so that even a very early Finished is caught.
        QObject::connect(&dialogue, &SmtpDialogue::Finished, [&](SmtpOutcome outcome, const QString& detail) {
            result.finished = true;
            result.outcome = outcome;
            result.detail = detail;
            ++result.count;
        });
        EXPECT_TRUE(dialogue.Start(request));
        // Gives up after 10 seconds without failing by itself; a caller that needs the end checks
        // `finished`.
        WaitUntil([&] { return result.finished; }, 10000, 10);
        WaitFor(50);  // a second Finished would arrive now
        return result;
    }
};

TEST_F(SmtpDialogueTest, CommandsFollowTheRepliesAndOnlyAcceptanceCountsAsSent) {
    struct Case {
        const char* name;
        QStringList replies;
        SmtpOutcome outcome;
        QStringList commands;
    };
    const QStringList full = {QStringLiteral("helo 127.0.0.1"),
                              QStringLiteral("mail from: <me@quorvel.example>"),
                              QStringLiteral("rcpt to: <support@quorvel.example>"),
                              QStringLiteral("data"),
                              QStringLiteral("<message>"),
                              QStringLiteral("quit")};
    // Each entry of `replies` is one answer of the peer and may hold several lines: a hyphen after
    // the code means more follow, so the client must wait for "220 there" before it speaks. After
    // the 550 it must skip data and go straight to quit. In the last case 221 begins with 2 just
    // as 250 does, so a test of the first digit alone would wrongly report Sent.
    const Case cases[] = {
        {"accepted",
         {"220 hi", "250 hello", "250 ok", "250 ok", "354 go", "250 queued", "221 bye"},
         SmtpOutcome::Sent,
         full},
        {"multi-line greeting and hello",
         {"220-hi\r\n220 there", "250-hello\r\n250-SIZE 1000\r\n250 HELP", "250 ok", "250 ok", "354 go", "250 queued",
          "221 bye"},
         SmtpOutcome::Sent,
         full},
        {"recipient refused",
         {"220 hi", "250 hello", "250 ok", "550 no such user", "221 bye"},
         SmtpOutcome::ServerError,
         {full[0], full[1], full[2], QStringLiteral("quit")}},
        {"goodbye instead of acceptance",
         {"220 hi", "250 hello", "250 ok", "250 ok", "354 go", "221 bye"},
         SmtpOutcome::ServerError,
         full},
    };
    for (const Case& c : cases) {
        ScriptedSmtpPeer peer(c.replies);
        SmtpDialogue dialogue;
        const Result result = Run(dialogue, Request(peer.Port()));
        ASSERT_TRUE(result.finished) << c.name;
        EXPECT_EQ(result.count, 1) << c.name;
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        // Finished can arrive before the peer has read the last command, so the peer gets up to 3
        // seconds to catch up. The comparison after it also catches commands too many.
        WaitUntil([&] { return peer.commands.size() >= c.commands.size(); }, 3000, 10);
        EXPECT_EQ(peer.commands, c.commands) << c.name;
        EXPECT_FALSE(dialogue.Running()) << c.name;
    }
}

TEST_F(SmtpDialogueTest, MessageLinesStartingWithADotAreDoubled) {
    ScriptedSmtpPeer peer({"220 hi", "250 hello", "250 ok", "250 ok", "354 go", "250 queued", "221 bye"});
    SmtpDialogue dialogue;
    EXPECT_EQ(Run(dialogue, Request(peer.Port())).outcome, SmtpOutcome::Sent);
    // The peer stores the text as it came over the wire, without undoing the doubling, and leaves
    // out the closing dot. ".line" therefore appears as "..line", and an added or lost line break
    // at the end would fail here too.
    EXPECT_EQ(peer.message, QByteArray("Subject: x\r\n\r\n..line\r\n\r\n"));
}

TEST_F(SmtpDialogueTest, ASilentServerEndsTheDialogue) {
    ScriptedSmtpPeer peer({"220 hi"});  // and nothing after the hello
    SmtpDialogue dialogue;
    dialogue.SetSilenceLimit(300);
    QElapsedTimer clock;
    clock.start();
    const Result result = Run(dialogue, Request(peer.Port()));
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.outcome, SmtpOutcome::TimedOut);
    // The lower bound shows that the silence limit ended the dialogue, not an earlier error.
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_FALSE(dialogue.Running());
    // The client must hang up as well, which the peer notices only once events are handled.
    EXPECT_TRUE(peer.clientClosed() || WaitUntil([&] { return peer.clientClosed(); }, 2000, 10) == WaitResult::Done);
}

TEST_F(SmtpDialogueTest, LineBreaksInFieldsAreRefusedBeforeConnecting) {
    ScriptedSmtpPeer peer({"220 hi"});
    SmtpDialogue dialogue;
    SmtpRequest request = Request(peer.Port());
    // Takes the fields by member pointer and spoils a fresh copy each time, so exactly one field
    // is bad per attempt. A line break let through would put a second rcpt command on the wire.
    for (QString SmtpRequest::*field :
         {&SmtpRequest::from, &SmtpRequest::to, &SmtpRequest::host, &SmtpRequest::heloName}) {
        SmtpRequest bad = request;
        bad.*field += QStringLiteral("\r\nrcpt to: <stranger@elsewhere.example>");
        EXPECT_FALSE(dialogue.Start(bad));
    }
    // A connection is counted only when events run; without this wait the zero below would prove
    // nothing.
    WaitFor(100);
    EXPECT_EQ(peer.connections, 0);
}

TEST_F(SmtpDialogueTest, AClosedPortIsANetworkError) {
    quint16 port = 0;
    {
        // The peer takes a free port and closes it at the end of the block, which yields a port
        // number with no listener behind it.
        ScriptedSmtpPeer gone({});
        port = gone.Port();
    }
    SmtpDialogue dialogue;
    const Result result = Run(dialogue, Request(port));
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.outcome, SmtpOutcome::NetworkError);
    EXPECT_FALSE(result.detail.isEmpty());
}

}  // namespace
}  // namespace quorvel
