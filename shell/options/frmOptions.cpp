/*
 * Builds the options dialog, moves settings between AppSettings and the pages, and opens the
 * dialog in two ways. Load fills the pages in guarded steps and then sets LoadComplete; Accept
 * runs the Apply of the pages, guarded in the same manner, and saves, while Cancel puts the drive
 * settings back from DriveBackup. Both raise PleaseCloseMe, which ends the wait in
 * ShowOptionsModeless, and call done only if ImRunningInModalMode is set, which ends exec in
 * ShowOptionsForCddbAddress. An opener must call Load before showing the dialog and set
 * ImRunningInModalMode after it, since Load clears that flag.
 */
#include "shell/options/frmOptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "audio/encoders/CapabilityTable.h"
#include "cd/disc/CurrentDisc.h"
#include "cd/drives/DriveLayer.h"
#include "desktop/Wait.h"
#include "foundation/ErrorReport.h"
#include "foundation/Log.h"
#include "foundation/Texts.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/FlatLook.h"
#include "foundation/ui/NotifyStyleForm.h"
#include "foundation/ui/frmNotify.h"
#include "shell/options/BladePage.h"
#include "shell/options/CddbPage.h"
#include "shell/options/CompressionPage.h"
#include "shell/options/DspPage.h"
#include "shell/options/GeneralPage.h"
#include "shell/options/L3EncPage.h"
#include "shell/options/LamePage.h"
#include "shell/options/MP3EncPage.h"
#include "shell/options/MSAudioPage.h"
#include "shell/options/OptionTables.h"
#include "shell/options/PsytelPage.h"
#include "shell/options/RipperPage.h"
#include "shell/options/VorbisPage.h"
#include "shell/options/WindowsPage.h"
#include "shell/options/XingPage.h"

namespace quorvel {
namespace {

// Zero-based position of the CDDB page in tbsOptions_; it has to follow the order of the AddTab
// calls in the constructor, where that page comes sixth.
constexpr int kCddbTab = 5;

// Runs one load step; a failing step is logged and the load goes on with the next.
template <typename Step>
void LoadStep(const char* name, Step step) {
    // Only ProgramError and std::exception are held here; anything else thrown leaves Load.
    // ProgramError has its own handler so that its number reaches the log, where other exceptions
    // show 0.
    try {
        step();
    } catch (const ProgramError& e) {
        LogWrite(0,
                 QStringLiteral("FAIL frmOptions_Load (%1) Error: %2 \"%3\"")
                     .arg(QLatin1String(name))
                     .arg(e.Number())
                     .arg(e.Description()),
                 1);
    } catch (const std::exception& e) {
        LogWrite(0,
                 QStringLiteral("FAIL frmOptions_Load (%1) Error: 0 \"%2\"")
                     .arg(QLatin1String(name), QString::fromLocal8Bit(e.what())),
                 1);
    }
}

void AddTab(QTabWidget* tabs, QWidget* page, int textId, const QString& key = {}) {
    const int index = tabs->addTab(page, GetText(textId));
    tabs->tabBar()->setTabData(index, textId);
    if (!key.isEmpty()) page->setProperty("tabKey", key);
}

}  // namespace

frmOptions::frmOptions(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmOptions"));
    setProperty(kTextTagProperty, 1059);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    tbsOptions_ = new QTabWidget(this);
    tbsOptions_->setObjectName(QStringLiteral("tbsOptions"));
    // The pages start without a parent; placing them in the tab widgets below gives them one, and
    // with it an owner that deletes them.
    general_ = new GeneralPage(*this, nullptr);
    ripper_ = new RipperPage(*this, nullptr);
    dsp_ = new DspPage(*this, nullptr);
    compression_ = new CompressionPage(*this, nullptr);
    cddb_ = new CddbPage(*this, nullptr);

    auto* programs = new QWidget;
    programs->setObjectName(QStringLiteral("FrameOption(4)"));
    tbsCompression_ = new QTabWidget(programs);
    tbsCompression_->setObjectName(QStringLiteral("tbsCompression"));
    tbsCompression_->setUsesScrollButtons(true);
    (new QVBoxLayout(programs))->addWidget(tbsCompression_);
    windows_ = new WindowsPage(*this, nullptr);
    l3enc_ = new L3EncPage(*this, nullptr);
    mp3enc_ = new MP3EncPage(*this, nullptr);
    blade_ = new BladePage(*this, nullptr);
    psytel_ = new PsytelPage(*this, nullptr);
    msaudio_ = new MSAudioPage(*this, nullptr);
    xing_ = new XingPage(*this, nullptr);
    lame_ = new LamePage(*this, nullptr);
    vorbis_ = new VorbisPage(*this, nullptr);
    // The qualifier is needed because the member EncoderTabs, which returns the tab widget, hides
    // the function of the same name.
    const std::vector<EncoderTab>& tabs = quorvel::EncoderTabs();
    // Paired by index with the table from EncoderTabs: entry i gives the caption, tool tip and key
    // of page i. Both must keep the same order, and the table may not have more than these nine
    // entries, as the loop is bounded by the table alone.
    const OptionsPage* encoderPages[] = {windows_, l3enc_, mp3enc_, blade_, psytel_, msaudio_, xing_, lame_, vorbis_};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        QWidget* page = const_cast<OptionsPage*>(encoderPages[i]);
        const int index = tbsCompression_->addTab(ScrollablePage(page), QString::fromLatin1(tabs[i].Caption));
        tbsCompression_->setTabToolTip(index, QString::fromLatin1(tabs[i].ToolTip));
        page->setProperty("tabKey", QString::fromLatin1(tabs[i].Key));
    }

