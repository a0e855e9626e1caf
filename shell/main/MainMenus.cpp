/*
 * Completes the main window's menu bar at start-up and keeps its items in step with the page, the
 * focus and the language. Items are made with an object name and a text id; later steps find them
 * by that name, and relabelling goes by the id. The Edit items need the control that was in use
 * before the menu bar took the keyboard, so a focus handler remembers the control and an
 * application-wide event filter its selection. Items are enabled anew when their menu opens, and
 * the actual work is left to the functions of MainCommands and EditCommands.
 */
#include "shell/main/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>

#include "foundation/Languages.h"
#include "foundation/Texts.h"
#include "shell/icons/ImageList.h"
#include "shell/icons/MenuIcons.h"
#include "shell/main/EditCommands.h"
#include "shell/main/MainCommands.h"
#include "shell/main/frmMain.h"

namespace quorvel {

namespace {

// The image of each item that has one, by the item's name; the CD menu's items are keyed by their own names.
struct MenuImage {
    const char* item;
    const char* image;
};
// Only for items whose image goes by another name than the item. SetupMenuIcons skips a name that
// the menu bar does not have.
constexpr MenuImage kMenuImages[] = {
    {"mnuViewOptions", "Options"},
    {"mnuFileFind", "Search"},
    {"mnuFileDelete", "DeleteFile"},
    {"mnuEditCopy", "Copy"},
    {"mnuEditPaste", "Paste"},
    {"mnuEditCut", "Cut"},
    {"mnuViewRefresh", "Refresh"},
    {"mnuCopyTrackInfo", "CD"},
    {"mnuCopyTrackNumber", "CopyTrackNumber"},
    {"mnuCopyTrackTitles", "CopyTrackTitle"},
    {"mnuCopyTrackTime", "CopyTrackTime"},
    {"mnuHelpAbout", "About"},
};
constexpr const char* kSelfKeyedImages[] = {
    "mnuCDPlayerEject",
    "mnuCDPlayer",
    "mnuCDPlayerCommand(0)",
    "mnuCDPlayerCommand(3)",
    "mnuCDPlayerCommand(4)",
    "mnuCDPlayerCommand(5)",
    "mnuCDPlayerCommand(6)",
    "mnuCDCDDB",
    "mnuCDStoreTitles",
    "mnuCDRefreshTOC",
    "mnuCDRIP",
    "mnuCDTitles",
    "mnuHelpContents",
    "mnuWEBLinks",
    "mnuQuorvelWEBPage",
    "mnuSelectedWEBLinks",
    "mnuSelectedWebPages(0)",
    "mnuTechSupport",
};

// The lookup reports through `index`, and a value still below 0 means no image and gives an empty
// icon. The index counts from 0 but Icon from 1, so index 4 fetches icon 5.
QIcon ImageOf(const QString& key) {
    int index = -1;
    CDMenuIconIndex(key, index);
    return index >= 0 ? StandardImageList().Icon(index + 1) : QIcon();
}

// The "tag" property outlasts the visible text, which lets an item be relabelled any number of
// times. Until the first time, an item with id 1011 reads "1011".
void Tag(QAction* action, int textId) {
    // Like the frame's items, the text is the id until the window is relabelled.
    action->setProperty("tag", textId);
    action->setText(QString::number(textId));
}

}  // namespace

// The window owns this object. The order of the build steps matters: the Edit menu's step already
// refreshes the File menu, so the File items must exist by then, and the titles are tagged once
// their menus are there.
MainMenus::MainMenus(frmMain* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("MainMenus"));
    BuildFileMenu();
    BuildEditMenu();
    BuildViewItems();
    BuildHelpMenu();
    BuildCdMenu();
    // The menu titles keep their ids like the items do, so that a language chosen later relabels them.
    for (const auto& [name, id] : {std::pair{"mnuFile", 1269}, std::pair{"mnuEdit", 1009}, std::pair{"mnuView", 1017},
                                   std::pair{"mnuHelp", 1032}})
        if (QMenu* menu = Menu(QLatin1String(name))) menu->menuAction()->setProperty("tag", id);
    // Only the window's own focus counts; the window itself is not asked while it is being taken down. The menu
    // bar takes the focus while it is worked from the keyboard, but the Edit items stay with the control.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Focus that goes nowhere, to another window or to the menu bar leaves the remembered
        // control alone, so the Edit items still have their target.
        if (!now || now->window() != window_ || now == window_->menuBar()) return;
        // Back from the menu bar (an item may be about to act), the text box has its selection again.
        if (old == window_->menuBar() && now == editTarget_) RestoreKeptSelection();
        editTarget_ = now;
        keptSelection_ = {};
        RefreshEditItems(now);
    });
    // A text box drops its selection when the menu bar takes the keyboard; it is noted first. The filter sees
    // the events of every window, also while the main window is being taken down, so it asks nothing of it.
    aboutPanel_ = window_->StatusPanel(1);
    // Installed on the application because a focus-out event is sent to the text box itself and
    // would not pass a filter on the window.
    qApp->installEventFilter(this);
    QAction* options = window_->ToolButton(QStringLiteral("Options"));
    options->setEnabled(true);
    connect(options, &QAction::triggered, window_, [this] { ShowOptionsCommand(*window_); });
    InstallMainOptionsHost(true);
}

