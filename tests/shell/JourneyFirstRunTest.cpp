// The very first run in the user's locale, as a newcomer sees it: the splash, the question about the language,
// the missing output folder offered for creation, a window that speaks the language, and a second run that asks
// nothing. ctest runs this binary once per locale, with LC_ALL and the expected language in the environment.
#include <QDir>
#include <QLabel>
#include <QMenuBar>

#include "JourneyFixture.h"
#include "foundation/Languages.h"
#include "shell/pages/cdripper/CdRipperPage.h"
#include "shell/splash/frmSplash.h"

// Font configuration keeps a cache for the life of the process that the leak checker would count.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so";
}

namespace quorvel::testing {
namespace {

struct Expected {
    QString language;  // its own name, as the question gives it
    QString viewMenu;
    QString idle;
    QString extract;
};

Expected ForLanguage(int index) {
    if (index == kSpanishLanguage)
        return {QStringLiteral("Español"), QStringLiteral("&Ver"), QStringLiteral("Inactivo"),
                QStringLiteral("Extraer")};
    return {QStringLiteral("English"), QStringLiteral("&View"), QStringLiteral("Idle"), QStringLiteral("Extract")};
}

// Clicks the splash away as soon as it is up, as an impatient newcomer does.
class SplashClicker : public QObject {
public:
    SplashClicker() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* splash = qobject_cast<frmSplash*>(w); splash && splash->isVisible()) {
                    QTest::mouseClick(splash, Qt::LeftButton);
                    clicked = true;
                }
        });
        timer_.start(10);
    }
    bool clicked = false;

private:
    QTimer timer_;
};

using FirstRunJourney = JourneyTest;

TEST_F(FirstRunJourney, ANewcomerIsAskedOnceAndGetsTheWindowInTheirLanguage) {
    const int expectedIndex = qEnvironmentVariableIntValue("QUORVEL_EXPECT_LANGUAGE");
    const Expected expected = ForLanguage(expectedIndex);
    // Nothing stored yet; the compressed files are to go to a folder that does not exist.
    const QString missing = home_.filePath(QStringLiteral("Music/new"));
    WriteSetting(QString::fromUtf8(kProgramTitle), QStringLiteral("Compression"), QStringLiteral("Destination Path"),
                 missing);
    ForgetLoadedSettings();

    ModalClicker clicker;
    SplashClicker splash;
    frmMain* window = StartProgram();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(splash.clicked);
    // First the language question, then the missing folder, created on Yes.
    ASSERT_GE(clicker.seen.size(), 2) << clicker.seen.join(u'|').toStdString();
    EXPECT_TRUE(clicker.seen[0].contains(u'\'' + expected.language + u'\'')) << clicker.seen[0].toStdString();
    EXPECT_FALSE(clicker.seen.filter(missing).isEmpty()) << clicker.seen.join(u'|').toStdString();
    EXPECT_TRUE(QDir(missing).exists());

    QStringList menus;
    for (QAction* action : window->menuBar()->actions()) menus << action->text();
    EXPECT_TRUE(menus.contains(expected.viewMenu)) << menus.join(u' ').toStdString();
    EXPECT_EQ(window->StatusPanel(2)->text(), expected.idle);
    ClickToolButton(window, "CD");
    QWidget* extract = Control(window->CdRipper(), "CDRIPBut");
    const QVariant caption =
        extract->property("Caption").isValid() ? extract->property("Caption") : extract->property("text");
    EXPECT_EQ(caption.toString(), expected.extract);
    ClickToolButton(window, "ID3Tools");
    QuitProgram(window);

    // The second run remembers: no question, and the same language.
    clicker.seen.clear();
    window = StartProgram();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(clicker.seen.isEmpty()) << clicker.seen.join(u'|').toStdString();
    EXPECT_EQ(window->StatusPanel(2)->text(), expected.idle);
    menus.clear();
    for (QAction* action : window->menuBar()->actions()) menus << action->text();
    EXPECT_TRUE(menus.contains(expected.viewMenu)) << menus.join(u' ').toStdString();
    QuitProgram(window);
}

}  // namespace
}  // namespace quorvel::testing
