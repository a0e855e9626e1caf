#pragma once
// The Compression page: which encoder compresses, where the files go, and the tag defaults.

#include "shell/options/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace quorvel {

class CompressionPage : public OptionsPage {
    Q_OBJECT
public:
    CompressionPage(frmOptions& form, QWidget* parent);
    void Load() override;
    void Apply() override;

signals:
    // The user or the load chose an encoder in the list.
    void SoftwareChosen(const QString& name);

private:
    QComboBox* software_;
    QLineEdit* outPath_;
    QCheckBox* deleteAfter_;
    QCheckBox* newDir_;
};

}  // namespace quorvel
