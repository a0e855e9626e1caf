/*
 * Joins the path row, the bit-rate group and four switches into a page over
 * AppSettings.Compression.L3Enc. When the path row reports a version, ShowVersion passes it to the
 * label and the bit-rate group; Load does the same directly. Apply collects the state of the
 * widgets.
 */
#include "shell/options/L3EncPage.h"

#include <QCheckBox>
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

L3EncPage::L3EncPage(frmOptions& form, QWidget* parent) : OptionsPage(form, "frmCompression(1)", parent) {
    program_ = new ProgramPathRow(1, QStringLiteral("L3Enc"), QStringLiteral("l3enc"), this);
    auto* bitsFrame = MakeGroup(this, "FrameL3EncBits", 1132);
    bits_ = new BitrateChoiceGroup(L3EncBitrates(), 3, bitsFrame);
    (new QVBoxLayout(bitsFrame))->addWidget(bits_);
    // The index order is CRC, HQ, DownMix, HideConsole. The array in Load and the assignments in
    // Apply rely on it, so a new or moved switch has to be changed in all three places.
    checks_[0] = MakeCheck(this, "CheckCompL3Enc(0)", 1151);
    checks_[1] = MakeCheck(this, "CheckCompL3Enc(1)", 1152);
    checks_[2] = MakeCheck(this, "CheckCompL3Enc(2)", 1153);
    checks_[3] = MakeCheck(this, "CheckCompL3Enc(3)", 1148);

    auto* layout = new QGridLayout(this);
    layout->addWidget(program_, 0, 0, 1, 2);
    layout->addWidget(bitsFrame, 1, 0, 5, 1);
    for (int i = 0; i < 4; ++i) layout->addWidget(checks_[i], 1 + i, 1);
    auto* info = new QGridLayout;
    version_ = MakeVersionLines(this, 1, QStringLiteral("https://www.quorvel.example/encoders/l3enc"), info, 0).Version;
    layout->addLayout(info, 6, 0, 1, 2);
    layout->setRowStretch(7, 1);
    layout->setColumnStretch(1, 1);

    connect(program_, &ProgramPathRow::VersionRead, this, [this](const QString& v) { ShowVersion(v); });
}

// Label and bit rates are updated together, because Apply later stores the label's text as the
// version that belongs to the path.
void L3EncPage::ShowVersion(const QString& version) {
    version_->setText(version);
    bits_->ApplyVersion(kKindL3Enc, version);
}

void L3EncPage::Load() {
    L3EncSettings& s = AppSettings.Compression.L3Enc;
    program_->SetPath(s.Path);
    // The version is read afresh from the program, which may have been replaced since the settings
    // were saved. As `s` is a reference, the stored version changes here already, before any
    // Apply.
    s.Version = GetEncoderVersion(QStringLiteral("L3Enc"), s.Path);
    version_->setText(s.Version);
    bits_->LoadRate(s.BitRate);
    // A False field leaves the box as the form has it.
    const bool values[] = {s.CRC, s.HQ, s.DownMix, s.HideConsole};
    for (int i = 0; i < 4; ++i)
        if (values[i]) checks_[i]->setChecked(true);
    bits_->ApplyVersion(kKindL3Enc, s.Version);
}

void L3EncPage::Apply() {
    L3EncSettings& s = AppSettings.Compression.L3Enc;
    s.Path = program_->Path();
    s.Version = version_->text().trimmed();
    s.BitRate = bits_->SelectedRate(s.BitRate);
    s.CRC = checks_[0]->isChecked();
    s.HQ = checks_[1]->isChecked();
    s.DownMix = checks_[2]->isChecked();
    s.HideConsole = checks_[3]->isChecked();
}

}  // namespace quorvel
