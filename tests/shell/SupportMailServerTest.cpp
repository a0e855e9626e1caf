/*
 * Sends support mails from the real support window to servers on loopback and checks both ends of
 * the exchange. The fixture points a window's address fields at a server's port, starts the send
 * and waits until the window is no longer busy. What the user would see is read from the boxes
 * collected in messages_, or from real message boxes in the test about their owner. What the
 * server stored is decoded by a separate Python process and compared with the window's own record
 * of the sent body. Scripted peers replace the mail server where a test needs silence, a closed
 * port or fixed replies.
 */
#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

#include "ScriptedSmtpPeer.h"
#include "ShellFixture.h"
#include "desktop/Wait.h"
#include "foundation/MainFormLink.h"
#include "foundation/Texts.h"
#include "shell/main/MessageBoxQuestions.h"
#include "shell/supportmail/SmtpDialogue.h"
#include "shell/supportmail/TechSupport.h"

namespace quorvel {
namespace {

using testing::ShellTest;

// A real mail server (aiosmtpd) on loopback that saves what it accepts.
class MailSink {
public:
    // The first line the child prints is taken as its port, so construction blocks until that line
    // arrives or a wait runs out. On failure the port stays 0, which tests check before they open
    // a window.
    explicit MailSink(const QString& output) : output_(output) {
        process_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QUORVEL_SMTP_SINK), output});
        if (process_.waitForStarted(10000) && process_.waitForReadyRead(20000))
            port_ = static_cast<quint16>(process_.readLine().trimmed().toUInt());
    }
    ~MailSink() {
        // The end of its standard input is the child's signal to finish. If it still runs after
        // five seconds it is killed, and the second wait collects it before QProcess is destroyed.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    quint16 Port() const { return port_; }
    QString Output() const { return output_; }

private:
    QProcess process_;
    QString output_;
    quint16 port_ = 0;
};

// The message's text body as Python's mail parser decodes it, and the charset it declared.
std::pair<QString, QString> DecodeWithPython(const QString& file) {
    // The script's output is the body, a line feed, the charset and a closing line feed. For
    // "Hi\nutf-8\n" the chop leaves "Hi\nutf-8", and the split at the last line feed gives "Hi"
    // and "utf-8". Searching from the end keeps line feeds within the body intact.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QUORVEL_MAIL_DECODER), file});
    python.waitForFinished(20000);
    QString out = QString::fromUtf8(python.readAllStandardOutput());
    out.chop(1);
    const qsizetype last = out.lastIndexOf(QLatin1Char('\n'));
    return {out.left(last), out.mid(last + 1)};
}

// Makes texts comparable whatever their line ends: "a\r\nb\r\n\r\n" becomes "a\nb". Trailing line
// feeds are dropped altogether, so expected endings must be written without one.
QString Normalised(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text;
}

// The caption of one of the window's buttons: a CoolButton's Caption, or a stand-in push button's text.
QString ButtonCaption(const TechSupport& window, const char* name) {
    const QWidget* button = window.findChild<QWidget*>(QString::fromLatin1(name));
    if (!button) return {};
    // An invalid QVariant means the widget has no such property, which tells the two kinds of
    // button apart without knowing their classes.
    const QVariant caption = button->property("Caption");
    if (caption.isValid()) return caption.toString();
    const auto* push = qobject_cast<const QAbstractButton*>(button);
    return push ? push->text() : QString();
}

class SupportMailServerTest : public ShellTest {
protected:
    TechSupport* Window(quint16 port, const QString& to = QStringLiteral("support@quorvel.example")) {
        auto* window = new TechSupport;
        // Callers own the window and delete it themselves. With delete-on-close left on, closing
        // it would lead to a second deletion.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->AddressField(TechSupport::kFieldServer)->setText(QStringLiteral("127.0.0.1"));
        window->AddressField(TechSupport::kFieldPort)->setText(QString::number(port));
        window->AddressField(TechSupport::kFieldFrom)->setText(QStringLiteral("tester@quorvel.example"));
        window->AddressField(TechSupport::kFieldTo)->setText(to);
        return window;
    }
    void SendAndWait(TechSupport& window) {
        window.Send();
        // A send that is refused at once fails here instead of passing as one that finished
        // quickly. The assertion leaves only this helper, so the calling test still runs on to its
        // own checks.
        ASSERT_TRUE(window.Busy());
        EXPECT_EQ(WaitUntil([&] { return !window.Busy(); }, 30000, 20), WaitResult::Done);
    }
};

