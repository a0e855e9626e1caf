// Renders every control in each of its states, and a form with the flat look off and on, to PNG files for a
// person to look at: ControlsGallery OUTPUT_FOLDER [dark]. Not a test; QT_SCALE_FACTOR=2 shows the 200 % look.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "ControlsTestApp.h"
#include "coolbutton/CoolButton.h"
#include "expander/KorvaneExpander.h"
#include "foundation/ui/FlatLook.h"
#include "slider/KorvaneSlider.h"

namespace {

// Set once from the command line before the first Save. The folder must already exist, as nothing
// here creates it.
QString g_folder;

void Save(QWidget* w, const QString& name) {
    // Pending repaints and hover changes are handled first, otherwise the picture could show the
    // state before the last step.
    QCoreApplication::processEvents();
    w->grab().save(g_folder + "/" + name + ".png");
}

}  // namespace

int main(int argc, char** argv) {
    // The exit code is 2 for a missing folder argument and 1 when a window never gets exposed.
    if (argc < 2) return 2;
    g_folder = argv[1];
    // Any second argument selects the dark palette, whatever its text.
    const bool dark = argc > 2;
    ControlsTestApp();
    QApplication::setPalette(TestPalette(dark));

    QWidget form;
    form.resize(560, 150);
    // Holds the focus during the first shots, so that no CoolButton shows its focused look there.
    auto* sink = new QPushButton("sink", &form);
    sink->setGeometry(500, 110, 50, 30);
    QList<CoolButton*> buttons;
    const char* captions[] = {"&Away",       "&Hover",    "&Pressed",      "&Focus",
                              "Select &box", "&Disabled", "&Alt disabled", "&Standard"};
    for (int i = 0; i < 8; ++i) {
        auto* b = new CoolButton(&form);
        // Four buttons to a row: number 5 lands at x = 10 + 1 * 130 = 140 and y = 10 + 1 * 45 =
        // 55.
        b->setGeometry(10 + (i % 4) * 130, 10 + (i / 4) * 45, 120, 32);
        b->setCaption(QString::fromUtf8(captions[i]));
        b->setcolourTextOverColour(0x80000009);
        buttons << b;
    }
    auto* wide = new CoolButton(&form);
    wide->setCaption(QString::fromUtf8("&Datenbankverbindung herstellen — 保存"));
    wide->resize(wide->sizeHint());
    wide->move(10, 100);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 1;
    sink->setFocus();
    // From here each button is put into the state its caption names. Hover, press and focus can't
    // be held by several buttons at once, so they get a picture each.
    buttons[4]->setDrawSelectBox(true);
    buttons[5]->setEnabled(false);
    buttons[6]->setDisableMode(1);
    buttons[6]->setEnabled(false);
    buttons[7]->setUsesStandardButton(true);
    QTest::mouseMove(buttons[1], QPoint(60, 16));
    Save(&form, "coolbutton-hover");
    QTest::mouseMove(buttons[2], QPoint(60, 16));
    QTest::mousePress(buttons[2], Qt::LeftButton, {}, QPoint(60, 16));
    // Taken between press and release, while the button is still held down.
    Save(&form, "coolbutton-pressed");
    QTest::mouseRelease(buttons[2], Qt::LeftButton, {}, QPoint(60, 16));
    // This corner of the form lies clear of every control. The wait gives the buttons time to
    // notice that the pointer has gone before the focus picture is taken.
    QCursor::setPos(form.mapToGlobal(QPoint(540, 140)));
    QTest::qWait(50);
    buttons[3]->setFocus();
    Save(&form, "coolbutton-focus");
    buttons[4]->setFocus();
    Save(&form, "coolbutton-selectbox");

    QWidget expanderForm;
    expanderForm.resize(260, 150);
    auto* frame = new QFrame(&expanderForm);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(10, 10, 240, 120);
    auto* expander = new KorvaneExpander(frame);
    // The expander fills the frame's inner width at its bottom edge: 1 + 238 and 100 + 19 each
    // leave one pixel for the box line.
    expander->setGeometry(1, 100, 238, 19);
    expander->setCaption("More options");
    expander->setArrowLocation(1);
    expanderForm.show();
    if (!QTest::qWaitForWindowExposed(&expanderForm)) return 1;
    Save(&expanderForm, "expander-folded");
    expander->Expand(0);
    Save(&expanderForm, "expander-unfolded");

    // The form is already visible, and a child added to a visible parent stays hidden until its
    // own show() below.
    auto* slider = new KorvaneSlider(&expanderForm);
    QPixmap track(150, 6), thumb(12, 20);
    track.fill(QColor(90, 90, 90));
    thumb.fill(QColor(42, 130, 218));
    slider->setGeometry(20, 60, 160, 24);
    slider->setSliderBackground(track);
    slider->setSliderPicture(thumb);
    slider->setValue(7);
    slider->show();
    Save(slider, "slider");

    QWidget flatForm;
    flatForm.resize(360, 180);
    auto* edit = new QLineEdit("Text box", &flatForm);
    edit->setGeometry(10, 10, 150, 24);
    auto* combo = new QComboBox(&flatForm);
    combo->addItems({"Combo box", "two"});
    combo->setGeometry(180, 10, 150, 24);
    auto* push = new QPushButton("Button", &flatForm);
    push->setGeometry(10, 50, 100, 30);
    auto* tree = new QTreeWidget(&flatForm);
    tree->setHeaderLabels({"List view"});
    tree->setGeometry(180, 50, 150, 80);
    auto* cool = new CoolButton(&flatForm);
    cool->setCaption("&CoolButton");
    cool->setGeometry(10, 100, 100, 30);
    flatForm.show();
    if (!QTest::qWaitForWindowExposed(&flatForm)) return 1;
    Save(&flatForm, "form-plain");
    quorvel::MakeFormFlat(&flatForm);
    // Parks the pointer on an empty part of the form, so the plain flat picture has no hovered
    // control.
    QCursor::setPos(flatForm.mapToGlobal(QPoint(350, 170)));
    Save(&flatForm, "form-flat");
    // One picture covers two states: the text box has the focus while the pointer is over the
    // button.
    edit->setFocus();
    QTest::mouseMove(push, QPoint(30, 10));
    Save(&flatForm, "form-flat-focus-hover");
    combo->setFocus();
    Save(&flatForm, "form-flat-combo-focus");
    // The flat look is taken off while the form and its children still exist; they are destroyed
    // on return.
    quorvel::UndoFormFlat(&flatForm);
    return 0;
}
