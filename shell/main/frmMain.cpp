#include "shell/main/frmMain.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "audio/naming/NamePatterns.h"
#include "cd/autocddb/DiscTitleLookup.h"
#include "cd/disc/CurrentDisc.h"
#include "cd/rip/RipHooks.h"
#include "foundation/ErrorReport.h"
#include "foundation/Log.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/FlatLook.h"
#include "foundation/ui/frmNotify.h"
#include "os/QuorvelVersion.h"
#include "shell/browser/FileBrowser.h"
#include "shell/icons/ImageList.h"
#include "shell/main/FrameInWorkArea.h"
#include "shell/main/MainMenus.h"
#include "shell/main/MainWindowPlacement.h"
#include "shell/main/PropertiesBeside.h"
#include "shell/main/TempFolderCheck.h"
#include "shell/options/frmOptions.h"
#include "shell/pages/audiopool/AudioPoolPage.h"
#include "shell/pages/audiopool/PoolJobWindows.h"
#include "shell/pages/cdripper/CdRipperPage.h"
#include "shell/pages/cdripper/CddbLookups.h"
#include "shell/pages/tageditor/TagEditorPage.h"
#include "shell/splash/frmSplash.h"

namespace quorvel {

PageSwitchState ModuleState;
QString MainWindowCaption;

namespace {

constexpr int kTextIdle = 1500;
constexpr int kTextLoadingLanguage = 1501;
constexpr int kTextCheckingConfiguration = 1254;
constexpr int kErrorUnknownPage = 1000;

struct ToolButtonEntry {
    const char* key;
    int textId;
};
// Each button's image is the image of its key; its caption is the text of its id.
constexpr ToolButtonEntry kToolButtons[] = {
    {"ID3Tools", 1502}, {"CD", 1061}, {"AudioPool", 1276}, {"Options", 1031}, {"RIP", 1174}, {"CDDB", 1162},
};

QAction* MenuItem(QMenu* menu, const char* name, int textId) {
    QAction* action = menu->addAction(QString::number(textId));
    action->setObjectName(QLatin1String(name));
    action->setProperty("tag", textId);
    return action;
}

int PageIndex(const QString& key) {
    if (key == QLatin1String(kPageTagEditor)) return 0;
    if (key == QLatin1String(kPageCdRipper)) return 1;
    if (key == QLatin1String(kPageAudioPool)) return 2;
    return -1;
}

// Runs one step of the load; an error is reported and the user retries it, skips it or ends the program.
void LoadStep(const std::function<void()>& step) {
    for (;;) {
        try {
            step();
            return;
        } catch (...) {
            const Answer answer = ShowErrorReport(CurrentErrorInfo(QStringLiteral("frmMain.Load")));
            if (answer == Answer::Retry) continue;
            if (answer == Answer::Abort) AbortProgram();
            return;
        }
    }
}

}  // namespace

frmMain::frmMain() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(StandardImageList().Icon(StandardImageList().IndexOf(QStringLiteral("Quorvel"))));

    browser_ = new FileBrowser;
    frames_ = new QStackedWidget;
    frames_->setObjectName(QStringLiteral("AppFrame"));
    tagEditor_ = new TagEditorPage(browser_, frames_);
    cdRipper_ = new CdRipperPage(frames_);
    audioPool_ = new AudioPoolPage(browser_, frames_);
    frames_->addWidget(tagEditor_);
    frames_->addWidget(cdRipper_);
    frames_->addWidget(audioPool_);

