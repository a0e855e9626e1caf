// The main window's CD menu and the Edit items that act on the CD page's track list. They are offered on the
// CD page only, and each item only while it can act: Refresh TOC always there, a drive for Eject / Load, a
// known disc for the rest, and nothing at all while a job has the drive.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include "cd/disc/CurrentDisc.h"
#include "foundation/ProgramSettings.h"
#include "shell/main/MainMenus.h"
#include "shell/main/RunningJob.h"
#include "shell/main/frmMain.h"
#include "shell/pages/cdripper/CdRipperPage.h"
#include "shell/pages/cdripper/CddbLookups.h"

namespace quorvel {

namespace {

// The player items by the page's button they press.
struct PlayerItem {
    const char* name;
    int textId;
    int button;
};
constexpr PlayerItem kPlayerItems[] = {
    {"mnuCDPlayerCommand(0)", 1214, CdRipperPage::Previous}, {"mnuCDPlayerCommand(3)", 1217, CdRipperPage::Next},
    {"mnuCDPlayerCommand(4)", 1218, CdRipperPage::Play},     {"mnuCDPlayerCommand(5)", 1219, CdRipperPage::Pause},
    {"mnuCDPlayerCommand(6)", 1220, CdRipperPage::Stop},
};

QMenu* SubMenu(QMenu* parent, const char* name, int textId) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QLatin1String(name) + QStringLiteral("Menu"));
    QAction* item = parent->addMenu(menu);
    item->setObjectName(QLatin1String(name));
    item->setProperty("tag", textId);
    item->setText(QString::number(textId));
    return menu;
}

// A menu's own widget follows the window's enabled state and, when the window is enabled again after a
// job, enables its item with it. Setting the widget too keeps the item as the rules left it.
void SetMenuItemEnabled(QAction* item, bool enabled) {
    if (QMenu* menu = item->menu()) menu->setEnabled(enabled);
    item->setEnabled(enabled);
}

}  // namespace

void MainMenus::BuildCdMenu() {
    QMenuBar* bar = window_->menuBar();
    auto* cd = new QMenu(bar);
    cd->setObjectName(QStringLiteral("mnuCD"));
    cd->setTitle(QStringLiteral("1210"));
    cd->menuAction()->setProperty("tag", 1210);
    QMenu* help = Menu(QStringLiteral("mnuHelp"));
    bar->insertMenu(help ? help->menuAction() : nullptr, cd);

    CdRipperPage* page = window_->CdRipper();
    QAction* refresh = Add(cd, "mnuCDRefreshTOC", 1080);
    QAction* cddb = Add(cd, "mnuCDCDDB", 1162);
    QAction* store = Add(cd, "mnuCDStoreTitles", 1114);
    QAction* extract = Add(cd, "mnuCDRIP", 1174);
    QAction* cut = Add(cd, "mnuCDCutTracks", 1332);
    cut->setVisible(false);
    cut->setEnabled(false);
    cd->addSeparator();
    QMenu* player = SubMenu(cd, "mnuCDPlayer", 1222);
    for (const PlayerItem& item : kPlayerItems) {
        const int button = item.button;
        connect(Add(player, item.name, item.textId), &QAction::triggered, page,
                [page, button] { page->PlayerButtonClick(button); });
    }
    QAction* eject = Add(cd, "mnuCDPlayerEject", 1221);
    eject->setShortcut(QKeySequence(Qt::Key_F12));
    cd->addSeparator();
    QMenu* titles = SubMenu(cd, "mnuCDTitles", 1211);
    QAction* flip = Add(titles, "mnuCDFlip", 1212);
    QAction* capitalize = Add(titles, "mnuCDCapitalize", 1213);

    connect(refresh, &QAction::triggered, page, [page] {
        AppSettings.Runtime.DriveNotReady = true;
        page->CDRefreshProc(true);
    });
    // The lookups are made after the menus; they are looked up when the item is chosen.
    connect(cddb, &QAction::triggered, window_, [this] {
        if (CddbLookups* lookups = window_->Cddb()) lookups->ManualLookup();
    });
    connect(store, &QAction::triggered, page, &CdRipperPage::StoreTitles);
    connect(extract, &QAction::triggered, page, &CdRipperPage::Extract);
    connect(eject, &QAction::triggered, page, [page] { page->PlayerButtonClick(CdRipperPage::EjectLoad); });
    connect(flip, &QAction::triggered, page, &CdRipperPage::FlipArtistSong);
    connect(capitalize, &QAction::triggered, page, &CdRipperPage::CapitalizeSongs);

    // Edit > Copy CD Information and Edit Track Name act on the page's list.
    const std::pair<const char*, int> copies[] = {
        {"mnuCopyTrackNumber", 0}, {"mnuCopyTrackTitles", 1}, {"mnuCopyTrackTime", 2}};
    for (const auto& [name, kind] : copies)
        if (QAction* item = Item(QLatin1String(name)))
            connect(item, &QAction::triggered, page, [page, k = kind] { page->CopyCDInformation(k); });
    if (QAction* item = Item(QStringLiteral("mnuEditTrackName")))
        connect(item, &QAction::triggered, page, &CdRipperPage::EditTrackName);

    connect(cd, &QMenu::aboutToShow, this, &MainMenus::RefreshCdMenu);
    connect(page, &CdRipperPage::DiscCommandsEnabled, this, &MainMenus::RefreshCdMenu);
    RefreshCdMenu();
}

void MainMenus::RefreshCdMenu() {
    CdRipperPage* page = window_->CdRipper();
    QMenu* cd = Menu(QStringLiteral("mnuCD"));
    if (!page || !cd) return;
    const bool shown = cdPageShown_;
    const bool free = shown && !JobRunning() && !page->ExtractionRunning();
    const bool drive = free && page->DriveBox()->count() > 0 && page->DriveBox()->isEnabled();
    const bool listed = page->TrackList()->topLevelItemCount() > 0;
    const bool disc = drive && !CurrentDisc.CDDBId.isEmpty();
    const bool tracks = disc && listed;
    SetMenuItemEnabled(cd->menuAction(), shown);
    const std::pair<const char*, bool> rules[] = {
        {"mnuCDRefreshTOC", free},
        {"mnuCDCDDB", disc},
        {"mnuCDStoreTitles", disc && !CurrentDisc.CDPlayerId.isEmpty()},
        {"mnuCDRIP", tracks},
        {"mnuCDPlayer", tracks},
        {"mnuCDPlayerEject", drive},
        {"mnuCDTitles", tracks},
        {"mnuCDCapitalize", tracks},
        {"mnuCDFlip", tracks && CurrentDisc.VariousArtists},
        {"mnuCopyTrackInfo", free && listed},
        {"mnuEditTrackName", free && listed},
    };
    for (const auto& [name, enabled] : rules)
        if (QAction* action = Item(QLatin1String(name))) SetMenuItemEnabled(action, enabled);
    for (const PlayerItem& p : kPlayerItems)
        if (QAction* action = Item(QLatin1String(p.name))) action->setEnabled(tracks);
}

}  // namespace quorvel
