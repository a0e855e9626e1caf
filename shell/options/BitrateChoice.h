#pragma once
// The bit-rate choice of an encoder page: one option button per rate of a table ("128000 Bps"), at most one
// set, enabled by what the encoder's version accepts.

#include <QWidget>

#include <vector>

#include "shell/options/OptionTables.h"

class QRadioButton;
class QButtonGroup;

namespace quorvel {

class BitrateChoiceGroup : public QWidget {
    Q_OBJECT
public:
    BitrateChoiceGroup(const BitrateList& list, int columns, QWidget* parent);

    int Count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
    int RateAt(int index) const;
    // Sets the button of `rate`; false (and nothing changed) when the table does not list it.
    bool SelectRate(int rate);
    void SelectIndex(int index);
    void ClearSelection();
    // The stored rate of a page: its button, else the table's default (which may be none).
    void LoadRate(int storedRate);
    // The index of the first set button, 0 when none is.
    int SelectedIndex() const;
    bool HasSelection() const;
    // The rate of the set button; `otherwise` when none is set.
    int SelectedRate(int otherwise = 0) const;
    // Enables the rates the encoder's capability row allows; a set button that had to go gives way to the
    // table's fallback.
    void ApplyVersion(int kind, const QString& version);
    // Enables or disables every button at once.
    void SetButtonsEnabled(bool enabled);
    std::vector<int> Rates() const { return list_.Rates; }

signals:
    // A button was set by the user or by code.
    void RateChosen(int index);

private:
    const BitrateList& list_;
    std::vector<QRadioButton*> buttons_;
    QButtonGroup* group_;
};

}  // namespace quorvel
