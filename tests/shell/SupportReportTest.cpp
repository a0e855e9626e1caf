/*
 * Checks the texts the support window puts together and where they come from: versions of library
 * files, the dump of stored settings, the end of the log, and the mail addresses it suggests. Most
 * tests write files or settings in the fixture's own folders, call one report function and compare
 * its text. The last one opens the window itself to see those pieces in its fields, its list and
 * the clipboard.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>

#include "ShellFixture.h"
#include "foundation/ProgramFolders.h"
#include "foundation/SettingsStore.h"
#include "shell/supportmail/MailSettings.h"
#include "shell/supportmail/SettingsExport.h"
#include "shell/supportmail/SupportReport.h"
#include "shell/supportmail/TechSupport.h"

namespace quorvel {
namespace {

using testing::ShellTest;

class SupportReportTest : public ShellTest {};

TEST_F(SupportReportTest, FileLinesListTheSuitesModulesWithTheirVersions) {
    const QString other = Path(QStringLiteral("plain/libother.so"));
    Write(other, "not one of ours");
    const QStringList lines = ReportFileLines(QString(), ProgramLibraryFolder(), QString());
    // The position of the module in the list is not assumed, so it is searched for by name.
    const auto ours = std::find_if(lines.begin(), lines.end(),
                                   [](const QString& l) { return l.startsWith(QLatin1String("libKorvaneACM.so ")); });
    ASSERT_NE(ours, lines.end());
    EXPECT_TRUE(ours->startsWith(QLatin1String("libKorvaneACM.so (1.60.0.0) "))) << ours->toStdString();

    const QStringList plain = ReportFileLines(QString(), Path(QStringLiteral("plain")), QString());
    ASSERT_EQ(plain.size(), 1);
    // A file without version data leaves that place empty, which shows as two blanks in a row
    // after the name.
    EXPECT_TRUE(plain[0].startsWith(QLatin1String("libother.so  "))) << plain[0].toStdString();
}

TEST_F(SupportReportTest, SettingsDumpStartsWithTheFirstSection) {
    const QString program = QString::fromUtf8(kProgramTitle);
    // The sections are written in another order than the dump must show them: A/B drive comes
    // first and CDDB follows. The slash has to come out as part of the section's name, not as a
    // nested section. Values appear as text, so true reads "1".
    WriteSetting(program, QStringLiteral("General"), QStringLiteral("Show Splash"), true);
    WriteSetting(program, QStringLiteral("CDDB"), QStringLiteral("EMail"), QStringLiteral("me@x.example"));
    WriteSetting(program, QStringLiteral("A/B drive"), QStringLiteral("Read Mode"), 2);

    const QString report = BuildReportText();
    EXPECT_TRUE(report.startsWith(QLatin1String("Running on a ")));
    EXPECT_TRUE(report.contains(QStringLiteral("Files version:\r\n")));
    const QString registry = QStringLiteral("Registry information about Quorvel!\r\n") + ReportSeparator();
    ASSERT_TRUE(report.contains(registry));
    // Cut right behind the heading and its separator, so that the check covers the very first
    // section.
    const QString dump = report.mid(report.indexOf(registry) + registry.size());
    EXPECT_TRUE(dump.startsWith(QLatin1String("[A/B drive]\r\n\"Read Mode\" = \"2\"\r\n\r\n[CDDB]\r\n")))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("[General]\r\n\"Show Splash\" = \"1\"\r\n")));
    EXPECT_TRUE(report.endsWith(ReportSeparator()));

    const QString area = SettingsAreaKey(program);
    // With both flags set, a section heading carries the full key path and each value names its
    // type. With both off, as in the test below, only the short section name and the plain value
    // appear.
    EXPECT_TRUE(ExportRegistryKey(area, true, true)
                    .contains(area + QStringLiteral("\\CDDB]\r\n\"EMail\" = (String) \"me@x.example\"\r\n")));
    // A key that does not exist and a text that is no key at all both give an empty result.
    EXPECT_EQ(ExportRegistryKey(QStringLiteral("HKEY_LOCAL_MACHINE\\Quorvel! Suite 99"), false, false), QString());
    EXPECT_EQ(ExportRegistryKey(QStringLiteral("nonsense"), false, false), QString());
}

TEST_F(SupportReportTest, SettingsDumpShowsValuesNotYetSaved) {
    const QString program = QString::fromUtf8(kProgramTitle);
    // While the batch is alive the write has not been saved yet, and the export must show it all
    // the same.
    SettingsBatch batch;
    WriteSetting(program, QStringLiteral("Unsaved"), QStringLiteral("Key"), QStringLiteral("value"));
    EXPECT_TRUE(ExportRegistryKey(SettingsAreaKey(program), false, false)
                    .contains(QStringLiteral("[Unsaved]\r\n\"Key\" = \"value\"\r\n\r\n")));
}

TEST_F(SupportReportTest, LogTailIsTheLastSixteenKilobytesFromAWholeCharacter) {
    // A missing log gives a fixed line of text, so the report still has something in that place.
    EXPECT_EQ(ReadLogTail(Path(QStringLiteral("none.log"))), QStringLiteral("NO LOG FILE\r\n"));
    const QString log = Path(QStringLiteral("big.log"));
    // The cut falls inside the two bytes of an "é".
    QByteArray bytes = QByteArray(5000, 'a') + QByteArray("\xC3\xA9") + QByteArray(kLogTailBytes - 1, 'b');
    Write(log, bytes);
    // The file has 5000 + 2 + kLogTailBytes - 1 bytes, so the last kLogTailBytes start at offset
    // 5001, the second byte of the é. That stray byte is dropped, which leaves one character less
    // than the limit.
    EXPECT_EQ(ReadLogTail(log), QString(kLogTailBytes - 1, QLatin1Char('b')));
    Write(log, "short\n");
    EXPECT_EQ(ReadLogTail(log), QStringLiteral("short\n"));
}

TEST_F(SupportReportTest, MailSettingsComeFromTheEnvironmentThenThunderbird) {
    // The first identity has an empty address and must be passed over for the second. The server
    // is chosen through the default entry, smtp2, and not by its place in the list.
    const QString prefs = QStringLiteral(
        "user_pref(\"mail.identity.id1.useremail\", \"\");\n"
        "user_pref(\"mail.identity.id2.useremail\", \"ann@mail.example\");\n"
        "user_pref(\"mail.smtp.defaultserver\", \"smtp2\");\n"
        "user_pref(\"mail.smtpserver.smtp1.hostname\", \"old.mail.example\");\n"
        "user_pref(\"mail.smtpserver.smtp2.hostname\", \"smtp.mail.example\");\n");
    // IsRelative=1 means that the profile's path counts from the folder of this file.
    Write(Path(QStringLiteral(".thunderbird/profiles.ini")),
          "[Profile0]\nName=default\nIsRelative=1\nPath=abc.default\nDefault=1\n");
    Write(Path(QStringLiteral(".thunderbird/abc.default/prefs.js")), prefs.toUtf8());

    EXPECT_EQ(FindMailSetting(MailSetting::FromAddress), QStringLiteral("ann@mail.example"));
    EXPECT_EQ(FindMailSetting(MailSetting::SmtpServer), QStringLiteral("smtp.mail.example"));
    qputenv("EMAIL", "Bob Example <bob@home.example>");
    // The environment wins over Thunderbird when no source is named, and only the address between
    // the angle brackets is kept.
    EXPECT_EQ(FindMailSetting(MailSetting::FromAddress), QStringLiteral("bob@home.example"));
    EXPECT_EQ(FindMailSetting(MailSetting::FromAddress, kMailFromThunderbird), QStringLiteral("ann@mail.example"));
    // EMAIL offers a sender but no server, so the search finds nothing when limited to the
    // environment.
    EXPECT_EQ(FindMailSetting(MailSetting::SmtpServer, kMailFromEnvironment), QString());
    // The variable belongs to the whole process; left set, it would also answer the last lookup
    // below.
    qunsetenv("EMAIL");
    QFile::remove(Path(QStringLiteral(".thunderbird/abc.default/prefs.js")));
    EXPECT_EQ(FindMailSetting(MailSetting::FromAddress), QString());
}

TEST_F(SupportReportTest, WindowFillsItsFieldsAndCopiesTheReportWithoutTheComment) {
    {
        TechSupport window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_EQ(window.AddressField(TechSupport::kFieldTo)->text(), QStringLiteral("support@quorvel.example"));
        EXPECT_TRUE(window.AddressField(TechSupport::kFieldFrom)->text().endsWith(QLatin1String("@quorvel.example")));
        EXPECT_TRUE(window.AddressField(TechSupport::kFieldServer)->text().endsWith(QLatin1String(".quorvel.example")));
        EXPECT_EQ(window.AddressField(TechSupport::kFieldPort)->text(), QStringLiteral("25"));
        const auto* list = window.findChild<QListWidget*>(QStringLiteral("ConfigListBox"));
        ASSERT_NE(list, nullptr);
        // The list holds one row for each line of the report.
        EXPECT_EQ(list->count(), SplitReportLines(window.ReportText()).size());
        // The window's buttons are the suite's own, and Copy answers its button.
        for (const char* name : {"ButCopy", "ButAction0", "ButAction1"}) {
            const QWidget* button = window.findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            // Qt's class name includes the namespace, so only its end is compared.
            EXPECT_TRUE(QByteArray(button->metaObject()->className()).endsWith("CoolButton")) << name;
        }
        // Emptied first, so that text left there earlier cannot pass for the copied report.
        QGuiApplication::clipboard()->clear();
        // Called by name through the meta-object, which needs no knowledge of the button's class.
        QMetaObject::invokeMethod(window.findChild<QWidget*>(QStringLiteral("ButCopy")), "Click");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), window.ReportText());
        EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(QLatin1String("Comment, bugs")));
    }
    AppSettings.CDDB.EMail = QStringLiteral("cddb@user.example");
    // The address set in the program's own settings now fills the sender field. A new window is
    // opened because the first one took its values before the change.
    TechSupport window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(window.AddressField(TechSupport::kFieldFrom)->text(), QStringLiteral("cddb@user.example"));
}

}  // namespace
}  // namespace quorvel
