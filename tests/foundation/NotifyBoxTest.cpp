/*
 * Drives the timed notify box through its countdown, its buttons, its place in the chain of owner
 * forms and its hiding in tray mode. A box is filled by ActiveBox and loaded by SetSoftLoad(true);
 * after that either direct FadeOutTimerTick calls or the real timer move the countdown on.
 * ExitButton then gives the answer, and IsLoaded tells whether the box unloaded itself or waits
 * for its caller to do so. Settings, current parent form and language base are shared by the whole
 * process, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProgressBar>
#include <ctime>

#include "FakeMainWindow.h"
#include "QStringPrinter.h"
#include "TestApplication.h"
#include "desktop/Wait.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/ui/frmNotify.h"

using namespace quorvel;

namespace {

class NotifyBox : public ::testing::Test {
protected:
    // OwnersStackAndTheTrayHidesTheBox ends with TrayMode at 1, and a failed assertion can leave a
    // test halfway, so each test starts by putting the shared state back.
    void SetUp() override {
        quorvel::testing::TestApplication();
        AppSettings = ProgramSettings{};
        SetCurrentParentForm(nullptr);
        SetLanguageBase(1000);
        main.show();
    }
    // Runs before the fixture's members are destroyed, so the current parent form never points at
    // a main window that is gone.
    void TearDown() override { SetCurrentParentForm(nullptr); }

    QApplication& app = quorvel::testing::TestApplication();  // before any widget
    // Members are built in declaration order, so this must stay below app: Qt aborts when a widget
    // is made before the application object.
    quorvel::testing::FakeMainWindow main;
};

// Processor time of the whole process, not time passed: sleeping in the event loop adds nothing. 1
// s and 250000000 ns give 1250.0.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

// Ticks are called by hand and no events run in between, so the count is exact and a 30-second
// case takes no 30 seconds.
TEST_F(NotifyBox, ACountdownEndsTheWayItsButtonsSay) {
    struct Case {
        // A bit mask: 1 shows Button(0), 2 shows Button(1).
        int buttons;
        // The bar is expected to be visible even where this is false, because every case has a
        // countdown.
        bool progress;
        int seconds;
        // What ExitButton gives after the last tick; 0 means no answer.
        int exitButton;
        bool staysLoaded;
    } cases[] = {
        {3, false, 30, 1, true},                            // both buttons: "Accept" is pressed, the caller unloads
        {3, true, 30, 1, true},   {2, true, 30, 0, false},  // "Cancel" alone: the box goes without an answer
        {1, false, 5, 0, false},                            // "Accept" alone
        {1, false, 10, 0, false}, {0, true, 20, 1, false},  // no buttons: it answers and goes
    };
    for (const auto& c : cases) {
        frmNotify box;
        PrepareNotifyForm(box);
        box.ActiveBox(QStringLiteral("Title"), QStringLiteral("Message"), c.buttons, c.progress, c.seconds);
        box.SetSoftLoad(true);
        ASSERT_EQ(box.TotalTicks(), c.seconds * 4);
        EXPECT_TRUE(box.ProgressBar()->isVisible());
        // Stops one tick short of the end: 5 seconds make 20 ticks and 19 run here, so the bar
        // still shows the one that is left.
        for (int tick = 1; tick < box.TotalTicks(); ++tick) box.FadeOutTimerTick();
        EXPECT_EQ(box.ExitButton(), 0) << c.buttons;
        EXPECT_TRUE(box.IsLoaded());
        EXPECT_EQ(box.ProgressBar()->value(), 1);
        box.FadeOutTimerTick();
        EXPECT_EQ(box.ExitButton(), c.exitButton) << c.buttons;
        EXPECT_EQ(box.IsLoaded(), c.staysLoaded) << c.buttons;
        EXPECT_EQ(box.isVisible(), c.staysLoaded) << c.buttons;
        EXPECT_FALSE(box.CountdownRunning());
    }
}

TEST_F(NotifyBox, RealTicksCountDownAndCostNoCpu) {
    frmNotify box;
    PrepareNotifyForm(box);
    box.ActiveBox(QStringLiteral("Waiting"), QStringLiteral("for the drive"), 3, true, 30);
    box.SetSoftLoad(true);
    // Taken after the box is loaded, so that building and showing it do not count.
    const double cpuBefore = ProcessCpuMs();
    QElapsedTimer clock;
    clock.start();
    WaitFor(1000);
    const double cpuUsed = ProcessCpuMs() - cpuBefore;
    // The fourth tick falls due just as the 1000 ms end, so only three are certain.
    EXPECT_GE(box.TicksElapsed(), 3);
    // The clock starts a little after the countdown, hence the extra tick: 1000 ms allow 1000 /
    // 250 + 1 = 5.
    EXPECT_LE(box.TicksElapsed(), static_cast<int>(clock.elapsed() / 250) + 1);
    // Four repaints of a small window in a second: far below a busy loop's whole second.
    EXPECT_LT(cpuUsed, 50.0) << "CPU ms while the box counted down for " << clock.elapsed() << " ms";

    // A short countdown waited for as callers do.
    frmNotify shortBox;
    shortBox.ActiveBox(QStringLiteral("Done"), {}, 0, false, 1);
    shortBox.SetSoftLoad(true);
    EXPECT_EQ(WaitForExitButton(shortBox), 1);
    // One second at four ticks a second; the answer and the count can still be read after the box
    // has unloaded itself.
    EXPECT_EQ(shortBox.TicksElapsed(), 4);
    EXPECT_FALSE(shortBox.IsLoaded());
}

TEST_F(NotifyBox, ButtonsAnswerAndSitInsideTheBox) {
    // The two bases select different texts, so the buttons must fit whatever width their captions
    // need.
    for (int language : {0, 1000}) {
        SetLanguageBase(language);
        for (int buttons : {1, 2, 3}) {
            frmNotify box;
            box.ActiveBox(QStringLiteral("T"), {}, buttons, false, 0);  // a title narrower than the buttons
            std::vector<QPushButton*> shown;
            // isHidden asks about the button alone. isVisible would also be false for a button
            // whose window is not shown, and this box is never loaded.
            for (int i = 0; i < 3; ++i)
                if (!box.Button(i)->isHidden()) shown.push_back(box.Button(i));
            ASSERT_EQ(static_cast<int>(shown.size()), box.VisibleButtonCount());
            for (std::size_t k = 0; k < shown.size(); ++k) {
                EXPECT_TRUE(box.rect().contains(shown[k]->geometry())) << buttons;
                if (k > 0) {
                    // right() is the last column inside the button, so a strict comparison means
                    // that neighbours share no pixel column.
                    EXPECT_LT(shown[k - 1]->geometry().right(), shown[k]->geometry().left());
                }
            }
            if (buttons & 1) {
                EXPECT_EQ(box.Button(0)->text(), GetText(1066));
            }
            if (buttons & 2) {
                EXPECT_EQ(box.Button(1)->text(), GetText(1065));
            }
        }
    }

    frmNotify both;
    both.ActiveBox(QStringLiteral("Question"), QStringLiteral("Go on?"), 3, true, 30);
    both.SetSoftLoad(true);
    // A click on "Cancel" answers 4, unlike a countdown that runs out with "Cancel" alone, which
    // leaves 0.
    both.Button(1)->click();
    EXPECT_EQ(both.ExitButton(), 4);
    EXPECT_TRUE(both.IsLoaded());  // two buttons: the caller unloads
    EXPECT_FALSE(both.CountdownRunning());

    frmNotify accept;
    accept.ActiveBox(QStringLiteral("Note"), {}, 1, false, 10);
    accept.SetSoftLoad(true);
    accept.Button(0)->click();
    EXPECT_EQ(accept.ExitButton(), 1);
    EXPECT_FALSE(accept.IsLoaded());
}

TEST_F(NotifyBox, OwnersStackAndTheTrayHidesTheBox) {
    frmNotify outer;
    PrepareNotifyForm(outer);  // nothing shown yet: the main window owns it
    EXPECT_EQ(outer.ParentForm(), &main);
    outer.ActiveBox(QStringLiteral("Outer"), {}, 0, true, 0);
    outer.SetSoftLoad(true);
    EXPECT_EQ(CurrentParentForm(), &outer);
    {
        frmNotify inner;
        PrepareNotifyForm(inner);
        EXPECT_EQ(inner.ParentForm(), &outer);
        inner.SetSoftLoad(true);
        EXPECT_EQ(CurrentParentForm(), &inner);
        // Unloading hands the current place back to the owner, which is why boxes have to go in
        // the reverse of the order they came.
        inner.Unload();
        EXPECT_EQ(CurrentParentForm(), &outer);
    }

    // While the program sits in the tray a prepared box is made current but stays hidden until it leaves.
    AppSettings.Runtime.TrayMode = 1;
    frmNotify hidden;
    PrepareNotifyForm(hidden);
    EXPECT_TRUE(hidden.SoftHide());
    hidden.ActiveBox(QStringLiteral("Hidden"), {}, 2, true, 1);
    hidden.SetSoftLoad(true);
    EXPECT_EQ(CurrentParentForm(), &hidden);
    EXPECT_FALSE(hidden.isVisible());
    hidden.SetSoftHide(false);
    EXPECT_TRUE(hidden.isVisible());
    // A hidden box still answers when its time is up, so an unattended question does not wait forever.
    hidden.SetSoftHide(true);
    // Starts at 0 and so includes the final tick: one second gives four calls, and with "Cancel"
    // alone the box then unloads itself.
    for (int tick = 0; tick < hidden.TotalTicks(); ++tick) hidden.FadeOutTimerTick();
    EXPECT_FALSE(hidden.IsLoaded());
    EXPECT_EQ(CurrentParentForm(), &outer);
    outer.Unload();
    EXPECT_EQ(CurrentParentForm(), &main);
}

TEST_F(NotifyBox, CenterFormPutsCentreOnCentre) {
    QWidget over;
    over.setGeometry(100, 100, 400, 300);
    QWidget form;
    form.resize(100, 50);
    CenterForm(&form, &over);
    const QPoint overCentre = over.frameGeometry().center();
    const QPoint formCentre = form.frameGeometry().center();
    // Centres are whole pixels, so rounding may cost one. Columns 100 to 499 have their centre at
    // 299, as do 250 to 349 for the form.
    EXPECT_LE(std::abs(overCentre.x() - formCentre.x()), 1);
    EXPECT_LE(std::abs(overCentre.y() - formCentre.y()), 1);
}
