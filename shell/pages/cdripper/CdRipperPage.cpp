#include "shell/pages/cdripper/CdRipperPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

CdRipperPage::CdRipperPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AppFrame_1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("PageTitle_1"));
    title->setProperty("tag", 1061);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addStretch(1);
}

}  // namespace quorvel
