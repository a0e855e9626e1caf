// Server replies: the bytes are a CDDB server's reply lines (each decoded, split into words at every protocol
// level, and the whole taken as an xmcd record), everything a CDDB server says to a whole lookup over the
// loopback, and an SMTP server's replies, fed to the support mail's reader in pieces whose sizes the bytes
// choose and said to its whole dialogue.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "cd/album/AlbumEntry.h"
#include "cd/cddb/CddbLookup.h"
#include "cd/cddb/CddbText.h"
#include "cd/cddb/XmcdParser.h"
#include "desktop/Wait.h"
#include "foundation/TextUtils.h"
#include "fuzz/FuzzSupport.h"
#include "shell/supportmail/SmtpDialogue.h"
#include "shell/supportmail/SmtpReplyReader.h"

namespace quorvel {
namespace {

constexpr int kMaxProtocolLevel = 4;
constexpr int kMatchWords = 3;
constexpr int kMaxXmcdTracks = 99;

// Longer than any reply over loopback takes; a lookup still running then is hung.
constexpr int kLookupLimitMs = 5000;
constexpr char kToc[] = "150 15150 30150 45150";

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

// A server on the loopback that answers every connection with the input and closes it.
QTcpServer* Server = nullptr;
QByteArray Reply;

void StartServer() {
    Server = new QTcpServer;
    if (!Server->listen(QHostAddress::LocalHost)) __builtin_trap();
    QObject::connect(Server, &QTcpServer::newConnection, [] {
        while (QTcpSocket* socket = Server->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->write(Reply);
            socket->disconnectFromHost();
        }
    });
}

// The whole lookup, as the program runs it, with the bytes as everything the server says; the first byte
// picks the cddbp or the HTTP route.
void RunLookup(const QByteArray& bytes) {
    Reply = bytes;
    CDDBSettings settings;
    settings.EMail = QStringLiteral("fuzz@quorvel.example");
    settings.Server = QStringLiteral("127.0.0.1");
    settings.Port = settings.HTTPPort = Server->serverPort();
    settings.UseHTTP = !bytes.isEmpty() && (bytes[0] & 1);
    CddbLookup lookup;
    lookup.SetSettings(settings);
    lookup.SetRunHiddenMode(true);
    lookup.RequestCDDB(QLatin1String(kToc), false);
    Check(WaitUntil([&] { return lookup.Ready(); }, kLookupLimitMs) == WaitResult::Done);
    if (lookup.Success()) Check(lookup.AlbumItem().ItemCount() == 3);
}

void ReadCddbReply(const QByteArray& bytes) {
    QStringList lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        lines << DecodeReplyLine(line);
    }
    for (const QString& line : lines) {
        for (int level = 0; level <= kMaxProtocolLevel + 1; ++level) {
            const QStringList words = ParseCDDBCommand(level, line, kMatchWords);
            Check(words.size() <= kMatchWords);
        }
        CommandWord(line);
        CommandSafe(line);
        if (line.startsWith(QLatin1String("<HTML"), Qt::CaseInsensitive)) HtmlToText(line);
    }
    const int tracks = bytes.isEmpty() ? 0 : static_cast<std::uint8_t>(bytes[0]) % (kMaxXmcdTracks + 2);
    cAlbumEntry album;
    ParseXmcdReply(lines, tracks, album);
    Check(album.ItemCount() == std::min(tracks, kMaxXmcdTracks));  // a disc has at most 99 tracks
}

void ReadSmtpReplies(const QByteArray& bytes) {
    SmtpReplyReader reader;
    // The first bytes choose how the rest arrives: one piece, or pieces of 1 to 16 bytes.
    qsizetype at = 0;
    std::uint8_t pieces = bytes.isEmpty() ? 0 : static_cast<std::uint8_t>(bytes[0]);
    while (at < bytes.size()) {
        const qsizetype piece = pieces == 0 ? bytes.size() : 1 + (pieces & 0x0F);
        pieces = static_cast<std::uint8_t>(pieces >> 1 | pieces << 7);
        reader.Feed(bytes.mid(at, piece));
        at += piece;
        while (const auto reply = reader.Next()) Check(reply->code >= 0 && reply->code <= 999);
        if (reader.Broken()) return;
    }
}

// The support mail's whole dialogue with a server that says the bytes; it must end, whatever they say.
void RunSmtpDialogue(const QByteArray& bytes) {
    Reply = bytes;
    SmtpRequest request;
    request.host = QStringLiteral("127.0.0.1");
    request.port = Server->serverPort();
    request.heloName = QStringLiteral("fuzz.quorvel.example");
    request.from = QStringLiteral("fuzz@quorvel.example");
    request.to = QStringLiteral("support@quorvel.example");
    request.message = "Subject: fuzz\r\n\r\n.line\r\n";
    SmtpDialogue dialogue;
    bool finished = false;
    QObject::connect(&dialogue, &SmtpDialogue::Finished, [&] { finished = true; });
    Check(dialogue.Start(request));
    Check(WaitUntil([&] { return finished; }, kLookupLimitMs) == WaitResult::Done);
}

}  // namespace
}  // namespace quorvel

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    quorvel::fuzz::StartHarness(argc, argv);
    quorvel::StartServer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    quorvel::ReadCddbReply(bytes);
    quorvel::ReadSmtpReplies(bytes);
    quorvel::RunLookup(bytes);
    quorvel::RunSmtpDialogue(bytes);
    return 0;
}
