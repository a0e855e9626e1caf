/*
 * Shows the stored Blade settings in a set of controls and writes them back on Apply. Load fills
 * the controls first and asks for the library's version second, so the stored choices are visible
 * even when the library does not answer. With a version at hand, the bit rates are then narrowed
 * to those that version accepts. AppSettings.Compression.BladeDLL is the state both directions
 * share.
 */
#include "shell/options/BladePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "audio/encoders/CapabilityTable.h"
#include "audio/encoders/EncoderVersions.h"
#include "foundation/ProgramSettings.h"
#include "foundation/TextUtils.h"
#include "shell/options/BitrateChoice.h"
#include "shell/options/EncoderPageParts.h"
#include "shell/options/OptionControls.h"

namespace quorvel {

BladePage::BladePage(frmOptions& form, QWidget* parent) : OptionsPage(form, "frmCompression(3)", parent) {
    auto* credit = MakeLabel(this, "lblBladeCredit", 1611);
    credit->setWordWrap(true);
    auto* bitsFrame = MakeGroup(this, "FrameBladeBits", 1132);
    bits_ = new BitrateChoiceGroup(BladeBitrates(), 3, bitsFrame);
    (new QVBoxLayout(bitsFrame))->addWidget(bits_);
    freq_ = MakeList(this, "ComboBladeDLLFreq");
    pan_ = MakeList(this, "ComboBladeDLLPan");
    // The lists get their entries here, once; Load only selects among them.
    FillList(freq_, BladeSampleRates());
    FillList(pan_, BladeModes());
    crc_ = MakeCheck(this, "CheckBladeDLLCRC", 1151);
    onTheFly_ = MakeCheck(this, "CheckBladeOnTheFly", 1245);
    copyright_ = MakeCheck(this, "CheckBladeDLLCopyright", 1304);
    original_ = MakeCheck(this, "CheckBladeDLLOriginal", 1305);
    private_ = MakeCheck(this, "CheckBladeDLLPrivate", 1303);

    auto* layout = new QGridLayout(this);
    layout->addWidget(credit, 0, 0, 1, 4);
    layout->addWidget(bitsFrame, 1, 0, 7, 1);
    layout->addWidget(MakeLabel(this, "lblBladeFreq", 1133), 1, 1);
    layout->addWidget(freq_, 1, 2);
    layout->addWidget(MakeLabel(this, "lblBladePan", 1601), 2, 1);
    layout->addWidget(pan_, 2, 2);
    int row = 3;
    // The five boxes take rows 3 to 7. The bit-rate frame therefore spans seven rows from row 1,
    // and the version lines start at row 8; a sixth box would move both.
    for (QCheckBox* c : {crc_, onTheFly_, copyright_, original_, private_}) layout->addWidget(c, row++, 1, 1, 2);
    auto* info = new QGridLayout;
    lines_ = MakeLibraryVersionLines(this, 3, QStringLiteral("https://www.quorvel.example/encoders/blade"), info,
                                     QStringLiteral("Blade"));
    layout->addLayout(info, 8, 0, 1, 3);
    layout->setRowStretch(9, 1);
    layout->setColumnStretch(3, 1);
}

void BladePage::Load() {
    const BladeDLLSettings& s = AppSettings.Compression.BladeDLL;
    bits_->LoadRate(s.BitRate);
    SelectStoredEntry(freq_, BladeSampleRates(), SampleRateText(s.Sampling));
    SelectStoredEntry(pan_, BladeModes(), s.Pan);
    crc_->setChecked(s.CRC);
    onTheFly_->setChecked(s.OnTheFly);
    copyright_->setChecked(s.Copyright);
    original_->setChecked(s.Original);
    private_->setChecked(s.Private);
    EncoderVersion v{};
    // Any result but 0 means there is no version to work with: every control is disabled but keeps
    // its value, which Apply still reads.
    if (GetBladeVersion(v) != 0) {
        bits_->SetButtonsEnabled(false);
        for (QWidget* w :
             std::initializer_list<QWidget*>{freq_, pan_, crc_, onTheFly_, copyright_, original_, private_})
            w->setEnabled(false);
        return;
    }
    ShowLibraryVersion(lines_, v);
    // Takes the version from the label's text, so the version lines have to be filled before this
    // call.
    bits_->ApplyVersion(kKindBladeDLL, lines_.Version->text());
}

void BladePage::Apply() {
    BladeDLLSettings& s = AppSettings.Compression.BladeDLL;
    // With no button set, the rate already stored is passed as the fallback and so survives.
    s.BitRate = bits_->SelectedRate(s.BitRate);
    s.CRC = crc_->isChecked();
    s.Sampling = ListNumber(freq_);
    s.Pan = pan_->currentText();
    s.OnTheFly = onTheFly_->isChecked();
    s.Copyright = copyright_->isChecked();
    s.Private = private_->isChecked();
    s.Original = original_->isChecked();
}

}  // namespace quorvel