// Takes the host away again, so that it is registered no longer than the menus exist.
MainMenus::~MainMenus() { InstallMainOptionsHost(false); }

QAction* MainMenus::Add(QMenu* menu, const char* name, int textId) {
    // The menu is made the parent because addAction does not take ownership. It also puts the item
    // below the menu bar, where Item can find it.
    auto* action = new QAction(menu);
    action->setObjectName(QLatin1String(name));
    Tag(action, textId);
    menu->addAction(action);
    return action;
}

// The search goes down through all submenus. It gives null for an unknown name, so a caller that
// uses the result unchecked relies on the item having been built.
QAction* MainMenus::Item(const QString& name) const { return window_->menuBar()->findChild<QAction*>(name); }
QMenu* MainMenus::Menu(const QString& name) const { return window_->menuBar()->findChild<QMenu*>(name); }

void MainMenus::BuildFileMenu() {
    QMenu* file = Menu(QStringLiteral("mnuFile"));
    QAction* exit = Item(QStringLiteral("mnuFileExit"));
    auto* before = new QMenu(file);  // items are made here, then moved in front of Exit
    Add(before, "mnuFileFind", 1002)->setEnabled(false);
    QAction* remove = Add(before, "mnuFileDelete", 1005);
    Add(before, "mnuFileRename", 1006)->setEnabled(false);
    for (QAction* action : before->actions()) {
        // The item needs its new parent before `before` is deleted, or it would be destroyed along
        // with it. Inserting each one in front of Exit keeps their order: Find, Delete, Rename,
        // then Exit.
        action->setParent(file);
        file->insertAction(exit, action);
    }
    file->insertSeparator(exit);
    delete before;
    connect(remove, &QAction::triggered, window_, [this] { DeleteCurrentFile(*window_); });
    // Checked at each opening, since the current file can change or vanish without any notice to
    // the menu.
    connect(file, &QMenu::aboutToShow, this, &MainMenus::RefreshFileMenu);
    RefreshFileMenu();
}

void MainMenus::BuildEditMenu() {
    auto* edit = new QMenu(window_->menuBar());
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->setTitle(QStringLiteral("1009"));
    // Placed in front of View, which must therefore be on the menu bar already.
    window_->menuBar()->insertMenu(Menu(QStringLiteral("mnuView"))->menuAction(), edit);
    QAction* undo = Add(edit, "mnuEditUndo", 1010);
    undo->setShortcut(QKeySequence::Undo);
    undo->setEnabled(false);
    edit->addSeparator();
    QAction* cut = Add(edit, "mnuEditCut", 1011);
    cut->setShortcut(QKeySequence::Cut);
    QAction* copy = Add(edit, "mnuEditCopy", 1012);
    copy->setShortcut(QKeySequence::Copy);
    QAction* paste = Add(edit, "mnuEditPaste", 1013);
    paste->setShortcut(QKeySequence::Paste);
    edit->addSeparator();
    auto* cdInfo = new QMenu(edit);
    cdInfo->setObjectName(QStringLiteral("mnuCopyTrackInfoMenu"));
    // A submenu appears in its parent as an action of its own. That action gets the item's name
    // and the text id, because the label and the icon belong to it and not to the submenu.
    QAction* cdInfoItem = edit->addMenu(cdInfo);
    cdInfoItem->setObjectName(QStringLiteral("mnuCopyTrackInfo"));
    Tag(cdInfoItem, 1109);
    Add(cdInfo, "mnuCopyTrackNumber", 1110);
    Add(cdInfo, "mnuCopyTrackTitles", 1111);
    Add(cdInfo, "mnuCopyTrackTime", 1112);
    QAction* trackName = Add(edit, "mnuEditTrackName", 1517);
    trackName->setShortcut(QKeySequence(Qt::Key_F2));
    edit->addSeparator();
    QAction* all = Add(edit, "mnuEditSelectAll", 1015);
    all->setShortcut(QKeySequence::SelectAll);
    QAction* invert = Add(edit, "mnuEditInvert", 1016);
    // The items act on the control that had the focus before the menu opened.
    connect(cut, &QAction::triggered, window_, [this] { EditCut(EditTarget()); });
    connect(copy, &QAction::triggered, window_, [this] { EditCopy(EditTarget()); });
    connect(paste, &QAction::triggered, window_, [this] { EditPaste(EditTarget()); });
    connect(all, &QAction::triggered, window_, [this] { EditSelectAll(*window_, EditTarget()); });
    connect(invert, &QAction::triggered, window_, [this] { EditInvert(*window_, EditTarget()); });
    // Filled before RefreshEditMenu, which reaches the items through these pointers.
    edit_ = {cut, copy, paste, all, invert};
    connect(edit, &QMenu::aboutToShow, this, &MainMenus::RefreshEditMenu);
    RefreshEditMenu();
    // An empty key matches no page, so the menus start out as if the CD page were not shown.
    PageShown(QString());
}

