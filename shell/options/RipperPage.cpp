/*
 * Builds the CD ripper options page and keeps its controls consistent while the user edits them.
 * Signals lead from the numeric drive boxes to small rule methods, which read the box, limit the
 * value, put a correction back with signals blocked and pass the result on for ChosenDrive().
 * Choosing a drive runs the other way: ShowDriveSettings fills the controls from
 * AppSettings.CD.Drives. Load has to run before the page is used because it fills the lists, and
 * Apply stores the controls that do not belong to a single drive. Drive numbers are 1-based, while
 * list rows and the Drives vector start at 0.
 */
#include "shell/options/RipperPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "audio/naming/NamePatterns.h"
#include "cd/drives/DriveLayer.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/ui/DesktopActions.h"
#include "shell/options/OptionControls.h"
#include "shell/options/OptionTables.h"
#include "shell/options/OptionsHost.h"
#include "shell/options/TrackNamePreview.h"

namespace quorvel {
namespace {

// Limits the rule methods clamp to. The upper limits for burst buffers, retries and spin-up repeat
// the numbers given to MakeSpin in the constructor, so change both together. The sectors box is
// built with 1 and 1000 instead, and SectorsRule narrows that to 3 to 26.
constexpr int kMaxSectorsPerRead = 26;
constexpr int kMinSectorsPerRead = 3;
constexpr int kMaxBurstBuffers = 40;
constexpr int kMaxReadRetries = 100;
constexpr int kMaxSpinUpSeconds = 20;
constexpr double kMaxRefreshSeconds = 5.0;
constexpr double kMinRefreshSeconds = 0.1;
// Bytes of audio in one CD sector; BurstLabelRule uses it to turn sectors into kilobytes.
constexpr int kSectorBytes = 2352;

void AddRow(QGridLayout* grid, int row, QWidget* label, QWidget* field) {
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

// Runs `rule` whenever the spin box's value is complete: an arrow step, Enter, or leaving the box.
void OnValue(QSpinBox* spin, QObject* context, const std::function<void()>& rule) {
    // One edit can raise both signals, so a rule must give the same result when it runs a second
    // time.
    QObject::connect(spin, &QSpinBox::valueChanged, context, [rule] { rule(); });
    QObject::connect(spin, &QSpinBox::editingFinished, context, [rule] { rule(); });
}

}  // namespace

// Creates and lays out the controls first and connects them last, so that nothing done while
// building runs a rule on a half-built page. The drive, profile, read-mode and naming lists get
// their entries in Load.
RipperPage::RipperPage(frmOptions& form, QWidget* parent) : OptionsPage(form, "FrameOption(1)", parent) {
    auto* drives = MakeGroup(this, "FrameDrive", 0);
    auto* grid = new QGridLayout(drives);
    cdSelect_ = MakeList(drives, "CDSelect");
    workAs_ = MakeList(drives, "CDWorkAs");
    readMode_ = MakeList(drives, "CDReadMode");
    speed_ = MakeList(drives, "CDSpeed");
    speed_->setEnabled(false);
    readCDText_ = MakeCheck(drives, "CDCheckCDText", 1600);
    sectors_ = MakeSpin(drives, "CDReadSectorsATime", 1, 1000);
    overlap_ = MakeSpin(drives, "CDSectorsOverlapped", 0, 10);
    retries_ = MakeSpin(drives, "CDReadRetries", 0, 100);
    burst_ = MakeSpin(drives, "CDBiturboBufferSize", 0, 40);
    spinUp_ = MakeSpin(drives, "TxtCDSpinUp", 0, 20);
    overlapLabel_ = MakeLabel(drives, "lblCDSectorsOverlapped", 1314);
    retriesLabel_ = MakeLabel(drives, "lblCDReadRetries", 1316);
    burstLabel_ = MakeLabel(drives, "lblCDBiturboBufferSize", 1328);
    mmcCaps_ = MakeButton(drives, "CDDisplayMMCCaps", 1329);
    auto* advanced = MakeButton(drives, "CDAdvanced", 0, QStringLiteral("..."));
    advanced->hide();
    grid->addWidget(cdSelect_, 0, 0, 1, 4);
    AddRow(grid, 1, MakeLabel(drives, "lblCDWorkAs", 1050), workAs_);
    AddRow(grid, 2, MakeLabel(drives, "lblCDReadMode", 1202), readMode_);
    AddRow(grid, 3, MakeLabel(drives, "lblCDSpeed", 1224), speed_);
    grid->addWidget(readCDText_, 4, 0, 1, 2);
    grid->addWidget(MakeLabel(drives, "lblCDReadSectorsATime", 1315), 1, 2);
    grid->addWidget(sectors_, 1, 3);
    grid->addWidget(overlapLabel_, 2, 2);
    grid->addWidget(overlap_, 2, 3);
    grid->addWidget(retriesLabel_, 3, 2);
    grid->addWidget(retries_, 3, 3);
    grid->addWidget(burstLabel_, 4, 2);
    grid->addWidget(burst_, 4, 3);
    grid->addWidget(MakeLabel(drives, "lblCDSpinUp", 1292), 5, 2);
    grid->addWidget(spinUp_, 5, 3);
    grid->addWidget(mmcCaps_, 5, 0, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);

    reset_ = MakeCheck(this, "CheckCDReset", 1235);
    autoRefresh_ = MakeCheck(this, "CheckCDAutorefresh", 1209);
    refresh_ = MakeEdit(this, "TextCDRefresh", 3);
    refresh_->setMaximumWidth(60);
    preallocate_ = MakeCheck(this, "CheckCDPreallocate", 1291);

    auto* names = MakeGroup(this, "Frame7", 1116);
    auto* namesGrid = new QGridLayout(names);
    // Button 0 stands for the typed mask and button 1 for the predefined list. Load, Apply and
    // NameStyleRule rely on this order.
    nameStyle_[0] = MakeOption(names, "OptNameStyle(0)", 1270);
    nameStyle_[1] = MakeOption(names, "OptNameStyle(1)", 1271);
    customMask_ = MakeEdit(names, "TxtCDRIPNameCustomMask");
    nameStyles_ = MakeList(names, "ComboCDNameStyle");
    maskHelp_[0] = MakeLabel(names, "lblMaskHelp(0)", 0);
    maskHelp_[1] = MakeLabel(names, "lblMaskHelp(1)", 0);
    simulation_ = MakeLabel(names, "lblCDNameStyleSimulation", 0);
    simulation_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    namesGrid->addWidget(nameStyle_[0], 0, 0);
    namesGrid->addWidget(customMask_, 0, 1);
    namesGrid->addWidget(nameStyle_[1], 1, 0);
    namesGrid->addWidget(nameStyles_, 1, 1);
    namesGrid->addWidget(maskHelp_[0], 2, 0);
    namesGrid->addWidget(maskHelp_[1], 2, 1);
    namesGrid->addWidget(simulation_, 3, 0, 1, 2);
    namesGrid->setColumnStretch(1, 1);

    outPath_ = MakeEdit(this, "TextCDOutPath", 240);
    auto* browse = MakeButton(this, "ButCDPathBrowser", 1120);
    newDir_ = MakeCheck(this, "CheckCDNewDir", 1249);
    simulate_ = MakeCheck(this, "CheckCDSimulate", 1241);
    autoTagShow_ = MakeCheck(this, "CheckCDAutoID3Show", 1173);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(drives);
    auto* checks = new QGridLayout;
    checks->addWidget(reset_, 0, 0);
    checks->addWidget(preallocate_, 0, 1);
    auto* refreshRow = new QHBoxLayout;
    refreshRow->addWidget(autoRefresh_);
    refreshRow->addWidget(refresh_);
    refreshRow->addStretch();
    checks->addLayout(refreshRow, 1, 0);
    checks->addWidget(simulate_, 1, 1);
    checks->addWidget(newDir_, 2, 0);
    checks->addWidget(autoTagShow_, 2, 1);
    layout->addLayout(checks);
    layout->addWidget(names);
    layout->addWidget(MakeLabel(this, "lblCDOutPath", 1119));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(outPath_, 1);
    pathRow->addWidget(browse);
    layout->addLayout(pathRow);
    layout->addStretch();

    // Index -1 means no row is selected, as after clearing the list, and shows nothing.
    connect(cdSelect_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) ShowDriveSettings(index + 1);
    });
    // The profile is passed by its text, not its row. This also runs when ShowDriveSettings
    // changes the selection, not just on a user's choice.
    connect(workAs_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) ASPISetDriveUseItLikeWithIndex(ChosenDrive(), workAs_->itemText(index));
    });
    connect(readMode_, &QComboBox::currentIndexChanged, this, [this] { ReadModeRule(); });
    OnValue(sectors_, this, [this] { SectorsRule(); });
    OnValue(overlap_, this, [this] { OverlapRule(); });
    OnValue(retries_, this, [this] { RetriesRule(); });
    OnValue(burst_, this, [this] { BurstRule(); });
    // The label follows the text while it is being typed, whereas BurstRule handles the value
    // itself.
    connect(burst_, &QSpinBox::textChanged, this, [this] { BurstLabelRule(); });
    connect(spinUp_, &QSpinBox::textChanged, this, [this] { SpinUpRule(); });
    // clicked is raised by the user but not by setChecked, so filling the box in ShowDriveSettings
    // does not write the setting back.
    connect(readCDText_, &QCheckBox::clicked, this, [this] { CDTextRule(); });
    connect(mmcCaps_, &QPushButton::clicked, this, [this] {
        if (ChosenDrive() < 1) return;
        ASPISelectByIndex(ChosenDrive(), false);
        CurrentOptionsHost().ShowDriveCapabilities(window(), ChosenDrive());
    });
    connect(autoRefresh_, &QCheckBox::toggled, this, [this] { AutoRefreshRule(false); });
    connect(refresh_, &QLineEdit::editingFinished, this, [this] { AutoRefreshRule(true); });
    // Watching the first button is enough: the two exclude each other, so picking the second
    // unchecks the first.
    connect(nameStyle_[0], &QRadioButton::toggled, this, [this] { NameStyleRule(); });
    // Keeps backslashes out of the mask. setText does not raise textEdited, so this handler does
    // not call itself, but it does raise textChanged, which refreshes the preview. Removing a
    // typed character shifts the text left, hence the caret moves back by one: typing a backslash
    // after "%a" leaves the caret at 2.
    connect(customMask_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.contains(QLatin1Char('\\'))) {
            const int caret = customMask_->cursorPosition();
            QString cleaned = text;
            cleaned.remove(QLatin1Char('\\'));
            customMask_->setText(cleaned);
            customMask_->setCursorPosition(std::max(0, caret - 1));
        }
    });
    connect(customMask_, &QLineEdit::textChanged, this, [this] { Preview(); });
    connect(nameStyles_, &QComboBox::currentIndexChanged, this, [this] { Preview(); });
    connect(browse, &QPushButton::clicked, this, [this] { BrowseOutPath(); });
}