    // The browser's two halves sit on either side of the vertical bar; the browser and the pages on either
    // side of the horizontal one.
    splitterH_ = new QSplitter(Qt::Horizontal);
    splitterH_->setObjectName(QStringLiteral("SplitterH"));
    splitterH_->setChildrenCollapsible(false);
    for (QWidget* half : {browser_->findChild<QWidget*>(QStringLiteral("BrowserFolders")),
                          browser_->findChild<QWidget*>(QStringLiteral("BrowserFiles"))}) {
        half->setMinimumWidth(kSplitterMarginHTwips / kTwipsPerPixel);
        splitterH_->addWidget(half);
    }
    splitterH_->setStretchFactor(1, 1);
    browser_->setParent(splitterH_);
    browser_->hide();  // the halves were taken over by the splitter; the object keeps the logic
    splitterV_ = new QSplitter(Qt::Vertical);
    splitterV_->setObjectName(QStringLiteral("SplitterV"));
    splitterV_->setChildrenCollapsible(false);
    splitterH_->setMinimumHeight(kSplitterMarginVTwips / kTwipsPerPixel);
    splitterV_->addWidget(splitterH_);
    splitterV_->addWidget(frames_);
    splitterV_->setStretchFactor(1, 1);
    setCentralWidget(splitterV_);

    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    menus_ = new MainMenus(this);
    properties_ = new PropertiesBeside(this, splitterH_, browser_);

    cddbLookups_ = new CddbLookups(cdRipper_, this);
    cddbLookups_->SetCddbOptionsOpener([this] {
        ShowOptionsForCddbAddress(this);
        ReselectCDDrive();
    });
    connect(cdRipper_, &CdRipperPage::StatusText, this, &frmMain::SetStatusText);
    connect(cdRipper_, &CdRipperPage::SizeText, panels_[2], &QLabel::setText);
    connect(cdRipper_, &CdRipperPage::CddbRequested, cddbLookups_, &CddbLookups::ManualLookup);
    connect(cdRipper_, &CdRipperPage::DiscCommandsEnabled, this, [this](bool on) {
        for (const char* key : {"RIP", "CDDB"}) ToolButton(QLatin1String(key))->setEnabled(on);
    });
    connect(cddbLookups_, &CddbLookups::CommandsEnabled, this,
            [this](bool on) { ToolButton(QStringLiteral("CDDB"))->setEnabled(on && !CurrentDisc.CDDBId.isEmpty()); });

    connect(tagEditor_, &TagEditorPage::StatusChanged, this, &frmMain::SetStatusText);

    poolJobs_ = std::make_unique<PoolJobWindows>(this);
    connect(audioPool_, &AudioPoolPage::StatusTexts, this, [this](const QString& state, const QString& time) {
        SetStatusText(state);
        panels_[2]->setText(time);
    });
    // After a rip, an extraction as one file and a batch: the power action the user asked for.
    connect(cdRipper_, &CdRipperPage::ExtractionFinished, this, &frmMain::PowerActionAfterWork);
    connect(cdRipper_, &CdRipperPage::LeastWidthChanged, this, &frmMain::FitMinimumSize);
    connect(audioPool_, &AudioPoolPage::BatchFinished, this, [this] {
        Update();
        PowerActionAfterWork();
    });
    // The drive is not polled while a batch runs; the rip window of the batch is put back in place first.
    audioPool_->SetBatchGuard([this](bool running) {
        if (running) {
            cdRipper_->StopPoll();
            poolJobs_->Install();
        } else {
            cdRipper_->RestartPoll();
        }
    });
}

frmMain::~frmMain() {
    poolJobs_->Remove();
    SetTocRefresh(nullptr);
    if (quorvel::MainForm() == this) SetMainForm(nullptr);
}

