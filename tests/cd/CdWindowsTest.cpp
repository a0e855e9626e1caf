// The drive windows and the CDDB window, shown offscreen and driven with real mouse and key events.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <memory>

#include "CddbServer.h"
#include "DriveFixture.h"
#include "SyntheticDisc.h"
#include "TestApplication.h"
#include "cd/ui/CDDBForm.h"
#include "cd/ui/FormMMCCaps.h"
#include "cd/ui/SCSIReset.h"
#include "desktop/Wait.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/FlatLook.h"

namespace quorvel {
namespace {

using testing::CddbServer;
using testing::CddbServerDisc;

// Stands in for the message boxes, so nothing blocks a test. Texts and Icons grow together: entry
// i of one belongs to entry i of the other.
class NotedMessages : public UserQuestions {
public:
    Answer Ask(const QString&, const QString&, Buttons, MessageIcon) override { return Answer::Cancel; }
    void ShowMessage(const QString&, const QString& text, MessageIcon icon) override {
        Texts << text;
        Icons.push_back(icon);
    }
    QStringList Texts;
    std::vector<MessageIcon> Icons;
};

// Adds language and message handling to the drive fixture. Both are process-wide settings, so
// TearDown puts them back for the next test, whatever the test body chose.
class CdWindowsTest : public testing::DriveTest {
protected:
    void SetUp() override {
        // The application object has to exist before any widget is made.
        quorvel::testing::TestApplication();
        DriveTest::SetUp();
        SetUserQuestions(&messages_);
        SetLanguageBase(1000);
    }
    void TearDown() override {
        // messages_ dies with the fixture, so the program must let go of the pointer first.
        SetUserQuestions(nullptr);
        SetLanguageBase(1000);
        DriveTest::TearDown();
    }
    // Clicks as a user would, moving the mouse there first. The null check returns from this
    // helper alone, so a missing button fails the test without being touched.
    static void Click(QWidget* button) {
        ASSERT_NE(button, nullptr);
        // Buttons come from the controls library, the one the program ships.
        EXPECT_STREQ(button->metaObject()->className(), "CoolButton");
        QTest::mouseMove(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // With QUORVEL_SCREENSHOTS naming a folder, the window is saved there as it looks now.
    static void Shot(QWidget& window, const QString& name) {
        const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        // Without the variable the name is empty and nothing is written, so ordinary runs leave no
        // files behind.
        if (!folder.isEmpty()) window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    NotedMessages messages_;
};

// Sets a few fields to values that can be recognised in the list; the flags left alone must show
// as False.
MMCCapabilities SomeCapabilities() {
    MMCCapabilities caps;
    caps.Valid = true;
    caps.IsATAPI = true;
    caps.DAE = true;
    caps.MaxReadKBs = 7056;
    caps.MaxReadX = 40;
    caps.BufferKB = 2048;
    caps.VolumeLevels = 256;
    return caps;
}

// The row labels and values are expected in the same English words under both language bases,
// while the window title and the button caption follow the base. The last form is opened without a
// drive and closed with Escape.
TEST_F(CdWindowsTest, CapabilitiesListShowsOneRowPerItemAndClosesFromItsButtonOrEscape) {
    for (const int language : {1000, 0}) {
        SetLanguageBase(language);
        FormMMCCaps form;
        form.ShowCapabilities(SomeCapabilities());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.windowTitle(), GetText(1329));
        auto* list = form.findChild<QTreeWidget*>(QStringLiteral("LVCapabilities"));
        ASSERT_NE(list, nullptr);
        // An assertion that stops the test, because topLevelItem gives null for a row that does
        // not exist and the lines below use its result directly.
        ASSERT_EQ(list->topLevelItemCount(), 34);
        EXPECT_EQ(list->topLevelItem(0)->text(0), QLatin1String("Is ATAPI"));
        EXPECT_EQ(list->topLevelItem(0)->text(1), QLatin1String("True"));
        EXPECT_EQ(list->topLevelItem(1)->text(1), QLatin1String("False"));
        // Speed is shown in KB with a thousands separator, followed by the X factor: 7056 and 40
        // become "7,056 KB/Sec (40 X)". The buffer size in row 23 gets no separator.
        EXPECT_EQ(list->topLevelItem(16)->text(1), QLatin1String("7,056 KB/Sec (40 X)"));
        EXPECT_EQ(list->topLevelItem(23)->text(1), QLatin1String("2048 Kb."));
        // The longest label shows whole.
        const QFontMetrics metrics(list->font());
        EXPECT_GT(list->columnWidth(0),
                  metrics.horizontalAdvance(QStringLiteral("Can perform digital audio extraction (DAE)")));
        QWidget* accept = form.findChild<QWidget*>(QStringLiteral("Command1"));
        EXPECT_EQ(accept->property("Caption").toString(), GetText(kTextAccept));
        Shot(form, QStringLiteral("FormMMCCaps-%1").arg(language));
        Click(accept);
        EXPECT_FALSE(form.isVisible());
        // The button has to end the dialog as accepted; hiding the window alone would leave the
        // result at Rejected.
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }

    FormMMCCaps form;
    form.UpdateInfoCurrentDrive();  // no drive: nothing to list
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.findChild<QTreeWidget*>(QStringLiteral("LVCapabilities"))->topLevelItemCount(), 0);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

// The first part opens and cancels the window once in the plain look and once in the flat look.
// The second part resets an address that exists and one that doesn't, and reads the two messages
// in the order they came.
TEST_F(CdWindowsTest, ResetTakesTheTypedAddressAndSaysWhetherTheDriveTookIt) {
    UseImages(testing::MakeSyntheticDisc(Folder(), {{testing::TrackKind::Music, 75}}).cuePath);
    ASSERT_EQ(ASPIGetDriveCount(), 1);
    for (const int language : {1000, 0}) {
        SetLanguageBase(language);
        // Set before the form is made, so that the form finds its look already chosen. Base 1000
        // runs plain, base 0 runs flat.
        AppSettings.General.UseFlatControls = language == 0;
        SCSIReset form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.windowTitle(), QLatin1String("Quorvel! Reset SCSI BUS"));
        // The flat look holds the three boxes while the window is up and lets them go when it closes.
        EXPECT_EQ(AttachedFlatControls() >= 3, AppSettings.General.UseFlatControls);
        Shot(form, QStringLiteral("SCSIReset-%1").arg(language));
        EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("Command2"))->property("Caption").toString(),
                  GetText(kTextCancel));
        Click(form.findChild<QWidget*>(QStringLiteral("Command2")));
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(AttachedFlatControls(), 0);
    }
    // The loop's last pass left the flat look on.
    AppSettings.General.UseFlatControls = false;