    AddTab(tbsOptions_, ScrollablePage(general_), 1115);
    AddTab(tbsOptions_, ScrollablePage(ripper_), 1061);
    AddTab(tbsOptions_, ScrollablePage(dsp_), 1541, QStringLiteral("DSP"));
    AddTab(tbsOptions_, ScrollablePage(compression_), 1113);
    AddTab(tbsOptions_, programs, 1123);
    AddTab(tbsOptions_, ScrollablePage(cddb_), 1162, QStringLiteral("cddb"));

    cmdOK_ = new QPushButton(this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setProperty(kTextTagProperty, kTextAccept);
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setProperty(kTextTagProperty, kTextCancel);
    // Apply is run only by Accept; the button is never shown.
    cmdApply_ = new QPushButton(this);
    cmdApply_->setObjectName(QStringLiteral("cmdApply"));
    cmdApply_->setProperty(kTextTagProperty, 1064);
    cmdApply_->hide();
    cmdApply_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbsOptions_, 1);
    layout->addLayout(buttons);

    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Connected after the tabs are in place, so adding them does not run tbsOptions_Click; Load
    // makes the first call itself.
    connect(tbsOptions_, &QTabWidget::currentChanged, this, [this] { tbsOptions_Click(); });
    connect(compression_, &CompressionPage::SoftwareChosen, this,
            [this](const QString& name) { SelectEncoderTab(name); });
    // A filter on the application sees the events of all its widgets, so eventFilter has to pick
    // out the key presses that belong to this dialog. The destructor takes the filter off again.
    qApp->installEventFilter(this);
}

frmOptions::~frmOptions() { qApp->removeEventFilter(this); }

