#pragma once
// The about box: the program's name, version and purpose, the system it runs on, the notices, the star logo,
// the maker's addresses, and a button that starts the desktop's system information program.

#include <QDialog>

class QLabel;

namespace quorvel {

class LinkLabel;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner = nullptr);
    ~frmAbout() override;

    // Opens the box modally over `owner`, centred on it.
    static void ShowModal(QWidget* owner);

public slots:
    // Starts the system information program, or says that there is none.
    void ShowSystemInfo();

protected:
    // Enter accepts the box, as its Accept button is the suite's own and no dialog default.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* NewLabel(const char* name, int textId = 0);
    LinkLabel* NewLink(const char* name, const QString& address);

    bool flat_ = false;
};

}  // namespace quorvel