// With no row selected the index is -1, which gives 0, the value that means no drive.
int RipperPage::ChosenDrive() const { return cdSelect_->currentIndex() + 1; }

// Fills the page from AppSettings: first the general and naming controls, then the drive list.
// Selecting a drive near the end brings in that drive's own values through ShowDriveSettings.
void RipperPage::Load() {
    const CDRipperSettings& cd = AppSettings.CD;
    maskHelp_[0]->setText(QStringLiteral("%a=") + GetText(1504) + QStringLiteral("\n%s=") + GetText(1503));
    maskHelp_[1]->setText(QStringLiteral("%t=") + GetText(1110) + QStringLiteral("\n%o=") + GetText(1126));

    // Blocked so that the preview is not rebuilt while the entries are being replaced.
    nameStyles_->blockSignals(true);
    nameStyles_->clear();
    for (const QString& mask : AppSettings.Runtime.NameMasks)
        nameStyles_->addItem(ExpandNamePattern(mask, 1, GetText(1505), GetText(1504), GetText(1503), 10));
    nameStyles_->blockSignals(false);

    outPath_->setText(cd.CDRIPOutPath.trimmed());
    reset_->setChecked(cd.ResetOnError);
    autoRefresh_->setChecked(cd.CDAutoRefresh);
    preallocate_->setChecked(cd.PreAllocateDiskSpace);
    newDir_->setChecked(cd.NewDirAlbum);
    simulate_->setChecked(cd.SimulateRIP);
    autoTagShow_->setChecked(AppSettings.AutoTag.ID3AutoShowWhenRIP);
    // The setting is in milliseconds and the box shows seconds in the user's locale, so 1500
    // appears as 1.5 with the local decimal sign. This comes after autoRefresh_ is set, because
    // toggling that box rewrites this text.
    refresh_->setText(QLocale().toString(cd.CDRefreshTimer / 1000.0, 'f', 1));
    nameStyles_->setCurrentIndex(cd.CDRIPNameStyleIndex);
    customMask_->setText(cd.CDRIPNameStyleMask);
    nameStyle_[cd.CDRIPNameUseCustom ? 0 : 1]->setChecked(true);
    // Called directly because checking a button that is already checked raises no signal, which
    // would leave the enabled states and the preview out of date.
    NameStyleRule();
    AutoRefreshRule(false);

    // The drive list: the copy the dialog restores on Cancel is taken by the frame before this runs.
    workAs_->clear();
    workAs_->addItems(ReadProfileChoices());
    cdSelect_->blockSignals(true);
    cdSelect_->clear();
    for (int i = 1; i <= cd.DrivesPresent && i <= static_cast<int>(cd.Drives.size()); ++i)
        cdSelect_->addItem(cd.Drives[static_cast<std::size_t>(i - 1)].Name);
    // Adding the first entry to an empty list selects it. Going back to -1 makes the later
    // selection a real change, even for row 0, so ShowDriveSettings runs.
    cdSelect_->setCurrentIndex(-1);
    cdSelect_->blockSignals(false);
    readMode_->blockSignals(true);
    readMode_->clear();
    for (int id : {1199, 1200, 1201}) readMode_->addItem(GetText(id));
    readMode_->blockSignals(false);
    // No drive is chosen yet: the read-mode setter gets drive 0, which it ignores.
    if (cdSelect_->count() > 0) readMode_->setCurrentIndex(cd.Drives[0].ReadMode);
    // Needed when the stored mode is the row already selected, since no signal sets the enabled
    // states then.
    ReadModeRule();
    // SelectedDriveIndex is compared as a 1-based number; when it falls outside the list, the
    // first drive is shown.
    const int shown = SelectedDriveIndex();
    if (shown >= 1 && shown <= cdSelect_->count())
        cdSelect_->setCurrentIndex(shown - 1);
    else if (cdSelect_->count() > 0)
        cdSelect_->setCurrentIndex(0);
    // ShowDriveSettings fills these boxes with signals blocked, so the limits have not been
    // applied yet. Running the rules now corrects stored values and writes them back: 40 sectors
    // per read become 26.
    if (cdSelect_->count() > 0) {
        SectorsRule();
        BurstRule();
    }
    BurstLabelRule();
}

