#pragma once
// An SMTP server on loopback that answers from a script: the first reply on connecting, then one per command
// line (the message after DATA counts as one command, ended by its lone dot). It records what it received.

#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace quorvel::testing {

class ScriptedSmtpPeer : public QObject {
public:
    explicit ScriptedSmtpPeer(QStringList replies) : replies_(std::move(replies)) {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            client_ = server_.nextPendingConnection();
            ++connections;
            connect(client_, &QTcpSocket::readyRead, this, [this] { Read(); });
            Reply();
        });
    }
    quint16 Port() const { return server_.serverPort(); }

    QStringList commands;  // each command line, and the message as one entry
    QByteArray message;
    int connections = 0;
    bool clientClosed() const { return client_ && client_->state() == QAbstractSocket::UnconnectedState; }

private:
    void Reply() {
        if (replies_.isEmpty()) return;  // a silent server from here on
        client_->write(replies_.takeFirst().toUtf8() + "\r\n");
    }
    void Read() {
        pending_ += client_->readAll();
        for (;;) {
            if (inData_) {
                const qsizetype end = pending_.indexOf("\r\n.\r\n");
                if (end < 0) return;
                message = pending_.left(end + 2);
                pending_.remove(0, end + 5);
                inData_ = false;
                commands << QStringLiteral("<message>");
                Reply();
                continue;
            }
            const qsizetype end = pending_.indexOf("\r\n");
            if (end < 0) return;
            const QString line = QString::fromUtf8(pending_.left(end));
            pending_.remove(0, end + 2);
            commands << line;
            if (line == QLatin1String("data") && !replies_.isEmpty() &&
                replies_.first().startsWith(QLatin1String("354")))
                inData_ = true;
            Reply();
        }
    }

    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QStringList replies_;
    QByteArray pending_;
    bool inData_ = false;
};

}  // namespace quorvel::testing