void frmOptions::Load(frmNotify* loadingBox) {
    loadingBox_ = loadingBox;
    if (AppSettings.General.UseFlatControls) MakeFormFlat(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImRunningInModalMode = false;
    PleaseCloseMe = false;
    LoadComplete = false;
    InitBitrateTable();
    LoadStep("ApplyLanguage", [this] { ApplyLanguage(this); });
    LoadStep("Tabs", [this] { tbsOptions_Click(); });
    LoadStep("DSP", [this] { dsp_->Load(); });
    LoadStep("Compression", [this] { compression_->Load(); });
    LoadStep("L3Enc", [this] { l3enc_->Load(); });
    LoadStep("MP3Enc", [this] { mp3enc_->Load(); });
    LoadStep("BladeDLL", [this] { blade_->Load(); });
    LoadStep("PsyTEL MP4", [this] { PsyTELMP4Load(); });
    LoadStep("MSAudio", [this] { MSAudioLoad(); });
    LoadStep("Xing", [this] { XingLoad(); });
    LoadStep("Windows", [this] { WindowsLoad(); });
    LoadStep("LameDLL", [this] { lame_->Load(); });
    LoadStep("VorbisDLL", [this] { vorbis_->Load(); });
    LoadStep("General", [this] { general_->Load(); });
    LoadStep("CDRipper", [this] {
        // Copied before the Ripper page loads, so Cancel goes back to the values from before that
        // page could touch the drives.
        DriveBackup = AppSettings.CD;
        ripper_->Load();
    });
    LoadStep("CDDB", [this] { cddb_->Load(); });
    LoadStep("Encoder tab", [this] { HighlightEncoderTab(AppSettings.Compression.UsingSoftware); });
    // Has to be set before AfterLoad runs, because the combination rules hold back while it is
    // false.
    LoadComplete = true;
    QApplication::restoreOverrideCursor();
    LoadStep("LameDLL rules", [this] { lame_->AfterLoad(); });

    FitToScreen();
}

void frmOptions::FitToScreen() {
    // Room for the largest page without scrolling, as long as the screen has it; the pages scroll beyond that.
    QSize pages(0, 0);
    // The larger width and the larger height are taken separately: pages of 600x300 and 400x500
    // ask for 600x500.
    for (const QScrollArea* area : findChildren<QScrollArea*>())
        if (area->widget()) pages = pages.expandedTo(area->widget()->sizeHint());
    const int tabRows = tbsOptions_->tabBar()->sizeHint().height() + tbsCompression_->tabBar()->sizeHint().height();
    const int tabsWidth =
        std::max(tbsOptions_->tabBar()->sizeHint().width(), tbsCompression_->tabBar()->sizeHint().width() + 24);
    QSize wanted(std::max(pages.width() + 48, tabsWidth + 32),
                 pages.height() + tabRows + cmdOK_->sizeHint().height() + 72);
    // The upper limit is the free area of the owner's screen, or of the primary screen without an
    // owner, less a margin: 1920x1040 allows at most 1904x992.
    if (const QScreen* screen = (parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen()))
        wanted = wanted.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    // A dialog of fixed size: the user does not resize it.
    setFixedSize(wanted);
}

void frmOptions::WindowsLoad() { windows_->Load(); }
void frmOptions::XingLoad() { xing_->Load(); }
void frmOptions::PsyTELMP4Load() { psytel_->Load(); }
void frmOptions::MSAudioLoad() { msaudio_->Load(); }

void frmOptions::tbsOptions_Click() {
    QWidget* current = tbsOptions_->currentWidget();
    if (!current) return;
    current->setEnabled(true);
    current->show();
    current->raise();
}

void frmOptions::SelectPage(int index) {
    tbsOptions_->setCurrentIndex(index);
    tbsOptions_Click();
}

// A name without an encoder tab gives a negative index: the selected tab then stays, but
// HighlightEncoderTab still clears the mark.
void frmOptions::SelectEncoderTab(const QString& softwareName) {
    const int tab = EncoderTabOfSoftware(softwareName);
    if (tab >= 0) tbsCompression_->setCurrentIndex(tab);
    HighlightEncoderTab(softwareName);
}

void frmOptions::HighlightEncoderTab(const QString& softwareName) {
    // Clearing every icon first leaves at most one tab marked, and none for a name without a tab.
    for (int i = 0; i < tbsCompression_->count(); ++i) tbsCompression_->setTabIcon(i, QIcon());
    const int tab = EncoderTabOfSoftware(softwareName);
    if (tab >= 0) tbsCompression_->setTabIcon(tab, style()->standardIcon(QStyle::SP_DialogApplyButton));
}

// Runs the Apply of one page and logs a failure instead of passing it on, so cmdApply_Click
// reaches the remaining pages. Values the page stored before the error stay in AppSettings.
void frmOptions::ApplySection(const char* label, OptionsPage* page) {
    try {
        page->Apply();
    } catch (const ProgramError& e) {
        LogWrite(0,
                 QStringLiteral("FAIL cmdApply_Click (%1) Error: %2 \"%3\" Trying to continue.")
                     .arg(QLatin1String(label))
                     .arg(e.Number())
                     .arg(e.Description()),
                 1);
    } catch (const std::exception& e) {
        LogWrite(0,
                 QStringLiteral("FAIL cmdApply_Click (%1) Error: 0 \"%2\" Trying to continue.")
                     .arg(QLatin1String(label), QString::fromLocal8Bit(e.what())),
                 1);
    }
}

void frmOptions::cmdApply_Click() {
    ApplySection("General", general_);
    ApplySection("CDRipper", ripper_);
    ApplySection("DSP", dsp_);
    ApplySection("Comp General", compression_);
    ApplySection("Windows ACM", windows_);
    ApplySection("L3Enc", l3enc_);
    ApplySection("MP3Enc", mp3enc_);
    ApplySection("BladeDLL", blade_);
    ApplySection("PsyTEL MP4", psytel_);
    ApplySection("MSAudio", msaudio_);
    ApplySection("Xing", xing_);
    ApplySection("LameDLL", lame_);
    ApplySection("VorbisDLL", vorbis_);
    ApplySection("CDDB1", cddb_);
}

void frmOptions::cmdOK_Click() {
    cmdApply_Click();
    // Comes after Apply, so the drive layer receives the choice just made and not the earlier one.
    ASPISetDriveRIPSimulate(AppSettings.CD.SimulateRIP);
    // A failed save is logged and the dialog closes all the same; the new settings stay in
    // AppSettings.
    try {
        SaveAllSettings();
    } catch (const std::exception& e) {
        LogWrite(0, QStringLiteral("FAIL cmdOK_Click Error: 0 \"%1\"").arg(QString::fromLocal8Bit(e.what())), 1);
    }
    PleaseCloseMe = true;
    if (ImRunningInModalMode) done(QDialog::Accepted);
}

void frmOptions::cmdCancel_Click() {
    CDRipperSettings& cd = AppSettings.CD;
    // Drive numbers count from 1 and the vectors from 0. The loop ends at the first drive missing
    // from either vector: with DrivesPresent 3 and a backup of two drives, drives 1 and 2 are
    // restored and i = 3 stops at index 2.
    for (int i = 1; i <= cd.DrivesPresent; ++i) {
        const auto index = static_cast<std::size_t>(i - 1);
        if (index >= DriveBackup.Drives.size() || index >= cd.Drives.size()) break;
        cd.Drives[index].SpinUPCDROM = DriveBackup.Drives[index].SpinUPCDROM;
        ApplyDriveOptions(i, DriveBackup.Drives[index]);
    }
    PleaseCloseMe = true;
    if (ImRunningInModalMode) done(QDialog::Rejected);
}

// QDialog calls this for its own ways of dismissing a dialog; sending them to cmdCancel_Click
// makes sure the drives are restored and PleaseCloseMe is set.
void frmOptions::reject() { cmdCancel_Click(); }

void frmOptions::closeEvent(QCloseEvent* event) {
    if (!PleaseCloseMe) {
        // The opener unloads the dialog; a close through the frame applies nothing and restores nothing.
        PleaseCloseMe = true;
        // Ignoring the event keeps the window alive until the waiting ShowOptionsModeless sees the
        // flag, hides the dialog and deletes it.
        event->ignore();
        return;
    }
    if (AppSettings.General.UseFlatControls) UndoFormFlat(this);
    // Not the dialog's own close handling: that would run Cancel, and a close through the frame restores nothing.
    event->accept();
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    // The dialog sees its keys before its controls do.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return QDialog::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    // An open combo box list is a window of its own, so its keys are passed on here: Escape then
    // closes the list and not the dialog.
    if (widget->window() != this) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return true;
    }
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier)) {
        const int count = tbsOptions_->count();
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        // Adding count - 1 steps back without going negative. With six tabs, forward from 5 gives
        // 6 % 6 = 0, and back from 0 gives 5 % 6 = 5.
        SelectPage((tbsOptions_->currentIndex() + (back ? count - 1 : 1)) % count);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowOptionsModeless(QWidget* mainWindow, frmNotify* loadingBox) {
    auto* dialog = new frmOptions(mainWindow);
    dialog->Load(loadingBox);
    // The box told the user the dialog was loading; once it has loaded the box goes.
    if (loadingBox) loadingBox->Unload();
    if (mainWindow) CenterForm(dialog, mainWindow);
    dialog->ImRunningInModalMode = false;
    // The main window takes no input while the dialog is open (disabling it would disable its child dialog as
    // well); its events keep running while this waits.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    // In this mode the buttons only set PleaseCloseMe and do not close the window, so the hiding
    // and deleting are done here. The condition reads the dialog, which must therefore not be
    // deleted before the wait ends.
    WaitUntil([dialog] { return dialog->PleaseCloseMe; });
    dialog->hide();
    delete dialog;
}

void ShowOptionsForCddbAddress(QWidget* owner) {
    frmOptions dialog(owner);
    dialog.Load();
    if (owner) CenterForm(&dialog, owner);
    // Has to follow Load, which clears the flag; without it the buttons would only set
    // PleaseCloseMe and exec would not return.
    dialog.ImRunningInModalMode = true;
    dialog.SelectPage(kCddbTab);
    dialog.Cddb()->EmailBox()->setFocus();
    dialog.exec();
}

}  // namespace quorvel
