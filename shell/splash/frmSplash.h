#pragma once
// The window shown while the program starts: the program's name, version, maker and notices on the program's
// artwork. Any click on it and any key close it.

#include <QWidget>

class QLabel;

namespace quorvel {

// True once the splash has been closed, or when start-up shows none; start-up waits for it.
extern bool SplashDone;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    ~frmSplash() override;

    // Marks the splash done and unloads it; the main window, when there is one, gets the focus back.
    void CloseSplash();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* AddLabel(const char* name, int textId = 0);

    bool closing_ = false;
};

}  // namespace quorvel
