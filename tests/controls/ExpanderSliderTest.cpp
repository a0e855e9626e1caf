#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "ControlsTestApp.h"
#include "common/HooksModule.h"
#include "expander/KorvaneExpander.h"
#include "slider/KorvaneSlider.h"

using korvane::RECT;

namespace {

// A 200 x 100 frame at (20, 100) on a form, with a 200 x 16 expander along its bottom.
class ExpanderForm : public ::testing::Test {
protected:
    void SetUp() override {
        ControlsTestApp();
        form_ = std::make_unique<QWidget>();
        form_->resize(300, 300);
        frame_ = new QWidget(form_.get());
        frame_->setObjectName("fraOptions");
        frame_->setGeometry(20, 100, 200, 100);
        expander_ = new KorvaneExpander(frame_);
        expander_->setGeometry(0, 84, 200, 16);
        expander_->setCaption("Options");
    }
    std::unique_ptr<QWidget> form_;
    QWidget* frame_ = nullptr;
    KorvaneExpander* expander_ = nullptr;
};

}  // namespace

TEST_F(ExpanderForm, FoldsOnShowAndEachClickSlidesOnceAtATime) {
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    EXPECT_EQ(expander_->Container(), frame_);
    EXPECT_TRUE(expander_->IsCollapsed());
    EXPECT_EQ(frame_->geometry(), QRect(20, 100 - 100 + 16, 200, 100));  // only its bottom 16 remain at 100
    EXPECT_EQ(expander_->Direction(), KorvaneExpander::DownUp);
    EXPECT_EQ(expander_->HideMethod(), KorvaneExpander::lMove);

    // A click starts a timed unfold; a second click meanwhile starts nothing inside it.
    expander_->setEffectDelay(200);
    QTest::mouseClick(expander_, Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_TRUE(expander_->IsAnimating());
    QTest::mouseClick(expander_, Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !expander_->IsAnimating(); }, 3000));
    EXPECT_FALSE(expander_->IsCollapsed());
    EXPECT_EQ(frame_->geometry(), QRect(20, 100, 200, 100));
    EXPECT_EQ(expander_->Direction(), KorvaneExpander::UpDown);
    EXPECT_EQ(expander_->y(), 84);  // kept at the container's bottom edge

    // Folding twice: the second only redraws. Expand(0) unfolds in one step.
    expander_->Collapse(0);
    const QRect folded = frame_->geometry();
    expander_->Collapse(0);
    EXPECT_EQ(frame_->geometry(), folded);
    expander_->Expand(0);
    EXPECT_EQ(frame_->geometry(), QRect(20, 100, 200, 100));
}

// The window minimised and restored shows the control again: the container still unfolds to its own place.
TEST_F(ExpanderForm, ShownAgainFoldedItStillUnfolds) {
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    ASSERT_TRUE(expander_->IsCollapsed());
    form_->showMinimized();
    form_->hide();
    form_->showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    EXPECT_TRUE(expander_->IsCollapsed());
    QTest::mouseClick(expander_, Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !expander_->IsAnimating(); }, 3000));
    EXPECT_FALSE(expander_->IsCollapsed());
    EXPECT_EQ(frame_->geometry(), QRect(20, 100, 200, 100));
}

