#pragma once
// A main window for the windows that reach it: a plain widget with the main window's link.

#include <QWidget>

#include "foundation/MainFormLink.h"

namespace quorvel::testing {

class FakeMainWindow : public QWidget, public MainFormLink {
public:
    FakeMainWindow() { SetMainForm(this); }
    ~FakeMainWindow() override { SetMainForm(nullptr); }
    QString MainWindowCaption() const override { return QStringLiteral("Quorvel"); }
    void SetCaption(const QString& caption) override { setWindowTitle(caption); }
    bool IsTrackSelected(int) const override { return false; }
    void RefreshListAudioPool() override {}
    void RefreshAudioPoolStatusBar() override {}
};

}  // namespace quorvel::testing
