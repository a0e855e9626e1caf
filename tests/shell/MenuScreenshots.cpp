// Saves pictures of the main window with each of its menus open, in both built-in languages and in a light and
// a dark palette, for a person to look at: MenuScreenshots FOLDER (run with QT_SCALE_FACTOR=2 for 200 %).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>

#include "MainWindowPictures.h"
#include "ScreenshotSupport.h"
#include "desktop/Wait.h"
#include "foundation/Languages.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/LanguageSelection.h"
#include "shell/main/MainMenus.h"
#include "shell/main/StartUp.h"
#include "shell/main/frmMain.h"

namespace {

// The window with `menu` open (and, for `submenu`, that one beside it), drawn as one picture.
QImage WithMenuOpen(quorvel::frmMain& window, QMenu* menu, QMenu* submenu) {
    QAction* title = menu->menuAction();
    const QRect at = window.menuBar()->actionGeometry(title);
    // popup() returns at once where exec() would block, so the function can go on to take the
    // picture. It wants screen coordinates, hence the mapping from the menu bar's own.
    menu->popup(window.menuBar()->mapToGlobal(at.bottomLeft()));
    quorvel::WaitFor(100);
    if (submenu) {
        // Highlights the entry that owns the submenu, which then opens at that entry's top right
        // corner.
        menu->setActiveAction(submenu->menuAction());
        submenu->popup(menu->mapToGlobal(menu->actionGeometry(submenu->menuAction()).topRight()));
        quorvel::WaitFor(100);
    }
    // Grabbing the window draws it and its child widgets only. Open menus are top-level windows of
    // their own, so they are grabbed separately and painted on top.
    QPixmap picture = window.grab();
    QPainter painter(&picture);
    // Menu positions are in screen coordinates; subtracting this origin makes them relative to the
    // picture. With the window at (100, 50), a menu at (140, 80) is drawn at (40, 30). Whatever
    // reaches past the window's edge is cut off.
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    painter.drawPixmap(menu->pos() - origin, menu->grab());
    if (submenu) painter.drawPixmap(submenu->pos() - origin, submenu->grab());
    // The painter is still in scope below, so it has to let go of the pixmap before that is
    // converted.
    painter.end();
    if (submenu) submenu->hide();
    menu->hide();
    return picture.toImage();
}

}  // namespace

int main(int argc, char** argv) {
    // Declared before the application, so it is destroyed after it: the folder is deleted only
    // once Qt is gone.
    QTemporaryDir home;
    quorvel::testing::UseScreenshotHome(home);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Read after setStyle(), so that it is Fusion's palette.
    const QPalette light = QApplication::style()->standardPalette();
    quorvel::frmMain* window = quorvel::testing::StartMainWindowForPictures(false);
    if (!window) return 1;
    window->resize(900, 640);
    // Used only in the file names: unset or empty gives 100, "1.5" gives 150.
    const QString scale = qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")
                              ? QStringLiteral("100")
                              : QString::number(qRound(qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() * 100));

    struct Shot {
        const char* menu;
        const char* submenu;
    };
    const Shot shots[] = {{"mnuFile", nullptr},
                          {"mnuEdit", "mnuCopyTrackInfoMenu"},
                          {"mnuView", nullptr},
                          {"mnuHelp", "mnuWEBLinksMenu"}};
    // Two palettes, two languages and four shots make sixteen pictures.
    for (const auto& [paletteName, palette] :
         {std::pair{"light", light}, std::pair{"dark", quorvel::testing::DarkPalette()}}) {
        QApplication::setPalette(palette);
        for (const auto& [language, index] :
             {std::pair{"en", quorvel::kEnglishLanguage}, std::pair{"es", quorvel::kSpanishLanguage}}) {
            quorvel::SelectLanguage(index);
            window->RefreshLanguage();
            window->Menus()->CheckLanguage(index);
            for (const Shot& shot : shots) {
                QMenu* menu = window->Menus()->Menu(QLatin1String(shot.menu));
                QMenu* submenu = shot.submenu ? window->Menus()->Menu(QLatin1String(shot.submenu)) : nullptr;
                // mid(3) drops the "mnu" prefix, giving for instance menu-file-en-light-100.png.
                // The submenu is not part of the name, so two shots of the same menu would
                // overwrite each other.
                const QString name = QStringLiteral("%1/menu-%2-%3-%4-%5.png")
                                         .arg(folder, QString::fromLatin1(shot.menu).mid(3).toLower(),
                                              QString::fromLatin1(language), QString::fromLatin1(paletteName), scale);
                WithMenuOpen(*window, menu, submenu).save(name);
            }
        }
    }
    window->close();
    // The window pointer must not be used from here on.
    quorvel::ReleaseMainWindow();
    quorvel::SetUserQuestions(nullptr);
    return 0;
}
