/*
 * Keeps tests that use process-wide state apart from each other. SetUp points the XDG variables
 * into a temporary folder and then resets settings, log and question handler; TearDown detaches
 * the handler and closes what the test left open. A derived fixture calls this SetUp before its
 * own steps and this TearDown after them.
 */
#pragma once
// A private settings, state and data folder per test, scripted answers to questions, and a clean AppSettings.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <memory>

#include "foundation/Log.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/UserQuestions.h"

namespace quorvel::testing {

// Answers questions from a script and remembers what it was asked.
class ScriptedQuestions final : public UserQuestions {
public:
    std::deque<Answer> answers;
    QStringList asked;
    Answer Ask(const QString&, const QString& text, Buttons, MessageIcon) override {
        asked << text;
        // An unscripted question is answered with Ignore, so a test never waits for a user; the
        // text is still recorded.
        if (answers.empty()) return Answer::Ignore;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowMessage(const QString&, const QString& text, MessageIcon) override { asked << text; }
};

class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
            qputenv(v, QFile::encodeName(home_.filePath(QString::fromLatin1(v))));
        ForgetLoadedSettings();
        CloseLogFile();
        AppSettings = ProgramSettings{};
        // Has to follow the qputenv calls, so that the default path lies in this test's folder.
        AppSettings.General.LogFilePath = DefaultLogFilePath();
        AppSettings.General.LogLevel = 5;
        AppSettings.General.LogSizeLimit = kMinLogSizeLimit;
        SetUserQuestions(&questions_);
    }
    void TearDown() override {
        // questions_ dies with the fixture, so the global pointer to it must go first.
        SetUserQuestions(nullptr);
        CloseLogFile();
        ForgetLoadedSettings();
    }

    QString Path(const QString& name) const { return home_.filePath(name); }
    // A missing file and an empty one both give an empty array.
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QString SettingsFile() { return SettingsFilePath(QString::fromLatin1(kProgramTitle)); }

    QTemporaryDir home_;
    ScriptedQuestions questions_;
};

}  // namespace quorvel::testing
