/*
 * Sets the program path, the coding and a separate bit rate for each of the two codings, AAC and
 * Twin VQ. Both bit rate frames exist all the time, and ModeRule shows the one that matches the
 * mode list. A version read by the path row goes through ShowVersion, which limits the AAC rates
 * only. Load and Apply carry both rates, whichever frame is visible.
 */
#include "shell/options/PsytelPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "audio/encoders/CapabilityTable.h"
#include "audio/encoders/EncoderVersions.h"
#include "foundation/ProgramSettings.h"
#include "shell/options/BitrateChoice.h"
#include "shell/options/EncoderPageParts.h"
#include "shell/options/OptionControls.h"

namespace quorvel {

PsytelPage::PsytelPage(frmOptions& form, QWidget* parent) : OptionsPage(form, "frmCompression(4)", parent) {
    program_ = new ProgramPathRow(4, QStringLiteral("Psytel MP4"), QStringLiteral("mp4"), this);
    aacFrame_ = MakeGroup(this, "PsytelMP4Bit(0)", 1605);
    aac_ = new BitrateChoiceGroup(PsytelAACBitrates(), 2, aacFrame_);
    (new QVBoxLayout(aacFrame_))->addWidget(aac_);
    tvqFrame_ = MakeGroup(this, "PsytelMP4Bit(1)", 1606);
    tvq_ = new BitrateChoiceGroup(PsytelTVQBitrates(), 1, tvqFrame_);
    (new QVBoxLayout(tvqFrame_))->addWidget(tvq_);
    mode_ = MakeList(this, "ComboPsytelMode");
    mode_->addItems({QStringLiteral("AAC raw"), QStringLiteral("Twin VQ")});
    // The list stays hidden but still holds the coding: Load sets it, ModeRule reads it and Apply
    // stores its text.
    mode_->hide();
    stereo_ = MakeCheck(this, "CheckPsytelMP4(0)", 1134);
    // Fixed on and greyed out; neither Load nor Apply touches it.
    stereo_->setChecked(true);
    stereo_->setEnabled(false);
    hide_ = MakeCheck(this, "CheckPsytelMP4(1)", 1148);

    auto* layout = new QGridLayout(this);
    layout->addWidget(program_, 0, 0, 1, 2);
    // Both frames share the same grid cells, so only one of them may be visible at a time.
    layout->addWidget(aacFrame_, 1, 0, 3, 1);
    layout->addWidget(tvqFrame_, 1, 0, 3, 1);
    layout->addWidget(stereo_, 1, 1);
    layout->addWidget(hide_, 2, 1);
    auto* info = new QGridLayout;
    version_ = MakeVersionLines(this, 4, QStringLiteral("https://www.quorvel.example/encoders/mp4"), info, 0).Version;
    layout->addLayout(info, 4, 0, 1, 2);
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(1, 1);

    connect(program_, &ProgramPathRow::VersionRead, this, [this](const QString& v) { ShowVersion(v); });
    connect(mode_, &QComboBox::currentIndexChanged, this, [this] { ModeRule(); });
}

void PsytelPage::ShowVersion(const QString& version) {
    version_->setText(version);
    aac_->ApplyVersion(kKindPsytelAAC, version);
}

void PsytelPage::ModeRule() {
    const bool twinVq = mode_->currentText() == QLatin1String("Twin VQ");
    aacFrame_->setVisible(!twinVq);
    tvqFrame_->setVisible(twinVq);
}

void PsytelPage::Load() {
    const PsytelMP4Settings& s = AppSettings.Compression.PsytelMP4;
    program_->SetPath(s.Path);
    const QString version = GetEncoderVersion(QStringLiteral("Psytel MP4"), s.Path);
    version_->setText(version);
    aac_->LoadRate(s.AACBitRate);
    aac_->ApplyVersion(kKindPsytelAAC, version);
    tvq_->LoadRate(s.TVQBitRate);
    const int mode = mode_->findText(s.EncodeType);
    // An unknown stored type selects entry 0, "AAC raw".
    mode_->setCurrentIndex(mode >= 0 ? mode : 0);
    // Called directly because setting an index that is already current sends no signal, and both
    // frames would then stay visible.
    ModeRule();
    hide_->setChecked(s.HideConsole);
}

void PsytelPage::Apply() {
    PsytelMP4Settings& s = AppSettings.Compression.PsytelMP4;
    s.Path = program_->Path();
    s.AACBitRate = aac_->SelectedRate(s.AACBitRate);
    s.TVQBitRate = tvq_->SelectedRate(s.TVQBitRate);
    s.EncodeType = mode_->currentText();
    s.HideConsole = hide_->isChecked();
}

}  // namespace quorvel
