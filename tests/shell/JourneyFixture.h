#pragma once
// Journeys through the real main window: the program's own message boxes, answered by clicking their buttons
// as a user would; clicks and keys on the real pages; an image drive with a generated disc; a CDDB server on
// loopback; and outside programs (ffprobe, mutagen) as judges of the files that come out.

#include <QAbstractButton>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <vector>

#include "MainFixture.h"
#include "SyntheticDisc.h"
#include "cd/disc/CurrentDisc.h"
#include "cd/drives/DriveLayer.h"
#include "cd/pool/AudioPool.h"
#include "cd/pool/QueueJournal.h"
#include "desktop/Wait.h"
#include "scsi/Gateway.h"
#include "scsi/PassThrough.h"
#include "shell/main/MainMenus.h"
#include "shell/main/MessageBoxQuestions.h"
#include "shell/main/RunningJob.h"
#include "shell/tagdefaults/CDDirectTAG100.h"

namespace quorvel::testing {

// Answers the program's modal windows as they come up, by clicking one of their buttons. Each box's text is
// kept; a box is answered with the button of the first matching rule, else with its affirmative button.
class ModalClicker : public QObject {
public:
    struct Rule {
        QString textPart;
        QMessageBox::StandardButton button;
    };
    ModalClicker() {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &ModalClicker::Look);
        timer_.start();
    }
    void Answer(const QString& textPart, QMessageBox::StandardButton button) { rules_.push_back({textPart, button}); }
    QStringList seen;

private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen << box->text();
            QAbstractButton* button = nullptr;
            for (const Rule& rule : rules_)
                if (box->text().contains(rule.textPart)) {
                    button = box->button(rule.button);
                    break;
                }
            // A box without an affirmative answer is refused, so that a journey fails rather than waits.
            for (auto answer : {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Ignore, QMessageBox::Cancel,
                                QMessageBox::No, QMessageBox::Abort})
                if (!button) button = box->button(answer);
            if (button) QTest::mouseClick(button, Qt::LeftButton);
        } else if (auto* defaults = qobject_cast<CDDirectTAG100*>(modal)) {
            // The tag defaults asked before a rip: taken as they stand.
            seen << defaults->objectName();
            QTest::mouseClick(defaults->OkButton(), Qt::LeftButton);
        } else {
            // A window no journey expects: noted and closed.
            seen << QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    }

    QTimer timer_;
    std::vector<Rule> rules_;
};

class JourneyTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        FreshProcessState();
        SetUserQuestions(&boxes_);
    }
    void TearDown() override {
        MainTest::TearDown();
        FreshProcessState();
        ::unsetenv("QUORVEL_DISC_IMAGES");
    }

    // What a new process of the program would start with: no drive bound, no disc read, an empty pool.
    static void FreshProcessState() {
        ResetDriveLayerForTesting();
        ResetCurrentDiscForTesting();
        korvane::ResetGatewayForTesting();
        korvane::ResetPassThroughForTesting();
        ClearRunningJob();
        ClearJobInWork();
        SetAudioQueueJournalEnabled(false);
        LiveAudioPool().Items.clear();
        SetAudioQueueJournalEnabled(true);
        ModuleState = {};
        ActiveModule.clear();
        ForgetLoadedSettings();
        AppSettings = ProgramSettings{};
    }

    // One image drive holding a generated disc of these tracks.
    void InsertDisc(const std::vector<SyntheticTrack>& tracks) {
        disc_ = MakeSyntheticDisc(home_.path().toStdString(), tracks);
        ::setenv("QUORVEL_DISC_IMAGES", disc_.cuePath.c_str(), 1);
    }

    // Settings of a user who has been here before: output folders of the home, a loopback CDDB server.
    void WriteUserSettings(quint16 cddbPort = 0) {
        WriteSeenSettings();
        const QString title = QString::fromUtf8(kProgramTitle);
        QDir(home_.path()).mkpath(QStringLiteral("rips"));
        QDir(home_.path()).mkpath(QStringLiteral("mp3"));
        const auto set = [&](const char* section, const char* key, const QVariant& value) {
            WriteSetting(title, QLatin1String(section), QLatin1String(key), value);
        };
        set("CD", "CDRIP Out Path", home_.filePath(QStringLiteral("rips")));
        set("Compression", "Destination Path", home_.filePath(QStringLiteral("mp3")));
        set("Compression", "Using Software", QStringLiteral("LameDLL"));
        set("Settings", "Compress Audio", true);
        if (cddbPort != 0) {
            // The server's HTTP interface, which the program uses unless told otherwise.
            set("CDDB", "Server", QStringLiteral("127.0.0.1"));
            set("CDDB", "Use HTTP", true);
            set("CDDB", "HTTP Port", cddbPort);
            set("CDDB", "E-Mail", QStringLiteral("tester@quorvel.example"));
        }
        ForgetLoadedSettings();
    }

    frmMain* StartProgram() {
        EXPECT_TRUE(Main({}));
        frmMain* window = Window();
        if (window) {
            window->activateWindow();
            QApplication::setActiveWindow(window);
        }
        return window;
    }
    // Quits through File > Exit and forgets what only the old process had.
    void QuitProgram(frmMain* window) {
        window->Menus()->Item(QStringLiteral("mnuFileExit"))->trigger();
        ReleaseMainWindow();
        FreshProcessState();
    }

    static void ClickToolButton(frmMain* window, const char* key) {
        QWidget* button = window->ToolBar()->widgetForAction(window->ToolButton(QLatin1String(key)));
        ASSERT_NE(button, nullptr) << key;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    template <typename Widget = QWidget>
    static Widget* Control(QWidget* in, const char* name) {
        auto* widget = in->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // A CoolButton keeps its own Enabled state; a plain button its widget's.
    static bool ButtonEnabled(const QWidget* button) {
        const QVariant own = button->property("Enabled");
        return own.isValid() ? own.toBool() && button->isEnabled() : button->isEnabled();
    }
    // Selects every track as a user does: a click in the list, then Ctrl+A.
    static void SelectAllTracks(QTreeWidget* list) {
        ASSERT_GT(list->topLevelItemCount(), 0);
        const QRect first = list->visualItemRect(list->topLevelItem(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    }

    QStringList FilesIn(const char* folder, const char* pattern) const {
        return QDir(home_.filePath(QLatin1String(folder))).entryList({QLatin1String(pattern)}, QDir::Files, QDir::Name);
    }

    // What ffprobe says of a file's first audio stream ("codec_name=mp3", "sample_rate=44100", ...).
    static QStringList Probe(const QString& path) {
        QProcess probe;
        probe.start(
            QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("a:0"),
             QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name,sample_rate,channels"),
             QStringLiteral("-of"), QStringLiteral("default=nw=1"), path});
        if (!probe.waitForFinished(30000) || probe.exitCode() != 0) return {};
        return QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    // The tags mutagen reads from a file, by their easy names (title, artist, album, tracknumber, ...), each the
    // first value; "length" is the playing time in seconds.
    static QJsonObject MutagenTags(const QString& path) {
        static const char* script =
            "import json, sys, mutagen\n"
            "f = mutagen.File(sys.argv[1], easy=True)\n"
            "out = {k: v[0] for k, v in (f.tags or {}).items()} if f is not None else {}\n"
            "if f is not None: out['length'] = f.info.length\n"
            "print(json.dumps(out))\n";
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QLatin1String(script), path});
        if (!python.waitForFinished(30000) || python.exitCode() != 0) return {};
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }

    MessageBoxQuestions boxes_;
    SyntheticDisc disc_;
};

}  // namespace quorvel::testing
