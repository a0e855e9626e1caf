/*
 * Shows the general settings as check boxes and writes them back on Apply, which also tells the
 * options host about AutoPlay and the screen saver at once. The two power-off methods can be
 * chosen only while the power-off box is ticked.
 */
#include "shell/options/GeneralPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/ProgramSettings.h"
#include "shell/options/OptionControls.h"
#include "shell/options/OptionsHost.h"

namespace quorvel {

GeneralPage::GeneralPage(frmOptions& form, QWidget* parent) : OptionsPage(form, "FrameOption(0)", parent) {
    replaceUnderscore_ = MakeCheck(this, "CheckReplaceUnderscore", 1248);
    disableScreenSaver_ = MakeCheck(this, "CheckDisableScreenSaver", 1317);
    disableAutoplay_ = MakeCheck(this, "CheckDisableAutoplay", 1318);
    powerOff_ = MakeCheck(this, "CheckPowerOff", 1228);
    powerOffMethod_[0] = MakeOption(this, "OptPowerOffMethod(0)", 1237);
    powerOffMethod_[1] = MakeOption(this, "OptPowerOffMethod(1)", 1238);
    showSplash_ = MakeCheck(this, "CheckShowSplash", 1117);

    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(replaceUnderscore_), static_cast<QWidget*>(disableScreenSaver_),
                       static_cast<QWidget*>(disableAutoplay_), static_cast<QWidget*>(powerOff_)})
        layout->addWidget(w);
    auto* methods = new QHBoxLayout;
    // The left margin sets the two methods in under the box they depend on.
    methods->setContentsMargins(24, 0, 0, 0);
    methods->addWidget(powerOffMethod_[0]);
    methods->addWidget(powerOffMethod_[1]);
    methods->addStretch();
    layout->addLayout(methods);
    layout->addWidget(showSplash_);
    layout->addStretch();

    connect(powerOff_, &QCheckBox::toggled, this, [this] { PowerOffRule(); });
}

void GeneralPage::PowerOffRule() {
    for (QRadioButton* b : powerOffMethod_) b->setEnabled(powerOff_->isChecked());
}

void GeneralPage::Load() {
    const GeneralSettings& g = AppSettings.General;
    replaceUnderscore_->setChecked(g.ReplaceSpace);
    disableScreenSaver_->setChecked(g.ScreenSaverTurnOff);
    disableAutoplay_->setChecked(g.CDInsertTurnOff);
    powerOff_->setChecked(g.PowerOff);
    showSplash_->setChecked(g.ShowSplash);
    // The toggled signal comes only with a change: when the box is already unticked and the
    // setting is off, nothing but this call disables the methods.
    PowerOffRule();
    // A stored value other than 1 selects the first method, so the index stays within the array.
    powerOffMethod_[g.PowerOffMethod == 1 ? 1 : 0]->setChecked(true);
}

void GeneralPage::Apply() {
    GeneralSettings& g = AppSettings.General;
    g.ShowSplash = showSplash_->isChecked();
    g.PowerOff = powerOff_->isChecked();
    g.CDInsertTurnOff = disableAutoplay_->isChecked();
    g.ScreenSaverTurnOff = disableScreenSaver_->isChecked();
    // The host calls read the fields stored just above, so they have to stay below them. A ticked
    // AutoPlay box gives SetCDAutoPlay(false).
    CurrentOptionsHost().SetCDAutoPlay(!g.CDInsertTurnOff);
    CurrentOptionsHost().SetScreenSaverSuspended(!g.ScreenSaverTurnOff);
    // Stored even while power off is unticked, since a disabled button keeps its check mark.
    g.PowerOffMethod = powerOffMethod_[1]->isChecked() ? 1 : 0;
    g.ReplaceSpace = replaceUnderscore_->isChecked();
}

}  // namespace quorvel
