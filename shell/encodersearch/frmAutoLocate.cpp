/*
 * Turns Cancel, a close request and Escape into one flag while a window shows the folder being
 * searched. Start clears the flags and shows the window; after that ShowFolder updates the path,
 * and Cancelled handles waiting input before it returns the flag. Finish hides the window.
 */
#include "shell/encodersearch/frmAutoLocate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/Texts.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/NotifyStyleForm.h"

namespace quorvel {

frmAutoLocate::frmAutoLocate(QWidget* owner) : QDialog(owner, Qt::Tool), owner_(owner) {
    setObjectName(QStringLiteral("AutoLocate"));
    setProperty(kTextTagProperty, 1154);
    folder_ = new QLabel(this);
    folder_->setObjectName(QStringLiteral("LabelAutoLocate"));
    folder_->setMinimumWidth(360);
    folder_->setTextFormat(Qt::PlainText);
    // The folder takes the room the window has and never widens it: a long one is shortened in its middle.
    folder_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* busy = new QProgressBar(this);
    busy->setObjectName(QStringLiteral("LocateAnimation"));
    // Equal minimum and maximum make the bar show movement instead of a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("ButCancel"));
    cancel_->setProperty(kTextTagProperty, kTextCancel);
    cancel_->setCursor(Qt::ArrowCursor);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(busy);
    layout->addWidget(folder_);
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    connect(cancel_, &QPushButton::clicked, this, [this] { CancelOperation = true; });
    ApplyLanguage(this);
    setCursor(Qt::BusyCursor);
}

void frmAutoLocate::Start() {
    CancelOperation = false;
    finished_ = false;
    // Window-modal: the owner takes no input while the search runs, but keeps painting.
    setWindowModality(Qt::WindowModal);
    if (owner_) CenterForm(this, owner_);
    show();
    // Gives the window a chance to appear before the caller goes on with its work.
    QApplication::processEvents();
}

void frmAutoLocate::Finish() {
    // Raised here too, so a Cancelled call made after the end still answers true.
    CancelOperation = true;
    finished_ = true;
    hide();
}

void frmAutoLocate::ShowFolder(const QString& folder) {
    // The full path is kept because the label holds only the shortened text, which could not be
    // lengthened again in a wider window.
    shownFolder_ = folder;
    ShortenFolder();
}

void frmAutoLocate::ShortenFolder() {
    folder_->setText(folder_->fontMetrics().elidedText(shownFolder_, Qt::ElideMiddle, folder_->contentsRect().width()));
}

void frmAutoLocate::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ShortenFolder();
}

bool frmAutoLocate::Cancelled() {
    // A click on Cancel waits in the event queue; without this call the flag would not change
    // during a search on this thread.
    QApplication::processEvents();
    return CancelOperation;
}

void frmAutoLocate::closeEvent(QCloseEvent* event) {
    if (!finished_) {
        CancelOperation = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape arrives here, and the base class would hide the window at once.
void frmAutoLocate::reject() { CancelOperation = true; }

}  // namespace quorvel
