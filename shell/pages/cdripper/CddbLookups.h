#pragma once
// Naming the disc of the CD ripper page from CDDB: the lookup the user starts, which shows the CDDB window
// and asks before it stores the result, and the background lookup that a timer starts for a newly shown disc
// without titles, whose result goes straight into the album database.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace quorvel {

class CDDBForm;
class CdRipperPage;

class CddbLookups : public QObject {
    Q_OBJECT
public:
    CddbLookups(CdRipperPage* page, QWidget* owner);
    ~CddbLookups() override;

    // The CDDB command (button, CD menu, toolbar).
    void ManualLookup();
    // One tick of the background timer.
    void BackgroundTick();
    QTimer* Timer() const { return timer_; }
    // Opens the options dialog modally on its CDDB page, for the e-mail address the lookup needs.
    void SetCddbOptionsOpener(std::function<void()> open) { openCddbOptions_ = std::move(open); }
    bool BackgroundRunning() const { return background_ != nullptr; }

signals:
    // The CDDB commands are available (false while a background lookup runs).
    void CommandsEnabled(bool enabled);

private:
    void FinishBackground();

    CdRipperPage* page_;
    QWidget* owner_;
    QTimer* timer_;
    std::function<void()> openCddbOptions_;
    std::unique_ptr<CDDBForm> background_;
    // The disc the running background lookup is for, and the one the last decision was taken for.
    QString backgroundDiscId_;
    QString decidedId_;
    // A finished lookup's refresh that waits for the running job to end.
    bool refreshPending_ = false;
};

}  // namespace quorvel
