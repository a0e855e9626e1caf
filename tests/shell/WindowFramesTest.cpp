// The windows under a window manager, as a user sees them: title bars on screen, frame buttons and resizing
// only where a window offers them. The manager's own view of each window is read with the X property tool.
#include <QScreen>
#include <QWindow>

#include "FramedDisplay.h"
#include "MainFixture.h"
#include "audio/ui/CompressWindow.h"
#include "cd/ui/CDRIPForm.h"
#include "desktop/Wait.h"
#include "foundation/ui/frmNotify.h"
#include "shell/options/frmOptions.h"

namespace quorvel::testing {
namespace {

// Points at a local of main() and is set only while the tests run there.
FramedDisplay* Display = nullptr;

class FramedTest : public MainTest {
protected:
    void SetUp() override {
        // Must come before the base set-up: without a display main() creates no QApplication, and
        // the base would have none to work with.
        if (!Display || !Display->Ready()) GTEST_SKIP() << "no virtual screen with a window manager";
        MainTest::SetUp();
    }
    // The manager has framed the window: its title bar is known above its client area.
    static bool Framed(const QWidget& window) {
        // The manager adds its frame some time after the window is shown, so the geometry is
        // polled until the frame's top lies above that of the client area.
        return WaitUntil([&] { return window.frameGeometry().top() < window.geometry().top(); }, 10000) ==
               WaitResult::Done;
    }
    static QByteArray AllowedActions(const QWidget& window) {
        return FramedDisplay::Property(window.winId(), "_NET_WM_ALLOWED_ACTIONS");
    }
    // The area the screen leaves free for windows, without any panels.
    static QRect WorkArea(const QWidget& window) { return window.screen()->availableGeometry(); }
};

TEST_F(FramedTest, AStoredPlaceOffScreenKeepsTheTitleBarOnScreen) {
    WriteSeenSettings();
    const QString title = QString::fromUtf8(kProgramTitle);
    WriteSetting(title, QStringLiteral("Settings"), QStringLiteral("MainLeft"), 40000);
    WriteSetting(title, QStringLiteral("Settings"), QStringLiteral("MainTop"), -3000);
    // Makes the program read its settings anew, so that the place just written is used at start.
    ForgetLoadedSettings();
    ASSERT_TRUE(Main({}));
    frmMain* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Framed(*window));
    // The move may take effect a little later. The result is not checked here, because the
    // expectation below repeats the test and prints the position on failure.
    WaitUntil([&] { return WorkArea(*window).contains(window->frameGeometry()); }, 5000);
    EXPECT_TRUE(WorkArea(*window).contains(window->frameGeometry()))
        << window->frameGeometry().x() << "," << window->frameGeometry().y();
    window->close();
}

TEST_F(FramedTest, TheRipWindowReopensWhereItWas) {
    WriteSeenSettings();
    ASSERT_TRUE(Main({}));
    frmMain* window = Window();
    ASSERT_NE(window, nullptr);
    QList<QPoint> places;
    // Mixing up the frame's corner with that of the client area would move the window a little on
    // every visit. With a title bar of 24 pixels the tops would read 100, 124 and 148, so each
    // later place is compared with the first.
    for (int i = 0; i < 3; ++i) {
        CDRIPForm rip;
        PrepareNotifyForm(rip);
        rip.SetSoftLoad(true);
        ASSERT_TRUE(Framed(rip));
        places << rip.frameGeometry().topLeft();
        rip.SetSoftLoad(false);
        rip.Unload();
    }
    EXPECT_EQ(places.at(1), places.at(0));
    EXPECT_EQ(places.at(2), places.at(0));
    window->close();
}

TEST_F(FramedTest, TheCompressionWindowReopensWhereItWas) {
    WriteSeenSettings();
    ASSERT_TRUE(Main({}));
    QList<QPoint> places;
    // The same three visits as for the rip window, with a new window each time, so that the place
    // can only come from what the last one stored.
    for (int i = 0; i < 3; ++i) {
        FormCompress window;
        PrepareNotifyForm(window);
        window.Load();
        window.SetSoftLoad(true);
        ASSERT_TRUE(Framed(window));
        places << window.frameGeometry().topLeft();
        AppSettings.Runtime.StopCompress = true;  // a window closes once its compression was stopped
        ASSERT_TRUE(window.close());
    }
    EXPECT_EQ(places.at(1), places.at(0));
    EXPECT_EQ(places.at(2), places.at(0));
    Window()->close();
}

// Frame buttons live in a title bar: the box has none, whatever the manager makes of the window's other hints.
TEST_F(FramedTest, TheNotificationBoxHasNoFrameButtons) {
    WriteSeenSettings();
    ASSERT_TRUE(Main({}));
    frmNotify box;
    PrepareNotifyForm(box);
    box.ActiveBox(QStringLiteral("Quorvel"), QStringLiteral("Checking"), frmNotify::kAcceptButton, false, 0);
    box.SetSoftLoad(true);
    QByteArray extents;
    ASSERT_EQ(WaitUntil(
                  [&] {
                      extents = FramedDisplay::Property(box.winId(), "_NET_FRAME_EXTENTS");
                      // The equals sign appears only once the property has a value, so the loop
                      // waits for the manager to set it.
                      return extents.contains('=');
                  },
                  10000),
              WaitResult::Done);
    // left, right, top, bottom
    const QList<QByteArray> sides = extents.mid(extents.indexOf('=') + 1).trimmed().split(',');
    ASSERT_EQ(sides.size(), 4) << extents.constData();
    // A title bar would make the top wider than the bottom: "5, 5, 5, 5" passes and "5, 5, 24, 5"
    // fails.
    EXPECT_EQ(sides.at(2).trimmed().toInt(), sides.at(3).trimmed().toInt()) << extents.constData();
    box.Unload();
    Window()->close();
}

TEST_F(FramedTest, TheOptionsDialogKeepsItsSize) {
    WriteSeenSettings();
    ASSERT_TRUE(Main({}));
    frmOptions dialog(Window());
    dialog.Load();
    dialog.show();
    ASSERT_TRUE(Framed(dialog));
    const QByteArray actions = AllowedActions(dialog);
    // Shows that the list of actions was really read. From an empty answer the missing resize
    // action below would prove nothing.
    ASSERT_TRUE(actions.contains("_NET_WM_ACTION_MOVE")) << actions.constData();
    EXPECT_FALSE(actions.contains("_NET_WM_ACTION_RESIZE")) << actions.constData();
    EXPECT_TRUE(WorkArea(dialog).contains(dialog.frameGeometry()));
    dialog.hide();
    Window()->close();
}

}  // namespace
}  // namespace quorvel::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The display must outlive the application that is connected to it, which is why the
    // application lives in an inner block and is destroyed first.
    quorvel::testing::FramedDisplay display;
    quorvel::testing::Display = &display;
    int result = 0;
    {
        std::unique_ptr<QApplication> app;
        if (display.Ready()) {
            // Qt picks its platform when the application is constructed, so the variable has to be
            // set before.
            qputenv("QT_QPA_PLATFORM", "xcb");
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            app = std::make_unique<QApplication>(argc, argv);
            // The tests close their main window again and again, and none of that may end the
            // application.
            QApplication::setQuitOnLastWindowClosed(false);
        }
        result = RUN_ALL_TESTS();
    }
    quorvel::testing::Display = nullptr;
    return result;
}
