#pragma once
// The L3Enc page: the program, its bit rate and its four switches.

#include "shell/options/OptionsPage.h"

class QCheckBox;
class QLabel;

namespace quorvel {

class BitrateChoiceGroup;
class ProgramPathRow;

class L3EncPage : public OptionsPage {
    Q_OBJECT
public:
    L3EncPage(frmOptions& form, QWidget* parent);
    void Load() override;
    void Apply() override;
    ProgramPathRow* Program() const { return program_; }
    BitrateChoiceGroup* Bitrates() const { return bits_; }

private:
    void ShowVersion(const QString& version);

    ProgramPathRow* program_;
    BitrateChoiceGroup* bits_;
    QCheckBox* checks_[4];
    QLabel* version_;
};

}  // namespace quorvel