TEST_F(SupportMailServerTest, TheServerReceivesExactlyTheTextThatWasShown) {
    // 309 characters, far beyond the 76 that quoted-printable allows on one line, so the text
    // arrives whole only if soft breaks are put in and taken out correctly.
    const QString longLine = QStringLiteral("long ") + QString(300, QLatin1Char('w')) + QStringLiteral(" end");
    struct Case {
        QString comment;
        const char* charset;
    };
    // The first comment fits Latin-1, while the euro sign and the snowman of the second do not and
    // force UTF-8. The lines with a lone dot matter because SMTP reads such a line as the end of
    // the message; the equals sign and the blank before a line end need escaping.
    const Case cases[] = {
        {QStringLiteral("Canción, ñandú, Größe\n.\n..two dots\nsum a=b \n") + longLine + QStringLiteral("\n"),
         "iso-8859-1"},
        {QStringLiteral("Costs 10 € and ☃\n.\n"), "utf-8"},
    };
    // The log's é exists in Latin-1 too, so the log does not push the first case over to UTF-8.
    Write(AppSettings.General.LogFilePath, "12:00:00 (Program) started\n.\nlog line with é\n");
    for (const Case& c : cases) {
        // Each case gets its own server and output file, so a message left by the first cannot
        // satisfy the second.
        MailSink sink(Path(QStringLiteral("mail-%1.eml").arg(c.charset)));
        ASSERT_NE(sink.Port(), 0) << "the mail server did not start";
        std::unique_ptr<TechSupport> window(Window(sink.Port()));
        window->CommentField()->setPlainText(c.comment);
        SendAndWait(*window);

        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_TRUE(messages_.shown[0].text.startsWith(QLatin1String("OK"))) << messages_.shown[0].text.toStdString();
        EXPECT_EQ(ButtonCaption(*window, "ButAction1"), GetText(kTextAccept));

        const auto [body, charset] = DecodeWithPython(sink.Output());
        EXPECT_EQ(charset, QString::fromLatin1(c.charset));
        EXPECT_EQ(Normalised(body), Normalised(window->SentBody()));
        // The comment as typed, lone dots and long lines included, the report and the log's end all arrive.
        EXPECT_TRUE(Normalised(body).startsWith(Normalised(c.comment)));
        EXPECT_TRUE(Normalised(body).contains(Normalised(window->ReportText())));
        EXPECT_TRUE(Normalised(body).endsWith(QStringLiteral("\n.\nlog line with é")));
        // The fixture keeps collecting boxes, and the next round again expects exactly one.
        messages_.shown.clear();
    }
}

