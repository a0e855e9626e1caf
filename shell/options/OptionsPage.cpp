/*
 * Gives each options page its object name and form, and wraps pages for scrolling.
 */
#include "shell/options/OptionsPage.h"

#include <QScrollArea>

namespace quorvel {

OptionsPage::OptionsPage(frmOptions& form, const char* name, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QString::fromLatin1(name));
}

QWidget* ScrollablePage(QWidget* page) {
    // Created without a parent, so the caller must place it; it owns the page.
    auto* area = new QScrollArea;
    area->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    return area;
}

}  // namespace quorvel
