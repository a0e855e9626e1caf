/*
 * Plays a CDDB server on loopback for client tests, either speaking the line protocol directly,
 * answering HTTP requests, or passing requests on as an HTTP proxy. Incoming bytes gather in a
 * buffer for each connection until a whole line or request head is there, which is recorded and
 * handled. Both direct modes get their reply lines from Answer(), which holds the rules on
 * handshake, query and read. All output goes through Send(), which writes at once or queues for
 * Pump() to release byte by byte. The chosen fault changes replies at several of these points, so
 * a new reply has to keep to the same path.
 */
#include "CddbServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace quorvel::testing {

namespace {

// How far a track offset may be off for an inexact match.
constexpr std::int64_t kFuzzyFrames = 150;
// Enough junk to overrun any client's limit for one lookup.
constexpr int kFloodBytes = 3 << 20;

// The plus signs are replaced first, so that an escaped plus survives: "a+b%2Bc" becomes "a b+c".
QByteArray Decode(const QByteArray& text) {
    QByteArray plus = text;
    plus.replace('+', ' ');
    return QByteArray::fromPercentEncoding(plus);
}

QList<QByteArray> Words(const QByteArray& line) {
    QList<QByteArray> out;
    // Splitting an empty line gives one empty piece, which the check drops; an empty line
    // therefore has no words.
    for (const QByteArray& w : line.simplified().split(' '))
        if (!w.isEmpty()) out << w;
    return out;
}

}  // namespace

// State of one connection. The list in the server owns it until the server is destroyed, so the
// handlers can hold a plain pointer to it.
struct CddbServer::Client {
    QTcpSocket* socket = nullptr;
    QByteArray in;
    QByteArray out;
    // Once set it stays set, and the connection closes as soon as the output is written.
    bool closeAfter = false;
    bool greeted = false;  // cddbp: the client said hello
    QTimer* pump = nullptr;
    QTcpSocket* upstream = nullptr;  // proxy: the connection to the server
};

CddbServer::CddbServer(Mode mode, QObject* parent) : QObject(parent), mode_(mode), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &CddbServer::OnConnection);
}

CddbServer::~CddbServer() {
    for (Client* client : clients_) {
        // Aborting can still run the disconnected handler of the upstream socket, which uses the
        // client, so the client is deleted last. The sockets are children of this object and go
        // with it.
        if (client->socket) client->socket->abort();
        if (client->upstream) client->upstream->abort();
        delete client;
    }
}

// Port 0 lets the system pick a free one, so Port() is meaningful only after a successful start.
bool CddbServer::Start() { return server_->listen(QHostAddress::LocalHost, 0); }

quint16 CddbServer::Port() const { return server_->serverPort(); }

void CddbServer::OnConnection() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        auto* client = new Client;
        client->socket = socket;
        socket->setParent(this);
        // Keeps the system from gathering small writes, which would undo the byte-by-byte output.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        client->pump = new QTimer(socket);
        // With an interval of 0 the timer fires once in each pass of the event loop.
        client->pump->setInterval(0);
        connect(client->pump, &QTimer::timeout, this, [this, client] { Pump(client); });
        clients_.push_back(client);
        connect(socket, &QTcpSocket::readyRead, this, [this, client] { OnData(client); });
        // Only the line protocol has the server speak first; in the HTTP modes the client begins.
        if (mode_ == Mode::Cddbp && fault_ != Fault::Silent)
            Send(client, "201 loopback CDDBP server v1.5PL3 ready at Mon Jan 01 00:00:00 2024\r\n", false);
    }
}