TEST_F(SupportMailServerTest, ARefusedRecipientGivesTheSmtpErrorBox) {
    MailSink sink(Path(QStringLiteral("refused.eml")));
    ASSERT_NE(sink.Port(), 0);
    std::unique_ptr<TechSupport> window(Window(sink.Port(), QStringLiteral("reject@quorvel.example")));
    SendAndWait(*window);
    ASSERT_EQ(messages_.shown.size(), 1u);
    // The box carries the server's own reply, code included, in quotes.
    EXPECT_EQ(messages_.shown[0].text, QStringLiteral("SMTP ERROR: \"550 No such user here\""));
    EXPECT_EQ(messages_.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(ButtonCaption(*window, "ButAction1"), GetText(kTextCancel));
    // The refusal comes before any message text is accepted, so the server has nothing to save.
    EXPECT_FALSE(QFile::exists(sink.Output()));
}

TEST_F(SupportMailServerTest, ASilentServerFreesTheWindow) {
    // An empty script gives the peer nothing to say, so the window waits for a greeting that does
    // not come.
    testing::ScriptedSmtpPeer silent({});
    std::unique_ptr<TechSupport> window(Window(silent.Port()));
    // Shortened so that the dialogue gives up long before the wait in SendAndWait does.
    window->Dialogue().SetSilenceLimit(300);
    window->show();
    SendAndWait(*window);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_TRUE(messages_.shown[0].text.startsWith(QLatin1String("TCPIP Error: ")))
        << messages_.shown[0].text.toStdString();
    // close() returns true only if the window accepts it, which shows that the failed send no
    // longer holds it open.
    EXPECT_TRUE(window->close());
}

// A main window as the support window's owner: a plain window the program's boxes know as the main one.
class StandInMainWindow final : public QWidget, public MainFormLink {
public:
    QString MainWindowCaption() const override { return QStringLiteral("Quorvel"); }
    void SetCaption(const QString&) override {}
    bool IsTrackSelected(int) const override { return false; }
    void RefreshListAudioPool() override {}
    void RefreshAudioPoolStatusBar() override {}
};

TEST_F(SupportMailServerTest, TheBoxesAfterASendBelongToTheSupportWindow) {
    StandInMainWindow main;
    main.setGeometry(0, 0, 900, 700);
    main.show();
    SetMainForm(&main);
    MessageBoxQuestions boxes;
    SetUserQuestions(&boxes);
    // Both globals would otherwise point at stack objects after the test. The guard is declared
    // after those objects, so it runs before they are destroyed, also when an assertion leaves
    // early.
    const auto restore = qScopeGuard([this] {
        SetUserQuestions(&messages_);
        SetMainForm(nullptr);
    });
    // One reply for each step: greeting, hello, sender, recipient, data, end of message and quit.
    testing::ScriptedSmtpPeer peer({"220 hi", "250 hello", "250 ok", "250 ok", "354 go", "250 OK", "221 bye"});
    quint16 closedPort = 0;
    {
        // The peer exists only to obtain a port number. Once it is destroyed nobody listens there,
        // and a connection is refused.
        testing::ScriptedSmtpPeer gone({});
        closedPort = gone.Port();
    }
    for (const quint16 port : {peer.Port(), closedPort}) {
        auto* support = Window(port);
        // Passing the flags keeps the support window a top-level window; without them it would
        // become a child inside the main one. Changing the parent also hides a widget, so show()
        // has to follow.
        support->setParent(&main, support->windowFlags());
        support->show();
        support->move(main.frameGeometry().right() - support->width(), 10);  // well away from the main window's centre
        QWidget* owner = nullptr;
        QPoint offCentre;
        QString text;
        QTimer poll;
        // A modal box runs its own event loop, in which this timer still fires and can dismiss it.
        // Everything needed is copied before done(), as the box may not outlive it.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            owner = box->parentWidget();
            offCentre = box->frameGeometry().center() - support->frameGeometry().center();
            text = box->text();
            box->done(QMessageBox::Ok);
        });
        poll.start(20);
        support->Send();
        // A recorded owner proves that a box appeared, so the wait needs it as well as the end of
        // the send.
        EXPECT_EQ(WaitUntil([&] { return !support->Busy() && owner; }, 30000, 20), WaitResult::Done) << port;
        EXPECT_EQ(owner, support) << text.toStdString();
        // The two distances are added: an offset of (3, -5) gives 8 and passes, (5, 4) gives 9 and
        // fails.
        EXPECT_LE(offCentre.manhattanLength(), 8) << offCentre.x() << "," << offCentre.y();
        EXPECT_TRUE(text.startsWith(port == closedPort ? QStringLiteral("TCPIP Error") : QStringLiteral("OK")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Winsock"))) << text.toStdString();  // no Windows part here
        delete support;
    }
}

TEST_F(SupportMailServerTest, ALineBreakInAFieldIsRefusedAndNothingIsSent) {
    testing::ScriptedSmtpPeer peer({"220 hi"});
    // These fields end up in the SMTP conversation or its connection. A line break kept in an
    // address would turn the rest of the text into a command of its own, here one naming another
    // recipient.
    for (int field : {TechSupport::kFieldFrom, TechSupport::kFieldTo, TechSupport::kFieldServer}) {
        std::unique_ptr<TechSupport> window(Window(peer.Port()));
        QLineEdit* edit = window->AddressField(field);
        // A pasted line break survives in a line edit's text.
        edit->setText(edit->text() + QStringLiteral("\r\nrcpt to: <stranger@elsewhere.example>"));
        window->Send();
        // No wait is needed, since the refusal happens inside Send().
        EXPECT_FALSE(window->Busy()) << field;
    }
    ASSERT_EQ(messages_.shown.size(), 3u);
    for (const auto& shown : messages_.shown)
        EXPECT_TRUE(shown.text.startsWith(GetText(1352) + QStringLiteral("\r\n\r\n"))) << shown.text.toStdString();
    // Lets the event loop run, so that a connection made by mistake would reach the peer and be
    // counted.
    WaitFor(100);
    EXPECT_EQ(peer.connections, 0);
}

}  // namespace
}  // namespace quorvel
