#include "shell/main/PropertiesBeside.h"

#include <QEvent>
#include <QListView>
#include <QScreen>
#include <QWidget>

#include "audio/files/AudioFile.h"
#include "audio/ui/PropertiesWindow.h"
#include "foundation/FileChecks.h"
#include "foundation/Paths.h"
#include "shell/browser/FileBrowser.h"

namespace quorvel {

PropertiesBeside::PropertiesBeside(QWidget* mainWindow, QWidget* browserArea, FileBrowser* browser)
    : QObject(mainWindow), main_(mainWindow), browserArea_(browserArea), browser_(browser) {
    main_->installEventFilter(this);
    connect(browser_, &FileBrowser::FileChosen, this, [this](const QString& name) {
        if (!browser_->MultipleListShown()) FileChosen(name);
    });
    // The pool page's list shows its current entry, as the tag editor's does.
    connect(browser_->FileBoxM()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (browser_->MultipleListShown()) FileChosen(ShownFileName());
    });
}

QString PropertiesBeside::ShownFileName() const {
    if (!browser_->MultipleListShown()) return browser_->SelectedFileName();
    const QModelIndex current = browser_->FileBoxM()->currentIndex();
    return current.isValid() ? current.data().toString() : QString();
}

PropertiesBeside::~PropertiesBeside() { delete window_; }

QRect PropertiesBeside::PlaceFor(const QRect& main, const QRect& browserArea, const QSize& size,
                                 const QRect& available) {
    // Beside the window, bottoms level: on the right, else on the left.
    QRect place(QPoint(main.right() + 1, main.bottom() - size.height() + 1), size);
    if (available.contains(place)) return place;
    place.moveRight(main.left() - 1);
    if (available.contains(place)) return place;
    // No room beside: the browser's bottom right corner, which holds lists only, keeps the page's controls free.
    place.moveBottomRight(browserArea.bottomRight());
    if (place.top() < available.top()) place.moveTop(available.top());
    if (place.left() < available.left()) place.moveLeft(available.left());
    return place;
}

void PropertiesBeside::Show(bool shown) {
    shown_ = shown;
    if (!shown) {
        if (window_) window_->SetSoftLoad(false);
        return;
    }
    if (!window_) {
        window_ = new MP3Propiedades;
        // A tool beside the editor: typing stays in the page.
        window_->setAttribute(Qt::WA_ShowWithoutActivating);
        window_->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        window_->setFocusPolicy(Qt::NoFocus);
        window_->SetParentForm(main_);
    }
    FileChosen(ShownFileName());
}

void PropertiesBeside::Present(bool withFile) {
    // An empty window has nothing to say: it comes up for a chosen file only.
    if (!withFile || !shown_ || !main_->isVisible()) {
        window_->SetSoftLoad(false);
        return;
    }
    Place();
    if (window_->isVisible()) return;
    QWidget* focused = main_->focusWidget();
    window_->SetSoftLoad(true);
    // Boxes that come up later belong to the main window: one owned by this window would hand the focus to it
    // when it closes.
    if (CurrentParentForm() == window_) SetCurrentParentForm(main_);
    if (focused) focused->setFocus();
}

void PropertiesBeside::Place() {
    if (!window_ || !main_->isVisible()) return;
    const QScreen* screen = main_->screen();
    if (!screen) return;
    window_->adjustSize();
    const QRect browser(browserArea_->mapToGlobal(QPoint(0, 0)), browserArea_->size());
    const QRect place =
        PlaceFor(main_->frameGeometry(), browser, window_->frameGeometry().size(), screen->availableGeometry());
    window_->move(place.topLeft());
}

void PropertiesBeside::FileChosen(const QString& name) {
    if (!window_) return;
    const QString path = JoinPath(browser_->Path(), name);
    if (name.isEmpty() || !FileExists(path)) {
        window_->UpdateWindowWithObject(static_cast<const cFile*>(nullptr));
        Present(false);
        return;
    }
    cFile file;
    file.SetFullFileName(path);
    file.Identify();
    window_->UpdateWindowWithObject(&file);
    Present(true);
}

bool PropertiesBeside::eventFilter(QObject* watched, QEvent* event) {
    if (watched == main_ && shown_ &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        if (event->type() == QEvent::Show && window_ && !window_->isVisible())
            FileChosen(ShownFileName());
        else
            Place();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorvel
