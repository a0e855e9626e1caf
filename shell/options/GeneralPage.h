#pragma once
// The General page: file names, screen saver, AutoPlay, power off when a job ends, splash screen.

#include "shell/options/OptionsPage.h"

class QCheckBox;
class QRadioButton;

namespace quorvel {

class GeneralPage : public OptionsPage {
    Q_OBJECT
public:
    GeneralPage(frmOptions& form, QWidget* parent);
    void Load() override;
    void Apply() override;

private:
    void PowerOffRule();

    QCheckBox* replaceUnderscore_;
    QCheckBox* disableScreenSaver_;
    QCheckBox* disableAutoplay_;
    QCheckBox* powerOff_;
    QRadioButton* powerOffMethod_[2];
    QCheckBox* showSplash_;
};

}  // namespace quorvel
