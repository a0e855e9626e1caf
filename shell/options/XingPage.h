#pragma once
// The XingMP3 page: bit rate, sample rate, mode, variable bit rate and frame flags of the Xing encoder.

#include "shell/options/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace quorvel {

class BitrateChoiceGroup;
class QualitySlider;

class XingPage : public OptionsPage {
    Q_OBJECT
public:
    XingPage(frmOptions& form, QWidget* parent);
    void Load() override;
    void Apply() override;

private:
    void VbrRule();

    BitrateChoiceGroup* bits_;
    QComboBox* freq_;
    QComboBox* pan_;
    QCheckBox* onTheFly_;
    QCheckBox* vbr_;
    QualitySlider* slider_;
    QCheckBox* copyright_;
    QCheckBox* original_;
    QLabel* version_;
};

}  // namespace quorvel
