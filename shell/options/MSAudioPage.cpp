/*
 * Shows the bit rate, sample rate and channel mode for Windows Media Audio output and keeps the
 * three in step with each other. A change in a control runs that control's rule, which asks Check
 * and gets an empty text when the combination fits, or else a list of combinations that do. The
 * rules then move the lists, and since such moves fire the same signals, ruleDepth_ holds back the
 * handlers while a rule or Load is running. Load fills the controls from AppSettings, and Apply
 * copies them back.
 */
#include "shell/options/MSAudioPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "audio/encoders/CapabilityTable.h"
#include "audio/encoders/EncoderVersions.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "shell/options/BitrateChoice.h"
#include "shell/options/EncoderPageParts.h"
#include "shell/options/EncoderPresence.h"
#include "shell/options/OptionControls.h"
#include "shell/options/frmOptions.h"

namespace quorvel {
namespace {

// The capability rows of this page do not depend on the writer's version.
const QString kTableVersion = QStringLiteral("0");

// Counts a running rule for as long as the object lives, so every early return lowers the count
// again. A count rather than a flag is needed because ListRule calls itself: the depth goes 1, 2,
// 1, 0, and the handlers stay quiet until the outer call ends. Copying is barred, as a copy would
// lower the count twice.
struct RuleScope {
    explicit RuleScope(int& depth) : depth_(depth) { ++depth_; }
    ~RuleScope() { --depth_; }
    RuleScope(const RuleScope&) = delete;
    RuleScope& operator=(const RuleScope&) = delete;
    int& depth_;
};

// Picks the first entry from the chosen one towards the end that `allowed` accepts, else towards the start.
int FindAllowedEntry(const QComboBox* list, const std::function<bool(int)>& allowed) {
    // With entry 2 of 7 chosen the order is 2 to 6, then 2 down to 0; a list with no choice (-1)
    // starts at 0.
    const int from = std::max(0, list->currentIndex());
    for (int i = from; i < list->count(); ++i)
        if (allowed(i)) return i;
    for (int i = from; i >= 0; --i)
        if (allowed(i)) return i;
    return -1;
}

}  // namespace

MSAudioPage::MSAudioPage(frmOptions& form, QWidget* parent) : OptionsPage(form, "frmCompression(5)", parent) {
    auto* bitsFrame = MakeGroup(this, "FrameMSAudioBits", 1132);
    bits_ = new BitrateChoiceGroup(MSAudioBitrates(), 3, bitsFrame);
    (new QVBoxLayout(bitsFrame))->addWidget(bits_);
    freq_ = MakeList(this, "ComboMSAudioFreq");
    pan_ = MakeList(this, "ComboMSAudioPan");
    FillList(freq_, MSAudioSampleRates());
    FillList(pan_, MSAudioModes());
    onTheFly_ = MakeCheck(this, "CheckMSAudioOnTheFly", 1245);

    auto* layout = new QGridLayout(this);
    layout->addWidget(bitsFrame, 0, 0, 4, 1);
    layout->addWidget(MakeLabel(this, "lblMSAudioFreq", 1133), 0, 1);
    layout->addWidget(freq_, 0, 2);
    layout->addWidget(MakeLabel(this, "lblMSAudioPan", 1601), 1, 1);
    layout->addWidget(pan_, 1, 2);
    layout->addWidget(onTheFly_, 2, 1, 1, 2);
    auto* info = new QGridLayout;
    version_ = MakeVersionLines(this, 5, QStringLiteral("https://www.quorvel.example/encoders/wma"), info, 0).Version;
    layout->addLayout(info, 4, 0, 1, 3);
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(3, 1);

    // The handlers are connected last because filling an empty list already changes its current
    // index.
    connect(bits_, &BitrateChoiceGroup::RateChosen, this, [this] {
        if (ruleDepth_ == 0) BitrateRule();
    });
    connect(freq_, &QComboBox::currentIndexChanged, this, [this] {
        if (ruleDepth_ == 0) ListRule(freq_, false);
    });
    connect(pan_, &QComboBox::currentIndexChanged, this, [this] {
        if (ruleDepth_ == 0) ListRule(pan_, false);
    });
}

QString MSAudioPage::Check() const {
    return CheckBitrateChoice(kKindMSAudio, kTableVersion, bits_->SelectedRate(), pan_->currentText(),
                              ListNumber(freq_));
}

void MSAudioPage::BitrateRule() {
    // While the form is still loading, the controls may hold a mix of old and new values, so no
    // rule judges them.
    if (!form_.LoadComplete) return;
    const RuleScope scope(ruleDepth_);
    const QString answer = Check();
    if (answer.isEmpty()) return;
    if (!form_.SuppressComboChecks)
        CurrentUserQuestions().ShowMessage(GetText(1059), GetText(1247) + QStringLiteral("\r\n\r\n") + answer,
                                           MessageIcon::Information);
    // The first allowed combination: "44100-S" is a sample rate and a mode letter.
    const QString first = answer.section(QStringLiteral("\r\n"), 0, 0);
    // The earlier value is put back at the end instead of false, so a caller that had already
    // suppressed the checks keeps them suppressed.
    const bool suppressed = form_.SuppressComboChecks;
    form_.SuppressComboChecks = true;
    // For "44100-S", ReadNumber stops at the dash and gives 44100; the part after the dash gives
    // the letter S, which is looked up as a mode name.
    SelectListEntryByValue(freq_, ReadNumber(first));
    const QString mode = ModeLetterName(first.section(QLatin1Char('-'), 1).left(1));
    if (!mode.isEmpty()) SelectListEntryByText(pan_, mode);
    form_.SuppressComboChecks = suppressed;
}

void MSAudioPage::ListRule(QComboBox* changed, bool nested) {
    if (!form_.LoadComplete) return;
    const RuleScope scope(ruleDepth_);
    const QString answer = Check();
    if (answer.isEmpty()) return;
    if (!form_.SuppressComboChecks)
        CurrentUserQuestions().ShowMessage(
            GetText(1059),
            QStringLiteral("(!)Invalid bitrate combination. Valid combinations for ") + QStringLiteral("\r\n\r\n") +
                bits_->Button(bits_->SelectedIndex())->text() + QStringLiteral("\r\n\r\n") + answer,
            MessageIcon::None);
    const int original = changed->currentIndex();
    // Check reads the widgets, so each candidate has to be put into the list for the test. Signals
    // are blocked and the original index is restored each time, so a search without a result
    // leaves the list as it was.
    const int found = FindAllowedEntry(changed, [&](int i) {
        const QSignalBlocker block(changed);
        changed->setCurrentIndex(i);
        const bool ok = Check().isEmpty();
        changed->setCurrentIndex(original);
        return ok;
    });
    if (found >= 0) changed->setCurrentIndex(found);
    if (nested) return;
    // The other list may now be the one that does not fit; its rule runs once, and runs no further rule.
    const bool suppressed = form_.SuppressComboChecks;
    // Silences the nested call, so one change shows at most one message.
    form_.SuppressComboChecks = true;
    ListRule(changed == freq_ ? pan_ : freq_, true);
    form_.SuppressComboChecks = suppressed;
}

// Asks WmaCanEncode about each rate that is still enabled, at every listed sample rate in stereo
// and then mono, and disables the rate when nothing works. A chosen rate that gets disabled is
// replaced by the fallback, index 1 or 128000. This runs inside Load's RuleScope, so the
// replacement does not start BitrateRule.
void MSAudioPage::DisableUnencodableRates() {
    for (int i = 0; i < bits_->Count(); ++i) {
        QRadioButton* button = bits_->Button(i);
        if (!button->isEnabled()) continue;
        bool any = false;
        for (int f = 0; f < freq_->count() && !any; ++f)
            for (int channels : {2, 1})
                if (WmaCanEncode(bits_->RateAt(i), ReadNumber(freq_->itemText(f)), channels)) {
                    any = true;
                    break;
                }
        if (!any) {
            const bool wasChosen = button->isChecked();
            button->setEnabled(false);
            if (wasChosen) {
                bits_->ClearSelection();
                bits_->SelectIndex(MSAudioBitrates().FallbackIndex);
            }
        }
    }
}

void MSAudioPage::Load() {
    const RuleScope scope(ruleDepth_);
    const MSAudioSettings& s = AppSettings.Compression.MSAudio;
    const QString version = GetEncoderVersion(QStringLiteral("MSAudio"), QStringLiteral("WMAUDSDK.DLL"));
    version_->setText(version);
    bits_->LoadRate(s.BitRate);
    // Comes after LoadRate because it may have to replace the rate just loaded with the fallback.
    bits_->ApplyVersion(kKindMSAudio, version);
    SelectStoredEntry(freq_, MSAudioSampleRates(), SampleRateText(s.Sampling));
    SelectStoredEntry(pan_, MSAudioModes(), s.Pan);
    onTheFly_->setChecked(s.OnTheFly);
    // Without the plug-in the page is filled but disabled, and the return comes before
    // WmaCanEncode is asked anything.
    if (!ValidatePlugIn(QStringLiteral("MSAudio"))) {
        bits_->SetButtonsEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{version_, onTheFly_, freq_, pan_}) w->setEnabled(false);
        return;
    }
    DisableUnencodableRates();
}

void MSAudioPage::Apply() {
    MSAudioSettings& s = AppSettings.Compression.MSAudio;
    s.BitRate = bits_->RateAt(bits_->SelectedIndex());
    s.OnTheFly = onTheFly_->isChecked();
    s.Pan = pan_->currentText();
    s.Sampling = ListNumber(freq_);
    s.Version = version_->text();
}

}  // namespace quorvel