void CddbServer::OnData(Client* client) {
    // Read even when silent, so the client sees its data accepted but gets no answer.
    client->in += client->socket->readAll();
    if (fault_ == Fault::Silent) return;
    if (mode_ == Mode::Cddbp) {
        qsizetype lf;
        // One read may bring several commands or part of one. "proto 6\ncddb q" handles the first
        // and keeps "cddb q" until its line end arrives.
        while ((lf = client->in.indexOf('\n')) >= 0) {
            QByteArray line = client->in.left(lf);
            client->in.remove(0, lf + 1);
            if (line.endsWith('\r')) line.chop(1);
            received_ << line;
            HandleCddbpLine(client, line);
        }
        return;
    }
    // A request counts as complete at the blank line after its headers. Whatever follows is
    // dropped with the buffer, as each connection serves one request.
    const qsizetype end = client->in.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray head = client->in.left(end);
    client->in.clear();
    received_ << head;
    if (mode_ == Mode::Http)
        HandleHttpRequest(client, head);
    else
        HandleProxyRequest(client, head);
}

void CddbServer::HandleCddbpLine(Client* client, const QByteArray& line) {
    const QList<QByteArray> words = Words(line);
    // Answered here and not in Answer(), because it needs no handshake and must close the
    // connection.
    if (!words.isEmpty() && words[0].toLower() == "quit") {
        Send(client, "230 loopback Closing connection.  Goodbye.\r\n", true);
        return;
    }
    QByteArray reply;
    for (const QByteArray& l : Answer(client, line, false)) reply += l + "\r\n";
    const bool query = words.size() > 1 && words[0].toLower() == "cddb" && words[1].toLower() == "query";
    // Closing after a query happens only together with a preset answer; ordinary queries leave the
    // connection open for a read.
    Send(client, reply, query && !queryAnswer_.isEmpty() && closeAfterQuery_);
}

void CddbServer::HandleHttpRequest(Client* client, const QByteArray& head) {
    // The pieces keep their carriage return, which Words() and trimmed() remove where it matters.
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> request = Words(lines.value(0));
    bool haveHost = false;
    for (const QByteArray& l : lines.mid(1))
        if (l.trimmed().toLower().startsWith("host:")) haveHost = true;
    if (request.size() != 3 || request[0] != "GET" || !request[1].startsWith("/~cddb/cddb.cgi?") || !haveHost) {
        Send(client,
             "HTTP/1.0 400 Bad Request\r\nContent-Type: text/html\r\n\r\n<HTML><BODY>Bad request</BODY></HTML>\r\n",
             true);
        return;
    }
    QByteArray command;
    QList<QByteArray> hello;
    // Both values are collected before anything is answered, so their order does not matter.
    // "cmd=cddb+read+rock+12ab&hello=joe+pc+app+1" gives the command "cddb read rock 12ab" and
    // four hello words; other names, such as proto, are ignored.
    for (const QByteArray& pair : request[1].mid(request[1].indexOf('?') + 1).split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const QByteArray key = pair.left(eq);
        const QByteArray value = Decode(pair.mid(eq + 1));
        if (key == "cmd") command = value;
        if (key == "hello") hello = Words(value);
    }
    QByteArray body;
    // The four words are user, host, client and version. Errors of the CDDB level travel in the
    // body of an HTTP reply that itself says 200.
    if (hello.size() != 4) {
        body = "500 Command syntax error: incorrect number of arguments.\r\n";
    } else if (!helloRefusal_.isEmpty()) {
        body = helloRefusal_ + "\r\n";
    } else {
        client->greeted = true;
        for (const QByteArray& l : Answer(client, command, true)) body += l + "\r\n";
    }
    // Takes away the last CRLF, so the client has to accept a final line without an end.
    if (noFinalLineBreak_) body.chop(2);
    // No length is sent, so closing the connection is what marks the end of the body.
    Send(client, "HTTP/1.0 200 OK\r\nServer: loopback\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n" + body, true);
}

