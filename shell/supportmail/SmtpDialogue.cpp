#include "shell/supportmail/SmtpDialogue.h"

#include "foundation/Texts.h"
#include "shell/supportmail/SupportMessage.h"

namespace quorvel {

namespace {

constexpr int kTextSendingHello = 1101;
constexpr int kCodeReady = 220;
constexpr int kCodeOk = 250;
constexpr int kCodeStartInput = 354;
constexpr int kCodeClosing = 221;

// How a broken connection is described: its error number, its description and where it came from.
QString SocketErrorDetail(int number, const QString& description) {
    return QStringLiteral("%1:%2\r\n >> Socket").arg(number).arg(description);
}

}  // namespace

SmtpDialogue::SmtpDialogue(QObject* parent) : QObject(parent), socket_(this), silence_(this), quitGrace_(this) {
    silence_.setSingleShot(true);
    quitGrace_.setSingleShot(true);
    connect(&socket_, &QTcpSocket::connected, this, &SmtpDialogue::OnConnected);
    connect(&socket_, &QTcpSocket::readyRead, this, &SmtpDialogue::OnReadyRead);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &SmtpDialogue::OnSocketError);
    connect(&socket_, &QTcpSocket::disconnected, this, &SmtpDialogue::OnDisconnected);
    connect(&silence_, &QTimer::timeout, this, &SmtpDialogue::OnSilence);
    connect(&quitGrace_, &QTimer::timeout, this, [this] { CloseHere(); });
}

// The socket is destroyed after the timers, and closing it then would run the handlers on them: it goes quiet
// first.
SmtpDialogue::~SmtpDialogue() { socket_.disconnect(this); }

bool SmtpDialogue::Start(const SmtpRequest& request) {
    if (running_) return false;
    if (HasLineBreak(request.host) || HasLineBreak(request.heloName) || HasLineBreak(request.from) ||
        HasLineBreak(request.to))
        return false;
    // What is left of the last dialogue's goodbye is of no interest any more.
    quitGrace_.stop();
    CloseHere();
    request_ = request;
    reader_ = SmtpReplyReader();
    step_ = Step::Greeting;
    running_ = true;
    finished_ = false;
    silence_.start(silenceLimitMs_);
    socket_.connectToHost(request_.host.trimmed(), request_.port);
    return true;
}

void SmtpDialogue::OnConnected() {
    if (finished_) return;
    silence_.start(silenceLimitMs_);
    emit StatusText(GetText(kTextSendingHello));
}

void SmtpDialogue::OnReadyRead() {
    reader_.Feed(socket_.readAll());
    if (finished_) {
        // After QUIT only the server's goodbye matters.
        while (const auto reply = reader_.Next())
            if (reply->code == kCodeClosing) socket_.disconnectFromHost();
        return;
    }
    silence_.start(silenceLimitMs_);
    while (!finished_) {
        const auto reply = reader_.Next();
        if (!reply) break;
        HandleReply(*reply);
    }
    if (!finished_ && reader_.Broken()) {
        CloseHere();
        Finish(SmtpOutcome::ServerError, QStringLiteral("The server's reply is too long"));
    }
}

void SmtpDialogue::HandleReply(const SmtpReply& reply) {
    emit StatusText(QStringLiteral("Server: ") + reply.text);
    const auto expect = [&](int code) { return reply.code == code; };
    switch (step_) {
        case Step::Greeting:
            if (!expect(kCodeReady)) break;
            step_ = Step::Helo;
            return Send("helo " + request_.heloName.trimmed().toUtf8() + "\r\n");
        case Step::Helo:
            if (!expect(kCodeOk)) break;
            step_ = Step::MailFrom;
            return Send("mail from: <" + request_.from.trimmed().toUtf8() + ">\r\n");
        case Step::MailFrom:
            if (!expect(kCodeOk)) break;
            step_ = Step::RcptTo;
            return Send("rcpt to: <" + request_.to.trimmed().toUtf8() + ">\r\n");
        case Step::RcptTo:
            if (!expect(kCodeOk)) break;
            step_ = Step::Data;
            return Send("data\r\n");
        case Step::Data:
            if (!expect(kCodeStartInput)) break;
            step_ = Step::Message;
            return Send(DotStuff(request_.message) + ".\r\n");
        case Step::Message:
            // Only this reply says the message was taken; everything before it was preparation.
            if (!expect(kCodeOk)) break;
            return Finish(SmtpOutcome::Sent, reply.text, true);
        case Step::Quit:
        case Step::Done:
            return;
    }
    Finish(SmtpOutcome::ServerError, reply.text, true);
}

void SmtpDialogue::Send(const QByteArray& bytes) {
    if (socket_.write(bytes) != bytes.size()) {
        const QString detail = SocketErrorDetail(socket_.error(), socket_.errorString());
        CloseHere();
        Finish(SmtpOutcome::NetworkError, detail);
        return;
    }
    if (!finished_) silence_.start(silenceLimitMs_);
}

void SmtpDialogue::SayGoodbye() {
    step_ = Step::Quit;
    const QByteArray quit = "quit\r\n";
    if (socket_.state() == QAbstractSocket::ConnectedState && socket_.write(quit) == quit.size())
        quitGrace_.start(kSmtpQuitGraceMs);
    else
        CloseHere();
}

void SmtpDialogue::OnSocketError(QAbstractSocket::SocketError error) {
    if (finished_) return;  // a server that hangs up after QUIT does what it should
    const QString detail = SocketErrorDetail(error, socket_.errorString());
    CloseHere();
    Finish(SmtpOutcome::NetworkError, detail);
}

void SmtpDialogue::CloseHere() {
    closingHere_ = true;
    socket_.abort();
    closingHere_ = false;
}

void SmtpDialogue::OnDisconnected() {
    quitGrace_.stop();
    if (!finished_ && !closingHere_)
        Finish(SmtpOutcome::NetworkError, SocketErrorDetail(QAbstractSocket::RemoteHostClosedError,
                                                            QStringLiteral("The server closed the connection")));
}

void SmtpDialogue::OnSilence() {
    if (finished_) return;
    CloseHere();
    Finish(SmtpOutcome::TimedOut,
           SocketErrorDetail(QAbstractSocket::SocketTimeoutError,
                             QStringLiteral("The server did not answer for %1 seconds").arg(silenceLimitMs_ / 1000.0)));
}

void SmtpDialogue::Finish(SmtpOutcome outcome, const QString& detail, bool sayGoodbye) {
    if (finished_) return;
    finished_ = true;
    running_ = false;
    step_ = Step::Done;
    silence_.stop();
    // The goodbye goes first: whoever listens may keep a message box up for a while.
    if (sayGoodbye) SayGoodbye();
    emit Finished(outcome, detail);
}

}  // namespace quorvel
