#pragma once
// The MP3Enc page: the program, bit rate, sample rate, quality and switches.

#include "shell/options/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace quorvel {

class BitrateChoiceGroup;
class ProgramPathRow;

class MP3EncPage : public OptionsPage {
    Q_OBJECT
public:
    MP3EncPage(frmOptions& form, QWidget* parent);
    void Load() override;
    void Apply() override;
    ProgramPathRow* Program() const { return program_; }

private:
    void ShowVersion(const QString& version);

    ProgramPathRow* program_;
    BitrateChoiceGroup* bits_;
    QCheckBox* crc_;
    QCheckBox* mono_;
    QCheckBox* hide_;
    QCheckBox* noIStereo_;
    QSpinBox* quality_;
    QComboBox* freq_;
    QLabel* version_;
};

}  // namespace quorvel
