/*
 * Fills a three-column tree with the offered discs and turns a click on a row into one MatchChosen
 * signal carrying that row's index. The list accepts clicks between SetMatches, which enables it,
 * and the first click, which disables it again, so a new choice needs a new fill.
 */
#include "cd/ui/CDDBMatchList.h"

#include <QHeaderView>

#include "desktop/Wait.h"

namespace quorvel {

namespace {

constexpr int kBlinks = 5;
constexpr int kBlinkMs = 50;

}  // namespace

CDDBMatchList::CDDBMatchList(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("CDDBList"));
    setColumnCount(3);
    setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Category"), QStringLiteral("Disc id")});
    setRootIsDecorated(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    setEnabled(false);
    connect(this, &QTreeWidget::itemClicked, this, &CDDBMatchList::OnClicked);
}

void CDDBMatchList::SetMatches(const std::vector<CddbMatch>& matches) {
    clear();
    for (const CddbMatch& match : matches) new QTreeWidgetItem(this, {match.Title, match.Category, match.DiscId});
    setEnabled(true);
}

void CDDBMatchList::OnClicked(QTreeWidgetItem* item) {
    if (!item || !isEnabled()) return;
    setEnabled(false);  // one choice only
    // Five rounds of two 50 ms waits hold the signal back for about half a second, and the row
    // ends up selected.
    for (int i = 0; i < kBlinks; ++i) {
        item->setSelected(false);
        repaint();
        WaitFor(kBlinkMs);
        item->setSelected(true);
        repaint();
        WaitFor(kBlinkMs);
    }
    emit MatchChosen(indexOfTopLevelItem(item));
}

}  // namespace quorvel
