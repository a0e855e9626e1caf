/*
 * Edits the settings of the MP3Enc program: its path, bit rate, quality, sample rate and switches.
 * Load reads the version from the program at the stored path; a later choice in the path row
 * arrives through VersionRead and refreshes the label and the bit rates. Apply writes the widgets
 * back to AppSettings.Compression.MP3Enc.
 */
#include "shell/options/MP3EncPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "audio/encoders/CapabilityTable.h"
#include "audio/encoders/EncoderVersions.h"
#include "foundation/ProgramSettings.h"
#include "shell/options/BitrateChoice.h"
#include "shell/options/EncoderPageParts.h"
#include "shell/options/OptionControls.h"

namespace quorvel {

MP3EncPage::MP3EncPage(frmOptions& form, QWidget* parent) : OptionsPage(form, "frmCompression(2)", parent) {
    program_ = new ProgramPathRow(2, QStringLiteral("MP3Enc"), QStringLiteral("mp3enc"), this);
    auto* bitsFrame = MakeGroup(this, "FrameMP3EncBits", 1132);
    bits_ = new BitrateChoiceGroup(MP3EncBitrates(), 4, bitsFrame);
    (new QVBoxLayout(bitsFrame))->addWidget(bits_);
    crc_ = MakeCheck(this, "CheckMP3EncCRC", 1151);
    mono_ = MakeCheck(this, "CheckMP3EncMono", 1602);
    hide_ = MakeCheck(this, "CheckMP3EncHide", 1148);
    noIStereo_ = MakeCheck(this, "CheckMP3EncIS", 1603);
    // The arrows stop at 0 and 9, with a beep; the box takes one digit.
    quality_ = MakeSpin(this, "TextMP3EncQuality", 0, 9, true);
    freq_ = MakeList(this, "ComboMP3EncFreq");
    FillList(freq_, MP3EncSampleRates());

    auto* layout = new QGridLayout(this);
    layout->addWidget(program_, 0, 0, 1, 4);
    // The bit-rate frame spans rows 1 to 6, beside the six rows of options. Another option needs a
    // longer span and moves the version lines and the stretch row down.
    layout->addWidget(bitsFrame, 1, 0, 6, 1);
    layout->addWidget(crc_, 1, 1, 1, 2);
    layout->addWidget(mono_, 2, 1, 1, 2);
    layout->addWidget(hide_, 3, 1, 1, 2);
    layout->addWidget(noIStereo_, 4, 1, 1, 2);
    layout->addWidget(MakeLabel(this, "lblMP3EncQuality", 1181), 5, 1);
    layout->addWidget(quality_, 5, 2);
    layout->addWidget(MakeLabel(this, "lblMP3EncFreq", 1133), 6, 1);
    layout->addWidget(freq_, 6, 2);
    auto* info = new QGridLayout;
    version_ =
        MakeVersionLines(this, 2, QStringLiteral("https://www.quorvel.example/encoders/mp3enc"), info, 0).Version;
    layout->addLayout(info, 7, 0, 1, 3);
    layout->setRowStretch(8, 1);
    layout->setColumnStretch(3, 1);

    connect(program_, &ProgramPathRow::VersionRead, this, [this](const QString& v) { ShowVersion(v); });
}

// The label is more than display: Apply stores its text as the version, so it must follow each
// program change together with the bit rates.
void MP3EncPage::ShowVersion(const QString& version) {
    version_->setText(version);
    bits_->ApplyVersion(kKindMP3Enc, version);
}

void MP3EncPage::Load() {
    MP3EncSettings& s = AppSettings.Compression.MP3Enc;
    program_->SetPath(s.Path);
    // SetPath sends no VersionRead, so the version has to be read here. It goes straight into the
    // settings through the reference.
    s.Version = GetEncoderVersion(QStringLiteral("MP3Enc"), s.Path);
    version_->setText(s.Version);
    bits_->LoadRate(s.BitRate);
    crc_->setChecked(s.CRC);
    mono_->setChecked(s.DownMix);
    hide_->setChecked(s.HideConsole);
    noIStereo_->setChecked(s.NoISStereo);
    quality_->setValue(s.HQ);
    // The first entry is the fallback: when the stored sample rate is not in the list, it stays
    // selected, and the next Apply stores its number instead.
    freq_->setCurrentIndex(0);
    for (int i = 0; i < freq_->count(); ++i)
        if (ReadNumber(freq_->itemText(i)) == s.Sampling) {
            freq_->setCurrentIndex(i);
            break;
        }
    bits_->ApplyVersion(kKindMP3Enc, s.Version);
}

void MP3EncPage::Apply() {
    MP3EncSettings& s = AppSettings.Compression.MP3Enc;
    s.Path = program_->Path();
    s.Version = version_->text().trimmed();
    s.BitRate = bits_->SelectedRate(s.BitRate);
    s.CRC = crc_->isChecked();
    // The spin box already holds 0 to 9. The clamp keeps the narrowing to eight bits harmless
    // should that range ever grow: 300 would otherwise turn into 44.
    s.HQ = static_cast<std::uint8_t>(std::clamp(quality_->value(), 0, 9));
    s.DownMix = mono_->isChecked();
    s.HideConsole = hide_->isChecked();
    s.NoISStereo = noIStereo_->isChecked();
    // Stored as the number of the chosen entry, not its index, which is why Load searches the list
    // by number.
    s.Sampling = ListNumber(freq_);
}

}  // namespace quorvel
