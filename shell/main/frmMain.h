#pragma once
// The program's one main window: toolbar, the file browser over the page frames with a splitter between each,
// and the status bar. It owns the three pages and switches between them; each page is a class of its own.
// Code below the shell reaches it through MainFormLink.

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <utility>

#include "foundation/MainFormLink.h"
#include "foundation/ui/MainWindowUi.h"

class QAction;
class QLabel;
class QSplitter;
class QStackedWidget;
class QTimer;
class QToolBar;

namespace quorvel {

class AudioPoolPage;
class CdRipperPage;
class CddbLookups;
class FileBrowser;
class frmNotify;
class MainMenus;
class PoolJobWindows;
class PropertiesBeside;
class TagEditorPage;

inline constexpr char kPageTagEditor[] = "ID3TAG";
inline constexpr char kPageCdRipper[] = "CDRIPPER";
inline constexpr char kPageAudioPool[] = "AUDIOPOOL";

// The page switcher's record: the page shown now (empty before the first switch) and which pages were prepared.
struct PageSwitchState {
    QString Current;
    bool TagEditorReady = false;
    bool CdRipperReady = false;
    bool AudioPoolReady = false;
    bool MpegDataFilled = false;
};

extern PageSwitchState ModuleState;
// The caption as built at load, without any job's progress.
extern QString MainWindowCaption;

class frmMain : public QMainWindow, public MainFormLink, public MainWindowImages {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // The window's load: language, caption, stored places, settings, browser, first page, configuration check.
    void Load();
    bool Loaded() const { return loaded_; }
    // The orderly shut-down. False when it was refused: a window that must be closed first is open, or a running
    // job was asked to stop or a drive command is still out, after which the window closes by itself.
    bool Unload();
    bool Unloading() const { return unloading_; }

    // Shows the page of `key`; any other key throws ProgramError 1000.
    void SwitchModule(const QString& key);
    void InitModuleOneTime(const QString& key);
    void RefreshLanguage();
    void RefreshID3StatusBar();
    void SetStatusText(const QString& text);
    // The menus (MainMenus.cpp): language items and item icons, built at load; the drive chosen again after the
    // options dialog.
    void BuildLanguageMenu();
    void SetupMenuIcons();
    void ReselectCDDrive();
    // After a rip, an extraction as one file and a pool run (PowerAfterWork.cpp).
    void PowerActionAfterWork();
    MainMenus* Menus() const { return menus_; }
    PropertiesBeside* Properties() const { return properties_; }

    // MainFormLink
    QString MainWindowCaption() const override;
    void SetCaption(const QString& caption) override;
    bool IsTrackSelected(int track) const override;
    void RefreshListAudioPool() override;
    void RefreshAudioPoolStatusBar() override;
    // MainWindowImages
    QIcon ImageListIcon(int index) const override;

    FileBrowser* Browser() const { return browser_; }
    TagEditorPage* TagEditor() const { return tagEditor_; }
    CdRipperPage* CdRipper() const { return cdRipper_; }
    CddbLookups* Cddb() const { return cddbLookups_; }
    AudioPoolPage* AudioPool() const { return audioPool_; }
    QSplitter* SplitterH() const { return splitterH_; }
    QSplitter* SplitterV() const { return splitterV_; }
    QToolBar* ToolBar() const { return toolBar_; }
    QAction* ToolButton(const QString& key) const;
    QLabel* StatusPanel(int number) const { return panels_.at(static_cast<std::size_t>(number - 1)); }

    // The two splitters' places in the stored unit (twips): the folder pane's width and the browser's height.
    int SplitterHPosition() const;
    int SplitterVPosition() const;
    void SetSplitterPositions(int splitterH, int splitterV);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void ToolButtonClicked(const QString& key);
    void ToggleToolBar();
    void ToggleStatusBar();
    void ToggleTextInButtonBar();
    void ApplyTextInButtonBar();
    void Update();
    void RestorePlacement();
    void FitMinimumSize();
    void StorePlacement();
    bool DriveCommandsDone();

    FileBrowser* browser_ = nullptr;
    TagEditorPage* tagEditor_ = nullptr;
    CdRipperPage* cdRipper_ = nullptr;
    AudioPoolPage* audioPool_ = nullptr;
    QStackedWidget* frames_ = nullptr;
    QSplitter* splitterH_ = nullptr;
    QSplitter* splitterV_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    std::array<QLabel*, 3> panels_{};
    QAction* viewToolBar_ = nullptr;
    QAction* viewStatusBar_ = nullptr;
    QAction* viewTextInButtonBar_ = nullptr;
    CddbLookups* cddbLookups_ = nullptr;
    std::pair<int, int> storedSplitters_;
    bool loaded_ = false;
    bool unloading_ = false;
    bool closed_ = false;
    MainMenus* menus_ = nullptr;
    PropertiesBeside* properties_ = nullptr;
    std::unique_ptr<PoolJobWindows> poolJobs_;
    std::unique_ptr<frmNotify> driveWait_;  // the shut-down's box while a drive command is out
};

}  // namespace quorvel
