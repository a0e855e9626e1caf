#pragma once
// The SMTP dialogue that delivers one message: greeting, HELO, MAIL FROM, RCPT TO, DATA, the message and QUIT,
// each step driven by the server's reply. It knows no widgets: it reports its progress and its end by signal.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include "shell/supportmail/SmtpReplyReader.h"

namespace quorvel {

inline constexpr int kSmtpSilenceLimitMs = 30000;
// After QUIT the server gets this long to answer and close before the connection is closed from here.
inline constexpr int kSmtpQuitGraceMs = 1000;

struct SmtpRequest {
    QString host;
    quint16 port = 25;
    QString heloName;  // what HELO says
    QString from;      // the envelope sender; empty for none
    QString to;
    QByteArray message;  // headers and body with CR LF breaks, before dot-stuffing
};

enum class SmtpOutcome {
    Sent,          // the server accepted the message
    ServerError,   // the server refused a step; the detail is its reply
    NetworkError,  // the connection failed or broke off
    TimedOut,      // the server was silent for the silence limit
};

class SmtpDialogue : public QObject {
    Q_OBJECT
public:
    explicit SmtpDialogue(QObject* parent = nullptr);
    ~SmtpDialogue() override;

    void SetSilenceLimit(int milliseconds) { silenceLimitMs_ = milliseconds; }
    // Starts the dialogue. False, with nothing sent, when one is running already or a field holds a line break.
    bool Start(const SmtpRequest& request);
    bool Running() const { return running_; }

signals:
    // The status bar's text: the connection's progress and each reply ("Server: 250 OK").
    void StatusText(const QString& text);
    // Once per dialogue. For Sent and ServerError the detail is the server's reply; otherwise a description.
    void Finished(SmtpOutcome outcome, const QString& detail);

private:
    enum class Step { Greeting, Helo, MailFrom, RcptTo, Data, Message, Quit, Done };

    void OnConnected();
    void OnReadyRead();
    void OnSocketError(QAbstractSocket::SocketError error);
    void OnDisconnected();
    void OnSilence();
    void HandleReply(const SmtpReply& reply);
    void Send(const QByteArray& line);
    void Finish(SmtpOutcome outcome, const QString& detail, bool sayGoodbye = false);
    void SayGoodbye();
    // Drops the connection from this side, which is no news to report.
    void CloseHere();

    QTcpSocket socket_;
    QTimer silence_;
    QTimer quitGrace_;
    SmtpReplyReader reader_;
    SmtpRequest request_;
    Step step_ = Step::Done;
    bool running_ = false;
    bool finished_ = false;
    bool closingHere_ = false;
    int silenceLimitMs_ = kSmtpSilenceLimitMs;
};

}  // namespace quorvel
