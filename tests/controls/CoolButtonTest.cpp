/*
 * Drives a CoolButton with simulated mouse and keyboard input and checks two things: the signals
 * it raises and the pixels it draws. The fixture shows a small form with the button and a second
 * control that takes the focus, so each test starts from the unfocused look. Expected colours come
 * from the button's own palette instead of fixed numbers. Clicks from the keyboard and from
 * accessibility arrive later through the event loop, so those tests wait for them. Further tests
 * cover the line breaking of captions and the loading and saving of properties.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "ControlsTestApp.h"
#include "common/SystemColours.h"
#include "common/WordEllipsisText.h"
#include "coolbutton/CoolButton.h"
#include "coolbutton/CoolButtonAccessible.h"

namespace {

// A form with one 100 x 30 button at (10, 10), shown and exposed.
class CoolButtonForm : public ::testing::Test {
protected:
    // Also called a second time by the test whose Click handler deletes the form, so it must build
    // everything anew and rely on nothing left from before.
    void SetUp() override {
        ControlsTestApp();
        form_ = std::make_unique<QWidget>();
        form_->setPalette(TestPalette(false));
        form_->resize(200, 100);
        button_ = new CoolButton(form_.get());
        button_->setGeometry(10, 10, 100, 30);
        button_->setCaption("&Save");
        sink_ = new QPushButton("Other", form_.get());
        sink_->setGeometry(120, 60, 70, 30);
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        // Moves the focus off the button, whose focused edge would otherwise hide the plain
        // outline.
        sink_->setFocus();
    }
    QImage Shot() {
        QCoreApplication::processEvents();
        return button_->grab().toImage();
    }
    // Every call handles pending events and renders the button again. A test that compares several
    // pixels of one state should take a single Shot instead.
    QRgb Pixel(int x, int y) { return Shot().pixel(x, y); }
    QRgb Role(QPalette::ColorRole role) const { return button_->palette().color(QPalette::Active, role).rgb(); }

    // Owns the button and the other control as its children, so both raw pointers dangle once the
    // form is gone.
    std::unique_ptr<QWidget> form_;
    CoolButton* button_ = nullptr;
    QPushButton* sink_ = nullptr;
};

// In button coordinates, for the fixture's size of 100 x 30.
const QPoint kMiddle(50, 15);

}  // namespace

TEST_F(CoolButtonForm, HoverPressAndReleaseRaiseTheirEventsAndLooks) {
    QSignalSpy click(button_, &CoolButton::Click), down(button_, &CoolButton::MouseDown),
        up(button_, &CoolButton::MouseUp), enter(button_, &CoolButton::MouseEnter),
        exit(button_, &CoolButton::MouseExit), move(button_, &CoolButton::MouseMove);

    EXPECT_EQ(Pixel(0, 0), Role(QPalette::ButtonText));  // away: a one-pixel outline in the button text colour
    QTest::mouseMove(button_, kMiddle);
    EXPECT_EQ(move.count(), 1);
    EXPECT_EQ(Pixel(0, 0), Role(QPalette::Light));  // hovering: raised
    EXPECT_EQ(Pixel(99, 29), Role(QPalette::Dark));

    // Press, drag out (exit, released look), come back (enter, pressed look), release: one Click.
    QTest::mousePress(button_, Qt::LeftButton, {}, kMiddle);
    EXPECT_EQ(down.count(), 1);
    // The first argument tells the mouse button: 1 for left here, 2 for right further down.
    EXPECT_EQ(down.at(0).at(0).toInt(), 1);
    EXPECT_EQ(Pixel(0, 0), Role(QPalette::Shadow));  // pressed (and focused): sunken
    // x = 150 is 50 pixels beyond the right edge, while the left button is still held.
    QTest::mouseMove(button_, QPoint(150, 15));
    EXPECT_EQ(exit.count(), 1);
    QTest::mouseMove(button_, kMiddle);
    // The spy has listened since before the first hover, so this one signal is the total for the
    // hover and the return together.
    EXPECT_EQ(enter.count(), 1);
    QTest::mouseRelease(button_, Qt::LeftButton, {}, kMiddle);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(up.count(), 1);

    // Released outside: no Click.
    QTest::mousePress(button_, Qt::LeftButton, {}, kMiddle);
    QTest::mouseMove(button_, QPoint(150, 15));
    QTest::mouseRelease(button_, Qt::LeftButton, {}, QPoint(150, 15));
    EXPECT_EQ(click.count(), 1);

    // A right click: down and up while over, never Click.
    QTest::mouseMove(button_, QPoint(40, 12));
    QTest::mouseMove(button_, kMiddle);
    QTest::mouseClick(button_, Qt::RightButton, {}, kMiddle);
    // Three presses so far: the full click, the one dragged out and the right one. MouseUp stands
    // at two, because the release outside the button raised none.
    ASSERT_EQ(down.count(), 3);
    EXPECT_EQ(down.at(2).at(0).toInt(), 2);
    EXPECT_EQ(up.count(), 2);
    EXPECT_EQ(click.count(), 1);

    // Leaving without any move reaching the button: the 10 ms poll notices and drops the hover look.
    exit.clear();
    button_->clearFocus();
    // (190, 90) is on the form but just past the corner of the other control, and outside the
    // button.
    QCursor::setPos(form_->mapToGlobal(QPoint(190, 90)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return exit.count() == 1; }, 2000));
    EXPECT_EQ(Pixel(0, 0), Role(QPalette::ButtonText));
}

TEST_F(CoolButtonForm, SpaceClicksOnceOnReleaseAndEnterClicksOnce) {
    QSignalSpy click(button_, &CoolButton::Click);
    button_->setFocus();
    QTest::keyPress(button_, Qt::Key_Space);
    // A second press that is not marked as a repeat; the event built below is marked as one.
    // Neither may raise a Click or start another press.
    QTest::sendKeyEvent(QTest::Press, button_, Qt::Key_Space, ' ', {}, -1);
    // Held: the key repeats, the look shows pressed once and nothing is raised yet.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QApplication::sendEvent(button_, &repeat);
    EXPECT_EQ(Pixel(0, 0), Role(QPalette::Shadow));
    EXPECT_EQ(click.count(), 0);
    QElapsedTimer released;
    // Started before the release, so the time measured can't come out shorter than the real delay
    // between release and Click.
    released.start();
    QTest::keyRelease(button_, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return click.count() == 1; }, 2000));
    EXPECT_GE(released.elapsed(), 45);
    // Waits past the first Click so that a late second one would be caught.
    QTest::qWait(80);
    EXPECT_EQ(click.count(), 1);

    // Enter clicks as Space does: the pressed look, then one Click; a key repeat adds none.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        const qsizetype before = click.count();
        QTest::keyPress(button_, key);
        QKeyEvent held(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(button_, &held);
        QTest::keyRelease(button_, key);
        // The key is already up, yet the pressed look remains: it is tied to the delayed Click and
        // not to the key.
        EXPECT_EQ(Pixel(0, 0), Role(QPalette::Shadow));  // the flash
        EXPECT_TRUE(QTest::qWaitFor([&] { return click.count() == before + 1; }, 2000)) << key;
        // The next round needs the released look to start from, so the flash has to end first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Pixel(0, 0) != Role(QPalette::Shadow); }, 2000));
        QTest::qWait(80);
        EXPECT_EQ(click.count(), before + 1) << key;
    }
}

TEST_F(CoolButtonForm, TabFocusAndAccessKeyReachTheButton) {
    QPushButton* other = sink_;
    QTest::keyClick(other, Qt::Key_Tab);
    EXPECT_TRUE(button_->hasFocus());
    EXPECT_EQ(Pixel(1, 1), Role(QPalette::Light));  // focused: the double raised edge
    // The outer ring is the softer shade and the ring one pixel further in the bright one.
    EXPECT_EQ(Pixel(0, 0), Role(QPalette::Midlight));

    // The focus is moved away again, so that the access key has to bring it back by itself.
    other->setFocus();
    QSignalSpy click(button_, &CoolButton::Click);
    // Sent to the form and not to the button, so it arrives by way of the shortcut taken from
    // "&Save".
    QTest::keyClick(form_.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return click.count() == 1; }, 2000));
    EXPECT_TRUE(button_->hasFocus());
}

TEST_F(CoolButtonForm, CaptionSetsTheAccessKey) {
    struct Case {
        const char* caption;
        const char* key;  // empty: the earlier key stays
    };
    // The order matters, because the cases share one button and a caption without a usable mark
    // keeps the key before it. "Open&" has nothing after its ampersand and keeps Alt+S from
    // "&Send", and "Close" keeps Alt+O from "&open". In "a&&b" the character after the first
    // ampersand is itself an ampersand, which gives Alt+&.
    const Case cases[] = {{"&Send", "Alt+S"}, {"Open&", "Alt+S"}, {"None", "Alt+S"},
                          {"a&&b", "Alt+&"},  {"&open", "Alt+O"}, {"Close", "Alt+O"}};
    for (const Case& c : cases) {
        button_->setCaption(c.caption);
        EXPECT_EQ(button_->AccessKey().toString(), QString(c.key)) << c.caption;
    }
    button_->setCaption("&Save && Quit");
    EXPECT_EQ(button_->PlainCaption(), "Save & Quit");
    EXPECT_EQ(button_->accessibleName(), "Save & Quit");
}

TEST_F(CoolButtonForm, AccessibleAsAPushButton) {
    // Has to be in place before the query, so that the lookup can find the button's own interface.
    korvane::InstallCoolButtonAccessibility();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button_);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Save");
    QSignalSpy click(button_, &CoolButton::Click);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    // The action only starts the click; the signal follows later, hence the wait.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return click.count() == 1; }, 2000));
}

TEST_F(CoolButtonForm, FocusRectangleAndAutoSizeGeometry) {
    button_->setDrawSelectBox(true);
    button_->setFocus();
    const QImage shot = Shot();
    const QRgb dot = Role(QPalette::ButtonText);
    EXPECT_EQ(shot.pixel(4, 4), dot);
    EXPECT_EQ(shot.pixel(96, 26), dot);  // {4, 4, 97, 27}: the last pixel is 96, 26
    EXPECT_NE(shot.pixel(3, 3), dot);
    EXPECT_NE(shot.pixel(97, 27), dot);

    button_->clearFocus();
    const QFontMetrics metrics(button_->font());
    button_->setCaption("Wide caption");
    button_->setAutoSize(true);
    // The 1000 pixel square is wide enough to keep the caption on one line. The button must then
    // be 5 pixels larger than the text each way.
    const QRect text = metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::TextWordWrap, "Wide caption");
    EXPECT_EQ(button_->size(), QSize(text.width() + 5, text.height() + 5));
}

TEST_F(CoolButtonForm, CaptionPlacementAndSizeHintFitEveryLanguage) {
    // The middle placement never moves a caption taller than the room above the top.
    button_->resize(100, 8);
    button_->setTextPositionV(1);
    const QImage shot = Shot();
    bool inkNearTop = false;
    for (int x = 2; x < 98; ++x) inkNearTop |= shot.pixelColor(x, 3) != shot.pixelColor(50, 7);
    EXPECT_TRUE(inkNearTop);

    for (const char* caption : {"Datenbankverbindung &herstellen", "&保存して閉じる", "حفظ وإغلاق", "&OK"}) {
        button_->setCaption(QString::fromUtf8(caption));
        const QSize hint = button_->sizeHint();
        // Measured without the ampersand, which marks the access key and takes no room.
        const int textWidth = QFontMetrics(button_->font()).horizontalAdvance(button_->PlainCaption());
        EXPECT_GE(hint.width(), textWidth + 5) << caption;
        EXPECT_GE(hint.height(), QFontMetrics(button_->font()).height() + 5) << caption;
    }
}

// A caption too long for its lines ends in an ellipsis; a word too wide for the line is cut with one.
TEST(WordEllipsis, LinesEndInAnEllipsisWhereTextIsMissing) {
    ControlsTestApp();
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics m(font);
    const int line = m.lineSpacing();
    // Exactly as wide as the first three words, so "queue" has to move to the next line, or be cut
    // where there is room for one line only.
    const int room = m.size(Qt::TextSingleLine, QStringLiteral("Send to audio")).width();
    const QChar ellipsis(0x2026);
    struct Case {
        QString text;
        int width, height;
        QStringList expected;  // empty: the last line ends in an ellipsis
    };
    // An ampersand stays in the returned line but does not count towards its width, so "&Send to
    // audio" still fits the same room. A line break in the text is kept even where both words
    // would fit on one line. "Extraordinarily" has no space to break at and is cut inside the
    // word.
    for (const Case& c : {Case{"Cancel", 200, line, {"Cancel"}},
                          Case{"Send to audio queue", room, 2 * line, {"Send to audio", "queue"}},
                          Case{"&Send to audio queue", room, 2 * line, {"&Send to audio", "queue"}},
                          Case{"Send\nto", room, 2 * line, {"Send", "to"}}, Case{"Send to audio queue", room, line, {}},
                          Case{"Extraordinarily", m.horizontalAdvance(QStringLiteral("Extra")), line, {}}}) {
        const QStringList lines = korvane::WordEllipsisLines(m, c.text, c.width, c.height);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(lines, c.expected) << c.text.toStdString();
            continue;
        }
        ASSERT_EQ(lines.size(), 1) << c.text.toStdString();
        EXPECT_TRUE(lines.front().endsWith(ellipsis)) << lines.front().toStdString();
        // The ellipsis counts as part of the line, so room for it must be made by dropping more
        // text.
        EXPECT_LE(m.horizontalAdvance(lines.front()), c.width);
    }
}

// The button draws its caption by that rule: an over-long caption looks as its ellipsis line does.
TEST_F(CoolButtonForm, AnOverLongCaptionEndsInAnEllipsis) {
    button_->setGeometry(10, 10, 70, 22);
    button_->setTextPositionV(0);
    const QString longCaption = QStringLiteral("Send everything to the audio queue");
    button_->setCaption(longCaption);
    const QImage drawn = Shot();
    // The text area is the button less 5 pixels each way, here 65 x 17. It must be the area the
    // button itself uses, or the two pictures would differ.
    const QStringList lines = korvane::WordEllipsisLines(button_->fontMetrics(), longCaption, 70 - 5, 22 - 5);
    ASSERT_EQ(lines.size(), 1);
    ASSERT_TRUE(lines.front().endsWith(QChar(0x2026)));
    // The shortened line already fits, so it is drawn as it stands and must match the first
    // picture pixel for pixel.
    button_->setCaption(lines.front());
    EXPECT_EQ(drawn, Shot());
}

TEST_F(CoolButtonForm, DisabledLooks) {
    // Without a caption the middle pixel shows the face and not a letter.
    button_->setCaption("");
    button_->setDisableMode(1);
    button_->setcolourBackColour(0xFFFFFF);
    button_->setEnabled(false);
    EXPECT_EQ(Pixel(50, 15), qRgb(255, 255, 255));
    button_->setcolourBackColour(0x000000);
    // In this mode black is lifted to 0x90 in each channel, while white above stays white.
    EXPECT_EQ(Pixel(50, 15), qRgb(0x90, 0x90, 0x90));

    // Disabling while hovering drops the hover look; enabling shows it again only with the pointer still there.
    button_->setDisableMode(0);
    button_->setcolourBackColour(korvane::kSysButtonFace);
    button_->setEnabled(true);
    QTest::mouseMove(button_, kMiddle);
    button_->setEnabled(false);
    const QImage disabled = Shot();
    // No mouse move is sent between disabling and enabling, so the button has to find out by
    // itself that the pointer is still over it.
    button_->setEnabled(true);
    EXPECT_EQ(Pixel(0, 0), Role(QPalette::Light));
    EXPECT_NE(disabled.pixel(0, 0), Role(QPalette::Light));
}

TEST_F(CoolButtonForm, HoverCaptionStaysReadableOnLightAndDark) {
    // Broad letters leave some pixels fully covered, where smoothing has not blended the text with
    // the face.
    button_->setCaption("WWWWWWWW");
    button_->setcolourTextOverColour(korvane::kSysCaptionText);
    for (const bool dark : {false, true}) {
        // Set on the form; the button takes it over by inheritance, and the face colour below is
        // read after that.
        form_->setPalette(TestPalette(dark));
        for (const OleColour over : {0x8000000Du, 0x80000009u, 0x80000014u, 0x8000000Fu}) {
            button_->setcolourTextOverColour(over);
            QTest::mouseMove(button_, kMiddle);
            const QImage shot = Shot();
            const QColor face = Role(QPalette::Button);
            // 1 is the lowest contrast ratio there is. The scan keeps 5 pixels away from each
            // edge, so the bevel can't pass for text, and the strongest pixel stands for the solid
            // text colour.
            double best = 1;
            for (int y = 5; y < 25; ++y)
                for (int x = 5; x < 95; ++x) best = std::max(best, korvane::ContrastRatio(shot.pixelColor(x, y), face));
            EXPECT_GE(best, 3.0) << "dark " << dark << " colour " << std::hex << over;
        }
    }
}

TEST_F(CoolButtonForm, StandardModeIsARealPushButton) {
    QSignalSpy click(button_, &CoolButton::Click), down(button_, &CoolButton::MouseDown);
    button_->setUsesStandardButton(true);
    QPushButton* standard = button_->StandardButton();
    ASSERT_TRUE(standard->isVisible());
    EXPECT_EQ(standard->geometry(), button_->rect());
    EXPECT_EQ(standard->text(), "&Save");
    // The click goes to the inner push button, and the outer control has to pass it on as its own
    // signals.
    QTest::mouseClick(standard, Qt::LeftButton, {}, kMiddle);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(down.count(), 1);
    button_->resize(120, 40);
    // The inner button must follow every resize of the control, or part of the control would be
    // left uncovered.
    EXPECT_EQ(standard->geometry(), button_->rect());

    button_->setUsesStandardButton(false);
    EXPECT_FALSE(standard->isVisible());
}

TEST_F(CoolButtonForm, ClickHandlerMayDeleteTheButtonsWindow) {
    // Ownership leaves the fixture here. Otherwise the form would be deleted twice, once by the
    // handler and once by the fixture.
    QPointer<QWidget> form = form_.release();
    QObject::connect(button_, &CoolButton::Click, [form] { delete form; });
    QTest::mouseMove(button_, kMiddle);
    QTest::mouseClick(button_, Qt::LeftButton, {}, kMiddle);
    // Nothing waits before this check, so the form was deleted while the release was still being
    // handled. After raising Click the button may therefore touch none of its own members.
    EXPECT_TRUE(form.isNull());

    // And through Space, whose Click comes from a timer.
    SetUp();
    QPointer<QWidget> second = form_.release();
    QObject::connect(button_, &CoolButton::Click, [second] { delete second; });
    button_->setFocus();
    QTest::keyClick(button_, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.isNull(); }, 2000));
}

TEST(CoolButtonPersistence, LoadAndSaveUseTheirOwnDefaults) {
    ControlsTestApp();
    CoolButton fresh;
    EXPECT_EQ(fresh.colourTextOverColour(), 0x8000000Du);
    EXPECT_EQ(fresh.PicturePosition(), 0);
    EXPECT_FALSE(fresh.BevelOnFocus());

    KorvaneMemoryPropertyBag stored;
    // Only the caption is stored, so every other value after loading is a load default. These
    // differ from those of a new button: PicturePosition is 3 instead of 0, and BevelOnFocus is
    // true instead of false.
    stored.WriteProperty("Caption", "&Rip");
    CoolButton loaded;
    QString error;
    ASSERT_TRUE(loaded.ReadProperties(stored, "cmdRip", &error)) << error.toStdString();
    EXPECT_EQ(loaded.Caption(), "&Rip");
    EXPECT_EQ(loaded.colourTextOverColour(), 0x80000014u);
    EXPECT_EQ(loaded.colourHighlight(), 0x8000000Du);
    EXPECT_EQ(loaded.colourLowLight(), 0x80000016u);
    EXPECT_EQ(loaded.PicturePosition(), 3);
    EXPECT_TRUE(loaded.BevelOnFocus());

    KorvaneMemoryPropertyBag saved;
    loaded.WriteProperties(saved);
    QStringList keys;
    // Entries come in the order they were written, so the check covers the order as well as the
    // names. No colour is among them, as the colours still have the values that loading gives by
    // default.
    for (const auto& entry : saved.entries) keys << entry.first;
    EXPECT_EQ(keys,
              (QStringList{"Caption", "UseBevels", "AutoSize", "Enabled", "UseUnderlineOnFocus", "AlwaysDrawBevel",
                           "TextPositionV", "TextPositionH", "PicturePosition", "SpecialMultiline", "DisableMode",
                           "BevelOnFocus", "DrawSelectBox", "UsesStandardButton"}));

    // Changed values travel; a value that is no number stops the load.
    loaded.setcolourTextOverColour(0x80000009);
    loaded.setCaptionFont(QFont("Serif", 14));
    KorvaneMemoryPropertyBag changed;
    loaded.WriteProperties(changed);
    CoolButton again;
    ASSERT_TRUE(again.ReadProperties(changed, "x", &error));
    // Had the colour not been saved, loading would have put 0x80000014 here.
    EXPECT_EQ(again.colourTextOverColour(), 0x80000009u);
    EXPECT_EQ(again.CaptionFont().pointSize(), 14);

    KorvaneMemoryPropertyBag broken;
    // The load must report failure and a message, not quietly fall back to a default.
    broken.WriteProperty("TextPositionV", "middle");
    EXPECT_FALSE(again.ReadProperties(broken, "x", &error));
    EXPECT_FALSE(error.isEmpty());

    // A font is set as an object; a font name assigned late-bound fails.
    EXPECT_FALSE(again.setProperty("CaptionFont", "Serif"));
    EXPECT_TRUE(QMetaObject::invokeMethod(&again, "setCaptionFont", Q_ARG(QFont, QFont("Sans", 9))));
    EXPECT_EQ(again.property("CaptionFont").value<QFont>().pointSize(), 9);
}
