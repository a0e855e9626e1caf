#include "shell/pages/audiopool/AudioPoolPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

AudioPoolPage::AudioPoolPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AppFrame_2"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("PageTitle_2"));
    title->setProperty("tag", 1276);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addStretch(1);
}

}  // namespace quorvel
