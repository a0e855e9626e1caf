// Saves pictures of the main window's three pages with a disc in the image drive, in both built-in languages,
// in a light and a dark palette, at the window's minimum size and maximised, for a person to look at:
// MainWindowScreenshots FOLDER (run with QT_SCALE_FACTOR=2 for 200 %).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdlib>

#include "MainWindowPictures.h"
#include "ScreenshotSupport.h"
#include "SyntheticDisc.h"
#include "desktop/Wait.h"
#include "foundation/Languages.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/LanguageSelection.h"
#include "shell/browser/FileBrowser.h"
#include "shell/main/MainMenus.h"
#include "shell/main/StartUp.h"
#include "shell/main/frmMain.h"
#include "shell/pages/cdripper/CdRipperPage.h"

int main(int argc, char** argv) {
    // Declared first and therefore destroyed last, after the application; the folder is removed on
    // the early return too.
    QTemporaryDir home;
    quorvel::testing::UseScreenshotHome(home);
    using quorvel::testing::TrackKind;
    // Three music tracks are followed by a data track without title or singer, so the track list
    // shows both kinds. The image and its variable are in place before the window starts.
    const quorvel::testing::SyntheticDisc disc = quorvel::testing::MakeSyntheticDisc(
        home.path().toStdString(),
        {{TrackKind::Music, 300, "A Rather Long Song Title For The First Track", "Singer"},
         {TrackKind::Music, 225, "Evening"},
         {TrackKind::Music, 150, "Night"},
         {TrackKind::Data, 150, {}, {}, 11400}},
        "Album", "Artist");
    ::setenv("QUORVEL_DISC_IMAGES", disc.cuePath.c_str(), 1);
    QDir(home.path()).mkpath(QStringLiteral("Music"));

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Taken once Fusion is the style and before the loop sets any palette, so the light rounds get
    // the style's own colours.
    const QPalette light = QApplication::style()->standardPalette();
    quorvel::frmMain* window = quorvel::testing::StartMainWindowForPictures(true);
    if (!window) return 1;
    // Used for the file names only, as Qt reads the variable itself: 1.25 becomes 125, and unset
    // or empty becomes 100.
    const QString scale = qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")
                              ? QStringLiteral("100")
                              : QString::number(qRound(qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() * 100));
    // The first name is the key SwitchModule takes, the second the part that goes into the file
    // name.
    const std::pair<const char*, const char*> pages[] = {
        {"ID3TAG", "tageditor"}, {"CDRIPPER", "cdripper"}, {"AUDIOPOOL", "audiopool"}};

    // Two palettes, two languages, three pages and two sizes make 24 pictures.
    for (const auto& [paletteName, palette] :
         {std::pair{"light", light}, std::pair{"dark", quorvel::testing::DarkPalette()}}) {
        QApplication::setPalette(palette);
        for (const auto& [language, index] :
             {std::pair{"en", quorvel::kEnglishLanguage}, std::pair{"es", quorvel::kSpanishLanguage}}) {
            // Selecting the language comes first, because the window then rereads its texts and
            // the menu moves its check mark to match.
            quorvel::SelectLanguage(index);
            window->RefreshLanguage();
            window->Menus()->CheckLanguage(index);
            for (const auto& [key, pageName] : pages) {
                window->SwitchModule(QLatin1String(key));
                quorvel::CdRipperPage* cd = window->CdRipper();
                // Selects the second track to show a selected row. The count is checked because
                // topLevelItem(1) is null in a shorter list.
                if (cd->TrackList()->topLevelItemCount() > 1) cd->TrackList()->topLevelItem(1)->setSelected(true);
                for (const char* size : {"min", "max"}) {
                    // Comparing with a std::string compares the text; two char pointers would
                    // compare addresses.
                    if (size == std::string("min")) {
                        // The round before left the window maximised, so it goes back to normal
                        // before it is resized.
                        window->showNormal();
                        window->resize(window->minimumSize());
                    } else {
                        window->showMaximized();
                    }
                    // Gives the new size, palette and texts time to be laid out before the grab.
                    quorvel::WaitFor(200);
                    // Gives names such as main-cdripper-es-dark-min-200.png.
                    window->grab().save(QStringLiteral("%1/main-%2-%3-%4-%5-%6.png")
                                            .arg(folder, QLatin1String(pageName), QLatin1String(language),
                                                 QLatin1String(paletteName), QLatin1String(size), scale));
                }
            }
        }
    }
    // The questions are detached last, so that anything asked while the window closes still gets
    // its No.
    window->close();
    quorvel::ReleaseMainWindow();
    quorvel::SetUserQuestions(nullptr);
    return 0;
}