void frmMain::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("1269"));
    file->setObjectName(QStringLiteral("mnuFile"));
    connect(MenuItem(file, "mnuFileExit", 1008), &QAction::triggered, this, &QWidget::close);
    QMenu* view = menuBar()->addMenu(QStringLiteral("1017"));
    view->setObjectName(QStringLiteral("mnuView"));
    viewToolBar_ = MenuItem(view, "mnuViewToolbar", 1018);
    viewStatusBar_ = MenuItem(view, "mnuViewStatusBar", 1019);
    viewTextInButtonBar_ = MenuItem(view, "mnuViewTextInButtonBar", 1333);
    for (QAction* a : {viewToolBar_, viewStatusBar_, viewTextInButtonBar_}) a->setCheckable(true);
    connect(viewToolBar_, &QAction::triggered, this, &frmMain::ToggleToolBar);
    connect(viewStatusBar_, &QAction::triggered, this, &frmMain::ToggleStatusBar);
    connect(viewTextInButtonBar_, &QAction::triggered, this, &frmMain::ToggleTextInButtonBar);
    view->addSeparator();
    QAction* update = MenuItem(view, "mnuViewRefresh", 1030);
    update->setShortcut(QKeySequence(Qt::Key_F5));
    connect(update, &QAction::triggered, this, &frmMain::Update);
}

void frmMain::BuildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("tbToolBar2"));
    toolBar_->setObjectName(QStringLiteral("tbToolBar2"));
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(24, 24));
    const ImageList& images = StandardImageList();
    for (const ToolButtonEntry& entry : kToolButtons) {
        const QString key = QLatin1String(entry.key);
        QAction* action = toolBar_->addAction(images.Icon(images.IndexOf(key)), QString());
        action->setObjectName(key);
        action->setProperty("tag", entry.textId);
        action->setToolTip(QString::number(entry.textId));
        connect(action, &QAction::triggered, this, [this, key] { ToolButtonClicked(key); });
        // The page buttons are how the pages are reached: Tab comes to them and Space presses them.
        if (QWidget* button = toolBar_->widgetForAction(action)) button->setFocusPolicy(Qt::TabFocus);
    }
    for (const char* page : {"ID3Tools", "CD", "AudioPool"}) {
        QAction* action = ToolButton(QLatin1String(page));
        action->setCheckable(true);
    }
    // The options dialog, the extraction and the CDDB query are offered once their windows are part of the
    // program; until then the buttons stay greyed.
    for (const char* key : {"Options", "RIP", "CDDB"}) ToolButton(QLatin1String(key))->setEnabled(false);
}

void frmMain::BuildStatusBar() {
    statusBar()->setObjectName(QStringLiteral("sbStatusBar"));
    // The window's frame resizes it; the bar holds its three panels only.
    statusBar()->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("sbPanel_%1").arg(i + 1));
        panels_[i]->setContentsMargins(4, 0, 4, 0);
    }
    panels_[0]->setText(QStringLiteral(QUORVEL_PRODUCT_NAME " " QUORVEL_VERSION_TEXT));
    statusBar()->addWidget(panels_[0]);
    statusBar()->addWidget(panels_[1], 1);
    statusBar()->addPermanentWidget(panels_[2]);
    panels_[2]->hide();
}

QAction* frmMain::ToolButton(const QString& key) const { return toolBar_->findChild<QAction*>(key); }

