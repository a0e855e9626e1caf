#pragma once
// A CDDB server on the loopback interface for tests. Like a real one it finds a disc only by its correct id,
// track offsets and length; it speaks cddbp and the HTTP interface, can answer a byte at a time, misbehave
// in the ways real servers do, and can stand as an HTTP proxy in front of another server.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace quorvel::testing {

struct CddbServerDisc {
    QString Category;
    QString DiscId;                     // eight hexadecimal digits
    std::vector<std::int64_t> Offsets;  // frames
    std::int64_t LengthSeconds = 0;
    QString Title;      // "Artist / Album" as a match line shows it
    QByteArray Record;  // the xmcd lines, each ending in a line feed
};

class CddbServer : public QObject {
    Q_OBJECT
public:
    enum class Mode { Cddbp, Http, Proxy };
    // CloseAfterList: a cddbp server's idle time-out, closing once it has offered a list of matches.
    enum class Fault { None, Silent, CloseEarly, Flood, CloseAfterList };

    explicit CddbServer(Mode mode, QObject* parent = nullptr);
    ~CddbServer() override;

    // Listens on 127.0.0.1 at a free port. False when it cannot.
    bool Start();
    quint16 Port() const;

    void AddDisc(const CddbServerDisc& disc) { discs_.push_back(disc); }
    void SetByteAtATime(bool on) { byteAtATime_ = on; }
    void SetFault(Fault fault) { fault_ = fault; }
    // Answers "cddb hello" (or the HTTP hello) with this line instead of a welcome.
    void SetHelloRefusal(const QByteArray& line) { helloRefusal_ = line; }
    // The code of a list of exact matches: 210 as newer servers send, or 211.
    void SetExactListCode(const QByteArray& code) { exactListCode_ = code; }
    // Answers every query with this line (a refusal, or garbage); a cddbp server then closes when asked to.
    void SetQueryAnswer(const QByteArray& line, bool thenClose) {
        queryAnswer_ = line;
        closeAfterQuery_ = thenClose;
    }
    // HTTP: the reply body ends without a line break after its last line, as some servers send it.
    void SetNoFinalLineBreak(bool on) { noFinalLineBreak_ = on; }

    // Every command line (cddbp) or request head (HTTP, proxy) received, in order.
    const QList<QByteArray>& Received() const { return received_; }
    // Writes made to clients: with byte-at-a-time answers, one per byte.
    int Writes() const { return writes_; }

private:
    struct Client;
    void OnConnection();
    void OnData(Client* client);
    void HandleCddbpLine(Client* client, const QByteArray& line);
    void HandleHttpRequest(Client* client, const QByteArray& head);
    void HandleProxyRequest(Client* client, const QByteArray& head);
    QList<QByteArray> Answer(Client* client, const QByteArray& command, bool http);
    QList<QByteArray> Query(const QList<QByteArray>& words);
    QList<QByteArray> Read(const QList<QByteArray>& words);
    void Send(Client* client, const QByteArray& bytes, bool closeAfter);
    void Pump(Client* client);

    Mode mode_;
    QTcpServer* server_;
    std::vector<CddbServerDisc> discs_;
    bool byteAtATime_ = false;
    Fault fault_ = Fault::None;
    QByteArray helloRefusal_;
    QByteArray exactListCode_ = "210";
    QByteArray queryAnswer_;
    bool closeAfterQuery_ = false;
    bool noFinalLineBreak_ = false;
    QList<QByteArray> received_;
    int writes_ = 0;
    std::vector<Client*> clients_;
};

}  // namespace quorvel::testing
