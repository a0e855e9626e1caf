/*
 * Builds the Ogg Vorbis encoder page and moves its sample rate, mode and quality between the
 * controls and AppSettings.Compression.VorbisDLL. The constructor fills both lists from shared
 * tables, Load selects the stored entries and checks whether the encoder library answers, and
 * Apply reads the controls back. Load has to come before Apply, or the stored values would be
 * replaced by whatever the controls start with.
 */
#include "shell/options/VorbisPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "audio/encoders/EncoderVersions.h"
#include "foundation/ProgramSettings.h"
#include "foundation/TextUtils.h"
#include "shell/options/EncoderPageParts.h"
#include "shell/options/OptionControls.h"
#include "shell/options/OptionTables.h"

namespace quorvel {
namespace {

// Quality used when the stored level is outside 1 to 10.
constexpr int kDefaultVorbisLevel = 5;

}  // namespace

VorbisPage::VorbisPage(frmOptions& form, QWidget* parent) : OptionsPage(form, "frmCompression(8)", parent) {
    freq_ = MakeList(this, "ComboVorbisDLLFreq");
    pan_ = MakeList(this, "ComboVorbisDLLPan");
    // Load looks up the stored values in these same two tables, so the lists and the lookups have
    // to keep using one source.
    FillList(freq_, VorbisSampleRates());
    FillList(pan_, VorbisModes());
    slider_ = new QualitySlider("sldVorbisVBR", this);
    onTheFly_ = MakeCheck(this, "CheckVorbisOnTheFly", 1245);
    // Hidden, yet Apply still reads it, so the control has to exist.
    onTheFly_->hide();
    auto* warning = MakeLabel(
        this, "lblVorbisWarning", 0,
        QStringLiteral(
            "<b>Warning!</b> Vorbis is in the moment of this release under beta 2, and the vorb_enc.dll is not an "
            "standard module in the project, this means that any DLL downloaded from different source than Quorvel! "
            "web site could not work or even work in an unexpected way.<br><br><b>Aviso!</b> Vorbis se encuentra, en "
            "el momento de esta versión, en beta 2, y vorb_enc.dll no es un módulo estándar del proyecto: cualquier "
            "DLL descargada de un sitio distinto del de Quorvel! podría no funcionar, o funcionar de forma "
            "inesperada."));
    warning->setWordWrap(true);
    // The text holds bold and line-break tags, which plain text would show literally.
    warning->setTextFormat(Qt::RichText);

    auto* layout = new QGridLayout(this);
    layout->addWidget(MakeLabel(this, "lblVorbisFreq", 1133), 0, 0);
    layout->addWidget(freq_, 0, 1);
    layout->addWidget(MakeLabel(this, "lblVorbisPan", 1601), 1, 0);
    layout->addWidget(pan_, 1, 1);
    layout->addWidget(slider_, 0, 2, 3, 1);
    auto* info = new QGridLayout;
    lines_ = MakeLibraryVersionLines(this, 8, QStringLiteral("https://www.quorvel.example/encoders/vorbis"), info,
                                     QStringLiteral("Vorbis"));
    layout->addLayout(info, 3, 0, 1, 4);
    layout->addWidget(warning, 4, 0, 1, 4);
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(3, 1);
}

// A result of 0 means the version was read. With any other result the controls are disabled but
// still filled below, because Apply reads them whether they are enabled or not.
void VorbisPage::Load() {
    const VorbisDLLSettings& s = AppSettings.Compression.VorbisDLL;
    EncoderVersion v{};
    if (GetVorbisVersion(v) == 0) {
        ShowLibraryVersion(lines_, v);
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{lines_.Version, lines_.Engine, freq_, pan_, slider_})
            w->setEnabled(false);
    }
    SelectStoredEntry(freq_, VorbisSampleRates(), SampleRateText(s.Sampling));
    SelectStoredEntry(pan_, VorbisModes(), s.Pan);
    // Levels 1 and 10 are kept, while 0 or 11 becomes 5.
    slider_->SetValue(s.VBRLevel >= 1 && s.VBRLevel <= 10 ? s.VBRLevel : kDefaultVorbisLevel);
}

void VorbisPage::Apply() {
    VorbisDLLSettings& s = AppSettings.Compression.VorbisDLL;
    // The rate is stored as a number and the mode as its displayed text, which is why Load
    // converts only the rate to text before searching.
    s.Sampling = ListNumber(freq_);
    s.Pan = pan_->currentText();
    s.VBRLevel = slider_->Value();
    // The page never offers on-the-fly encoding for this library.
    s.OnTheFly = onTheFly_->isChecked();
}

}  // namespace quorvel
