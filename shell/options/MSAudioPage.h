#pragma once
// The MSAudio page: bit rate, sample rate and mode of the Windows Media Audio writer, kept to combinations the
// capability table allows and to bit rates the writer can make.

#include "shell/options/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace quorvel {

class BitrateChoiceGroup;

class MSAudioPage : public OptionsPage {
    Q_OBJECT
public:
    MSAudioPage(frmOptions& form, QWidget* parent);
    void Load() override;
    void Apply() override;

private:
    void BitrateRule();
    // `nested`: run by another rule, which already handles the other list.
    void ListRule(QComboBox* changed, bool nested);
    void DisableUnencodableRates();
    QString Check() const;

    BitrateChoiceGroup* bits_;
    QComboBox* freq_;
    QComboBox* pan_;
    QCheckBox* onTheFly_;
    QLabel* version_;
    int ruleDepth_ = 0;
};

}  // namespace quorvel
