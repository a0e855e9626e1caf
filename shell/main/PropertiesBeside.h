#pragma once
// The file properties window beside the main window while a page with the file browser is shown: it sits
// right of the main window, bottom edges level, and where the screen has no room there, over the browser's
// bottom right corner; it never covers a page's controls and never takes the focus.

#include <QObject>
#include <QRect>

namespace quorvel {

class FileBrowser;
class MP3Propiedades;

class PropertiesBeside : public QObject {
    Q_OBJECT
public:
    // `browserArea`: the part of the main window the window may cover when there is no room beside it.
    PropertiesBeside(QWidget* mainWindow, QWidget* browserArea, FileBrowser* browser);
    ~PropertiesBeside() override;

    // The page shown has a file list (or has none): the window is beside it, in its place, while a file of
    // that list is chosen.
    void Show(bool shown);
    MP3Propiedades* Window() const { return window_; }
    // Where the window goes for a main window at `main` (frame included), on a screen with `available` room.
    static QRect PlaceFor(const QRect& main, const QRect& browserArea, const QSize& size, const QRect& available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    void Present(bool withFile);
    QString ShownFileName() const;
    void FileChosen(const QString& name);

    QWidget* main_;
    QWidget* browserArea_;
    FileBrowser* browser_;
    MP3Propiedades* window_ = nullptr;
    bool shown_ = false;
};

}  // namespace quorvel
