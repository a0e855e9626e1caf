/*
 * A label that behaves as a link: a left click or a key press emits Clicked and then opens the
 * stored address. SetAddress keeps the full address for opening and the tooltip, while the text
 * may be shorter. Underline and colour are applied at construction and restored from changeEvent
 * when the font or palette changes.
 */
#include "shell/about/LinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "foundation/ui/DesktopActions.h"

namespace quorvel {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    UpdateColour();
}

void LinkLabel::SetAddress(const QString& address) {
    address_ = address;
    QString shown = address;
    // The prefix is 7 characters long; it is dropped from the visible text only, so OpenURL still
    // receives it.
    if (shown.startsWith(QLatin1String("mailto:"))) shown.remove(0, 7);
    setText(shown);
    setToolTip(address);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The release must fall inside the label, so dragging off it before letting go cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Clicked(address_);
        OpenURL(address_);
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit Clicked(address_);
        OpenURL(address_);
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::changeEvent(QEvent* event) {
    // setFont and setPalette can bring further change events back here; the underline test and the
    // colour test in UpdateColour end that loop.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        // Relabelling hands every widget the language's font; a link stays underlined.
        if (!font().underline()) {
            QFont underlined = font();
            underlined.setUnderline(true);
            setFont(underlined);
        }
        if (event->type() == QEvent::PaletteChange) UpdateColour();
    }
    QLabel::changeEvent(event);
}

void LinkLabel::UpdateColour() {
    const QColor link = palette().color(QPalette::Link);
    if (palette().color(QPalette::WindowText) == link) return;
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, link);
    setPalette(colours);
}

}  // namespace quorvel