    SCSIReset form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    std::array<QLineEdit*, 3> boxes{};
    for (int i = 0; i < 3; ++i) {
        // The boxes are found by object name, Text1_0 to Text1_2, and each must start at 0. The
        // checks below change one box at a time and rely on the other two still holding that
        // address.
        boxes[static_cast<std::size_t>(i)] = form.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i));
        ASSERT_NE(boxes[static_cast<std::size_t>(i)], nullptr);
        EXPECT_EQ(boxes[static_cast<std::size_t>(i)]->text(), QLatin1String("0"));
    }
    // Text that is no number is address 0, where the image drive answers; no adapter 7 exists.
    boxes[1]->clear();
    QTest::keyClicks(boxes[1], QStringLiteral("x"));
    QWidget* reset = form.findChild<QWidget*>(QStringLiteral("Command1"));
    Click(reset);
    // The first box picks the adapter. The middle one still holds its non-number, which the first
    // click has just shown to be harmless.
    boxes[0]->setText(QStringLiteral("7"));
    Click(reset);
    // Comparing the whole list also proves that each click gave one message and no more.
    EXPECT_EQ(messages_.Texts, QStringList({QStringLiteral("SCSI reseted"), QStringLiteral("SCSI reset failed")}));
    EXPECT_TRUE(form.isVisible());
}

// Four track starts in frames, then the end of the disc.
constexpr char kToc[] = "150 15150 33360 52161 70123";

// Builds a disc that matches kToc. The length comes from the last number of the TOC plus the 150
// frames of lead-in: (70123 + 150) / 75 = 936 whole seconds. Two discs built with different
// categories share one id, which is how a test gets a list of matches.
CddbServerDisc ServerDisc(const QString& category, const QString& artist) {
    CddbServerDisc disc;
    disc.Category = category;
    disc.DiscId = QStringLiteral("2603a604");
    disc.Offsets = {150, 15150, 33360, 52161};
    disc.LengthSeconds = 936;
    disc.Title = artist + QStringLiteral(" / Night Current");
    // TTITLE counts from 0, so TTITLE3 is track 4 in the album.
    disc.Record = "DISCID=2603a604\nDTITLE=" + artist.toLatin1() +
                  " / Night Current\nTTITLE0=Spark\nTTITLE1=Arc\nTTITLE2=Grid\nTTITLE3=Surge\n";
    return disc;
}

// Puts a CDDB window in front of a local server that speaks the cddbp protocol. Tests add discs or
// set a fault on the server, call RequestCDDB on the form, and use Finish to wait for the end.
class CddbWindowTest : public CdWindowsTest {
protected:
    void SetUp() override {
        CdWindowsTest::SetUp();
        // Made only now: the application object must exist first.
        server_ = std::make_unique<CddbServer>(CddbServer::Mode::Cddbp);
        form_ = std::make_unique<CDDBForm>();
        // The port goes into the settings below, so the server has to be started first.
        ASSERT_TRUE(server_->Start());
        CDDBSettings settings;
        settings.EMail = QStringLiteral("tester@example.org");
        settings.Server = QStringLiteral("127.0.0.1");
        settings.Port = server_->Port();
        form_->Lookup().SetSettings(settings);
    }
    void TearDown() override {
        // The form goes before the server it talks to, and both go before the base class takes the
        // message handler away.
        form_.reset();
        server_.reset();
        CdWindowsTest::TearDown();
    }
    // False after 20 seconds without an end, so a lookup that hangs fails the test instead of
    // stopping the run.
    bool Finish() {
        return WaitUntil([&] { return form_->Ready(); }, 20000) == WaitResult::Done;
    }
    std::unique_ptr<CddbServer> server_;
    std::unique_ptr<CDDBForm> form_;
};