void CddbServer::HandleProxyRequest(Client* client, const QByteArray& head) {
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> request = Words(lines.value(0));
    const QUrl url(QString::fromLatin1(request.value(1)));
    bool haveHost = false;
    for (const QByteArray& l : lines.mid(1))
        if (l.trimmed().toLower().startsWith("host:")) haveHost = true;
    // A proxy needs the whole address; only loopback servers are reached from here.
    if (request.size() != 3 || url.scheme() != QLatin1String("http") || !haveHost ||
        !QHostAddress(url.host()).isLoopback()) {
        // The host is read as a numeric address and never looked up, so a host name is refused as
        // well.
        Send(client, "HTTP/1.0 400 Bad Request\r\n\r\n", true);
        return;
    }
    client->upstream = new QTcpSocket(this);
    QTcpSocket* upstream = client->upstream;
    const QByteArray forward = "GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                               " HTTP/1.0\r\nHost: " + url.authority().toLatin1() +
                               "\r\nVia: 1.0 loopback-proxy\r\n\r\n";
    connect(upstream, &QTcpSocket::connected, this, [upstream, forward] { upstream->write(forward); });
    connect(upstream, &QTcpSocket::readyRead, this,
            [this, client, upstream] { Send(client, upstream->readAll(), false); });
    // The end of the upstream connection is the end of the reply, so the client's side is closed
    // without adding bytes.
    connect(upstream, &QTcpSocket::disconnected, this, [this, client] { Send(client, {}, true); });
    upstream->connectToHost(url.host(), static_cast<quint16>(url.port(80)));
}

// The order of the checks is the protocol: hello and proto work before the handshake, everything
// else answers 409 without it. HTTP skips that check, since its hello comes with each request. The
// lines are returned without line ends, which the callers add.
QList<QByteArray> CddbServer::Answer(Client* client, const QByteArray& command, bool http) {
    const QList<QByteArray> words = Words(command);
    // value() gives an empty word beyond the end, so commands of one word or none pass through
    // without a range check.
    const QByteArray verb = words.value(0).toLower() + ' ' + words.value(1).toLower();
    if (verb == "cddb hello") {
        // The two command words plus user, host, client and version make six.
        if (words.size() != 6) return {"500 Command syntax error: incorrect number of arguments."};
        if (!helloRefusal_.isEmpty()) return {helloRefusal_};
        client->greeted = true;
        return {"200 Hello and welcome " + words[2] + "@" + words[3] + " running " + words[4] + " " + words[5] + "."};
    }
    if (words.value(0).toLower() == "proto") return {"200 CDDB protocol level: current 1, supported 6"};
    if (!client->greeted && !http) return {"409 No handshake"};
    // One line of 3 MiB, that is 3 * 1048576 = 3145728 bytes, whose line end comes only after all
    // of them.
    if (fault_ == Fault::Flood) return {QByteArray(kFloodBytes, 'x')};
    if (verb == "cddb query" && !queryAnswer_.isEmpty()) return {queryAnswer_};
    if (verb == "cddb query") return Query(words);
    if (verb == "cddb read") return Read(words);
    return {"500 Unrecognized command."};
}

