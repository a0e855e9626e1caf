#pragma once
// The CDDB window: shows one lookup's progress, the server contacted and, when the server offers several
// discs, the list to choose from. The lookup itself knows no widgets; this window is its host.

#include <QDialog>

#include "cd/cddb/CddbLookup.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QStatusBar;
class QToolButton;

namespace quorvel {

class CDDBMatchList;

class CDDBForm : public QDialog, public CddbLookupHost {
    Q_OBJECT
public:
    explicit CDDBForm(QWidget* parent = nullptr);
    ~CDDBForm() override;

    CddbLookup& Lookup() { return lookup_; }
    void RequestCDDB(const QString& tocText, bool useBadCDDBId) { lookup_.RequestCDDB(tocText, useBadCDDBId); }
    void Cancel() { lookup_.Cancel(); }
    bool Ready() const { return lookup_.Ready(); }

    void ShowContact(const QString& contact, const QString& discId) override;
    void ShowStatus(const QString& text) override;
    void ShowStep(int step) override;
    void LogDialogue(bool sent, const QString& line) override;
    void ShowMessage(bool isError, const QString& text) override;
    void ChooseMatch(const std::vector<CddbMatch>& matches) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void CancelBut_Click();
    void CDDBLogo_Click();

private:
    CddbLookup lookup_;
    QLabel* contactInfo_;
    QLabel* requestString_;
    QStatusBar* status_;
    QProgressBar* progress_;
    CDDBMatchList* list_;
    QListWidget* dialogue_[2];
    QWidget* cancel_;
    QToolButton* logo_;
    bool flat_ = false;
};

}  // namespace quorvel
