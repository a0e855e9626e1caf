#pragma once
// The list of discs a CDDB server offered: title, category and disc id. A click makes the choice blink, so
// the user sees which disc is being read, then reports it.

#include <QTreeWidget>

#include <vector>

#include "cd/cddb/CddbLookupHost.h"

namespace quorvel {

class CDDBMatchList : public QTreeWidget {
    Q_OBJECT
public:
    explicit CDDBMatchList(QWidget* parent = nullptr);
    void SetMatches(const std::vector<CddbMatch>& matches);

signals:
    void MatchChosen(int index);

private:
    void OnClicked(QTreeWidgetItem* item);
};

}  // namespace quorvel