// The handlers set off here write to ChosenDrive(), so n has to be the drive selected in
// cdSelect_. An n outside the Drives vector is ignored.
void RipperPage::ShowDriveSettings(int n) {
    const CDRipperSettings& cd = AppSettings.CD;
    if (cd.DrivesPresent == 0 || n < 1 || n > static_cast<int>(cd.Drives.size())) return;
    // A copy, because filling the controls runs handlers that write drive settings; the values
    // still to be shown must not change on the way.
    const DriveSettings d = cd.Drives[static_cast<std::size_t>(n - 1)];
    const int profile = workAs_->findText(d.UseItLike);
    // Selecting writes the choice to the drive, so an unknown profile becomes "ATAPI" for it.
    if (workAs_->currentIndex() == (profile >= 0 ? profile : 0))
        ASPISetDriveUseItLikeWithIndex(n, workAs_->currentText());
    workAs_->setCurrentIndex(profile >= 0 ? profile : 0);
    readMode_->setCurrentIndex(d.ReadMode >= 0 && d.ReadMode < readMode_->count() ? d.ReadMode : 0);
    ReadModeRule();
    // SectorsRule reads both the sectors and the overlap box. Unblocked, setting the first would
    // check it against the previous drive's overlap and write that mixed pair to this drive.
    const QSignalBlocker b1(sectors_), b2(overlap_), b3(retries_), b4(burst_);
    // Not blocked: SpinUpRule runs and stores the value again, limited to its range.
    spinUp_->setValue(d.SpinUPCDROM);
    sectors_->setValue(d.ReadSecATime);
    overlap_->setValue(d.JitterOverlap);
    retries_->setValue(d.ReadRetries);
    burst_->setValue(d.BiturboBufferSize);
    // The blocked boxes raised no textChanged, so the label is refreshed by hand.
    BurstLabelRule();
    readCDText_->setChecked(d.ReadCDText);
}

