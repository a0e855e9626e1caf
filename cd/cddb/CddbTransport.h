#pragma once
// The connection of a CDDB lookup: one TCP connection for the cddbp line protocol, or one per request for
// the HTTP interface, directly or through an HTTP proxy. It hands on whole reply lines, skips the HTTP
// response header, and ends the lookup when the server falls silent, sends too much or closes on a refusal.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QTcpSocket;

namespace quorvel {

// A server that sends more than this for one lookup is not a CDDB server.
inline constexpr qint64 kMaxCddbReplyBytes = 1 << 20;
// How long a server may stay silent while a reply is awaited.
inline constexpr int kCddbSilenceLimitMs = 30000;

struct CddbEndpoint {
    bool Http = false;
    QString Server;  // the CDDB server's host name
    int Port = 0;    // its cddbp or HTTP port
    bool UseProxy = false;
    QString Proxy;
    int ProxyPort = 0;
    QString ConnectHost() const { return Http && UseProxy ? Proxy : Server; }
    int ConnectPort() const { return Http && UseProxy ? ProxyPort : Port; }
};

class CddbTransport : public QObject {
    Q_OBJECT
public:
    explicit CddbTransport(QObject* parent = nullptr);
    ~CddbTransport() override;

    void SetEndpoint(const CddbEndpoint& endpoint) { endpoint_ = endpoint; }
    void SetSilenceLimitMs(int ms) { silenceLimitMs_ = ms; }
    // Starts counting the bytes of a new lookup.
    void Reset();

    // cddbp: opens the connection; the greeting comes as the first line.
    void Open();
    // cddbp: sends one command line.
    void SendLine(const QString& line);
    // HTTP: opens a connection for one command and sends it with the client's hello.
    void SendHttp(const QString& command, const QString& hello);
    // The HTTP request line and header lines that SendHttp sends for `command` (what a server sees).
    QByteArray HttpRequest(const QString& command, const QString& hello) const;
    // Drops the connection without reporting it.
    void Close();
    // The silence limit counts only while a reply is awaited (not while the user chooses a disc).
    void SetAwaiting(bool awaiting);
    quint16 LocalPort() const;

signals:
    void Connected();
    void LineReceived(const QByteArray& line);
    // The server closed the connection.
    void Disconnected();
    void Failed(const QString& error);

private:
    // Opens a new connection; `request` is sent once it is made.
    void Connect(const QByteArray& request);
    void OnReadyRead();
    void OnDisconnected();
    void OnError();
    void DeliverLines(bool atClose);
    bool TakeHeaderLine(const QByteArray& line);
    void Fail(const QString& error);

    CddbEndpoint endpoint_;
    QPointer<QTcpSocket> socket_;
    QTimer silence_;
    int silenceLimitMs_ = kCddbSilenceLimitMs;
    bool awaiting_ = false;
    QByteArray buffer_;
    qint64 received_ = 0;
    quint64 generation_ = 0;  // a new connection makes the old one's pending lines stale
    QByteArray pendingRequest_;
    // HTTP response state.
    bool headerPending_ = false;
    bool firstHeaderLine_ = false;
    bool refused_ = false;
    QString refusal_;
};

}  // namespace quorvel