void frmMain::Load() {
    if (unloading_) {
        // A late use of the window after the shut-down began.
        QApplication::beep();
        QApplication::beep();
        close();
        return;
    }
    LoadStep([this] {
        poolJobs_->Install();
        SetTocRefresh([this] { cdRipper_->RefreshTocForJob(); });
        InstallDiscTitleLookup();
    });
    LoadStep([this] {
        SetMainForm(this);
        SetStatusText(GetText(kTextLoadingLanguage));
        ApplyLanguage(this);
    });
    LoadStep([this] {
        BuildLanguageMenu();
        SetupMenuIcons();
    });
    LoadStep([this] {
        quorvel::MainWindowCaption = QStringLiteral("%1 %2.%3.%4")
                                         .arg(QString::fromUtf8(kProgramTitle))
                                         .arg(QUORVEL_VERSION_MAJOR)
                                         .arg(QUORVEL_VERSION_MINOR, 2, 10, QLatin1Char('0'))
                                         .arg(QUORVEL_VERSION_PATCH);
        setWindowTitle(quorvel::MainWindowCaption);
    });
    LoadStep([this] { RestorePlacement(); });
    LoadStep([] { LoadAllSettings(); });
    LoadStep([this] { KeepFrameInsideWorkArea(this); });
    LoadStep([this] { SetStatusText(GetText(kTextIdle)); });
    LoadStep([this] {
        viewToolBar_->setChecked(AppSettings.General.ViewButtonBar);
        toolBar_->setVisible(AppSettings.General.ViewButtonBar);
        viewStatusBar_->setChecked(AppSettings.General.ViewStatusBar);
        statusBar()->setVisible(AppSettings.General.ViewStatusBar);
        viewTextInButtonBar_->setChecked(AppSettings.General.ViewTextInButtonBar);
        ApplyTextInButtonBar();
    });
    LoadStep([this] {
        browser_->FillDrives();
        browser_->SelectDriveByKey(QDir::homePath());
    });
    LoadStep([this] {
        InitModuleOneTime(QLatin1String(kPageTagEditor));
        try {
            SwitchModule(ActiveModule);
        } catch (const ProgramError&) {
            // A stored page the program does not know opens the tag editor.
            SwitchModule(QLatin1String(kPageTagEditor));
        }
    });
    LoadStep([] { InitNamePatterns(); });
    LoadStep([this] {
        if (AppSettings.General.UseFlatControls) MakeFormFlat(this);
    });
    LoadStep([this] {
        show();
        // The title bar, which the window manager adds now, stays on screen as well.
        KeepFrameInsideWhenFramed(this);
        layout()->activate();
        SetSplitterPositions(storedSplitters_.first, storedSplitters_.second);
        repaint();
        // The splash stays on top of the window that has just come up.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* splash = qobject_cast<frmSplash*>(widget); splash && !SplashDone) splash->raise();
    });
    LoadStep([this] {
        frmNotify box;
        PrepareNotifyForm(box);
        box.ActiveBox(QString::fromUtf8(kProgramTitle), GetText(kTextCheckingConfiguration), 0, false, 0);
        box.SetSoftLoad(true);
        box.repaint();
        CheckTempFolder();
        box.Unload();
    });
    loaded_ = true;
    // From now on a larger window gives the browser its share as well, so its lists show more rows; while the
    // window came up the stored bar positions had to stay as they were.
    QTimer::singleShot(0, this, [this] { splitterV_->setStretchFactor(0, 1); });
    LogWrite(kLogProgram, QStringLiteral("Main window loaded"));
}

void frmMain::RestorePlacement() {
    const StoredPlacement p = ReadStoredPlacement();
    FitMinimumSize();
    setGeometry(p.Window);
    // The bars are placed once the window has its size; a splitter not yet laid out would share them out anew.
    storedSplitters_ = {p.SplitterH, p.SplitterV};
}

void frmMain::FitMinimumSize() {
    // The stored limits are a floor; the pages' own layouts may need more (longer texts in another language, a
    // larger font), and nothing may be clipped.
    const QSize needed = minimumSizeHint();
    setMinimumSize(std::max(kMinWindowWidthTwips / kTwipsPerPixel, needed.width()),
                   std::max(kMinWindowHeightTwips / kTwipsPerPixel, needed.height()));
}

void frmMain::StorePlacement() {
    StoredPlacement p;
    p.Window = isMaximized() ? normalGeometry() : geometry();
    p.SplitterH = SplitterHPosition();
    p.SplitterV = SplitterVPosition();
    WriteStoredPlacement(p, !isMinimized());
}

int frmMain::SplitterHPosition() const { return splitterH_->sizes().value(0) * kTwipsPerPixel; }
int frmMain::SplitterVPosition() const { return splitterV_->sizes().value(0) * kTwipsPerPixel; }