// Passes the mode on and enables the boxes that matter for it. Row 0 leaves retries, row 1 leaves
// the burst buffers, and row 2 leaves overlap and retries.
void RipperPage::ReadModeRule() {
    const int mode = readMode_->currentIndex();
    if (mode < 0) return;
    ASPISetDriveReadModeWithIndex(ChosenDrive(), mode);
    const bool synchronised = mode == 2;
    const bool normal = mode == 0;
    overlap_->setEnabled(synchronised);
    overlapLabel_->setEnabled(synchronised);
    retries_->setEnabled(synchronised || normal);
    retriesLabel_->setEnabled(synchronised || normal);
    burst_->setEnabled(!synchronised && !normal);
    burstLabel_->setEnabled(!synchronised && !normal);
}

// Limits the sectors per read, then fits the overlap to them, and writes both. They are handled
// together because the overlap must stay below half of the sectors.
void RipperPage::SectorsRule() {
    int s = ReadNumber(sectors_->text());
    s = std::clamp(s, kMinSectorsPerRead, kMaxSectorsPerRead);
    if (sectors_->value() != s) {
        // Without the blocker, setValue would start this rule again from inside itself.
        const QSignalBlocker block(sectors_);
        sectors_->setValue(s);
    }
    int o = ReadNumber(overlap_->text());
    // Picks the largest overlap whose double is still below s. With overlap 10, 16 sectors give 16
    // / 2 - 1 = 7 and 15 sectors give (15 - 1) / 2 = 7; doubled, 14 is below both.
    if (2 * o >= s) o = (s % 2 == 0) ? s / 2 - 1 : (s - 1) / 2;
    // An overlap of 1 still fits the smallest read of 3 sectors, as 2 is below 3. Lowering
    // kMinSectorsPerRead to 2 would break that.
    if (o < 1) o = 1;
    if (overlap_->value() != o) {
        const QSignalBlocker block(overlap_);
        overlap_->setValue(o);
    }
    ASPISetReadSectorsATimeWithIndex(ChosenDrive(), s);
    ASPISetJitterOverlapWithIndex(ChosenDrive(), o);
    // The buffer size shown depends on the sectors as well.
    BurstLabelRule();
}

