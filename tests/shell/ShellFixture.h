/*
 * Gives widget tests a known starting state: SetUp makes sure the application object exists, moves
 * HOME and the XDG folders into a temporary folder, resets AppSettings and installs a recorder for
 * questions and messages. A test derives from ShellTest, drives a window and reads messages_.shown
 * to learn what the user would have seen. TearDown withdraws the recorder and puts HOME back.
 */
#pragma once
// One application for the binary, private home and XDG folders per test, scripted answers to messages, and
// a clean AppSettings in the chosen language.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/Log.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"

namespace quorvel::testing {

inline QApplication& ShellApplication() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps a reference to argc and uses argv for its whole life, so these
        // outlive the lambda as statics.
        static int argc = 1;
        static char name[] = "quorvel-shell-test";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);  // never deleted: it must outlive every static of the tests
    }();
    return *app;
}

class RecordedMessages final : public UserQuestions {
public:
    struct Message {
        QString text;
        MessageIcon icon;
    };
    std::vector<Message> shown;
    // Questions go into the same list as plain messages, so shown.size() covers both, in the order
    // they came.
    Answer Ask(const QString&, const QString& text, Buttons, MessageIcon icon) override {
        shown.push_back({text, icon});
        return Answer::Ok;
    }
    void ShowMessage(const QString&, const QString& text, MessageIcon icon) override { shown.push_back({text, icon}); }
};

class ShellTest : public ::testing::Test {
protected:
    static constexpr int kEnglish = 1000;
    static constexpr int kSpanish = 0;

    void SetUp() override {
        ShellApplication();
        ASSERT_TRUE(home_.isValid());
        savedHome_ = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home_.path()));
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
            qputenv(v, QFile::encodeName(home_.filePath(QString::fromLatin1(v))));
        qunsetenv("EMAIL");
        ForgetLoadedSettings();
        CloseLogFile();
        AppSettings = ProgramSettings{};
        AppSettings.General.LogFilePath = DefaultLogFilePath();
        AppSettings.General.LogLevel = 5;
        AppSettings.General.LogSizeLimit = kMinLogSizeLimit;
        SetLanguageBase(kEnglish);
        SetUserQuestions(&messages_);
    }
    void TearDown() override {
        // messages_ goes with the fixture, so the pointer given out in SetUp is withdrawn first.
        SetUserQuestions(nullptr);
        CloseLogFile();
        ForgetLoadedSettings();
        qputenv("HOME", savedHome_);
    }

    QString Path(const QString& name) const { return home_.filePath(name); }
    // Returns void because ASSERT_ macros need it; a failed one leaves this function, not the
    // calling test.
    static void Write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    QTemporaryDir home_;
    QByteArray savedHome_;
    RecordedMessages messages_;
};

}  // namespace quorvel::testing

// Stands in the global namespace because QString does: GoogleTest finds PrintTo by
// argument-dependent lookup and then prints readable text when a comparison fails.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
