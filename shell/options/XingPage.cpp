/*
 * Edits the settings of the Xing encoder. The constructor builds the controls and fills the lists,
 * Load copies AppSettings.Compression.Xing into them and switches some of them off when the
 * plug-in does not validate, and Apply writes the controls back. Load has to run before Apply,
 * because Apply stores whatever the controls hold, the version label included.
 */
#include "shell/options/XingPage.h"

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
#include "shell/options/EncoderPresence.h"
#include "shell/options/OptionControls.h"

namespace quorvel {

XingPage::XingPage(frmOptions& form, QWidget* parent) : OptionsPage(form, "frmCompression(6)", parent) {
    auto* bitsFrame = MakeGroup(this, "FrameXingBits", 1132);
    bits_ = new BitrateChoiceGroup(XingBitrates(), 3, bitsFrame);
    (new QVBoxLayout(bitsFrame))->addWidget(bits_);
    freq_ = MakeList(this, "ComboXingFreq");
    pan_ = MakeList(this, "ComboXingPan");
    FillList(freq_, XingSampleRates());
    FillList(pan_, XingModes());
    onTheFly_ = MakeCheck(this, "CheckXingOnTheFly", 1245);
    vbr_ = MakeCheck(this, "CheckXingVBR", 1604);
    slider_ = new QualitySlider("SlideXingVBR", this);
    copyright_ = MakeCheck(this, "CheckXingCopyright", 1304);
    original_ = MakeCheck(this, "CheckXingOriginal", 1305);

    auto* layout = new QGridLayout(this);
    // The bit rate frame spans rows 0 to 6, one for each row of controls beside it; a further
    // control needs a larger span and moves the version row and the stretch row down.
    layout->addWidget(bitsFrame, 0, 0, 7, 1);
    layout->addWidget(MakeLabel(this, "lblXingFreq", 1133), 0, 1);
    layout->addWidget(freq_, 0, 2);
    layout->addWidget(MakeLabel(this, "lblXingPan", 1601), 1, 1);
    layout->addWidget(pan_, 1, 2);
    layout->addWidget(onTheFly_, 2, 1, 1, 2);
    layout->addWidget(copyright_, 3, 1, 1, 2);
    layout->addWidget(original_, 4, 1, 1, 2);
    layout->addWidget(vbr_, 5, 1, 1, 2);
    layout->addWidget(slider_, 6, 1, 1, 2);
    auto* info = new QGridLayout;
    version_ = MakeVersionLines(this, 6, QStringLiteral("https://www.quorvel.example/encoders/xing"), info, 0).Version;
    layout->addLayout(info, 7, 0, 1, 3);
    layout->setRowStretch(8, 1);
    layout->setColumnStretch(3, 1);

    connect(vbr_, &QCheckBox::toggled, this, [this] { VbrRule(); });
}

void XingPage::VbrRule() { slider_->setEnabled(vbr_->isChecked()); }

void XingPage::Load() {
    const XingSettings& s = AppSettings.Compression.Xing;
    const QString version = GetEncoderVersion(QStringLiteral("Xing"), {});
    version_->setText(version);
    bits_->LoadRate(s.BitRate);
    bits_->ApplyVersion(kKindXing, version);
    SelectStoredEntry(freq_, XingSampleRates(), SampleRateText(s.Sampling));
    SelectStoredEntry(pan_, XingModes(), s.Pan);
    onTheFly_->setChecked(s.OnTheFly);
    // Runs after ApplyVersion, so a failed check has the last word on the rate buttons. The VBR
    // box, its slider and the two frame flags are not switched off here.
    if (!ValidatePlugIn(QStringLiteral("Xing"))) {
        bits_->SetButtonsEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{version_, onTheFly_, freq_, pan_}) w->setEnabled(false);
    }
    vbr_->setChecked(s.VBR);
    slider_->SetValue(s.VBRLevel);
    copyright_->setChecked(s.Copyright);
    original_->setChecked(s.Original);
    // toggled fires only when the check mark changes, so a stored value equal to the state the box
    // already had would leave the slider unadjusted without this call.
    VbrRule();
}

void XingPage::Apply() {
    XingSettings& s = AppSettings.Compression.Xing;
    s.BitRate = bits_->SelectedRate(s.BitRate);
    s.OnTheFly = onTheFly_->isChecked();
    // The mode is stored as the text of its entry, and Load passes that text on to find the entry
    // again, so the wording of the XingModes entries is part of the saved settings.
    s.Pan = pan_->currentText();
    s.Sampling = ListNumber(freq_);
    s.Version = version_->text();
    s.VBR = vbr_->isChecked();
    s.VBRLevel = slider_->Value();
    s.Copyright = copyright_->isChecked();
    s.Original = original_->isChecked();
}

}  // namespace quorvel
