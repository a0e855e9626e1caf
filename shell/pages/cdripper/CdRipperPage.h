#pragma once
// The CD ripper page: frame 1 of the main window. Its controls come with the page's own work; until then it shows
// its title only, and offers no command it cannot carry out.

#include <QWidget>

namespace quorvel {

class CdRipperPage : public QWidget {
    Q_OBJECT
public:
    explicit CdRipperPage(QWidget* parent = nullptr);

    // The page's one-time preparation.
    void InitOnce() { initialised_ = true; }
    bool Initialised() const { return initialised_; }

private:
    bool initialised_ = false;
};

}  // namespace quorvel
