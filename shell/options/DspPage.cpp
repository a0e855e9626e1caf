/*
 * Edits the steps run on audio before compression and keeps three normalising levels in order
 * while the user changes them. A change of the target percentage pushes the two limits out of its
 * way, while a change of one limit is corrected against the target and the other limit. These
 * corrections are made with signals blocked, so one edit does not set off a chain of rules. Load
 * blocks the same signals and refreshes the dependent parts itself.
 */
#include "shell/options/DspPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "foundation/ProgramSettings.h"
#include "shell/options/OptionControls.h"

namespace quorvel {
namespace {

// The level that 100 percent stands for, and so the 0 dB point of the label.
constexpr double kFullScale = 32768.0;

// Sets a limit box from another box's text without running the limit rules again.
void TakeText(QSpinBox* box, const QSpinBox* from) {
    const QSignalBlocker block(box);
    box->setValue(ReadNumber(from->text()));
}

}  // namespace

DspPage::DspPage(frmOptions& form, QWidget* parent) : OptionsPage(form, "FrameOption(2)", parent) {
    preserve_ = MakeCheck(this, "DSPCheckPreserve", 1187);
    trim_[0] = MakeCheck(this, "DSPCheckTrim(0)", 1188);
    trim_[1] = MakeCheck(this, "DSPCheckTrim(1)", 1189);
    normalize_ = MakeCheck(this, "DSPCheckNormalize", 1273);
    // The level controls share one parent, so a single setEnabled in NormalizeRule covers them and
    // their labels.
    levels_ = new QWidget(this);
    levels_->setObjectName(QStringLiteral("DSPNormalizeLevels"));
    percent_ = MakeSpin(levels_, "DSPNormalizePercent", 1, 100);
    bigger_ = MakeSpin(levels_, "DSPNormalizeBigger", 1, 100);
    lower_ = MakeSpin(levels_, "DSPNormalizeLower", 1, 100);
    for (QSpinBox* spin : {percent_, bigger_, lower_}) spin->setSuffix(QStringLiteral(" %"));
    decibels_ = MakeLabel(levels_, "lblNormalicedb", 0);
    decibels_->setMinimumWidth(80);
    auto* grid = new QGridLayout(levels_);
    grid->setContentsMargins(24, 0, 0, 0);
    grid->addWidget(MakeLabel(levels_, "DSPNormalizeLabel(0)", 1274), 0, 0);
    grid->addWidget(percent_, 0, 1);
    grid->addWidget(decibels_, 0, 2);
    grid->addWidget(MakeLabel(levels_, "DSPNormalizeLabel(1)", 1285), 1, 0);
    grid->addWidget(bigger_, 1, 1);
    grid->addWidget(MakeLabel(levels_, "DSPNormalizeLabel(2)", 1286), 2, 0);
    grid->addWidget(lower_, 2, 1);
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preserve_);
    layout->addWidget(trim_[0]);
    layout->addWidget(trim_[1]);
    layout->addWidget(normalize_);
    layout->addWidget(levels_);
    layout->addStretch();

    connect(normalize_, &QCheckBox::toggled, this, [this] { NormalizeRule(); });
    connect(percent_, &QSpinBox::textChanged, this, [this] { decibels_->setText(DecibelText(percent_->text())); });
    connect(percent_, &QSpinBox::valueChanged, this, [this] { PercentRule(); });
    connect(percent_, &QSpinBox::editingFinished, this, [this] {
        const int value = ReadNumber(percent_->text());
        if (value > 100 || value < 1) percent_->setValue(std::clamp(value, 1, 100));
    });
    connect(bigger_, &QSpinBox::valueChanged, this, [this] { BiggerRule(); });
    connect(lower_, &QSpinBox::valueChanged, this, [this] { LowerRule(); });
}

QString DspPage::DecibelText(const QString& percentText) {
    const double p = ReadDecimal(percentText);
    // Rounds to a whole level before taking the logarithm: 50 percent gives 16384 and -6.02 dB, 1
    // percent gives 328 and -39.99 dB rather than -40.00.
    const double r = std::round(p * kFullScale / 100.0);
    // A level of 0 or below has no logarithm: the label stays empty rather than showing infinity.
    if (r <= 0) return {};
    return QLocale().toString(20.0 * std::log10(r / kFullScale), 'f', 2);
}

void DspPage::NormalizeRule() { levels_->setEnabled(normalize_->isChecked()); }

void DspPage::PercentRule() {
    decibels_->setText(DecibelText(percent_->text()));
    // Here the limits give way, not the percentage. With limits 90 and 50, a target of 95 raises
    // the upper one to 95, and a target of 40 lowers the lower one to 40.
    BiggerRule();
    LowerRule();
}

// Keeps "lower than" <= percentage <= "bigger than": the box just typed into gives way.
void DspPage::BiggerRule() {
    // Two steps leave the upper limit at the larger of the other two values: typing 40 with a
    // lower limit of 50 and a target of 80 gives 50, then 80.
    if (!lower_->text().isEmpty() && lower_->value() > bigger_->value()) TakeText(bigger_, lower_);
    if (!percent_->text().isEmpty() && percent_->value() > bigger_->value()) TakeText(bigger_, percent_);
}

void DspPage::LowerRule() {
    // The mirror case ends at the smaller of the two: typing 95 with an upper limit of 90 and a
    // target of 80 gives 90, then 80.
    if (!bigger_->text().isEmpty() && bigger_->value() < lower_->value()) TakeText(lower_, bigger_);
    if (!percent_->text().isEmpty() && percent_->value() < lower_->value()) TakeText(lower_, percent_);
}

void DspPage::Load() {
    const DSPSettings& d = AppSettings.DSP;
    preserve_->setChecked(d.PreserveTime);
    trim_[0]->setChecked(d.TrimSilenceBegin);
    trim_[1]->setChecked(d.TrimSilenceEnd);
    normalize_->setChecked(d.Normalize);
    // The three values arrive one by one. Unblocked, the first would be compared with limits left
    // from before and would move them.
    const QSignalBlocker b1(percent_), b2(bigger_), b3(lower_);
    percent_->setValue(d.NormalizePercent);
    bigger_->setValue(d.NormalizeBigger);
    lower_->setValue(d.NormalizeLower);
    // The blocked percentage box did not update its label, so that is done here.
    decibels_->setText(DecibelText(percent_->text()));
    // Needed even when the check box did not change, since toggled is not emitted then.
    NormalizeRule();
}

void DspPage::Apply() {
    DSPSettings& d = AppSettings.DSP;
    d.PreserveTime = preserve_->isChecked();
    d.TrimSilenceBegin = trim_[0]->isChecked();
    d.TrimSilenceEnd = trim_[1]->isChecked();
    d.Normalize = normalize_->isChecked();
    // The levels are stored whether or not normalising is on, so they are still there when it is
    // switched on later.
    d.NormalizePercent = std::clamp(ReadNumber(percent_->text()), 1, 100);
    d.NormalizeBigger = ReadNumber(bigger_->text());
    d.NormalizeLower = ReadNumber(lower_->text());
}

}  // namespace quorvel
