#pragma once
// One lookup of a disc in a CDDB server: the query of its TOC, the choice among several matches, and the
// record of the disc chosen, turned into an album. It runs on the user-interface thread, driven by the
// socket's events; the owner polls Ready() or waits on WaitEvent(), then reads the results.

#include <QObject>
#include <QString>

#include <vector>

#include "cd/album/AlbumEntry.h"
#include "cd/cddb/CddbLookupHost.h"
#include "cd/cddb/CddbQuery.h"
#include "cd/cddb/CddbTransport.h"
#include "foundation/ProgramSettings.h"
#include "os/Event.h"

namespace quorvel {

// The number every protocol error is reported with.
inline constexpr int kCddbProtocolError = 10000;
// The CDDB service's web site, which its logo opens.
inline constexpr char kCddbWebSite[] = "https://www.quorvel.example/cddb";

class CddbLookup : public QObject {
    Q_OBJECT
public:
    explicit CddbLookup(CddbLookupHost* host = nullptr, QObject* parent = nullptr);

    // The "CDDB" settings used; AppSettings.CDDB unless set before RequestCDDB.
    void SetSettings(const CDDBSettings& settings);
    void SetSilenceLimitMs(int ms) { transport_.SetSilenceLimitMs(ms); }

    // Starts the lookup of a TOC text (track starts, then the lead-out). A second request while one runs is
    // ignored. The query carries the disc's standard id, whatever `useBadCDDBId` says.
    void RequestCDDB(const QString& tocText, bool useBadCDDBId);
    // Ends the lookup as failed. It is Ready once the event loop has run.
    void Cancel();
    // The user's choice among the matches offered (0-based).
    void SelectMatch(int index);

    void SetRunHiddenMode(bool hidden) { hidden_ = hidden; }
    bool RunHiddenMode() const { return hidden_; }
    // Set when the lookup ends; the owner keeps it.
    void SetWaitEvent(EventHandle event) { waitEvent_ = event; }
    EventHandle WaitEvent() const { return waitEvent_; }

    // The lookup has ended and told the host its error or notice, if it had one.
    bool Ready() const { return ready_; }
    bool Success() const { return success_; }
    bool TCPError() const { return tcpError_; }
    bool MultipleAnswers() const { return multipleAnswers_; }
    int CurrentCDDBStep() const { return step_; }
    QString CurrentCDDBid() const { return currentId_; }
    cAlbumEntry AlbumItem() const { return album_; }
    // The error's text when the lookup failed; the server's words when it refused.
    QString ErrorText() const { return errorText_; }
    const std::vector<CddbMatch>& Matches() const { return matches_; }

signals:
    void Finished();

private:
    void OnConnected();
    void OnLine(const QByteArray& bytes);
    void OnDisconnected();
    void Step(const QString& line);
    void Send(const QString& command);
    void SendQuery();
    void ReadSelection();
    void TakeMatches();
    void NoMatch(const QString& text);
    void FinishDialogue();
    void Error(int step, const QString& details);
    void Fail(const QString& text);
    void End();
    void Report();
    void Status(const QString& text);
    void SetStep(int step);

    CddbLookupHost* host_;
    CddbTransport transport_;
    CDDBSettings settings_;
    bool haveSettings_ = false;
    bool hidden_ = false;
    EventHandle waitEvent_ = kNoEvent;

    bool busy_ = false;
    bool ended_ = false;  // the connection is closed and no step runs any more
    bool ready_ = false;  // the ending was reported
    bool success_ = false;
    bool tcpError_ = false;
    bool multipleAnswers_ = false;
    bool connectedOnce_ = false;
    bool http_ = false;
    bool readingList_ = false;
    bool choosing_ = false;
    int step_ = 0;
    QString currentId_;
    QString sourceToc_;
    CddbDiscQuery query_;
    QString hello_;
    QString selection_;
    std::vector<CddbMatch> matches_;
    QStringList xmcd_;
    cAlbumEntry album_;
    QString errorText_;
    // What the host is told once the lookup has ended: an error, or the notice that no disc matched.
    QString message_;
    bool messageIsError_ = false;
};

}  // namespace quorvel
