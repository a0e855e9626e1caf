#include "cd/cddb/CddbTransport.h"

#include <QTcpSocket>

#include "cd/cddb/CddbText.h"
#include "foundation/TextUtils.h"

namespace quorvel {

namespace {

constexpr char kCgiPath[] = "/~cddb/cddb.cgi";
constexpr int kHttpDefaultPort = 80;

// A host name as it may stand in a request: no blanks, line breaks or other control characters.
QString HostText(const QString& host) {
    QString out;
    for (const QChar c : host.trimmed())
        if (c.unicode() > 0x20 && c.unicode() != 0x7F) out += c;
    return out;
}

}  // namespace

CddbTransport::CddbTransport(QObject* parent) : QObject(parent) {
    silence_.setSingleShot(true);
    connect(&silence_, &QTimer::timeout, this, [this] { Fail(QStringLiteral("The CDDB server did not answer")); });
}

CddbTransport::~CddbTransport() { Close(); }

void CddbTransport::Reset() {
    Close();
    received_ = 0;
}

void CddbTransport::Connect(const QByteArray& request) {
    Close();
    pendingRequest_ = request;
    ++generation_;
    buffer_.clear();
    socket_ = new QTcpSocket(this);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket_, &QTcpSocket::connected, this, [this] {
        if (!pendingRequest_.isEmpty()) {
            socket_->write(pendingRequest_);
            pendingRequest_.clear();
        }
        emit Connected();
    });
    connect(socket_, &QTcpSocket::readyRead, this, &CddbTransport::OnReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &CddbTransport::OnDisconnected);
    connect(socket_, &QTcpSocket::errorOccurred, this, &CddbTransport::OnError);
    SetAwaiting(true);
    socket_->connectToHost(HostText(endpoint_.ConnectHost()), static_cast<quint16>(endpoint_.ConnectPort()));
}

void CddbTransport::Open() {
    headerPending_ = false;
    Connect({});
}

void CddbTransport::SendLine(const QString& line) {
    // A server that closed while nothing was awaited (an idle time-out while the user chose a disc) would
    // otherwise leave the lookup waiting for a reply that can never come.
    if (!socket_) return Fail(QStringLiteral("The CDDB server closed the connection"));
    socket_->write(CommandSafe(line).toUtf8() + "\r\n");
    SetAwaiting(true);
}

QByteArray CddbTransport::HttpRequest(const QString& command, const QString& hello) const {
    const QString server = HostText(endpoint_.Server);
    const QString path =
        QString::fromLatin1(kCgiPath) + QStringLiteral("?cmd=") + UrlEncode(command) + QLatin1Char('&') + hello;
    const QString host =
        endpoint_.Port == kHttpDefaultPort ? server : server + QLatin1Char(':') + QString::number(endpoint_.Port);
    // Through a proxy the request names the whole address; either way the Host line names the server.
    const QString target = endpoint_.UseProxy ? QStringLiteral("http://") + host + path : path;
    return (QStringLiteral("GET ") + target + QStringLiteral(" HTTP/1.0\r\nHost: ") + host +
            QStringLiteral("\r\nAccept: text/plain\r\n\r\n"))
        .toUtf8();
}

void CddbTransport::SendHttp(const QString& command, const QString& hello) {
    headerPending_ = true;
    firstHeaderLine_ = true;
    refused_ = false;
    refusal_.clear();
    Connect(HttpRequest(command, hello));
}

void CddbTransport::Close() {
    silence_.stop();
    awaiting_ = false;
    pendingRequest_.clear();
    if (!socket_) return;
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void CddbTransport::SetAwaiting(bool awaiting) {
    awaiting_ = awaiting;
    if (awaiting && silenceLimitMs_ >= 0)
        silence_.start(silenceLimitMs_);
    else
        silence_.stop();
}

quint16 CddbTransport::LocalPort() const { return socket_ ? socket_->localPort() : 0; }

void CddbTransport::OnReadyRead() {
    if (!socket_) return;
    const QByteArray data = socket_->readAll();
    received_ += data.size();
    if (received_ > kMaxCddbReplyBytes) {
        Fail(QStringLiteral("The CDDB server sent more than a disc record can hold"));
        return;
    }
    if (awaiting_) SetAwaiting(true);  // any byte resets the silence limit
    buffer_ += data;
    DeliverLines(false);
}

void CddbTransport::DeliverLines(bool atClose) {
    const quint64 generation = generation_;
    while (generation == generation_) {
        qsizetype lf = buffer_.indexOf('\n');
        if (lf < 0 && (!atClose || buffer_.isEmpty())) return;
        if (lf < 0) lf = buffer_.size();
        QByteArray line = buffer_.left(lf);
        buffer_.remove(0, std::min(lf + 1, buffer_.size()));
        if (line.endsWith('\r')) line.chop(1);
        if (headerPending_ && TakeHeaderLine(line)) continue;
        if (refused_) {
            refusal_ += DecodeReplyLine(line) + QStringLiteral("\r\n");
            continue;
        }
        emit LineReceived(line);
    }
}

// Consumes the HTTP status line and header lines; false once the body has begun.
bool CddbTransport::TakeHeaderLine(const QByteArray& line) {
    if (firstHeaderLine_) {
        firstHeaderLine_ = false;
        if (!line.startsWith("HTTP/")) {  // a server that answers without a header
            headerPending_ = false;
            return false;
        }
        const int code = line.mid(line.indexOf(' ') + 1, 3).toInt();
        if (code < 200 || code > 299) {
            refused_ = true;
            refusal_ = DecodeReplyLine(line) + QStringLiteral("\r\n");
        }
        return true;
    }
    if (line.isEmpty()) headerPending_ = false;
    return true;
}

void CddbTransport::OnDisconnected() {
    const quint64 generation = generation_;
    DeliverLines(true);
    // The last line may have ended the lookup, or (HTTP) made it open the connection of its next request,
    // which is not the one that closed.
    if (!socket_ || generation != generation_) return;
    if (refused_) {
        const QString text = refusal_.contains(QLatin1Char('<')) ? HtmlToText(refusal_) : refusal_;
        Fail(text.trimmed());
        return;
    }
    Close();
    emit Disconnected();
}

void CddbTransport::OnError() {
    if (!socket_) return;
    if (socket_->error() == QAbstractSocket::RemoteHostClosedError) return;  // reported as Disconnected
    Fail(QStringLiteral("TCPIP (%1) - %2").arg(static_cast<int>(socket_->error())).arg(socket_->errorString()));
}

void CddbTransport::Fail(const QString& error) {
    Close();
    emit Failed(error);
}

}  // namespace quorvel