void frmMain::SetSplitterPositions(int splitterH, int splitterV) {
    const int across = std::max(width(), kMinWindowWidthTwips / kTwipsPerPixel) * kTwipsPerPixel;
    const int down = std::max(height(), kMinWindowHeightTwips / kTwipsPerPixel) * kTwipsPerPixel;
    const int x = ClampSplitter(splitterH, across, kSplitterMarginHTwips) / kTwipsPerPixel;
    const int y = ClampSplitter(splitterV, down, kSplitterMarginVTwips) / kTwipsPerPixel;
    splitterH_->setSizes({x, std::max(1, across / kTwipsPerPixel - x)});
    splitterV_->setSizes({y, std::max(1, down / kTwipsPerPixel - y)});
}

void frmMain::InitModuleOneTime(const QString& key) {
    if (!ModuleState.MpegDataFilled) ModuleState.MpegDataFilled = true;
    if (key == QLatin1String(kPageTagEditor)) {
        if (ModuleState.TagEditorReady) return;
        tagEditor_->InitOnce();
        RefreshID3StatusBar();
        ModuleState.TagEditorReady = true;
    } else if (key == QLatin1String(kPageCdRipper)) {
        if (ModuleState.CdRipperReady) return;
        cdRipper_->InitOnce();
        ModuleState.CdRipperReady = true;
    } else if (key == QLatin1String(kPageAudioPool)) {
        if (ModuleState.AudioPoolReady) return;
        audioPool_->InitOnce();
        ModuleState.AudioPoolReady = true;
    } else {
        throw ProgramError(kErrorUnknownPage, QStringLiteral("Unknown page ") + key,
                           QStringLiteral("InitModuleOneTime"));
    }
}

void frmMain::SwitchModule(const QString& key) {
    const int index = PageIndex(key);
    if (index < 0)
        throw ProgramError(kErrorUnknownPage, QStringLiteral("Unknown page ") + key, QStringLiteral("SwitchModule"));
    // Tear the old page down; switching to the page shown only brings it up again.
    if (key != ModuleState.Current) {
        if (ModuleState.Current == QLatin1String(kPageCdRipper) || ModuleState.Current.isEmpty()) cdRipper_->TearDown();
        for (const char* button : {"RIP", "CDDB"}) ToolButton(QLatin1String(button))->setVisible(false);
        panels_[2]->hide();
    }
    ModuleState.Current = key;
    ActiveModule = key;
    InitModuleOneTime(key);
    for (const char* page : {"ID3Tools", "CD", "AudioPool"}) ToolButton(QLatin1String(page))->setChecked(false);
    const bool cdPage = index == 1;
    splitterH_->setVisible(!cdPage);
    if (index == 0) {
        ToolButton(QStringLiteral("ID3Tools"))->setChecked(true);
        browser_->ShowMultipleList(false);
        browser_->SetFilePattern(QStringLiteral("*.mp3;*.wav;*.ogg"), false);
        RefreshID3StatusBar();
    } else if (cdPage) {
        ToolButton(QStringLiteral("CD"))->setChecked(true);
        for (const char* button : {"RIP", "CDDB"}) ToolButton(QLatin1String(button))->setVisible(true);
        panels_[2]->show();
    } else {
        ToolButton(QStringLiteral("AudioPool"))->setChecked(true);
        browser_->ShowMultipleList(true);
        browser_->SetFilePattern(QStringLiteral("*.wav"), true);
        panels_[2]->show();
        RefreshAudioPoolStatusBar();
    }
    for (int i = 0; i < frames_->count(); ++i) frames_->widget(i)->setEnabled(i == index);
    frames_->setCurrentIndex(index);
    menus_->PageShown(key);
    properties_->Show(!cdPage);
    if (cdPage) cdRipper_->BringUp();
    // A page prepared just now may need more room than the window was allowed so far.
    FitMinimumSize();
}

