#include "cd/cddb/CddbLookup.h"

#include <QTime>

#include "cd/cddb/CddbText.h"
#include "cd/cddb/XmcdParser.h"
#include "foundation/Log.h"
#include "foundation/TextUtils.h"
#include "foundation/Texts.h"
#include "os/QuorvelVersion.h"

namespace quorvel {

namespace {

// The protocol levels the dialogue speaks: the HTTP interface answers at level 3, cddbp stays at 1.
constexpr int kHttpProtocolLevel = 3;
constexpr int kCddbpProtocolLevel = 1;
// The words a match line is split into: category, disc id, and the title as the rest.
constexpr int kMatchWords = 3;
// What the window says when the server knows no such disc and gave no words of its own.
constexpr int kTextNoMatchFound = 1543;

// The steps of the dialogue, numbered as the window's progress bar shows them.
enum : int {
    kStepGreeting = 10,
    kStepHello = 20,
    kStepHelloReply = 40,
    kStepProto = 50,
    kStepQuery = 500,
    kStepQueryReply = 510,
    kStepChoose = 550,
    kStepRead = 600,
    kStepRecord = 650,
    kStepParse = 950,
    kStepQuit = 1000,
    kStepQuitReply = 1010,
    kStepDone = 10000,
};

QString ClientText(const QString& email) {
    QString user = email;
    user.replace(QLatin1Char('@'), QLatin1Char(' '));
    return CommandSafe(user.trimmed()) + QStringLiteral(" Quorvel %1.%2")
                                             .arg(QUORVEL_VERSION_MAJOR)
                                             .arg(QUORVEL_VERSION_MINOR, 2, 10, QLatin1Char('0'));
}

}  // namespace

CddbLookup::CddbLookup(CddbLookupHost* host, QObject* parent) : QObject(parent), host_(host) {
    connect(&transport_, &CddbTransport::Connected, this, &CddbLookup::OnConnected);
    connect(&transport_, &CddbTransport::LineReceived, this, &CddbLookup::OnLine);
    connect(&transport_, &CddbTransport::Disconnected, this, &CddbLookup::OnDisconnected);
    connect(&transport_, &CddbTransport::Failed, this, &CddbLookup::Fail);
}

void CddbLookup::SetSettings(const CDDBSettings& settings) {
    settings_ = settings;
    haveSettings_ = true;
}

void CddbLookup::RequestCDDB(const QString& tocText, bool useBadCDDBId) {
    (void)useBadCDDBId;  // the id two seconds short matches nothing on a server; the standard id is asked
    if (busy_) return;
    busy_ = true;
    if (!haveSettings_) settings_ = AppSettings.CDDB;
    ready_ = ended_ = success_ = tcpError_ = multipleAnswers_ = connectedOnce_ = readingList_ = choosing_ = false;
    album_.Clear();
    matches_.clear();
    errorText_.clear();
    message_.clear();
    sourceToc_ = tocText;
    query_ = StandardDiscQuery(tocText);
    currentId_ = query_.TrackCount > 0 ? query_.IdText() : QString();
    http_ = settings_.UseHTTP;

    CddbEndpoint endpoint;
    endpoint.Http = http_;
    endpoint.Server = settings_.Server;
    endpoint.Port = http_ ? settings_.HTTPPort : settings_.Port;
    endpoint.UseProxy = http_ && settings_.UseProxy;
    endpoint.Proxy = settings_.Proxy;
    endpoint.ProxyPort = settings_.ProxyPort;
    transport_.Reset();
    transport_.SetEndpoint(endpoint);

    if (host_) {
        QString contact = settings_.Server.trimmed() + QLatin1Char(':') + QString::number(endpoint.Port);
        if (endpoint.UseProxy)
            contact += QStringLiteral("\nVIA Proxy ") + settings_.Proxy + QLatin1Char(':') +
                       QString::number(settings_.ProxyPort);
        host_->ShowContact(contact, currentId_);
    }
    Status(GetText(1100));
    if (http_) {
        OnConnected();  // every HTTP request opens its own connection
    } else {
        SetStep(kStepGreeting);
        transport_.Open();
    }
}

void CddbLookup::OnConnected() {
    if (connectedOnce_) return;  // later HTTP connections do not restart the dialogue
    connectedOnce_ = true;
    if (!http_) {
        Status(GetText(1100) + QStringLiteral(" Local Port: ") + QString::number(transport_.LocalPort()));
        return;  // the greeting comes as a line
    }
    Status(GetText(1101));
    SetStep(kStepHello);
    hello_ = QStringLiteral("hello=") + UrlEncode(ClientText(settings_.EMail)) + QStringLiteral("&proto=") +
             QString::number(kHttpProtocolLevel);
    SendQuery();
}

void CddbLookup::Send(const QString& command) {
    const QString line = CommandSafe(command);
    if (host_)
        host_->LogDialogue(
            true, QString::number(QTime::currentTime().msecsSinceStartOfDay() / 1000) + QLatin1Char(' ') + line);
    if (http_)
        transport_.SendHttp(line, hello_);
    else
        transport_.SendLine(line);
}

void CddbLookup::SendQuery() {
    SetStep(kStepQuery);
    const QString command = CddbQueryCommand(query_);
    LogWrite(kLogProgram, command, 4);
    SetStep(kStepQueryReply);
    Send(command);
}

void CddbLookup::OnLine(const QByteArray& bytes) {
    if (ended_) return;
    const QString line = DecodeReplyLine(bytes);
    if (host_)
        host_->LogDialogue(
            false, QString::number(QTime::currentTime().msecsSinceStartOfDay() / 1000) + QLatin1Char(' ') + line);
    Step(line);
}

void CddbLookup::Step(const QString& line) {
    const QString code = line.left(3);
    const QString text = line.mid(4);
    switch (step_) {
        case kStepGreeting:
            // 200 and 201 welcome a client; 43x turn it away, in words worth showing.
            if (!code.startsWith(QLatin1Char('2'))) return Error(step_, line);
            Status(text);
            SetStep(kStepHello);
            Status(GetText(1101));
            SetStep(kStepHelloReply);
            Send(QStringLiteral("cddb hello ") + ClientText(settings_.EMail));
            return;
        case kStepHelloReply:
            // A server may refuse client names it does not know; its reply says why.
            if (!code.startsWith(QLatin1Char('2'))) return Error(step_, line);
            SetStep(kStepProto);
            Send(QStringLiteral("proto"));
            return;
        case kStepProto:
            if (code != QLatin1String("200")) return Error(step_, line);
            SendQuery();
            return;
        case kStepQueryReply:
            if (readingList_) {
                if (line == QLatin1String(".")) return TakeMatches();
                const QStringList words = ParseCDDBCommand(kCddbpProtocolLevel, line, kMatchWords);
                if (words.size() < kMatchWords) return Error(step_, QStringLiteral("Ofuscated answer :-?"));
                matches_.push_back({words[0], words[1], words[2]});
                return;
            }
            if (code == QLatin1String("200")) {
                const QStringList words = ParseCDDBCommand(kCddbpProtocolLevel, text, kMatchWords);
                if (words.size() < 2) return Error(step_, line);
                selection_ = CommandWord(words[0]) + QLatin1Char(' ') + CommandWord(words[1]);
                if (http_) transport_.Close();
                return ReadSelection();
            }
            if (code == QLatin1String("202")) return NoMatch(text);
            if (code == QLatin1String("210") || code == QLatin1String("211")) {
                // Exact and inexact matches both come as a list up to a line that is only ".".
                Status(GetText(1106));
                readingList_ = true;
                matches_.clear();
                return;
            }
            return Error(step_, line.startsWith(QLatin1String("<HTML"), Qt::CaseInsensitive) ? HtmlToText(line) : line);
        case kStepRecord:
            if (!readingList_) {
                if (code != QLatin1String("210")) return Error(step_, line);
                Status(GetText(1108));
                readingList_ = true;
                xmcd_.clear();
                return;
            }
            if (line != QLatin1String(".")) {
                xmcd_ << line;
                return;
            }
            readingList_ = false;
            if (http_) transport_.Close();
            SetStep(kStepParse);
            ParseXmcdReply(xmcd_, query_.TrackCount, album_);
            album_.SetSourceTOC(sourceToc_);
            album_.CalculateIds();
            success_ = true;
            return FinishDialogue();
        case kStepQuitReply:
            Status(line);
            return End();
        default:
            return;  // a line nobody waits for (after a choice is asked for, say) changes nothing
    }
}

void CddbLookup::TakeMatches() {
    readingList_ = false;
    if (http_) transport_.Close();
    if (matches_.empty()) return NoMatch(QString());
    multipleAnswers_ = true;
    if (hidden_ || !host_ || matches_.size() == 1) return SelectMatch(0);
    SetStep(kStepChoose);
    choosing_ = true;
    transport_.SetAwaiting(false);  // the user takes as long as they like
    Status(GetText(1107));
    host_->ChooseMatch(matches_);
}

void CddbLookup::SelectMatch(int index) {
    if (ended_ || index < 0 || index >= static_cast<int>(matches_.size())) return;
    if (step_ != kStepQueryReply && step_ != kStepChoose) return;
    choosing_ = false;
    const CddbMatch& match = matches_[static_cast<std::size_t>(index)];
    selection_ = CommandWord(match.Category) + QLatin1Char(' ') + CommandWord(match.DiscId);
    ReadSelection();
}

void CddbLookup::ReadSelection() {
    SetStep(kStepRead);
    SetStep(kStepRecord);
    Send(QStringLiteral("cddb read ") + selection_);
}

void CddbLookup::NoMatch(const QString& text) {
    message_ = text.isEmpty() ? GetText(kTextNoMatchFound) : text;
    messageIsError_ = false;
    FinishDialogue();
}

void CddbLookup::FinishDialogue() {
    SetStep(kStepQuit);
    if (http_) {
        SetStep(kStepQuitReply);
        return End();
    }
    SetStep(kStepQuitReply);
    Send(QStringLiteral("quit"));
}

void CddbLookup::OnDisconnected() {
    if (ended_) return;
    // After "quit" the server may close before or instead of saying goodbye.
    if (step_ == kStepQuitReply) return End();
    if (choosing_) return;  // an HTTP server closes between requests
    Fail(QStringLiteral("The CDDB server closed the connection before its reply was complete"));
}

void CddbLookup::Error(int step, const QString& details) {
    Fail(QStringLiteral("TCPIP (%1) - %2-%3").arg(kCddbProtocolError).arg(step).arg(details));
}

void CddbLookup::Fail(const QString& text) {
    if (ended_) return;
    if (step_ == kStepQuitReply) return End();  // the record is in; a lost goodbye changes nothing
    errorText_ = text;
    success_ = false;
    tcpError_ = true;
    message_ = text;
    messageIsError_ = true;
    End();
}

void CddbLookup::Cancel() {
    if (ended_) return;
    success_ = false;
    tcpError_ = true;
    message_.clear();
    End();
}

void CddbLookup::End() {
    if (ended_) return;
    ended_ = true;
    transport_.Close();
    SetStep(kStepDone);
    choosing_ = false;
    // Told from the event loop, once the socket and its timers are gone: a box shown from inside the handler
    // that ended the lookup would run events under a socket that no longer exists, and a late signal of the
    // connection could open a second box over the first.
    QMetaObject::invokeMethod(this, &CddbLookup::Report, Qt::QueuedConnection);
}

void CddbLookup::Report() {
    if (ready_ || !ended_) return;
    if (host_ && !hidden_ && !message_.isEmpty()) host_->ShowMessage(messageIsError_, message_);
    busy_ = false;
    ready_ = true;
    if (waitEvent_ != kNoEvent) SetEvent(waitEvent_);
    emit Finished();
}

void CddbLookup::Status(const QString& text) {
    if (host_) host_->ShowStatus(text);
}

void CddbLookup::SetStep(int step) {
    step_ = step;
    if (host_) host_->ShowStep(step);
}

}  // namespace quorvel
