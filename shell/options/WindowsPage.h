#pragma once
// The Windows page: a codec of the compression manager, one of its format tags and formats, the output
// extension and the conversion quality.

#include "audio/encoders/AcmCatalog.h"
#include "shell/options/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quorvel {

class WindowsPage : public OptionsPage {
    Q_OBJECT
public:
    WindowsPage(frmOptions& form, QWidget* parent);
    void Load() override;
    void Apply() override;

private:
    enum class FormatKind { Mp3, Other };
    void CodecRule();
    void FormatRule();
    void UpdateACMExtensionList(FormatKind kind);
    void ExtensionEdited(const QString& text);
    void ExtensionValidated();
    int ChosenTag() const;

    QComboBox* codecs_;
    QComboBox* tags_;
    QComboBox* formats_;
    QComboBox* extension_;
    QRadioButton* quality_[2];
    QCheckBox* onTheFly_;
    QPushButton* info_;
    ACMFormatCatalog catalog_;
    bool loading_ = false;
    QString customExtension_;
};

}  // namespace quorvel
