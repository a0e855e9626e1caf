/*
 * Runs the flat look on real widgets, drawn by Qt's offscreen platform. MakeFormFlat changes and
 * hooks the controls of a form, UndoFormFlat removes the hooks, and the cases watch both through
 * geometry, hook values, the count of attached controls and grabbed pixels. Every case gets a new
 * form from the fixture, while one application object serves the whole process. The frames of the
 * button and the text box are drawn on the form around them, so their pixels are read from the
 * form and not from the control.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTreeView>
#include <QtTest>
#include <memory>

#include "KorvaneACM.h"
#include "foundation/ui/FlatLook.h"
#include "foundation/ui/WindowMessageFilter.h"

using namespace quorvel;

namespace {

QApplication& App() {
    // QApplication keeps referring to argc and argv for its whole life, so they have static
    // storage.
    static int argc = 1;
    static char name[] = "flat-look-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // The platform plugin is chosen while QApplication is constructed, so the variable has to
        // be set before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A form laid out by hand, as the suite's fixed-geometry windows are.
class FlatForm : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        form_ = std::make_unique<QWidget>();
        form_->resize(320, 200);
        edit_ = new QLineEdit(form_.get());
        edit_->setGeometry(10, 10, 100, 24);
        button_ = new QPushButton("Go", form_.get());
        button_->setGeometry(10, 50, 80, 30);
        combo_ = new QComboBox(form_.get());
        combo_->addItems({"one", "two"});
        combo_->setGeometry(130, 10, 120, 24);
        tree_ = new QTreeView(form_.get());
        tree_->setGeometry(130, 50, 120, 80);
        check_ = new QCheckBox("Check", form_.get());
        check_->setGeometry(10, 100, 100, 24);
        sink_ = new QPushButton("Sink", form_.get());
        sink_->setGeometry(10, 160, 60, 30);
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        // Parks the focus on a button whose frame is not checked, so the text box does not start
        // out focused and lit.
        sink_->setFocus();
    }
    // Also runs after cases that have already undone the look, and with a null pointer after the
    // one that resets form_.
    void TearDown() override { UndoFormFlat(form_.get()); }

    QRgb FormPixel(QPoint at) {
        // Lets queued events, such as mouse moves and repaints, take effect before the form is
        // grabbed.
        QCoreApplication::processEvents();
        return form_->grab().toImage().pixel(at);
    }
    QRgb Role(QPalette::ColorRole role) const { return form_->palette().color(QPalette::Active, role).rgb(); }
    static std::intptr_t Hooks(QWidget* w) { return Korvane_GetHookExtraInfoForHWND(ExistingWindowOf(w)); }

    std::unique_ptr<QWidget> form_;
    QLineEdit* edit_ = nullptr;
    QPushButton* button_ = nullptr;
    QComboBox* combo_ = nullptr;
    QTreeView* tree_ = nullptr;
    QCheckBox* check_ = nullptr;
    QPushButton* sink_ = nullptr;
};

}  // namespace

TEST_F(FlatForm, OffMeansNoHookAndOnSetsTheFlatProperties) {
    for (QWidget* w : {static_cast<QWidget*>(edit_), static_cast<QWidget*>(button_), static_cast<QWidget*>(combo_)})
        EXPECT_EQ(Hooks(w), 0);

    MakeFormFlat(form_.get());
    EXPECT_EQ(edit_->geometry(), QRect(12, 12, 96, 20));  // two pixels in, four narrower and lower
    EXPECT_FALSE(edit_->hasFrame());
    EXPECT_EQ(combo_->geometry(), QRect(130, 10, 120, 24));  // a combo is framed inside itself
    EXPECT_EQ(tree_->frameShape(), QFrame::Box);
    EXPECT_EQ(tree_->frameShadow(), QFrame::Plain);
    EXPECT_EQ(Hooks(tree_), 0);  // flat, never hooked
    EXPECT_TRUE(check_->autoFillBackground());
    EXPECT_NE(Hooks(edit_), 0);
    EXPECT_NE(Hooks(combo_), 0);
    EXPECT_NE(Hooks(check_), 0);
    EXPECT_EQ(AttachedFlatControls(), 5);  // the text box, both buttons, the combo and the check box

    UndoFormFlat(form_.get());
    for (QWidget* w : {static_cast<QWidget*>(edit_), static_cast<QWidget*>(button_), static_cast<QWidget*>(combo_),
                       static_cast<QWidget*>(check_), static_cast<QWidget*>(form_.get())})
        EXPECT_EQ(Hooks(w), 0);
    EXPECT_EQ(AttachedFlatControls(), 0);
}

TEST_F(FlatForm, HoverAndFocusLightTheFrame) {
    MakeFormFlat(form_.get());
    // Read after MakeFormFlat, since the flat look can change a control's geometry.
    const QRect b = button_->geometry();
    // QRect::bottomRight() is the last pixel inside the rectangle, so both points lie exactly two
    // pixels outside the button.
    const QPoint topLeft = b.topLeft() - QPoint(2, 2), bottomRight = b.bottomRight() + QPoint(2, 2);
    EXPECT_EQ(FormPixel(topLeft), Role(QPalette::Button));

    // The pointer over the button: a sunken frame in the parent and the 10 ms hover timer.
    QTest::mouseMove(button_, QPoint(20, 10));
    EXPECT_EQ(FormPixel(topLeft), Role(QPalette::Dark));
    EXPECT_EQ(FormPixel(bottomRight), Role(QPalette::Light));
    EXPECT_TRUE(IsWindowTimerActive(ExistingWindowOf(button_), 1));

    // Leaving: the timer notices, stops, and the frame goes.
    QCursor::setPos(form_->mapToGlobal(QPoint(300, 190)));
    // The wait runs the event loop, which the hover timer needs in order to fire; a plain sleep
    // would never see it stop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !IsWindowTimerActive(ExistingWindowOf(button_), 1); }, 2000));
    EXPECT_EQ(FormPixel(topLeft), Role(QPalette::Button));

    // Focus on the text box: sunken until it leaves.
    const QPoint editCorner = edit_->geometry().topLeft() - QPoint(2, 2);
    // The flat text box starts at (12, 12), so the corner examined is (10, 10), where the box
    // began before it was shrunk.
    edit_->setFocus();
    EXPECT_EQ(FormPixel(editCorner), Role(QPalette::Dark));
    sink_->setFocus();
    EXPECT_EQ(FormPixel(editCorner), Role(QPalette::Button));

    // A combo's frame is in its own area.
    combo_->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(combo_->grab().toImage().pixel(0, 0), Role(QPalette::Dark));
}

TEST_F(FlatForm, ControlsDeletedWhileAttachedLeaveNothingBehind) {
    MakeFormFlat(form_.get());
    // The window id is taken while the widget exists, because the hook is looked up by it after
    // the deletion.
    const std::intptr_t editWindow = ExistingWindowOf(edit_);
    delete edit_;
    delete combo_;
    EXPECT_EQ(Korvane_GetHookExtraInfoForHWND(editWindow), 0);
    // Five controls were attached and two of them are gone, without any call to UndoFormFlat.
    EXPECT_EQ(AttachedFlatControls(), 3);
    // The form's repaint and messages still run through the remaining hooks.
    QTest::mouseMove(button_, QPoint(20, 10));
    form_->repaint();
    UndoFormFlat(form_.get());
    EXPECT_EQ(AttachedFlatControls(), 0);
    form_.reset();
}
