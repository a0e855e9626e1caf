#pragma once
// The main window's tests: one offscreen application, a private home with its own settings, state and data
// folders, scripted answers, and a fresh program state for every test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <deque>

#include "desktop/Wait.h"
#include "foundation/Languages.h"
#include "foundation/Log.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "shell/browser/FileBrowser.h"
#include "shell/main/StartUp.h"
#include "shell/main/frmMain.h"
#include "shell/splash/frmSplash.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace quorvel::testing {

inline QApplication& MainTestApp() {
    static int argc = 1;
    static char name[] = "Quorvel";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // A test program that made its own application (on a real screen) keeps it.
        if (auto* own = qobject_cast<QApplication*>(QCoreApplication::instance())) return own;
        // A screen of a common desktop's size, with room beside the window for the windows that go there.
        static QTemporaryDir screenDir;
        QFile screen(screenDir.filePath(QStringLiteral("screen.json")));
        if (screen.open(QIODevice::WriteOnly))
            screen.write(R"({"screens":[{"name":"S","x":0,"y":0,"width":1280,"height":1024,"logicalDpi":96}]})");
        screen.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen.fileName()));
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        auto* a = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        return a;
    }();
    return *app;
}

class MainQuestions final : public UserQuestions {
public:
    std::deque<Answer> answers;
    QStringList told;
    Answer Ask(const QString&, const QString& text, Buttons, MessageIcon) override {
        told << text;
        if (answers.empty()) return Answer::No;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowMessage(const QString&, const QString& text, MessageIcon) override { told << text; }
};

class MainTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainTestApp();
        ASSERT_TRUE(home_.isValid());
        qputenv("HOME", QFile::encodeName(home_.path()));
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
            qputenv(v, QFile::encodeName(home_.filePath(QString::fromLatin1(v))));
        ForgetLoadedSettings();
        CloseLogFile();
        ResetLanguageTable();
        SetLanguageBase(1000);
        AppSettings = ProgramSettings{};
        ModuleState = {};
        SplashDone = true;
        SetUserQuestions(&questions_);
    }
    void TearDown() override {
        ReleaseMainWindow();
        SetUserQuestions(nullptr);
        CloseLogFile();
        ForgetLoadedSettings();
    }

    // Settings as a run of this version left them, without the splash.
    static void WriteSeenSettings() {
        const QString title = QString::fromUtf8(kProgramTitle);
        WriteSetting(title, QStringLiteral("Settings"), QStringLiteral("CurrentVersion"), QStringLiteral("1.60"));
        WriteSetting(title, QStringLiteral("Settings"), QStringLiteral("Language"), 1);
        WriteSetting(title, QStringLiteral("General"), QStringLiteral("Show Splash"), false);
        ForgetLoadedSettings();
    }
    static QString Setting(const char* section, const char* key) {
        ForgetLoadedSettings();
        return ReadSetting(QString::fromUtf8(kProgramTitle), QLatin1String(section), QLatin1String(key), QString())
            .toString();
    }
    static QStringList LogLines() {
        QFile log(DefaultLogFilePath());
        if (!log.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    static frmMain* Window() { return dynamic_cast<frmMain*>(MainForm()); }
    // Starts the program and shows `folder` in its file browser; the browser once it lists `files` files,
    // null when the program did not start or the files did not come.
    static FileBrowser* StartIn(const QString& folder, int files) {
        if (!Main({}) || !Window()) return nullptr;
        FileBrowser* browser = Window()->Browser();
        browser->SetPath(folder);
        return WaitUntil([&] { return browser->FileNames().size() == files; }, 5000) == WaitResult::Done ? browser
                                                                                                         : nullptr;
    }

    QTemporaryDir home_;
    MainQuestions questions_;
};

}  // namespace quorvel::testing
