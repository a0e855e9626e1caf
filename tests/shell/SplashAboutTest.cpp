/*
 * Opens the splash and the about box as real widgets, finds their parts by object name and
 * compares texts, link addresses and button captions with the text table in the chosen language.
 * The splash is also closed by mouse and key, and the system information command is run against a
 * PATH the test controls. Object names are thus part of what is tested: renaming a label in a form
 * breaks these tests.
 */
#include <QByteArray>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "ShellFixture.h"
#include "desktop/Wait.h"
#include "shell/about/LinkLabel.h"
#include "shell/about/SystemInformation.h"
#include "shell/about/frmAbout.h"
#include "shell/splash/frmSplash.h"

namespace quorvel {
namespace {

using testing::ShellTest;

class SplashAboutTest : public ShellTest {};

QString LabelText(const QWidget& form, const char* name) {
    const auto* label = form.findChild<QLabel*>(QString::fromLatin1(name));
    // A missing label yields a text that no expected value equals, so the comparison fails
    // readably where a null pointer would crash.
    return label ? label->text() : QStringLiteral("<missing>");
}

TEST_F(SplashAboutTest, SplashShowsVersionAndTextsInTheLanguage) {
    for (const auto& [base, version] : {std::pair{kEnglish, "Version 1.60.0"}, std::pair{kSpanish, "Versión 1.60.0"}}) {
        // Set before the form is built, so that the form is created in this language.
        SetLanguageBase(base);
        frmSplash splash;
        EXPECT_EQ(LabelText(splash, "lblVersion"), QString::fromUtf8(version));
        EXPECT_EQ(LabelText(splash, "lblPlatform"), GetText(1055));
        EXPECT_EQ(LabelText(splash, "lblWarning"), GetText(1053));
        EXPECT_FALSE(LabelText(splash, "lblProductName").isEmpty());
        splash.setAttribute(Qt::WA_DeleteOnClose, false);
    }
}

TEST_F(SplashAboutTest, ClickOnAnyLabelOrAnyKeyClosesTheSplash) {
    // Two labels, the form itself (the empty name) and a key press, each with a new splash.
    for (const char* target : {"lblPlatform", "lblWarning", "", "key"}) {
        // The test does not delete the splash; the QPointer turns null once the form has deleted
        // itself.
        QPointer<frmSplash> splash = new frmSplash;
        splash->show();
        // The round before ended with SplashDone true, so this also checks that it is false again
        // for a new splash.
        EXPECT_FALSE(SplashDone);
        if (QString::fromLatin1(target) == QLatin1String("key")) {
            QTest::keyClick(splash.data(), Qt::Key_A);
        } else {
            QWidget* at = *target ? static_cast<QWidget*>(splash->findChild<QLabel*>(QString::fromLatin1(target)))
                                  : splash.data();
            ASSERT_NE(at, nullptr);
            QTest::mouseClick(at, Qt::LeftButton);
        }
        EXPECT_TRUE(SplashDone) << target;
        // The form may be deleted only when control is back in the event loop, hence the wait
        // after the flag is already set.
        WaitUntil([&] { return splash.isNull(); }, 2000, 10);
        EXPECT_TRUE(splash.isNull()) << target;
    }
}

TEST_F(SplashAboutTest, AboutBoxShowsTheProgramAndTheMakersAddresses) {
    SetLanguageBase(kSpanish);
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), GetText(1067));
    EXPECT_EQ(LabelText(about, "lblVersion"), QStringLiteral("Versión 1.60.0"));
    EXPECT_EQ(LabelText(about, "lblDescription"), GetText(1073));
    // The suite's own buttons, with their captions in the chosen language.
    for (const auto& [name, textId] : {std::pair{"cmdSysInfo", 1068}, std::pair{"cmdOK", 1069}}) {
        const QWidget* button = about.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // The meta-object's class name includes the namespace, so just its ending is compared. The
        // caption is read as a property, which spares the test the button's header.
        EXPECT_TRUE(QByteArray(button->metaObject()->className()).endsWith("CoolButton")) << name;
        EXPECT_EQ(button->property("Caption").toString(), GetText(textId)) << name;
    }
    const auto* logo = about.findChild<QLabel*>(QStringLiteral("EULogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->pixmap().isNull());
    for (const char* name : {"LabelHomePage", "LabelMailto", "LabelSupport"}) {
        const auto* link = about.findChild<LinkLabel*>(QString::fromLatin1(name));
        ASSERT_NE(link, nullptr) << name;
        EXPECT_TRUE(link->Address().contains(QLatin1String("quorvel.example"))) << name;
    }
    // The loop's ASSERT_NE has already ended the test if LabelSupport is absent, so the pointer is
    // used directly.
    EXPECT_TRUE(
        about.findChild<LinkLabel*>(QStringLiteral("LabelSupport"))->Address().startsWith(QLatin1String("mailto:")));
}

TEST_F(SplashAboutTest, SystemInformationStartsTheDesktopsProgramOrSaysThereIsNone) {
    const QByteArray savedPath = qgetenv("PATH");
    const QString bin = Path(QStringLiteral("bin"));
    QDir().mkpath(bin);
    // PATH now names one empty folder, so a system information tool installed on the test machine
    // cannot be found and the first call has to show the message.
    qputenv("PATH", QFile::encodeName(bin));
    frmAbout about;

    about.ShowSystemInfo();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, GetText(kTextNoSystemInfo));

    const QString marker = Path(QStringLiteral("started"));
    Write(bin + QStringLiteral("/hardinfo"), "#!/bin/sh\n: > '" + QFile::encodeName(marker) + "'\n");
    // Write creates an ordinary file; without the execute right it could not be started.
    QFile::setPermissions(bin + QStringLiteral("/hardinfo"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(FindSystemInformationProgram(), bin + QStringLiteral("/hardinfo"));
    about.ShowSystemInfo();
    // The program runs as a process of its own, so its marker may appear after ShowSystemInfo has
    // returned.
    EXPECT_EQ(WaitUntil([&] { return QFile::exists(marker); }, 5000, 20), WaitResult::Done);
    // Still the one message from the first call: a successful start says nothing.
    EXPECT_EQ(messages_.shown.size(), 1u);
    qputenv("PATH", savedPath);
}

}  // namespace
}  // namespace quorvel
