/*
 * Drives the change between the normal state, tray mode 0, and the hidden state, tray mode 1, and
 * watches the main window, a progress window and the icon. Whether a tray exists is overridden, so
 * both paths run on any machine. The mode, the settings and the current parent form are shared by
 * the process; the fixture therefore resets them around each test.
 */
#include <gtest/gtest.h>

#include <QSystemTrayIcon>

#include "FakeMainWindow.h"
#include "QStringPrinter.h"
#include "TestApplication.h"
#include "desktop/Wait.h"
#include "foundation/ProgramSettings.h"
#include "foundation/ui/TrayIcon.h"
#include "foundation/ui/frmNotify.h"

using namespace quorvel;

namespace {

// Members are built in declaration order and before SetUp runs, so the application reference must
// stay ahead of the two widgets.
class Tray : public ::testing::Test {
protected:
    void SetUp() override {
        quorvel::testing::TestApplication();
        AppSettings = ProgramSettings{};
        SetCurrentParentForm(nullptr);
        main.show();
        box.ActiveBox(QStringLiteral("Ripping"), {}, 2, true, 0);
        PrepareNotifyForm(box);
        box.SetSoftLoad(true);
    }
    void TearDown() override {
        // The mode goes back to normal while both windows still exist, as the fixture's members
        // are destroyed after TearDown.
        SetTrayMode(0);
        OverrideTrayAvailable(std::nullopt);
        SetCurrentParentForm(nullptr);
    }

    QApplication& app = quorvel::testing::TestApplication();  // before any widget
    quorvel::testing::FakeMainWindow main;
    frmNotify box;
};

}  // namespace

TEST_F(Tray, WithoutATrayHideMinimisesAndRestoringBringsAllBack) {
    OverrideTrayAvailable(false);
    SetTrayMode(1);
    EXPECT_EQ(AppSettings.Runtime.TrayMode, 1);
    EXPECT_TRUE(main.isMinimized());
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(TrayIconIndex(), kTrayProgramImage);

    // The user restores the window from the task bar.
    main.showNormal();
    // The restore is noticed through events, so the test waits for it. A timeout does not fail
    // here but at the next expectation.
    WaitUntil([] { return AppSettings.Runtime.TrayMode == 0; }, 5000);
    EXPECT_EQ(AppSettings.Runtime.TrayMode, 0);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.isMinimized());
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(TrayIconIndex(), 0);
}

TEST_F(Tray, AClickOnTheIconBringsTheProgramBack) {
    OverrideTrayAvailable(true);
    SetTrayMode(1);
    QSystemTrayIcon* icon = TrayIcon();
    ASSERT_NE(icon, nullptr);
    // Asking for the current mode again must not replace the icon, or the pointer held here would
    // dangle.
    SetTrayMode(1);  // already there: the same one icon
    EXPECT_EQ(TrayIcon(), icon);
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(box.isVisible());

    // A progress window opened while in the tray stays hidden with the rest.
    frmNotify later;
    PrepareNotifyForm(later);
    later.SetSoftLoad(true);
    EXPECT_FALSE(later.isVisible());

    UpdateTrayIcon(20, QStringLiteral("  Compressing 50% (T3) \"song\"  "));
    EXPECT_EQ(TrayIconIndex(), 20);
    EXPECT_EQ(icon->toolTip(), QStringLiteral("Compressing 50% (T3) \"song\""));
    // Image index 0 keeps the current picture and changes the tip alone.
    UpdateTrayIcon(0, QStringLiteral("tip only"));
    EXPECT_EQ(TrayIconIndex(), 20);
    EXPECT_EQ(icon->toolTip(), QStringLiteral("tip only"));

    // The signal is emitted directly in place of a real click, and the restore is complete when it
    // returns. From here on the old icon pointer must not be used.
    emit icon->activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(AppSettings.Runtime.TrayMode, 0);
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(later.isVisible());
    EXPECT_EQ(TrayIcon(), nullptr);
    EXPECT_EQ(TrayIconIndex(), 0);

    SetTrayMode(0);  // already normal: nothing happens
    UpdateTrayIcon(21, QStringLiteral("ignored"));
    EXPECT_EQ(TrayIconIndex(), 0);
    EXPECT_EQ(TrayIcon(), nullptr);
}

TEST(TrayTip, IsTrimmedAndCutTo63Characters) {
    const QString longTip = QStringLiteral("  ") + QString(70, QLatin1Char('x')) + QStringLiteral("  ");
    // The spaces go first, leaving 70 characters, and then the cut to 63 applies.
    EXPECT_EQ(TrayTipText(longTip), QString(63, QLatin1Char('x')));
    EXPECT_EQ(TrayTipText(QStringLiteral(" short ")), QStringLiteral("short"));
    // A character outside the basic plane is not cut in half.
    const QString wide = QString(62, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x8E\xB5");
    // The last character takes two UTF-16 units, 62 + 2 = 64. A cut at 63 would leave half a pair,
    // so the whole character goes.
    EXPECT_EQ(TrayTipText(wide), QString(62, QLatin1Char('a')));
}
