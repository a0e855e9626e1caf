#pragma once
// The LameDLL page: a fixed bit rate or a variable one between two limits, sample rate, mode, quality and frame
// flags, kept to the combinations the capability table allows for the library's engine version.

#include "shell/options/EncoderPageParts.h"
#include "shell/options/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace quorvel {

class BitrateChoiceGroup;
class QualitySlider;

class LamePage : public OptionsPage {
    Q_OBJECT
public:
    LamePage(frmOptions& form, QWidget* parent);
    void Load() override;
    void Apply() override;
    // The rules that wait for the whole dialog to be filled.
    void AfterLoad();

private:
    void VbrRule();
    void BitrateRule();
    void SampleRateRule();
    void MaximumRule();
    void MinimumRule();
    QString Check(int rate, int sampleRate) const;
    void SelectSampleRate(int rate);

    BitrateChoiceGroup* bits_;
    QGroupBox* fixedFrame_;
    QGroupBox* vbrFrame_;
    QComboBox* maxRate_;
    QComboBox* minRate_;
    QComboBox* freq_;
    QComboBox* pan_;
    QCheckBox* crc_;
    QCheckBox* onTheFly_;
    QCheckBox* copyright_;
    QCheckBox* original_;
    QCheckBox* private_;
    QCheckBox* vbr_;
    QualitySlider* slider_;
    QRadioButton* quality_[3];
    VersionLines lines_;
    QLabel* mpegLevel_;
    int ruleDepth_ = 0;
};

}  // namespace quorvel