void frmMain::ToolButtonClicked(const QString& key) {
    QAction* action = ToolButton(key);
    if (!action || !action->isEnabled() || !action->isVisible()) return;
    if (key == u"ID3Tools")
        SwitchModule(QLatin1String(kPageTagEditor));
    else if (key == u"CD")
        SwitchModule(QLatin1String(kPageCdRipper));
    else if (key == u"AudioPool")
        SwitchModule(QLatin1String(kPageAudioPool));
    else if (key == u"RIP")
        cdRipper_->Extract();
    else if (key == u"CDDB")
        cddbLookups_->ManualLookup();
}

void frmMain::ToggleToolBar() {
    AppSettings.General.ViewButtonBar = viewToolBar_->isChecked();
    toolBar_->setVisible(AppSettings.General.ViewButtonBar);
    // The least size follows the bars shown, so that no bar takes the room the page needs.
    FitMinimumSize();
}

void frmMain::ToggleStatusBar() {
    AppSettings.General.ViewStatusBar = viewStatusBar_->isChecked();
    statusBar()->setVisible(AppSettings.General.ViewStatusBar);
    FitMinimumSize();
}

void frmMain::ToggleTextInButtonBar() {
    AppSettings.General.ViewTextInButtonBar = viewTextInButtonBar_->isChecked();
    ApplyTextInButtonBar();
    FitMinimumSize();
}

void frmMain::ApplyTextInButtonBar() {
    const bool withText = AppSettings.General.ViewTextInButtonBar;
    toolBar_->setToolButtonStyle(withText ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    for (QAction* action : toolBar_->actions()) {
        const int id = action->property("tag").toInt();
        // Toolbar captions have no use for the menus' mnemonics and ellipses.
        QString text = id > 0 ? GetText(id) : QString();
        text.remove(u'&');
        if (text.endsWith(QLatin1String("..."))) text.chop(3);
        action->setText(text);
        action->setIconText(text);
    }
}

void frmMain::Update() {
    browser_->Refresh();
    SetSplitterPositions(SplitterHPosition(), SplitterVPosition());
}

void frmMain::RefreshLanguage() {
    ApplyLanguage(this);
    // Menu items keep their id as their tag; relabel them for a language chosen while the program runs.
    for (QAction* action : findChildren<QAction*>())
        if (const int id = action->property("tag").toInt(); id > 0 && !action->parent()->inherits("QToolBar"))
            action->setText(GetText(id));
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        if (const int id = menu->menuAction()->property("tag").toInt(); id > 0) menu->setTitle(GetText(id));
    ApplyTextInButtonBar();
    browser_->RefreshLanguage();
    tagEditor_->RefreshLanguage();
    cdRipper_->RefreshLanguage();
    audioPool_->RefreshLanguage();
    if (ModuleState.Current == QLatin1String(kPageTagEditor)) RefreshID3StatusBar();
    FitMinimumSize();
}

void frmMain::RefreshID3StatusBar() { SetStatusText(tagEditor_->StatusText()); }
void frmMain::SetStatusText(const QString& text) { panels_[1]->setText(text); }

QString frmMain::MainWindowCaption() const { return quorvel::MainWindowCaption; }
void frmMain::SetCaption(const QString& caption) { setWindowTitle(caption); }
bool frmMain::IsTrackSelected(int track) const { return cdRipper_->IsTrackSelected(track); }
void frmMain::RefreshListAudioPool() { audioPool_->RefreshListAudioPool(); }
void frmMain::RefreshAudioPoolStatusBar() {
    // The status bar is the shown page's; the pool's counts wait until its page is shown.
    if (ModuleState.Current == QLatin1String(kPageAudioPool)) audioPool_->RefreshAudioPoolStatusBar();
}
QIcon frmMain::ImageListIcon(int index) const { return StandardImageList().Icon(index); }

void frmMain::closeEvent(QCloseEvent* event) {
    if (closed_ || Unload()) {
        closed_ = true;
        event->accept();
        QCoreApplication::quit();
    } else {
        event->ignore();
    }
}

void frmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && loaded_) RefreshLanguage();
    QMainWindow::changeEvent(event);
}

}  // namespace quorvel
