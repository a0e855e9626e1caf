#pragma once
// The small window shown while an encoder program is searched for: the folder being looked at, and Cancel.
// A close request only asks the search to stop; the search closes the window when it has.

#include <QDialog>

#include "foundation/FileSearch.h"

class QLabel;
class QPushButton;

namespace quorvel {

class frmAutoLocate : public QDialog, public FileSearchMonitor {
    Q_OBJECT
public:
    explicit frmAutoLocate(QWidget* owner);

    bool CancelOperation = false;

    // Shows the window over its owner, which takes no input while the search runs.
    void Start();
    // Ends the search: the window closes.
    void Finish();

    void ShowFolder(const QString& folder) override;
    bool Cancelled() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    void ShortenFolder();

    QLabel* folder_;
    QString shownFolder_;
    QPushButton* cancel_;
    QWidget* owner_;
    bool finished_ = false;
};

}  // namespace quorvel