void MainMenus::BuildViewItems() {
    QMenu* view = Menu(QStringLiteral("mnuView"));
    QAction* options = Add(view, "mnuViewOptions", 1031);
    connect(options, &QAction::triggered, window_, [this] { ShowOptionsCommand(*window_); });
    view->addSeparator();
}

void MainMenus::BuildLanguageMenu() {
    QMenu* view = Menu(QStringLiteral("mnuView"));
    // Deleting an action also takes it off the menu, so the list can be built repeatedly without
    // doubling. The pointers are cleared at once, as they no longer lead anywhere.
    for (QAction* old : languages_) delete old;
    languages_.clear();
    const QStringList names = LanguageNames();
    for (int i = 0; i < names.size(); ++i) {
        auto* action = new QAction(names.at(i), view);
        // The names count from 1 but the languages from 0: the item "LanguageChoose(3)" chooses
        // language 2.
        action->setObjectName(QStringLiteral("LanguageChoose(%1)").arg(i + 1));
        action->setCheckable(true);
        // The flags are keyed by the language's name in capitals, its letters outside ASCII as "_".
        int index = -1;
        LanguagesMenuIconIndex(ToAsciiText(names.at(i).toUpper()), index);
        if (index >= 0) action->setIcon(StandardImageList().Icon(index + 1));
        view->addAction(action);
        connect(action, &QAction::triggered, window_, [this, i] { ChooseLanguage(*window_, i); });
        languages_.push_back(action);
    }
    // Each language covers a block of 1000 text ids, so a base of 2000 ticks the item at index 2.
    CheckLanguage(LanguageBase() / 1000);
}

// The items belong to no exclusive group; this loop alone sees to it that at most one is ticked.
// setChecked does not emit triggered, so ticking an item here does not choose the language again.
// An index outside the list clears every tick.
void MainMenus::CheckLanguage(int index) {
    for (std::size_t i = 0; i < languages_.size(); ++i) languages_[i]->setChecked(static_cast<int>(i) == index);
}

