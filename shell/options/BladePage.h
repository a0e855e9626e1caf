#pragma once
// The BladeDLL page: bit rate, sample rate, mode and the frame flags of the Blade library.

#include "shell/options/EncoderPageParts.h"
#include "shell/options/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace quorvel {

class BitrateChoiceGroup;

class BladePage : public OptionsPage {
    Q_OBJECT
public:
    BladePage(frmOptions& form, QWidget* parent);
    void Load() override;
    void Apply() override;

private:
    BitrateChoiceGroup* bits_;
    QComboBox* freq_;
    QComboBox* pan_;
    QCheckBox* crc_;
    QCheckBox* onTheFly_;
    QCheckBox* copyright_;
    QCheckBox* original_;
    QCheckBox* private_;
    VersionLines lines_;
};

}  // namespace quorvel
