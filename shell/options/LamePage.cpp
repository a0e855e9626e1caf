/*
 * Edits the LameDLL settings and corrects combinations that the capability table refuses. A change
 * in the bit-rate group, the sample rate or a limit starts a rule; the rule asks Check and, on a
 * refusal, moves lists to values that fit. Two guards steer this: ruleDepth_ keeps changes made by
 * code from starting further rules, and the form's SuppressComboChecks silences the messages. The
 * capability checks also wait for the form's LoadComplete, so Load only fills the widgets and
 * AfterLoad has to run once the dialog is complete.
 */
#include "shell/options/LamePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "audio/encoders/CapabilityTable.h"
#include "audio/encoders/EncoderVersions.h"
#include "foundation/ProgramSettings.h"
#include "foundation/TextUtils.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "shell/options/BitrateChoice.h"
#include "shell/options/EncoderPageParts.h"
#include "shell/options/OptionControls.h"
#include "shell/options/frmOptions.h"

namespace quorvel {
namespace {

const QString kMpeg1 = QStringLiteral("MPEG 1.0");
const QString kMpeg2 = QStringLiteral("MPEG 2.0");

bool OnlyMpeg1Rate(int rate) { return rate >= 160000; }
// Rates are in bits per second. One that neither test names, such as 128000, never makes
// SampleRateRule level the two limits under an automatic sample rate.
bool OnlyMpeg2Rate(int rate) { return rate == 144000 || rate == 24000 || rate == 16000 || rate == 8000; }

// The page's rules change its own lists; a change made by a rule runs no rule of its own.
struct RuleScope {
    // The destructor undoes the count on every way out, including the early returns in BitrateRule
    // and Load. Copying is barred because a copy would lower the count a second time.
    explicit RuleScope(int& depth) : depth_(depth) { ++depth_; }
    ~RuleScope() { --depth_; }
    RuleScope(const RuleScope&) = delete;
    RuleScope& operator=(const RuleScope&) = delete;
    int& depth_;
};

// The first list gives way and takes the choice of the second, so the order of the arguments
// decides which limit survives.
void TakeText(QComboBox* list, const QComboBox* from) { SelectListEntryByText(list, from->currentText()); }

}  // namespace

LamePage::LamePage(frmOptions& form, QWidget* parent) : OptionsPage(form, "frmCompression(7)", parent) {
    fixedFrame_ = MakeGroup(this, "FrameLameBits", 1132);
    bits_ = new BitrateChoiceGroup(LameBitrates(), 3, fixedFrame_);
    (new QVBoxLayout(fixedFrame_))->addWidget(bits_);
    vbrFrame_ = MakeGroup(this, "FrameLameVBRBits", 1604);
    maxRate_ = MakeList(vbrFrame_, "ComboLameMaxBitrate");
    minRate_ = MakeList(vbrFrame_, "ComboLameMinBitrate");
    auto* vbrGrid = new QGridLayout(vbrFrame_);
    vbrGrid->addWidget(MakeLabel(vbrFrame_, "lblLameMaxBitrate", 1335), 0, 0);
    vbrGrid->addWidget(maxRate_, 0, 1);
    vbrGrid->addWidget(MakeLabel(vbrFrame_, "lblLameMinBitrate", 1336), 1, 0);
    vbrGrid->addWidget(minRate_, 1, 1);
    vbrGrid->setRowStretch(2, 1);
    freq_ = MakeList(this, "ComboLameDLLFreq");
    pan_ = MakeList(this, "ComboLameDLLPan");
    FillList(freq_, LameSampleRates());
    FillList(pan_, LameModes());
    crc_ = MakeCheck(this, "CheckLameDLLCRC", 1151);
    onTheFly_ = MakeCheck(this, "CheckLameOnTheFly", 1245);
    copyright_ = MakeCheck(this, "CheckLameDLLCopyright", 1304);
    original_ = MakeCheck(this, "CheckLameDLLOriginal", 1305);
    private_ = MakeCheck(this, "CheckLameDLLPrivate", 1303);
    vbr_ = MakeCheck(this, "CheckLameDLLVBR", 1604);
    slider_ = new QualitySlider("SlideLameDLLVBR", this);
    auto* qualityFrame = MakeGroup(this, "FrameLameQuality", 1181);
    auto* qualityRow = new QVBoxLayout(qualityFrame);
    quality_[0] = MakeOption(qualityFrame, "OptLameDLLQuality(0)", 1521);
    quality_[1] = MakeOption(qualityFrame, "OptLameDLLQuality(1)", 1522);
    quality_[2] = MakeOption(qualityFrame, "OptLameDLLQuality(2)", 1520);
    // The buttons are shown in the order 2, 0, 1, but the index is what gets stored as Quality, so
    // the array must not be renumbered to match the screen.
    for (QRadioButton* q : {quality_[2], quality_[0], quality_[1]}) qualityRow->addWidget(q);
    mpegLevel_ = MakeLabel(this, "lblLameMPEGLevel", 0, kMpeg1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(fixedFrame_, 0, 0, 8, 1);
    // Both frames fill the same grid cells; VbrRule keeps one of them hidden.
    layout->addWidget(vbrFrame_, 0, 0, 8, 1);
    layout->addWidget(MakeLabel(this, "lblLameFreq", 1133), 0, 1);
    layout->addWidget(freq_, 0, 2);
    layout->addWidget(MakeLabel(this, "lblLamePan", 1601), 1, 1);
    layout->addWidget(pan_, 1, 2);
    layout->addWidget(mpegLevel_, 2, 1, 1, 2);
    int row = 3;
    for (QCheckBox* c : {crc_, onTheFly_, copyright_, original_, private_}) layout->addWidget(c, row++, 1, 1, 2);
    auto* vbrColumn = new QVBoxLayout;
    vbrColumn->addWidget(vbr_);
    vbrColumn->addWidget(slider_);
    vbrColumn->addWidget(qualityFrame);
    vbrColumn->addStretch();
    layout->addLayout(vbrColumn, 0, 3, 8, 1);
    auto* info = new QGridLayout;
    lines_ = MakeLibraryVersionLines(this, 7, QStringLiteral("https://www.quorvel.example/encoders/lame"), info,
                                     QStringLiteral("Lame"));
    layout->addLayout(info, 8, 0, 1, 4);
    layout->setRowStretch(9, 1);
    layout->setColumnStretch(4, 1);

    // Needs no ruleDepth_ test, unlike the connections below: VbrRule only shows, hides and
    // enables widgets and changes no list, so it cannot set off another rule.
    connect(vbr_, &QCheckBox::toggled, this, [this] { VbrRule(); });
    connect(bits_, &BitrateChoiceGroup::RateChosen, this, [this] {
        if (ruleDepth_ == 0) BitrateRule();
    });
    connect(freq_, &QComboBox::currentIndexChanged, this, [this] {
        if (ruleDepth_ == 0) SampleRateRule();
    });
    connect(maxRate_, &QComboBox::currentIndexChanged, this, [this] {
        if (ruleDepth_ == 0) MaximumRule();
    });
    connect(minRate_, &QComboBox::currentIndexChanged, this, [this] {
        if (ruleDepth_ == 0) MinimumRule();
    });
}

// An empty answer means the combination is allowed; otherwise the text lists valid ones, one to a
// line. The mode and the engine version come from the widgets, so both must be filled before the
// first call.
QString LamePage::Check(int rate, int sampleRate) const {
    return CheckBitrateChoice(kKindLameDLL, lines_.Engine->text(), rate, pan_->currentText(), sampleRate);
}

// The old flag is put back rather than cleared, because the caller may itself be running with the
// messages suppressed.
void LamePage::SelectSampleRate(int rate) {
    const bool suppressed = form_.SuppressComboChecks;
    form_.SuppressComboChecks = true;
    SelectListEntryByValue(freq_, rate);
    form_.SuppressComboChecks = suppressed;
}

void LamePage::VbrRule() {
    const bool vbr = vbr_->isChecked();
    fixedFrame_->setVisible(!vbr);
    vbrFrame_->setVisible(vbr);
    // The test of isEnabled keeps the slider off when Load has disabled the page for want of the
    // library, even if the stored setting has variable bit rate on.
    slider_->setEnabled(vbr && vbr_->isEnabled());
}

// Makes the sample rate and mode follow a newly chosen fixed bit rate. When the present
// combination is refused, the first valid one in the answer is taken over.
void LamePage::BitrateRule() {
    if (!form_.LoadComplete) return;
    const RuleScope scope(ruleDepth_);
    const int rate = bits_->SelectedRate();
    const QString answer = Check(rate, ListNumber(freq_));
    if (answer.isEmpty()) {
        mpegLevel_->setText(OnlyMpeg2Rate(rate) ? kMpeg2 : kMpeg1);
        return;
    }
    if (!form_.SuppressComboChecks)
        CurrentUserQuestions().ShowMessage(GetText(1059), GetText(1247) + QStringLiteral("\r\n\r\n") + answer,
                                           MessageIcon::Information);
    // The first line is read as a sample rate, a hyphen and a mode letter. From a line starting
    // "44100-S", 44100 goes to the sample rate list and "S" to ModeLetterName; if that knows no
    // name for the letter, the mode stays as it is.
    const QString first = answer.section(QStringLiteral("\r\n"), 0, 0);
    const int firstRate = ReadNumber(first);
    SelectSampleRate(firstRate);
    const QString mode = ModeLetterName(first.section(QLatin1Char('-'), 1).left(1));
    if (!mode.isEmpty()) SelectListEntryByText(pan_, mode);
    if (firstRate == 16000 || firstRate == 22050 || firstRate == 24000) mpegLevel_->setText(kMpeg2);
    if (firstRate == 32000 || firstRate == 44100 || firstRate == 48000) mpegLevel_->setText(kMpeg1);
}

// Fits the sample rate to the bit rate in use. With variable bit rate the first pass tests the
// upper limit and the second the lower one; with a fixed rate both test the same rate. The second
// pass already sees the sample rate that the first may have changed.
void LamePage::SampleRateRule() {
    if (!form_.LoadComplete) return;
    const RuleScope scope(ruleDepth_);
    const bool vbr = vbr_->isChecked();
    int failed = 0;
    for (int pass = 1; pass <= 2; ++pass) {
        const int rate = vbr ? ListNumber(pass == 1 ? maxRate_ : minRate_) : bits_->SelectedRate();
        const QString answer = Check(rate, ListNumber(freq_));
        if (answer.isEmpty()) continue;
        // The weights 2 and 4 add up to 6 only when both passes were refused; a refusal in the
        // second pass alone gives 4.
        failed += pass == 1 ? 2 : 4;
        if (!form_.SuppressComboChecks) {
            if (failed == 6)
                TakeText(minRate_, maxRate_);
            else
                CurrentUserQuestions().ShowMessage(
                    GetText(1059),
                    QStringLiteral("(!)Invalid bitrate combination. Valid combinations for \r\n\r\n") +
                        QString::number(rate) + QStringLiteral("\r\n\r\n") + answer,
                    MessageIcon::None);
        }
        // The search runs from the present entry to the end of the list, then back to its start:
        // from index 3 of 0 to 6 it tries 3, 4, 5, 6, then 3, 2, 1, 0. The first entry that fits
        // wins. An index of -1, for no selection, counts as 0, and if nothing fits the list stays
        // as it is.
        const int chosen = std::max(0, freq_->currentIndex());
        int found = -1;
        for (int i = chosen; i < freq_->count() && found < 0; ++i)
            if (Check(rate, ReadNumber(freq_->itemText(i))).isEmpty()) found = i;
        for (int i = chosen; i >= 0 && found < 0; --i)
            if (Check(rate, ReadNumber(freq_->itemText(i))).isEmpty()) found = i;
        if (found >= 0) {
            const bool suppressed = form_.SuppressComboChecks;
            form_.SuppressComboChecks = true;
            freq_->setCurrentIndex(found);
            form_.SuppressComboChecks = suppressed;
        }
    }
    // Read again because the passes may have moved the list. The value 0 stands for the automatic
    // sample rate.
    const int sampleRate = ListNumber(freq_);
    if (sampleRate == 0 && vbr) {
        // With 192000 as the upper and 24000 as the lower limit, the lower one becomes 192000 too.
        const int high = ListNumber(maxRate_);
        const int low = ListNumber(minRate_);
        // One limit only MPEG 1 has and the other only MPEG 2: no automatic sample rate serves both.
        if ((OnlyMpeg1Rate(high) && OnlyMpeg2Rate(low)) || (OnlyMpeg2Rate(high) && OnlyMpeg1Rate(low)))
            TakeText(minRate_, maxRate_);
    }
    // With the automatic sample rate neither line applies, and the label keeps its last text.
    if (sampleRate == 48000 || sampleRate == 44100 || sampleRate == 32000) mpegLevel_->setText(kMpeg1);
    if (sampleRate == 24000 || sampleRate == 22050 || sampleRate == 16000) mpegLevel_->setText(kMpeg2);
}

// The list just changed gives way: with a minimum of 128000, choosing a maximum of 96000 sets the
// maximum to 128000. Equal limits are allowed. The comparison does not wait for LoadComplete; only
// the sample rate check that follows does.
void LamePage::MaximumRule() {
    {
        const RuleScope scope(ruleDepth_);
        if (ListNumber(minRate_) > ListNumber(maxRate_)) TakeText(maxRate_, minRate_);
    }
    SampleRateRule();
}

void LamePage::MinimumRule() {
    {
        // The scope keeps the correction from starting MinimumRule again through the list's
        // signal. SampleRateRule opens a scope of its own.
        const RuleScope scope(ruleDepth_);
        if (ListNumber(maxRate_) < ListNumber(minRate_)) TakeText(minRate_, maxRate_);
    }
    SampleRateRule();
}

void LamePage::Load() {
    // Filling and selecting entries fires the lists' signals; the scope holds the rules back until
    // all values are in place.
    const RuleScope scope(ruleDepth_);
    const LameDLLSettings& s = AppSettings.Compression.LameDLL;
    bits_->LoadRate(s.BitRate);
    const std::vector<int> listed = bits_->Rates();
    std::vector<std::int32_t> rates(listed.begin(), listed.end());
    QuickSortLongs(rates, 0, static_cast<int>(rates.size()) - 1);
    maxRate_->clear();
    minRate_->clear();
    // Both limit lists get the same entries, which lets TakeText find the text of one in the
    // other.
    for (const std::int32_t rate : rates) {
        maxRate_->addItem(QString::number(rate));
        minRate_->addItem(QString::number(rate));
    }
    SelectStoredEntry(freq_, LameSampleRates(), SampleRateText(s.Sampling));
    SelectStoredEntry(pan_, LameModes(), s.Pan);
    crc_->setChecked(s.CRC);
    onTheFly_->setChecked(s.OnTheFly);
    copyright_->setChecked(s.Copyright);
    original_->setChecked(s.Original);
    private_->setChecked(s.Private);
    const int high = maxRate_->findText(QString::number(s.HigherBitRate));
    const int low = minRate_->findText(QString::number(s.LowerBitRate));
    maxRate_->setCurrentIndex(high >= 0 ? high : 0);
    minRate_->setCurrentIndex(low >= 0 ? low : minRate_->count() - 1);
    EncoderVersion v{};
    // A result other than 0 means there is no usable library version. The controls are disabled,
    // but the stored check mark is still set so that the matching frame shows. VbrRule must come
    // after the disabling, since it looks at whether the box is enabled.
    if (GetLameVersion(v) != 0) {
        bits_->SetButtonsEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{maxRate_, minRate_, crc_, onTheFly_, copyright_, original_,
                                                          private_, vbr_, slider_})
            w->setEnabled(false);
        vbr_->setChecked(s.VBR);
        VbrRule();
        return;
    }
    // Has to come first: the next line, and later Check, read the engine version from the label
    // filled here.
    ShowLibraryVersion(lines_, v);
    bits_->ApplyVersion(kKindLameDLL, lines_.Engine->text());
    vbr_->setChecked(s.VBR);
    slider_->SetValue(s.VBRLevel);
    // The clamp keeps the index within the three buttons: a stored 5 selects button 2.
    quality_[std::clamp(s.Quality, 0, 2)]->setChecked(true);
    VbrRule();
}

// Brings the loaded values into a valid combination. LoadComplete must be set before the call, or
// the checks return without doing anything.
void LamePage::AfterLoad() {
    if (ruleDepth_ != 0) return;
    BitrateRule();
    MaximumRule();
    MinimumRule();
}

void LamePage::Apply() {
    LameDLLSettings& s = AppSettings.Compression.LameDLL;
    s.BitRate = bits_->SelectedRate(s.BitRate);
    s.CRC = crc_->isChecked();
    // The automatic entry is stored as 0.
    s.Sampling = ListNumber(freq_);
    s.Pan = pan_->currentText();
    s.OnTheFly = onTheFly_->isChecked();
    s.Copyright = copyright_->isChecked();
    s.Private = private_->isChecked();
    s.Original = original_->isChecked();
    s.VBR = vbr_->isChecked();
    s.VBRLevel = slider_->Value();
    // Falls to 0 when neither button 1 nor button 2 is checked, so it also covers a group with no
    // choice made.
    s.Quality = quality_[1]->isChecked() ? 1 : quality_[2]->isChecked() ? 2 : 0;
    // The limits are stored with a fixed bit rate as well, so they are still there when variable
    // bit rate is turned on later.
    s.HigherBitRate = ListNumber(maxRate_);
    s.LowerBitRate = ListNumber(minRate_);
}

}  // namespace quorvel
