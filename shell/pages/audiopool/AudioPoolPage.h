#pragma once
// The audio pool page: frame 2 of the main window. Its controls come with the page's own work; until then it shows
// its title only, and offers no command it cannot carry out.

#include <QWidget>

namespace quorvel {

class AudioPoolPage : public QWidget {
    Q_OBJECT
public:
    explicit AudioPoolPage(QWidget* parent = nullptr);

    // The page's one-time preparation.
    void InitOnce() { initialised_ = true; }
    bool Initialised() const { return initialised_; }

private:
    bool initialised_ = false;
};

}  // namespace quorvel