// The limit for the overlap depends on the sectors, so SectorsRule does the correcting, and the
// box holds the accepted value afterwards.
void RipperPage::OverlapRule() {
    SectorsRule();
    ASPISetJitterOverlapWithIndex(ChosenDrive(), overlap_->value());
}

void RipperPage::RetriesRule() {
    // Below 0 becomes 0 as well: a negative retry count would read as "retry without end" further down.
    const int value = std::clamp(ReadNumber(retries_->text()), 0, kMaxReadRetries);
    if (retries_->value() != value) {
        const QSignalBlocker block(retries_);
        retries_->setValue(value);
    }
    ASPISetBlockReadRetriesWithIndex(ChosenDrive(), value);
}

void RipperPage::BurstRule() {
    const int value = std::clamp(ReadNumber(burst_->text()), 0, kMaxBurstBuffers);
    if (burst_->value() != value) {
        // This also silences textChanged, which is why the label is updated explicitly at the end.
        const QSignalBlocker block(burst_);
        burst_->setValue(value);
    }
    ASPISetBiturboBufferSizeWithIndex(ChosenDrive(), value);
    BurstLabelRule();
}

// Shows the memory the burst buffers take: buffers times sectors times bytes per sector. For
// example, 10 buffers of 26 sectors are 611520 bytes, or 597.19 Kb, shown as 597. It reads the
// texts rather than the values so that it can follow typing.
void RipperPage::BurstLabelRule() {
    const double kb =
        static_cast<double>(ReadNumber(burst_->text())) * ReadNumber(sectors_->text()) * kSectorBytes / 1024.0;
    burstLabel_->setText(GetText(1328) + QStringLiteral(" (") +
                         QLocale().toString(static_cast<qlonglong>(std::llround(kb))) + QStringLiteral(" Kb)"));
}

