/*
 * Runs CDDB lookups against local servers and checks both the dialogue and what the user is told.
 * Each test runs three times: over cddbp, over HTTP, and over HTTP through a proxy. The fixture
 * starts the servers and points the settings at them; a test then sets up discs or faults, starts
 * a lookup and waits until Ready. ScriptedHost plays the user, noting messages and answering a
 * list of matches after a delay. Tests that need several lookups make their own CddbLookup and
 * share the fixture's host and server, so they clear the noted messages between runs where they
 * count them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <memory>

#include "CddbServer.h"
#include "cd/cddb/CddbLookup.h"
#include "desktop/Wait.h"

namespace quorvel {
namespace {

using testing::CddbServer;
using testing::CddbServerDisc;

// Made at the first call and then shared by every test. argc and argv are static because
// QCoreApplication keeps referring to them for as long as it lives.
QCoreApplication& App() {
    static QCoreApplication* app = [] {
        static int argc = 1;
        static char name[] = "quorvel-test";
        static char* argv[] = {name, nullptr};
        return new QCoreApplication(argc, argv);  // never deleted: it must outlive every static of the tests
    }();
    return *app;
}

constexpr char kToc[] = "150 15150 33360 52161 70123";

// Builds a disc that matches kToc unless another id is given. The record holds cases a parser can
// get wrong: a title split over two DTITLE lines that must be joined without a space, an artist
// with a slash that isn't the " / " separator, a Latin-1 letter and empty fields.
CddbServerDisc Disc(const QString& category = QStringLiteral("rock"), const QString& id = QStringLiteral("2603a604")) {
    CddbServerDisc disc;
    disc.Category = category;
    disc.DiscId = id;
    disc.Offsets = {150, 15150, 33360, 52161};
    disc.LengthSeconds = 936;
    disc.Title = QStringLiteral("Volt/Ampere / Night Current");
    disc.Record =
        "# xmcd\n#\n# Track frame offsets:\n#\t150\n#\t15150\n#\t33360\n#\t52161\n#\n# Disc length: 936 seconds\n"
        "DISCID=2603a604\nDTITLE=Volt/Ampere / Night Cur\nDTITLE=rent\nDYEAR=1999\nTTITLE0=Spark\n"
        "TTITLE1=Caf\xe9 Noir\nTTITLE2=Grid\nTTITLE3=Surge\nEXTD=\nEXTT0=\nPLAYORDER=\n";
    return disc;
}

// Lookup must point at the lookup that will offer matches. The fixture sets it to its own lookup_,
// so a test that makes another one and expects a choice there has to change it.
class ScriptedHost : public CddbLookupHost {
public:
    void ShowContact(const QString& contact, const QString&) override { Contact = contact; }
    void ShowStatus(const QString&) override {}
    void ShowStep(int) override {}
    void LogDialogue(bool, const QString&) override {}
    void ShowMessage(bool isError, const QString& text) override {
        // The prefix keeps the kind of message next to its text. "error: " is 7 characters long,
        // which is what mid(7) cuts off again further down.
        Messages << (isError ? "error: " : "note: ") + text;
        // A message box runs window events until the user has read it.
        if (BoxMs > 0) WaitFor(BoxMs);
    }
    void ChooseMatch(const std::vector<CddbMatch>& matches) override {
        Offered = matches;
        // The answer comes from a timer and not from inside this call, as with a real list where
        // the lookup goes on running until the user clicks. A Choice below 0 cancels.
        QTimer::singleShot(ChoiceDelayMs, [this] { Choice >= 0 ? Lookup->SelectMatch(Choice) : Lookup->Cancel(); });
    }
    CddbLookup* Lookup = nullptr;
    int Choice = -1;
    int ChoiceDelayMs = 0;  // how long the user looks at the list
    int BoxMs = 0;          // how long the user takes to dismiss a message
    std::vector<CddbMatch> Offered;
    QStringList Messages;
    QString Contact;
};

enum class Route { Cddbp, Http, Proxy };

// The parameter is the route. lookup_ is declared last and so destroyed first, while the host it
// points to and the servers still exist.
class CddbLookupTest : public ::testing::TestWithParam<Route> {
protected:
    void SetUp() override {
        App();
        const Route route = GetParam();
        server_ =
            std::make_unique<CddbServer>(route == Route::Cddbp ? CddbServer::Mode::Cddbp : CddbServer::Mode::Http);
        ASSERT_TRUE(server_->Start());
        settings_.EMail = QStringLiteral("tester@example.org");
        settings_.Server = QStringLiteral("127.0.0.1");
        settings_.Port = server_->Port();
        // Both ports lead to the one server; UseHTTP decides which of them the lookup takes.
        settings_.HTTPPort = server_->Port();
        settings_.UseHTTP = route != Route::Cddbp;
        if (route == Route::Proxy) {
            proxy_ = std::make_unique<CddbServer>(CddbServer::Mode::Proxy);
            ASSERT_TRUE(proxy_->Start());
            settings_.UseProxy = true;
            settings_.Proxy = QStringLiteral("127.0.0.1");
            settings_.ProxyPort = proxy_->Port();
        }
        lookup_.SetSettings(settings_);
        host_.Lookup = &lookup_;
    }

    // Starts the fixture's lookup and waits for its end. On a timeout the step reached and the
    // requests seen so far are printed. The assertion leaves this helper alone, so the caller's
    // own checks still run after it.
    void Run(const QString& toc = QString::fromLatin1(kToc)) {
        lookup_.RequestCDDB(toc, true);
        ASSERT_EQ(WaitUntil([&] { return lookup_.Ready(); }, 20000), WaitResult::Done)
            << "step " << lookup_.CurrentCDDBStep() << " " << server_->Received().join("|").toStdString();
    }

    std::unique_ptr<CddbServer> server_;
    std::unique_ptr<CddbServer> proxy_;
    CDDBSettings settings_;
    ScriptedHost host_;
    CddbLookup lookup_{&host_};
};

// The whole path with the slowest delivery: every reply has to be put together from single bytes,
// on the proxy's side too. After the album, the requests the server saw are compared with the
// expected wording for the route.
TEST_P(CddbLookupTest, NamesTheDiscFromRepliesArrivingAByteAtATime) {
    server_->AddDisc(Disc());
    server_->AddDisc(Disc(QStringLiteral("jazz"), QStringLiteral("11111111")));  // another disc: never answered
    server_->SetByteAtATime(true);
    if (proxy_) proxy_->SetByteAtATime(true);
    const EventHandle done = CreateEvent();
    lookup_.SetWaitEvent(done);
    Run();
    // A wait of 0 asks without waiting: the event must already be set once Ready is true.
    EXPECT_TRUE(WaitEvent(done, 0));
    CloseEvent(done);
    ASSERT_TRUE(lookup_.Success()) << lookup_.ErrorText().toStdString();
    EXPECT_FALSE(lookup_.TCPError());
    EXPECT_FALSE(lookup_.MultipleAnswers());
    EXPECT_EQ(lookup_.CurrentCDDBid(), QLatin1String("2603a604"));
    cAlbumEntry album = lookup_.AlbumItem();
    EXPECT_EQ(album.Artist(), QLatin1String("Volt/Ampere"));
    EXPECT_EQ(album.AlbumTitle(), QLatin1String("Night Current"));
    ASSERT_EQ(album.ItemCount(), 4);
    // Byte E9h in the record is Latin-1 and must arrive as U+00E9.
    EXPECT_EQ(album.ExactItem(2).SongTitle(), QStringLiteral("Caf\u00e9 Noir"));
    EXPECT_EQ(album.ExactItem(4).SongTitle(), QLatin1String("Surge"));
    // The album stores the id in upper case, while the lookup and the server's lines use lower
    // case.
    EXPECT_EQ(album.CDDBId(), QLatin1String("2603A604"));
    EXPECT_EQ(album.SourceTOC(), QLatin1String(kToc));
    // Proves that the replies really were sent in small pieces; whole replies would need far fewer
    // writes.
    EXPECT_GT(server_->Writes(), 500);
    EXPECT_TRUE(host_.Messages.isEmpty()) << host_.Messages.join(QLatin1Char('|')).toStdString();

    const QList<QByteArray>& seen = server_->Received();
    ASSERT_FALSE(seen.isEmpty());
    if (GetParam() == Route::Cddbp) {
        // The mail address is split at the @ into user and host. value() gives an empty array past
        // the end, so a dialogue that is too short fails the comparison instead of reading out of
        // bounds.
        EXPECT_EQ(seen.value(0), "cddb hello tester example.org Quorvel 1.60");
        // Id, number of tracks, the track starts in frames and the length in seconds. The TOC's
        // last number isn't sent as it stands: (70123 + 150) / 75 gives 936.
        EXPECT_EQ(seen.value(2), "cddb query 2603a604 4 150 15150 33360 52161 936");
        EXPECT_EQ(seen.value(3), "cddb read rock 2603a604");
        EXPECT_EQ(seen.value(4), "quit");
    } else {
        const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(settings_.HTTPPort);
        // Over HTTP the same query travels in one GET, with its spaces as %20 and the hello as a
        // parameter instead of a line of its own.
        EXPECT_TRUE(
            seen[0].startsWith("GET /~cddb/cddb.cgi?cmd=cddb%20query%202603a604%204%20150%2015150%2033360%20"
                               "52161%20936&hello=tester%20example.org%20Quorvel%201.60&proto=3 HTTP/1.0\r\n"))
            << seen[0].toStdString();
        EXPECT_TRUE(seen[0].contains(host));
        if (proxy_) {
            // A proxy needs the full address in the request line; the server behind it gets the
            // path alone. The Host header names the final server on both legs.
            EXPECT_TRUE(proxy_->Received().value(0).startsWith(
                "GET http://127.0.0.1:" + QByteArray::number(settings_.HTTPPort) + "/~cddb/"));
            EXPECT_TRUE(proxy_->Received().value(0).contains(host));
            EXPECT_TRUE(host_.Contact.contains(QLatin1String("VIA Proxy 127.0.0.1:")));
        }
    }
}

TEST_P(CddbLookupTest, SeveralMatchesAreOfferedAndTheChoiceIsRead) {
    server_->AddDisc(Disc(QStringLiteral("rock")));
    server_->AddDisc(Disc(QStringLiteral("blues")));
    // Index into the offered list: the second entry, blues.
    host_.Choice = 1;
    Run();
    ASSERT_TRUE(lookup_.Success()) << lookup_.ErrorText().toStdString();
    EXPECT_TRUE(lookup_.MultipleAnswers());
    ASSERT_EQ(host_.Offered.size(), 2u);
    EXPECT_EQ(host_.Offered[1].Category, QLatin1String("blues"));
    EXPECT_EQ(host_.Offered[1].Title, QLatin1String("Volt/Ampere / Night Current"));
    // Over cddbp the dialogue may end with a quit after the read, so either request is accepted as
    // the last.
    EXPECT_TRUE(server_->Received().back().contains("blues") || server_->Received().back().contains("quit"));
}

// In hidden mode a list must be settled without the user: the host is neither offered the matches
// nor shown a message. MultipleAnswers still says that there was a list.
TEST_P(CddbLookupTest, HiddenLookupTakesTheFirstOfAnInexactList) {
    CddbServerDisc near = Disc(QStringLiteral("misc"), QStringLiteral("2603a404"));
    near.Offsets = {150, 15160, 33360, 52161};
    server_->AddDisc(near);
    server_->AddDisc(Disc(QStringLiteral("folk"), QStringLiteral("2603a404")));
    // Makes the server send its list under code 211, the one for inexact matches.
    server_->SetExactListCode("211");
    lookup_.SetRunHiddenMode(true);
    Run();
    ASSERT_TRUE(lookup_.Success()) << lookup_.ErrorText().toStdString();
    EXPECT_TRUE(lookup_.MultipleAnswers());
    EXPECT_TRUE(host_.Offered.empty());
    EXPECT_TRUE(host_.Messages.isEmpty());
}

// Two endings without an album that must stay apart: an unknown disc gives a note and no error, a
// refused client gives an error that carries the server's text.
TEST_P(CddbLookupTest, NoMatchIsNoErrorAndRefusalsShowTheServersWords) {
    Run();
    EXPECT_FALSE(lookup_.Success());
    EXPECT_FALSE(lookup_.TCPError());
    ASSERT_EQ(host_.Messages.size(), 1);
    EXPECT_TRUE(host_.Messages[0].startsWith(QLatin1String("note: No match for disc ID 2603a604")));

    // A fresh lookup, so its flags can't be left over from the first. The host is shared, hence
    // the cleared messages.
    CddbLookup refused(&host_);
    refused.SetSettings(settings_);
    host_.Messages.clear();
    server_->SetHelloRefusal("431 Handshake not successful, closing connection: unregistered client");
    refused.RequestCDDB(QString::fromLatin1(kToc), true);
    ASSERT_EQ(WaitUntil([&] { return refused.Ready(); }, 20000), WaitResult::Done);
    EXPECT_TRUE(refused.TCPError());
    EXPECT_TRUE(refused.ErrorText().contains(QLatin1String("unregistered client")))
        << refused.ErrorText().toStdString();
    ASSERT_EQ(host_.Messages.size(), 1);
}

// A refusal (or garbage) in answer to the query, with the connection left open or closed after it: the lookup
// ends before it tells the user, so neither the silence limit nor the close can add a second box while the
// first is up, and the box shows the server's own words.
TEST_P(CddbLookupTest, RefusedQueryGivesOneBoxWithTheServersWords) {
    const std::pair<QByteArray, bool> answers[] = {
        {"432 No connections allowed: 10 users allowed, 10 currently active", false},
        {"432 No connections allowed: 10 users allowed, 10 currently active", true},
        {"xyzzy %$# not a reply", false},
    };
    // The box stays up four times as long as the 150 ms silence limit below. A limit still running
    // after the refusal would expire while the box is open and add a second message.
    host_.BoxMs = 600;
    for (const auto& [line, close] : answers) {
        server_->SetQueryAnswer(line, close);
        host_.Messages.clear();
        CddbLookup lookup(&host_);
        lookup.SetSettings(settings_);
        lookup.SetSilenceLimitMs(150);
        lookup.RequestCDDB(QString::fromLatin1(kToc), true);
        ASSERT_EQ(WaitUntil([&] { return lookup.Ready(); }, 20000), WaitResult::Done);
        EXPECT_TRUE(lookup.TCPError());
        EXPECT_FALSE(lookup.Success());
        ASSERT_EQ(host_.Messages.size(), 1) << host_.Messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(host_.Messages[0].startsWith(QLatin1String("error: ")));
        EXPECT_TRUE(host_.Messages[0].contains(QString::fromLatin1(line))) << host_.Messages[0].toStdString();
        // The stored error is the text shown in the box, without the host's prefix.
        EXPECT_EQ(lookup.ErrorText(), host_.Messages[0].mid(7));
        WaitFor(300);  // past the silence limit: nothing more comes
        EXPECT_EQ(host_.Messages.size(), 1);
    }
}

// The last line of an HTTP reply may end with the connection instead of a line break.
TEST_P(CddbLookupTest, HttpReplyWithoutAFinalLineBreakIsComplete) {
    if (GetParam() == Route::Cddbp) GTEST_SKIP() << "a cddbp server keeps the connection open after a reply";
    server_->AddDisc(Disc());
    server_->SetNoFinalLineBreak(true);
    Run();
    ASSERT_TRUE(lookup_.Success()) << lookup_.ErrorText().toStdString();
    EXPECT_EQ(lookup_.AlbumItem().AlbumTitle(), QLatin1String("Night Current"));
    EXPECT_TRUE(host_.Messages.isEmpty()) << host_.Messages.join(QLatin1Char('|')).toStdString();
}

// Each fault must end the lookup by itself and leave words in ErrorText that name the cause: a
// server that says nothing, one that closes early and one that sends too much.
TEST_P(CddbLookupTest, BadServersEndTheLookupWithAnError) {
    const std::pair<CddbServer::Fault, const char*> faults[] = {{CddbServer::Fault::Silent, "did not answer"},
                                                                {CddbServer::Fault::CloseEarly, "closed"},
                                                                {CddbServer::Fault::Flood, "more than"}};
    server_->AddDisc(Disc());
    for (const auto& [fault, words] : faults) {
        server_->SetFault(fault);
        // A new lookup for each fault, so an error text from the round before can't satisfy the
        // check.
        CddbLookup lookup(&host_);
        lookup.SetSettings(settings_);
        // Short, so that the silent server costs 300 ms instead of the normal limit.
        lookup.SetSilenceLimitMs(300);
        lookup.SetRunHiddenMode(true);
        lookup.RequestCDDB(QString::fromLatin1(kToc), true);
        ASSERT_EQ(WaitUntil([&] { return lookup.Ready(); }, 20000), WaitResult::Done);
        EXPECT_TRUE(lookup.TCPError()) << static_cast<int>(fault);
        EXPECT_FALSE(lookup.Success());
        EXPECT_TRUE(lookup.ErrorText().contains(QLatin1String(words))) << lookup.ErrorText().toStdString();
    }
}

// A cddbp server may drop an idle client while the user is still choosing; the choice then ends the lookup
// with an error instead of waiting for a reply that cannot come.
TEST_P(CddbLookupTest, ServerClosingWhileTheUserChoosesEndsTheLookup) {
    if (GetParam() != Route::Cddbp) GTEST_SKIP() << "the HTTP interface closes after every reply";
    server_->AddDisc(Disc(QStringLiteral("rock")));
    server_->AddDisc(Disc(QStringLiteral("blues")));
    server_->SetFault(CddbServer::Fault::CloseAfterList);
    host_.Choice = 1;
    // Leaves the server's close time to arrive before the choice is made.
    host_.ChoiceDelayMs = 300;
    Run();
    // The list did reach the user; the error belongs to the choice and not to the query.
    ASSERT_EQ(host_.Offered.size(), 2u);
    EXPECT_TRUE(lookup_.TCPError());
    EXPECT_FALSE(lookup_.Success());
    EXPECT_TRUE(lookup_.ErrorText().contains(QLatin1String("closed"))) << lookup_.ErrorText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Routes, CddbLookupTest, ::testing::Values(Route::Cddbp, Route::Http, Route::Proxy),
                         [](const ::testing::TestParamInfo<Route>& param) {
                             // The returned text becomes the end of each test's name, as in
                             // Routes/CddbLookupTest.<test>/Proxy. GoogleTest wants it unique and
                             // made of letters, digits and underscores.
                             return param.param == Route::Cddbp  ? "Cddbp"
                                    : param.param == Route::Http ? "Http"
                                                                 : "Proxy";
                         });

}  // namespace
}  // namespace quorvel
