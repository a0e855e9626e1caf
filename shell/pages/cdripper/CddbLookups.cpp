/*
 * Runs two lookup paths through CDDBForm, both for the disc in CurrentDisc. The manual path blocks
 * in WaitUntil, then carries the result to CurrentDisc, the track list and the automatic request
 * queue. The background path is stepped by the timer: one tick starts a hidden form, a later one
 * collects its result in FinishBackground, and a further one refreshes the page. decidedId_,
 * backgroundDiscId_ and refreshPending_ hold the state between ticks.
 */
#include "shell/pages/cdripper/CddbLookups.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include "cd/album/AlbumDataBase.h"
#include "cd/album/AlbumEntry.h"
#include "cd/album/CDPlayerIni.h"
#include "cd/autocddb/CDDBAutomatic.h"
#include "cd/disc/CurrentDisc.h"
#include "cd/ui/CDDBForm.h"
#include "desktop/Wait.h"
#include "foundation/Log.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/TextUtils.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "os/Event.h"
#include "shell/main/RunningJob.h"
#include "shell/pages/cdripper/CdRipperPage.h"

namespace quorvel {

namespace {

constexpr int kIntervalMs = 500;
constexpr int kTextEnterEmail = 1164;
constexpr int kTextSaveTitles = 1283;
constexpr char kDebugMarker[] = "debugcddb";

QString Title() { return QString::fromUtf8(kProgramTitle); }

// The size is settled first because the position is worked out from the window's rectangle.
// Without an owner the window is left where it is.
void CentreOver(QWidget* window, QWidget* owner) {
    if (!owner) return;
    window->adjustSize();
    window->move(owner->frameGeometry().center() - window->rect().center());
}

}  // namespace

CddbLookups::CddbLookups(CdRipperPage* page, QWidget* owner) : QObject(page), page_(page), owner_(owner) {
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("tmrAutoCDDB"));
    timer_->setInterval(kIntervalMs);
    connect(timer_, &QTimer::timeout, this, &CddbLookups::BackgroundTick);
    timer_->start();
}

CddbLookups::~CddbLookups() {
    // A lookup still under way is cancelled before the member's own destruction frees its form.
    if (background_) background_->Cancel();
}

void CddbLookups::ManualLookup() {
    if (CurrentDisc.CDDBId.isEmpty()) return;
    // With the marker file in the state folder the lookup writes what it asks for into the log.
    const bool debug = QFileInfo::exists(QDir(StateFolder()).filePath(QLatin1String(kDebugMarker)));
    while (!IsValidEmail(AppSettings.CDDB.EMail)) {
        if (CurrentUserQuestions().Ask(Title(), GetText(kTextEnterEmail), Buttons::OkCancel,
                                       MessageIcon::Information) != Answer::Ok)
            return;
        // Without the options dialog there is nowhere to correct the address.
        if (!openCddbOptions_) return;
        openCddbOptions_();
    }

    CDDBForm form(owner_);
    CentreOver(&form, owner_);
    form.show();
    const QString toc = BuildCDDBQueryToc(CurrentDisc);
    if (debug) LogWrite(kLogRipper, QStringLiteral("CDDB query TOC: ") + toc, 1);
    const EventHandle done = CreateEvent();
    // The event is attached before the request starts and detached before CloseEvent, so the
    // lookup is not left with a closed handle.
    form.Lookup().SetWaitEvent(done);
    if (owner_) owner_->setEnabled(false);
    // Disabling the owner also disables its child windows, so the form is enabled again to stay
    // usable during the wait.
    form.setEnabled(true);
    form.RequestCDDB(toc, true);
    WaitUntil([&form] { return form.Ready(); });
    form.Lookup().SetWaitEvent({});
    CloseEvent(done);
    if (owner_) owner_->setEnabled(true);
    const bool tcpError = form.Lookup().TCPError();
    const bool success = form.Lookup().Success();
    cAlbumEntry album = form.Lookup().AlbumItem();
    form.hide();
    if (debug) LogWrite(kLogRipper, QStringLiteral("CDDB lookup ended: ") + form.Lookup().ErrorText(), 1);

    if (success) {
        CurrentDisc = AlbumEntryToRecord(album, CurrentDisc);
        page_->FillCDTrackList();
        // The ids come from the toc that was asked for, so the queue below is addressed with the
        // id of this request.
        album.CalculateIds(toc);
        if (CurrentUserQuestions().Ask(Title(), GetText(kTextSaveTitles), Buttons::YesNo, MessageIcon::Question) ==
            Answer::Yes)
            WriteCDPlayerIni(CurrentDisc.CDPlayerId, CurrentDisc);
    }
    // A connection failure says nothing about the disc, so the queue stays untouched. Any other
    // failure goes on and is marked there.
    if (tcpError && !success) return;
    cCDDBAutomatic queue;
    queue.SetFileName(DefaultAutoCddbPath());
    if (!success) {
        album = cAlbumEntry{};
        album.CalculateIds(toc);
    }
    if (success)
        queue.RemoveItem(album.CDDBId());
    else
        queue.MarkItemFail(album.CDDBId(), 0);
}

void CddbLookups::FinishBackground() {
    const bool success = background_->Lookup().Success();
    if (success) {
        cAlbumEntry album = background_->Lookup().AlbumItem();
        cAlbumDataBase db;
        if (db.OpenDB(AppSettings.Runtime.CDPlayerIniPath, 0)) {
            db.AddReplace(album);
            db.CloseDB();
        }
    }
    // The form is released before the signal, so BackgroundRunning() is already false for its
    // receivers.
    background_.reset();
    emit CommandsEnabled(true);
    // The result names the disc it was asked for; a disc shown since then keeps its own page.
    if (success && CurrentDisc.CDDBId == backgroundDiscId_) refreshPending_ = true;
    backgroundDiscId_.clear();
}

void CddbLookups::BackgroundTick() {
    // A page refresh re-reads the disc, which waits until no job has the drive.
    if (refreshPending_ && !JobRunning() && !page_->ExtractionRunning()) {
        refreshPending_ = false;
        page_->CDRefreshProc(true);
    }
    // With the setting switched off, a lookup already under way is still collected; the test
    // further down only holds back new ones.
    if (!AppSettings.CDDB.AutomaticRequest && !background_) return;
    if (background_ && background_->Ready()) FinishBackground();
    if (CurrentDisc.CDDBId == decidedId_) return;
    // Noted before the tests below, so a disc that stays is decided once, even if no lookup starts
    // or it fails. An empty id in between resets this, and the same disc is then decided anew.
    decidedId_ = CurrentDisc.CDDBId;
    if (decidedId_.isEmpty() || !CurrentDisc.Tracks[1].Title.isEmpty() || !AppSettings.CDDB.AutomaticRequest) return;
    // The lookup for an earlier disc gives way, and its result is dropped with its form.
    if (background_) background_->Cancel();
    background_ = std::make_unique<CDDBForm>(owner_);
    QString toc;
    // Tracks count from 1. Two tracks starting at frames 150 and 20000 with a lead-out of 40000
    // give "150 20000 40000".
    for (int i = 1; i <= CurrentDisc.TrackCount; ++i)
        toc +=
            QString::number(MSFToFrames(CurrentDisc.Tracks[static_cast<std::size_t>(i)].StartMSF)) + QLatin1Char(' ');
    toc += QString::number(CurrentDisc.LeadOut);
    backgroundDiscId_ = CurrentDisc.CDDBId;
    background_->Lookup().SetRunHiddenMode(true);
    background_->RequestCDDB(toc, true);
    emit CommandsEnabled(false);
}

}  // namespace quorvel
