/*
 * Checks that an ApplyLanguage call on a window turns the text ids stored on its widgets into
 * words of the current language. A small form carries ids in a tag property, tool tips, tab data,
 * header data and menu texts, beside plain texts that must survive. It is labelled under one
 * language base and then under another, because the second pass has to find ids after the first
 * has overwritten visible texts. The base and AppSettings are shared state and must be set before
 * the call that depends on them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include "QStringPrinter.h"
#include "TestApplication.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/ui/ApplyLanguage.h"

namespace quorvel {

// Stands in for the controls library's owner-drawn button: the relabelling reaches it by its class name and
// property names only. One colour is declared as a colour, the other as a system colour number.
class CoolButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(bool UseBevels MEMBER UseBevels)
    Q_PROPERTY(bool DrawSelectBox MEMBER DrawSelectBox)
    Q_PROPERTY(bool UsesStandardButton MEMBER UsesStandardButton)
    Q_PROPERTY(QColor colourTextStdColour MEMBER colourTextStdColour)
    Q_PROPERTY(quint32 colourTextOverColour MEMBER colourTextOverColour)
public:
    using QWidget::QWidget;
    // The MEMBER properties let setProperty write these fields without a setter, so the test can
    // read the outcome straight from them.
    QString Caption;
    // This flag and the two below start opposite to what the test expects, so a property that is
    // never written shows up as a failure.
    bool UseBevels = false;
    bool DrawSelectBox = true;
    bool UsesStandardButton = false;
    QColor colourTextStdColour;
    quint32 colourTextOverColour = 0;
};

}  // namespace quorvel

using namespace quorvel;

namespace {

// The window member comes first because the initialisers below it pass its address as the parent.
// As parent it also deletes the widgets, so the raw pointers need no clean-up.
struct Form {
    QWidget window;
    QLabel* label = new QLabel(QStringLiteral("set by the window"), &window);
    QLabel* taggedLabel = new QLabel(&window);
    QPushButton* button = new QPushButton(&window);
    QGroupBox* group = new QGroupBox(&window);
    QWidget* tipped = new QWidget(&window);
    QWidget* plainTip = new QWidget(&window);
    CoolButton* cool = new CoolButton(&window);
    QTabWidget* tabs = new QTabWidget(&window);
    QToolBar* toolbar = new QToolBar(&window);
    QTreeWidget* list = new QTreeWidget(&window);
    QMenuBar* menuBar = new QMenuBar(&window);
    QMenu* fileMenu = nullptr;
    QAction* open = nullptr;
    QAction* back = nullptr;

    // Ids are stored both as numbers and as strings, and the group's has words after its number;
    // each form must be understood. The first label and plainTip get no id.
    Form() {
        window.setProperty(kTextTagProperty, 1059);
        taggedLabel->setProperty(kTextTagProperty, QStringLiteral("1075"));
        button->setProperty(kTextTagProperty, 1065);
        group->setProperty(kTextTagProperty, QStringLiteral("1115 general page"));
        tipped->setToolTip(QStringLiteral("1036"));
        plainTip->setToolTip(QStringLiteral("a tip of its own"));
        cool->setProperty(kTextTagProperty, 1084);
        tabs->addTab(new QWidget, QString());
        tabs->addTab(new QWidget, QStringLiteral("kept"));
        // Tab 0 has an empty caption and its id in the tab data; tab 1 has no data and must keep
        // its caption.
        tabs->tabBar()->setTabData(0, 1113);
        tabs->setTabToolTip(0, QStringLiteral("1156"));
        back = toolbar->addAction(QStringLiteral("back"));
        back->setToolTip(QStringLiteral("1036"));
        list->setColumnCount(2);
        list->headerItem()->setData(0, Qt::UserRole, 1075);
        list->headerItem()->setData(1, Qt::UserRole, 1077);
        fileMenu = menuBar->addMenu(QStringLiteral("1269"));
        open = fileMenu->addAction(QStringLiteral("1001"));
    }
};

}  // namespace

TEST(ApplyLanguage, RelabelsEveryKindOfWidgetFromItsIds) {
    quorvel::testing::TestApplication();
    SetLanguageBase(1000);
    AppSettings.UseStandardButtons = true;
    Form form;
    QFont font;
    font.setFamily(QStringLiteral("DejaVu Serif"));
    ApplyLanguage(&form.window, &font);

    EXPECT_EQ(form.window.windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(form.label->text(), QStringLiteral("set by the window"));
    EXPECT_EQ(form.taggedLabel->text(), QStringLiteral("Track"));
    EXPECT_EQ(form.button->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(form.group->title(), QStringLiteral("General"));
    EXPECT_EQ(form.tipped->toolTip(), QStringLiteral("Back"));
    EXPECT_EQ(form.plainTip->toolTip(), QStringLiteral("a tip of its own"));
    EXPECT_EQ(form.tabs->tabText(0), QStringLiteral("Compression"));
    EXPECT_EQ(form.tabs->tabToolTip(0), QStringLiteral("CD Data Base (CDDB)"));
    EXPECT_EQ(form.tabs->tabText(1), QStringLiteral("kept"));
    EXPECT_EQ(form.back->toolTip(), QStringLiteral("Back"));
    EXPECT_EQ(form.list->headerItem()->text(0), QStringLiteral("Track"));
    EXPECT_EQ(form.list->headerItem()->text(1), QStringLiteral("Length"));
    EXPECT_EQ(form.fileMenu->title(), QStringLiteral("&File"));
    EXPECT_EQ(form.open->text(), QStringLiteral("&Open"));
    // The visible text that held 1001 has been replaced, so the id now lives in the tag property.
    EXPECT_EQ(form.open->property(kTextTagProperty).toInt(), 1001);
    EXPECT_EQ(form.button->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(form.window.font().family(), QStringLiteral("DejaVu Serif"));

    EXPECT_EQ(form.cool->Caption, QStringLiteral("Rip!"));
    EXPECT_TRUE(form.cool->UseBevels);
    EXPECT_FALSE(form.cool->DrawSelectBox);
    EXPECT_TRUE(form.cool->UsesStandardButton);
    EXPECT_TRUE(form.cool->colourTextStdColour.isValid());
    EXPECT_EQ(form.cool->colourTextOverColour, 0x80000009u);

    // A change of language relabels what keeps its id, leaves the menus and tips as they are, and blanks nothing.
    SetLanguageBase(0);
    // No font is passed this time, so this pass is about the texts alone.
    ApplyLanguage(&form.window);
    EXPECT_EQ(form.window.windowTitle(), QStringLiteral("Opciones"));
    EXPECT_EQ(form.button->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(form.cool->Caption, QStringLiteral("¡Extraer!"));
    EXPECT_EQ(form.tabs->tabText(0), QStringLiteral("Compresión"));
    EXPECT_EQ(form.list->headerItem()->text(0), QStringLiteral("Pista"));
    // The action still carries id 1001, yet its text stays as the first pass left it.
    EXPECT_EQ(form.open->text(), QStringLiteral("&Open"));
    EXPECT_EQ(form.back->toolTip(), QStringLiteral("Back"));
    EXPECT_EQ(form.tabs->tabToolTip(0), QStringLiteral("CD Data Base (CDDB)"));
    AppSettings.UseStandardButtons = false;
}

// Leading blanks are skipped and reading stops at the first character that is no digit. 0 means
// that no id was found.
TEST(ApplyLanguage, LeadingTextIds) {
    EXPECT_EQ(LeadingTextId(QStringLiteral("1066")), 1066);
    EXPECT_EQ(LeadingTextId(QStringLiteral("  1066 accept")), 1066);
    EXPECT_EQ(LeadingTextId(QStringLiteral("accept")), 0);
    EXPECT_EQ(LeadingTextId(QString()), 0);
    // Fourteen nines would overflow a 32-bit int; the result stays at nine nines, which fits.
    EXPECT_EQ(LeadingTextId(QStringLiteral("99999999999999")), 999999999);
}

#include "ApplyLanguageTest.moc"