TEST_F(ExpanderForm, WithoutAContainerAClickDoesNothing) {
    auto* loose = new KorvaneExpander(form_.get());
    loose->setGeometry(0, 0, 100, 16);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    EXPECT_EQ(loose->Container(), nullptr);
    QTest::mouseClick(loose, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(loose->IsAnimating());
    EXPECT_EQ(loose->geometry(), QRect(0, 0, 100, 16));
}

TEST(Expander, EffectDelayLimitArrowBoxAndStoredForm) {
    ControlsTestApp();
    KorvaneExpander expander;
    expander.setEffectDelay(20000);
    EXPECT_EQ(expander.EffectDelay(), 20000);
    expander.setEffectDelay(20001);
    EXPECT_EQ(expander.EffectDelay(), 0);
    EXPECT_EQ(KorvaneExpander::ArrowBox({0, 0, 30, 10}), (RECT{7, 1, 23, 9}));

    KorvaneMemoryPropertyBag bag;
    expander.WriteProperties(bag);  // the initial values: ArrowLocation 0 and EffectDelay 0 differ from the defaults
    QStringList keys;
    for (const auto& entry : bag.entries) keys << entry.first;
    EXPECT_EQ(keys, (QStringList{"ArrowLocation", "ForeColor", "BackColor", "EffectDelay"}));
    KorvaneExpander loaded;
    KorvaneMemoryPropertyBag empty;
    ASSERT_TRUE(loaded.ReadProperties(empty, "x", nullptr));
    EXPECT_EQ(loaded.ArrowLocation(), 1);
    EXPECT_EQ(loaded.EffectDelay(), 250);
}

TEST(HooksModule, RoundingAndScaleConversions) {
    ControlsTestApp();
    EXPECT_EQ(korvane::MinLong(5, 5), 5);
    EXPECT_EQ(korvane::MinLong(-1, 0), -1);
    EXPECT_EQ(korvane::MaxLong(-1, 0), 0);
    EXPECT_EQ(korvane::Nearest(7.5), 8);
    EXPECT_EQ(korvane::Nearest(6.5), 6);
    QWidget twips, pixels;
    twips.setProperty("ScaleMode", korvane::kScaleTwips);
    QWidget a(&twips), b(&pixels);
    EXPECT_EQ(korvane::RectToPixels({150, 300, 1500, 450}, &a), (RECT{10, 20, 100, 30}));
    EXPECT_EQ(korvane::RectFromPixels({10, 20, 100, 30}, &a), (RECT{150, 300, 1500, 450}));
    EXPECT_EQ(korvane::RectToPixels({150, 300, 1500, 450}, &b), (RECT{150, 300, 1500, 450}));
}

namespace {

QPixmap Solid(int w, int h, QColor colour) {
    QPixmap p(w, h);
    p.fill(colour);
    return p;
}

}  // namespace

TEST(Slider, ValueRulesAndInvertedRange) {
    ControlsTestApp();
    KorvaneSlider slider;
    QSignalSpy change(&slider, &KorvaneSlider::Change);
    slider.setValue(12);
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.at(0).at(0).toFloat(), 10.0f);
    slider.setValue(10);
    EXPECT_EQ(change.count(), 1);

    slider.setIntegerStep(true);
    slider.setValue(3.7f);
    EXPECT_EQ(slider.Value(), 3.0f);

    // Max 0, Min 10: clamped into [0, 10], and Right lowers the value of a horizontal slider.
    slider.setMax(0);
    slider.setMin(10);
    slider.setValue(5);
    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(slider.Value(), 4.0f);
    slider.setValue(20);
    EXPECT_EQ(slider.Value(), 10.0f);
}

TEST(Slider, DrawsTrackAndThumbAndFollowsTheMouse) {
    ControlsTestApp();
    QWidget form;
    auto* slider = new KorvaneSlider(&form);
    slider->setGeometry(0, 0, 120, 20);
    slider->setSliderBackground(Solid(110, 10, Qt::blue));
    slider->setSliderPicture(Solid(10, 20, Qt::red));
    slider->setLongStep(2);
    slider->setValue(5);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(slider->ThumbRect(), QRect(50, 0, 10, 20));  // travel 100, halfway
    EXPECT_EQ(slider->TrackRect(), QRect(0, 5, 110, 10));  // centred across the taller thumb
    const QImage shot = slider->grab().toImage();
    EXPECT_EQ(shot.pixel(55, 1), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(20, 10), qRgb(0, 0, 255));

    // A click on the track left of the thumb: one long step down. Dragging the thumb scrolls.
    QSignalSpy scroll(slider, &KorvaneSlider::Scroll);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(slider->Value(), 3.0f);
    const int thumbX = slider->ThumbRect().center().x();
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(thumbX, 10));
    QTest::mouseMove(slider, QPoint(thumbX + 50, 10));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(thumbX + 50, 10));
    EXPECT_GE(scroll.count(), 1);
    EXPECT_NEAR(slider->Value(), 8.0f, 0.01f);

    // The far edges count as on the thumb and on the track: a press on the thumb's right edge grabs it, a click
    // on the track's right edge steps.
    ASSERT_EQ(slider->ThumbRect(), QRect(80, 0, 10, 20));
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(90, 10));
    QTest::mouseMove(slider, QPoint(100, 10));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_NEAR(slider->Value(), 9.0f, 0.01f);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(110, 10));
    EXPECT_EQ(slider->Value(), 10.0f);

    // A thumb without a track draws nothing but the background.
    slider->setSliderBackground(QPixmap());
    EXPECT_NE(slider->grab().toImage().pixel(55, 1), qRgb(255, 0, 0));
}

TEST(Slider, MaskColourLeavesTheBackgroundAndSurfacesOnlyGrow) {
    ControlsTestApp();
    korvane::cMemDC surface;
    surface.setWidth(100);
    surface.setWidth(50);
    EXPECT_EQ(surface.Width(), 100);

    QImage destination(4, 1, QImage::Format_ARGB32_Premultiplied);
    destination.fill(Qt::green);
    QImage picture(4, 1, QImage::Format_ARGB32);
    picture.fill(Qt::magenta);
    picture.setPixel(1, 0, qRgb(255, 255, 0));
    korvane::TransparentBlt(destination, picture, 0, 0, qRgb(255, 0, 255));
    EXPECT_EQ(destination.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(destination.pixel(1, 0), qRgb(255, 255, 0));
}
