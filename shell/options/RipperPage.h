#pragma once
// The CD Audio Ripper page. Its drive controls write the chosen drive's settings into the drive layer as soon
// as a value is complete; the dialog's Cancel puts back the copy taken when it loaded. The other controls
// reach AppSettings only when the dialog applies.

#include "shell/options/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quorvel {

class RipperPage : public OptionsPage {
    Q_OBJECT
public:
    RipperPage(frmOptions& form, QWidget* parent);
    void Load() override;
    void Apply() override;
    // Fills the drive controls of drive n (1-based).
    void ShowDriveSettings(int n);
    // The drive the page's controls are for (1-based; 0 when there is none).
    int ChosenDrive() const;

private:
    void ReadModeRule();
    void SectorsRule();
    void OverlapRule();
    void RetriesRule();
    void BurstRule();
    void BurstLabelRule();
    void SpinUpRule();
    void CDTextRule();
    void AutoRefreshRule(bool validating);
    void NameStyleRule();
    void Preview();
    void BrowseOutPath();

    QComboBox* cdSelect_;
    QComboBox* workAs_;
    QComboBox* readMode_;
    QComboBox* speed_;
    QCheckBox* readCDText_;
    QSpinBox* sectors_;
    QSpinBox* overlap_;
    QSpinBox* retries_;
    QSpinBox* burst_;
    QSpinBox* spinUp_;
    QLabel* overlapLabel_;
    QLabel* retriesLabel_;
    QLabel* burstLabel_;
    QPushButton* mmcCaps_;
    QCheckBox* reset_;
    QCheckBox* autoRefresh_;
    QLineEdit* refresh_;
    QCheckBox* preallocate_;
    QRadioButton* nameStyle_[2];
    QLineEdit* customMask_;
    QComboBox* nameStyles_;
    QLabel* maskHelp_[2];
    QLabel* simulation_;
    QLineEdit* outPath_;
    QCheckBox* newDir_;
    QCheckBox* simulate_;
    QCheckBox* autoTagShow_;
    bool showingDrive_ = false;
};

}  // namespace quorvel
