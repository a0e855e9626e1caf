#pragma once
// The Psytel MP4 page: the program, and the bit rate of each of its two codings.

#include "shell/options/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace quorvel {

class BitrateChoiceGroup;
class ProgramPathRow;

class PsytelPage : public OptionsPage {
    Q_OBJECT
public:
    PsytelPage(frmOptions& form, QWidget* parent);
    void Load() override;
    void Apply() override;
    ProgramPathRow* Program() const { return program_; }

private:
    void ShowVersion(const QString& version);
    void ModeRule();

    ProgramPathRow* program_;
    BitrateChoiceGroup* aac_;
    BitrateChoiceGroup* tvq_;
    QGroupBox* aacFrame_;
    QGroupBox* tvqFrame_;
    QComboBox* mode_;
    QCheckBox* stereo_;
    QCheckBox* hide_;
    QLabel* version_;
};

}  // namespace quorvel
