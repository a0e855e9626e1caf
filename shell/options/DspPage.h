#pragma once
// The Pre-Process page: file dates, silence trimming and normalising with its level limits.

#include "shell/options/OptionsPage.h"

class QCheckBox;
class QLabel;
class QSpinBox;

namespace quorvel {

class DspPage : public OptionsPage {
    Q_OBJECT
public:
    DspPage(frmOptions& form, QWidget* parent);
    void Load() override;
    void Apply() override;

    // 20 log10 of the level `percent` stands for, as the label shows it; empty where there is no level.
    static QString DecibelText(const QString& percentText);

private:
    void NormalizeRule();
    void PercentRule();
    void BiggerRule();
    void LowerRule();

    QCheckBox* preserve_;
    QCheckBox* trim_[2];
    QCheckBox* normalize_;
    QSpinBox* percent_;
    QSpinBox* bigger_;
    QSpinBox* lower_;
    QLabel* decibels_;
    QWidget* levels_;
};

}  // namespace quorvel