// Both discs have the same id and differ in category and artist, so the artist read at the end
// tells which entry was fetched.
TEST_F(CddbWindowTest, ClickOnOfferedDiscReadsThatOne) {
    server_->AddDisc(ServerDisc(QStringLiteral("rock"), QStringLiteral("Volt")));
    server_->AddDisc(ServerDisc(QStringLiteral("jazz"), QStringLiteral("Ampere")));
    server_->SetByteAtATime(true);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    EXPECT_EQ(form_->windowTitle(), GetText(1095));
    form_->RequestCDDB(QString::fromLatin1(kToc), false);
    auto* list = form_->findChild<QTreeWidget*>(QStringLiteral("CDDBList"));
    // Waits for both signs at once: a filled list that is still disabled would ignore the click.
    ASSERT_EQ(WaitUntil([&] { return list->isEnabled() && list->topLevelItemCount() == 2; }, 20000), WaitResult::Done);
    Shot(*form_, QStringLiteral("CDDBForm-1000"));
    QTreeWidgetItem* second = list->topLevelItem(1);
    EXPECT_EQ(second->text(1), QLatin1String("jazz"));
    // Item views take mouse events on their viewport, and visualItemRect is given in the
    // viewport's coordinates. A click sent to the list itself would miss the row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(second).center());
    ASSERT_TRUE(Finish());
    EXPECT_TRUE(form_->Lookup().Success());
    EXPECT_EQ(form_->Lookup().AlbumItem().Artist(), QLatin1String("Ampere"));
    EXPECT_EQ(form_->Lookup().AlbumItem().ExactItem(4).SongTitle(), QLatin1String("Surge"));
    EXPECT_TRUE(messages_.Texts.isEmpty());
}

// A lookup the user gives up is reported as a connection error and not as a disc without a match.
TEST_F(CddbWindowTest, CancelButtonEndsASilentLookup) {
    SetLanguageBase(0);
    server_->SetFault(CddbServer::Fault::Silent);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    // The form was built in SetUp under base 1000, but the label must match the language in force
    // when the window is shown.
    EXPECT_EQ(form_->findChild<QLabel*>(QStringLiteral("Contact"))->text(), GetText(1094));
    form_->RequestCDDB(QString::fromLatin1(kToc), false);
    // The server accepts and never says a word; the lookup waits on it until the user gives up.
    ASSERT_FALSE(form_->Ready());
    Shot(*form_, QStringLiteral("CDDBForm-0"));
    Click(form_->findChild<QWidget*>(QStringLiteral("CancelBut")));
    ASSERT_TRUE(Finish());
    EXPECT_TRUE(form_->Lookup().TCPError());
    EXPECT_FALSE(form_->Lookup().Success());
}

// The server was given no disc. That ends the lookup without success but also without an error, so
// the user gets an information icon.
TEST_F(CddbWindowTest, UnknownDiscIsToldAsANote) {
    form_->show();
    form_->RequestCDDB(QString::fromLatin1(kToc), false);
    ASSERT_TRUE(Finish());
    EXPECT_FALSE(form_->Lookup().Success());
    EXPECT_FALSE(form_->Lookup().TCPError());
    ASSERT_EQ(messages_.Texts.size(), 1);
    EXPECT_EQ(messages_.Icons[0], MessageIcon::Information);
}

// Records what the desktop would have been asked to open.
class OpenedAddresses : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its name through the meta-object, so "Open" must match the slot
    // below, and the class needs Q_OBJECT and the moc include at the end. Addresses of other
    // schemes would not land here.
    OpenedAddresses() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open"); }
    // The handler is registered for the whole process; left in place it would outlive this object.
    ~OpenedAddresses() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& url) { Opened << url; }
};

TEST_F(CddbWindowTest, LogoOpensTheServiceSite) {
    OpenedAddresses desktop;
    form_->show();
    auto* logo = form_->findChild<QAbstractButton*>(QStringLiteral("CDDBLogo"));
    ASSERT_NE(logo, nullptr);
    QTest::mouseClick(logo, Qt::LeftButton);
    // Exactly one address per click; the assertion also guards the index below.
    ASSERT_EQ(desktop.Opened.size(), 1);
    EXPECT_EQ(desktop.Opened[0].toString(), QLatin1String(kCddbWebSite));
    // The button must come back up after the click.
    EXPECT_FALSE(logo->isDown());
}

}  // namespace
}  // namespace quorvel

#include "CdWindowsTest.moc"
