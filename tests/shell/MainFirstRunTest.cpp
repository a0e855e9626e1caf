// The first run in the user's locale: the language is chosen from it, said, stored, and the window speaks it.
// ctest runs this binary once per locale, with LC_ALL and the expected language in the environment.
#include <QLabel>
#include <QMenuBar>

#include "MainFixture.h"
#include "shell/main/StartUp.h"

namespace quorvel::testing {
namespace {

// Nothing is scripted in questions_, so a question is answered No. Its text still lands in told,
// as messages do, and first() is the first thing the user was told.
TEST_F(MainTest, FirstRunChoosesTheLanguageOfTheLocale) {
    const int expected = qEnvironmentVariableIntValue("QUORVEL_EXPECT_LANGUAGE");
    // Only the splash is switched off. Neither CurrentVersion nor Language is written, unlike in
    // WriteSeenSettings, and that makes this a first run.
    WriteSetting(QString::fromUtf8(kProgramTitle), QStringLiteral("General"), QStringLiteral("Show Splash"), false);
    ForgetLoadedSettings();
    ASSERT_TRUE(Main({}));
    frmMain* window = Window();
    ASSERT_NE(window, nullptr);

    // The assertion has to stop the test here, since first() may not be called on an empty list.
    ASSERT_FALSE(questions_.told.isEmpty());
    const QString languageName = expected == kSpanishLanguage ? QStringLiteral("Español") : QStringLiteral("English");
    EXPECT_TRUE(questions_.told.first().contains(u'\'' + languageName + u'\''))
        << questions_.told.first().toStdString();
    EXPECT_EQ(Setting("Settings", "CurrentVersion"), CurrentVersionText());
    EXPECT_EQ(Setting("Settings", "Language").toDouble(), expected);
    const QString view = expected == kSpanishLanguage ? QStringLiteral("&Ver") : QStringLiteral("&View");
    QStringList menus;
    for (QAction* action : window->menuBar()->actions()) menus << action->text();
    EXPECT_TRUE(menus.contains(view)) << menus.join(u' ').toStdString();
    EXPECT_EQ(window->StatusPanel(2)->text(),
              expected == kSpanishLanguage ? QStringLiteral("Inactivo") : QStringLiteral("Idle"));

    // Pictures are a by-product: without the variable this block is skipped and the checks are the
    // same.
    if (const QString shots = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        window->resize(900, 640);
        QApplication::processEvents();
        // The language number is part of the name, so runs for different languages can share one
        // folder.
        window->grab().save(QDir(shots).filePath(QStringLiteral("main-%1.png").arg(expected)));
        window->SwitchModule(QStringLiteral("CDRIPPER"));
        QApplication::processEvents();
        window->grab().save(QDir(shots).filePath(QStringLiteral("main-cd-%1.png").arg(expected)));
        window->SwitchModule(QStringLiteral("ID3TAG"));
        // expandedTo takes the larger value of each dimension: a hint of 500 by 400 and a minimum
        // of 600 by 300 give 600 by 400.
        window->resize(window->minimumSizeHint().expandedTo(window->minimumSize()));
        QApplication::processEvents();
        window->grab().save(QDir(shots).filePath(QStringLiteral("main-min-%1.png").arg(expected)));
    }
    // Closing stores settings again, and the language chosen at the start must survive that.
    window->close();
    EXPECT_EQ(Setting("Settings", "Language").toDouble(), expected);
}

}  // namespace
}  // namespace quorvel::testing