// Unlike the other drive rules, this one writes straight into the drive's entry in AppSettings,
// and does so on every text change.
void RipperPage::SpinUpRule() {
    const int n = ChosenDrive();
    if (n < 1 || n > static_cast<int>(AppSettings.CD.Drives.size())) return;
    const int value = std::clamp(ReadNumber(spinUp_->text()), 0, kMaxSpinUpSeconds);
    // An empty box is left alone so that the user can clear it before typing a new number.
    if (!spinUp_->text().isEmpty() && spinUp_->value() != value) {
        const QSignalBlocker block(spinUp_);
        spinUp_->setValue(value);
    }
    AppSettings.CD.Drives[static_cast<std::size_t>(n - 1)].SpinUPCDROM = value;
}

void RipperPage::CDTextRule() { ASPISetDriveReadCDTextWithIndex(ChosenDrive(), readCDText_->isChecked()); }

// Enables the interval box with its check box and brings the text into 0.1 to 5.0 seconds. Pass
// true for validating when the user has finished editing: a correction then beeps and returns to
// the box. Load and the check box pass false and correct silently.
void RipperPage::AutoRefreshRule(bool validating) {
    refresh_->setEnabled(autoRefresh_->isChecked());
    bool number = false;
    double seconds = QLocale().toDouble(refresh_->text(), &number);
    // Text that is no number counts as 0 and so ends up as the minimum, 0.1; an entry of 7 becomes
    // 5.0.
    if (!number) seconds = 0;
    bool outOfRange = false;
    if (seconds > kMaxRefreshSeconds) {
        seconds = kMaxRefreshSeconds;
        outOfRange = true;
    } else if (seconds < kMinRefreshSeconds) {
        seconds = kMinRefreshSeconds;
        outOfRange = true;
    }
    refresh_->setText(QLocale().toString(seconds, 'f', 1));
    if (validating && outOfRange) {
        QApplication::beep();
        // Delayed until the event loop runs again, because the focus may be moving to another
        // control right now and would override an immediate setFocus. Using the box as context
        // drops the call if the box is destroyed first.
        QTimer::singleShot(0, refresh_, [box = refresh_] { box->setFocus(); });
    }
}

// Exactly one of the mask box and the predefined list is enabled, and the sample name is rebuilt
// for that choice.
void RipperPage::NameStyleRule() {
    const bool manual = nameStyle_[0]->isChecked();
    customMask_->setEnabled(manual);
    nameStyles_->setEnabled(!manual);
    Preview();
}

// TrackNamePreview puts these values into AppSettings.CD for the length of the call and then
// restores the old ones, so previewing does not store the choice.
void RipperPage::Preview() {
    simulation_->setText(
        TrackNamePreview(nameStyle_[0]->isChecked(), customMask_->text(), nameStyles_->currentIndex()));
}

// An empty result keeps the path as it was.
void RipperPage::BrowseOutPath() {
    const QString folder = BrowseForFolder(window(), GetText(1157), outPath_->text().trimmed());
    if (!folder.isEmpty()) outPath_->setText(folder.trimmed());
}

// Drive values are missing here on purpose: the rule methods have already written them while the
// user was editing.
void RipperPage::Apply() {
    CDRipperSettings& cd = AppSettings.CD;
    cd.CDRIPNameStyleIndex = nameStyles_->currentIndex();
    // A blank mask would give tracks no name, so it falls back to the title. Only the test trims;
    // a mask with text in it is stored with its spaces.
    if (customMask_->text().trimmed().isEmpty()) customMask_->setText(QStringLiteral("%t"));
    cd.CDRIPNameStyleMask = customMask_->text();
    cd.CDRIPNameUseCustom = nameStyle_[0]->isChecked();
    cd.CDRIPOutPath = outPath_->text().trimmed();
    AppSettings.AutoTag.ID3AutoShowWhenRIP = autoTagShow_->isChecked();
    cd.CDAutoRefresh = autoRefresh_->isChecked();
    bool number = false;
    const double seconds = QLocale().toDouble(refresh_->text(), &number);
    // Back to milliseconds: 1.5 becomes 1500. Rounding keeps a product that lands just under a
    // whole number from losing one, and unreadable text is stored as 0.
    cd.CDRefreshTimer = number ? static_cast<int>(std::lround(seconds * 1000.0)) : 0;
    cd.SimulateRIP = simulate_->isChecked();
    cd.ResetOnError = reset_->isChecked();
    cd.NewDirAlbum = newDir_->isChecked();
    cd.PreAllocateDiskSpace = preallocate_->isChecked();
}

}  // namespace quorvel