QList<QByteArray> CddbServer::Query(const QList<QByteArray>& words) {
    bool ok = false;
    const int tracks = words.value(3).toInt(&ok);
    // Command, id and count take four words, then come the offsets and the length: "cddb query
    // 12ab 2 150 20000 300" has 4 + 2 + 1 = 7. The check also keeps the loop below within the
    // list.
    if (!ok || words.size() != 4 + tracks + 1) return {"500 Command syntax error."};
    std::vector<std::int64_t> offsets;
    for (int i = 0; i < tracks; ++i) offsets.push_back(words[4 + i].toLongLong());
    const std::int64_t seconds = words.back().toLongLong();
    QList<const CddbServerDisc*> exact;
    QList<const CddbServerDisc*> close;
    for (const CddbServerDisc& disc : discs_) {
        if (disc.Offsets.size() != offsets.size()) continue;
        // An exact match needs the id, every offset and the length. Such a disc is not also listed
        // as a close one.
        if (disc.DiscId.toLatin1().toLower() == words[2].toLower() && disc.Offsets == offsets &&
            disc.LengthSeconds == seconds) {
            exact << &disc;
            continue;
        }
        bool near = true;
        // Neither id nor length counts here. At 75 frames a second the limit is two seconds: 150
        // against 300 is still near, 301 is not, and one track too far off rules the disc out.
        for (std::size_t i = 0; i < offsets.size(); ++i)
            near = near && std::llabs(disc.Offsets[i] - offsets[i]) <= kFuzzyFrames;
        if (near) close << &disc;
    }
    const auto line = [](const CddbServerDisc* d) {
        return d->Category.toUtf8() + ' ' + d->DiscId.toUtf8() + ' ' + d->Title.toUtf8();
    };
    // A single exact match fits on one line without a terminator. Several give a list, and close
    // ones are offered only when there is no exact match, as a list even if there is just one.
    if (exact.size() == 1) return {"200 " + line(exact[0])};
    QList<QByteArray> out;
    if (exact.size() > 1) {
        out << exactListCode_ + " Found exact matches, list follows (until terminating `.')";
        for (const auto* d : exact) out << line(d);
    } else if (!close.isEmpty()) {
        out << "211 Found inexact matches, list follows (until terminating `.')";
        for (const auto* d : close) out << line(d);
    } else {
        return {"202 No match for disc ID " + words[2] + "."};
    }
    out << ".";
    return out;
}

QList<QByteArray> CddbServer::Read(const QList<QByteArray>& words) {
    for (const CddbServerDisc& disc : discs_) {
        // The category must match in case, the id need not.
        if (disc.Category.toLatin1() != words.value(2) || disc.DiscId.toLatin1().toLower() != words.value(3).toLower())
            continue;
        QList<QByteArray> out{"210 " + words[2] + ' ' + words[3] +
                              " CD database entry follows (until terminating `.')"};
        QList<QByteArray> record = disc.Record.split('\n');
        // A record ending in a line feed splits into an extra empty piece, which would show up as
        // a blank line before the terminator.
        if (!record.isEmpty() && record.back().isEmpty()) record.removeLast();
        // Half the lines, rounded down, and no closing dot: five lines become two. Send() then
        // closes the connection after them.
        if (fault_ == Fault::CloseEarly) record = record.mid(0, record.size() / 2);
        out << record;
        if (fault_ != Fault::CloseEarly) out << ".";
        return out;
    }
    return {"401 " + words.value(2) + ' ' + words.value(3) + " No such CD entry in database."};
}

void CddbServer::Send(Client* client, const QByteArray& bytes, bool closeAfter) {
    // These faults are recognised by the reply's own words, so changing the wording of a reply
    // line also changes when they take effect.
    if (fault_ == Fault::CloseEarly && bytes.contains("210 ") && bytes.contains("entry follows")) closeAfter = true;
    if (fault_ == Fault::CloseAfterList && bytes.contains("list follows")) closeAfter = true;
    client->out += bytes;
    // A later reply without the wish to close cannot take back an earlier one.
    client->closeAfter = client->closeAfter || closeAfter;
    if (byteAtATime_) {
        if (!client->pump->isActive()) client->pump->start();
        return;
    }
    // Output may be empty when the call only asks for closing, as at the end of a proxied reply.
    if (!client->out.isEmpty()) {
        client->socket->write(client->out);
        ++writes_;
        client->out.clear();
    }
    // Qt still sends the bytes already written before it closes, so the reply is not cut short.
    if (client->closeAfter) client->socket->disconnectFromHost();
}

void CddbServer::Pump(Client* client) {
    if (!client->out.isEmpty()) {
        client->socket->write(client->out.left(1));
        // Hands the byte to the system at once; otherwise several could gather in the socket's
        // buffer and leave together.
        client->socket->flush();
        client->out.remove(0, 1);
        ++writes_;
        return;
    }
    // Reached only with an empty queue, so closing cannot lose bytes. The next Send() starts the
    // timer again.
    client->pump->stop();
    if (client->closeAfter) client->socket->disconnectFromHost();
}

}  // namespace quorvel::testing
