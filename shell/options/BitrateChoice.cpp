/*
 * Lays out one option button per table rate and translates between stored rates, table indexes and
 * buttons. A button's group id, its place in buttons_ and its rate's place in the table are the
 * same number, and every lookup relies on that. A page loads its stored rate first and applies the
 * encoder version afterwards, because the second step judges the button already set.
 */
#include "shell/options/BitrateChoice.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include "audio/encoders/CapabilityTable.h"

namespace quorvel {

// Only a reference to the table is kept, so it must outlive the widget; columns must be at least
// 1.
BitrateChoiceGroup::BitrateChoiceGroup(const BitrateList& list, int columns, QWidget* parent)
    : QWidget(parent), list_(list), group_(new QButtonGroup(this)) {
    setObjectName(QString::fromLatin1(list.Name));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    // Rounds up and fills downwards: 14 rates in 3 columns give 5 rows, so index 7 lands in row 2,
    // column 1.
    const int rows = (static_cast<int>(list.Rates.size()) + columns - 1) / columns;
    for (std::size_t i = 0; i < list.Rates.size(); ++i) {
        auto* button = new QRadioButton(QStringLiteral("%1 Bps").arg(list.Rates[i]), this);
        button->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(list.Name)).arg(i));
        const int index = static_cast<int>(i);
        grid->addWidget(button, index % rows, index / rows);
        group_->addButton(button, index);
        buttons_.push_back(button);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // The group also reports the button that goes off; without this test one change would emit
        // twice.
        if (on) emit RateChosen(id);
    });
}

int BitrateChoiceGroup::RateAt(int index) const { return list_.Rates.at(static_cast<std::size_t>(index)); }

bool BitrateChoiceGroup::SelectRate(int rate) {
    for (int i = 0; i < Count(); ++i)
        if (RateAt(i) == rate) {
            SelectIndex(i);
            return true;
        }
    return false;
}

void BitrateChoiceGroup::SelectIndex(int index) {
    if (index >= 0 && index < Count()) Button(index)->setChecked(true);
}

void BitrateChoiceGroup::ClearSelection() {
    // An exclusive group refuses to uncheck its set button, so exclusivity is lifted for the loop.
    group_->setExclusive(false);
    for (QRadioButton* button : buttons_) button->setChecked(false);
    group_->setExclusive(true);
}

void BitrateChoiceGroup::LoadRate(int storedRate) {
    if (SelectRate(storedRate)) return;
    if (list_.DefaultIndex >= 0)
        SelectIndex(list_.DefaultIndex);
    else
        ClearSelection();
}

int BitrateChoiceGroup::SelectedIndex() const {
    for (int i = 0; i < Count(); ++i)
        if (Button(i)->isChecked()) return i;
    return 0;
}

bool BitrateChoiceGroup::HasSelection() const { return group_->checkedButton() != nullptr; }

int BitrateChoiceGroup::SelectedRate(int otherwise) const {
    return HasSelection() ? RateAt(SelectedIndex()) : otherwise;
}

void BitrateChoiceGroup::ApplyVersion(int kind, const QString& version) {
    std::vector<BitrateChoice> choices;
    choices.reserve(buttons_.size());
    for (QRadioButton* button : buttons_) choices.push_back({button->text(), button->isEnabled(), button->isChecked()});
    const bool kept = EnableBitrateOptions(kind, version, choices);
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setEnabled(choices[i].Enabled);
    if (!kept) {
        ClearSelection();
        // SelectIndex ignores an index outside the table, so a negative fallback leaves no button
        // set.
        SelectIndex(list_.FallbackIndex);
    }
}

void BitrateChoiceGroup::SetButtonsEnabled(bool enabled) {
    for (QRadioButton* button : buttons_) button->setEnabled(enabled);
}

}  // namespace quorvel