void MainMenus::BuildHelpMenu() {
    // The title is the text id, as with the items; the constructor tags it afterwards so that it
    // can be relabelled.
    auto* help = window_->menuBar()->addMenu(QStringLiteral("1032"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction* contents = Add(help, "mnuHelpContents", 1033);
    contents->setShortcut(QKeySequence::HelpContents);
    Add(help, "mnuHelpSearch", 1034)->setEnabled(false);
    help->addSeparator();
    auto* links = new QMenu(help);
    links->setObjectName(QStringLiteral("mnuWEBLinksMenu"));
    QAction* linksItem = help->addMenu(links);
    linksItem->setObjectName(QStringLiteral("mnuWEBLinks"));
    Tag(linksItem, 1337);
    QAction* home = Add(links, "mnuQuorvelWEBPage", 1338);
    auto* selected = new QMenu(links);
    selected->setObjectName(QStringLiteral("mnuSelectedWEBLinksMenu"));
    QAction* selectedItem = links->addMenu(selected);
    selectedItem->setObjectName(QStringLiteral("mnuSelectedWEBLinks"));
    Tag(selectedItem, 1339);
    QAction* news = Add(selected, "mnuSelectedWebPages(0)", 1340);
    help->addSeparator();
    QAction* support = Add(help, "mnuTechSupport", 1256);
    QAction* about = Add(help, "mnuHelpAbout", 1035);
    connect(contents, &QAction::triggered, window_, [] { OpenHelpContents(); });
    connect(home, &QAction::triggered, window_, [] { OpenHomePage(); });
    connect(news, &QAction::triggered, window_, [] { OpenNewsSite(); });
    connect(support, &QAction::triggered, window_, [this] { ShowTechSupport(*window_); });
    connect(about, &QAction::triggered, window_, [this] { ShowAboutBox(*window_); });
}

// Looks the items up by name, so it has to run after the menus are built, and a name without an
// item is passed over. IndexOf's result goes to Icon unchanged, whereas ImageOf has to add 1 to
// its index.
void MainMenus::SetupMenuIcons() {
    for (const MenuImage& entry : kMenuImages)
        if (QAction* action = Item(QLatin1String(entry.item)))
            action->setIcon(StandardImageList().Icon(StandardImageList().IndexOf(QLatin1String(entry.image))));
    for (const char* name : kSelfKeyedImages)
        if (QAction* action = Item(QLatin1String(name))) action->setIcon(ImageOf(QLatin1String(name)));
}

void MainMenus::RefreshFileMenu() {
    // The item is used unchecked, so BuildFileMenu must have made it first.
    Item(QStringLiteral("mnuFileDelete"))->setEnabled(!FileToDelete(*window_).isEmpty());
}

void MainMenus::RefreshEditMenu() { RefreshEditItems(EditTarget()); }

// Gives the control that the Edit items act on. Normally that is the window's focus widget,
// possibly null; while the menu bar has the keyboard it is the control remembered from before. The
// refresh and the commands both ask here, so what is enabled matches what is acted on.
QWidget* MainMenus::EditTarget() const {
    QWidget* focus = window_->focusWidget();
    if (focus != window_->menuBar()) return focus;
    // The Edit items act on the text box as it was when the menu bar took the keyboard.
    RestoreKeptSelection();
    return editTarget_;
}

void MainMenus::RestoreKeptSelection() const {
    QLineEdit* box = keptSelection_.box;
    // Restores only into the box that is still the target, and only if nothing is selected there,
    // so a newer selection is not overwritten. If "cd" was selected in "abcdef", start 2 and
    // length 2 bring it back.
    if (box && box == EditTextBox(editTarget_) && !box->hasSelectedText())
        box->setSelection(keptSelection_.start, keptSelection_.length);
}

// `focus` is passed in because the focus handler already knows the new control, while the menu
// asks EditTarget. A null control disables all five items.
void MainMenus::RefreshEditItems(QWidget* focus) {
    const EditAbilities can = EditAbilitiesOf(focus);
    const std::pair<QAction*, bool> items[] = {{edit_.cut, can.cut},
                                               {edit_.copy, can.copy},
                                               {edit_.paste, can.paste},
                                               {edit_.selectAll, can.selectAll},
                                               {edit_.invert, can.invert}};
    for (const auto& [action, enabled] : items)
        if (action) action->setEnabled(enabled);
}

// `key` settles only whether the CD page is shown. RefreshFileMenu goes by ModuleState.Current,
// which must already name the new page for Delete to be enabled correctly.
void MainMenus::PageShown(const QString& key) {
    cdPageShown_ = key == QLatin1String(kPageCdRipper);
    RefreshCdMenu();
    RefreshFileMenu();
}

bool MainMenus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason) {
        // Text boxes in dialogs are left out, as the Edit items serve the main window only. The
        // position is noted now because the box has not yet handled the event and still has its
        // selection.
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && box->window() == window_ && box->hasSelectedText())
            keptSelection_ = {box, box->selectionStart(), box->selectionLength()};
        // The event is passed on, so that the text box can finish losing the focus as usual.
        return false;
    }
    // The first status panel opens the about box, drawn pressed while the box is up.
    auto* panel = aboutPanel_ && watched == aboutPanel_.data() ? qobject_cast<QLabel*>(watched) : nullptr;
    if (panel && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        ShowAboutBox(*window_);
        panel->setFrameStyle(QFrame::NoFrame);
        // The click is used up here and does not reach the label.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The window's own entry points for these two steps. They need the menus object to exist already.
void frmMain::BuildLanguageMenu() { menus_->BuildLanguageMenu(); }
void frmMain::SetupMenuIcons() { menus_->SetupMenuIcons(); }

}  // namespace quorvel
