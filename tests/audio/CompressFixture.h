#pragma once
// Shared by the compression tests: a fresh settings record and folder per test, source files with their
// tag pairs, a scripted window and scripted questions, and the outside judges.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <string>

#include "audio/compress/CompressDriver.h"
#include "audio/compress/OutputNames.h"
#include "audio/encoders/AcmCatalog.h"
#include "audio/encoders/CapabilityTable.h"
#include "audio/naming/TagInfo.h"
#include "audio/wav/WavExtendedInfo.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "native/encoders/EncoderJudge.h"

namespace quorvel::compresstest {

inline QApplication& App() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "quorvel-compress-test";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);  // outlives every static of the tests
    }();
    return *app;
}

inline QString BuildPath(const char* relative) {
    return QString::fromStdString(encoderjudge::BuildDir()) + QLatin1Char('/') + QLatin1String(relative);
}

// The first format of the codec's tag whose name holds every one of `words`; false when none.
inline bool ChooseAcmFormat(const QString& codec, const QString& tag, const QStringList& words) {
    ACMInitialize();
    for (int i = 0; i < ACMGetDriversCount(); ++i) {
        const std::int32_t id = ACMGetDriverHandle(i);
        if (ACMGetDriverName(id) != codec) continue;
        ACMFormatCatalog catalog;
        if (!ACMEnumDriverFormats(id, catalog)) return false;
        for (int t = 0; t < catalog.TagCount; ++t) {
            if (catalog.Tags[static_cast<std::size_t>(t)].Name != tag) continue;
            for (const ACMFormatEntry& f : catalog.Formats[static_cast<std::size_t>(t)]) {
                bool all = true;
                for (const QString& w : words) all = all && f.Name.contains(w);
                if (!all) continue;
                AppSettings.Compression.ACM.Codec = codec;
                AppSettings.Compression.ACM.Format = tag;
                AppSettings.Compression.ACM.Config = f.Name;
                return true;
            }
        }
    }
    return false;
}

// Writes beyond this many bytes fail as on a full disk, for this process and the encoders it starts.
class DiskFull {
public:
    explicit DiskFull(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskFull() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

// The window as a test sees it: every label written, and a hook run whenever the saved size is shown.
class ScriptedView : public CompressView {
public:
    std::map<CompressLabel, QString> Labels;
    int Progress = -1;
    bool CancelEnabled = true;
    int Ticks = 0;
    std::vector<std::pair<int, QString>> Tray;  // image and tip of every tray update
    std::function<void()> OnTick;
    std::function<void(CompressLabel, const QString&)> OnLabel;
    void SetLabel(CompressLabel label, const QString& text) override {
        Labels[label] = text;
        if (OnLabel) OnLabel(label, text);
        if (label == CompressLabel::Saved) {
            ++Ticks;
            if (OnTick) OnTick();
        }
    }
    void SetProgress(int percent) override { Progress = percent; }
    void SetPriorityPosition(int) override {}
    void SetCancelEnabled(bool enabled) override { CancelEnabled = enabled; }
    void ShowPriorityNotice(const QString&) override {}
    void UpdateTray(int image, const QString& tip) override { Tray.emplace_back(image, tip); }
};

class ScriptedQuestions : public UserQuestions {
public:
    QStringList Messages;
    Answer Ask(const QString&, const QString& text, Buttons, MessageIcon) override {
        Messages << text;
        return Answer::Cancel;
    }
    void ShowMessage(const QString&, const QString& text, MessageIcon) override { Messages << text; }
};

class CompressFixture : public ::testing::Test {
public:
    void SetUp() override {
        App();
        ASSERT_TRUE(dir_.isValid());
        AppSettings = ProgramSettings{};
        AppSettings.Runtime.Priorities = {4, 4, 4, 4, 4};
        AppSettings.Compression.DeleteAfterCompression = true;
        AppSettings.AutoTag.AutoTAG = true;
        SetUserQuestions(&questions_);
        ForgetOutputNames();
        InitBitrateTable();
        SetLanguageBase(1000);  // English
        QDir(dir_.path()).mkdir(QStringLiteral("out"));
        AppSettings.Compression.DestinationPath = Out();
    }
    void TearDown() override { SetUserQuestions(nullptr); }

    QString Folder() const { return dir_.path(); }
    QString Out() const { return dir_.path() + QStringLiteral("/out"); }

    // A sine WAV file with the tag pairs a rip leaves.
    QString MakeSource(const QString& name, double seconds, int rate = 44100, int channels = 2, int bits = 16,
                       const QString& folder = {}) {
        const QString path = (folder.isEmpty() ? Folder() : folder) + QLatin1Char('/') + name;
        const auto pcm = encoderjudge::SinePcm(rate, channels, bits, seconds, 440);
        EXPECT_TRUE(encoderjudge::WriteWav(path.toStdString(), pcm, rate, channels, bits));
        TagInfo tag;
        tag.SongTitle = QStringLiteral("Night Song");
        tag.Artist = QStringLiteral("The Testers");
        tag.AlbumTitle = QStringLiteral("Fixtures");
        tag.Year = QStringLiteral("2024");
        tag.TrackNumber = 3;
        AttachInfo pairs;
        IDToAttachInfo(tag, pairs);
        EXPECT_TRUE(AttachInfoToWav(path, pairs));
        return path;
    }

    static QByteArray Hash(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    // Every file in the folder, hidden ones too.
    static QStringList FilesIn(const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    bool Compress(const QString& source) {
        WavFileInfo item;
        item.Path = source;
        return RunCompressAudioItem(item, &view_);
    }

    // A title as ffprobe reads it from the file's tags.
    static std::string ProbedTitle(const QString& path) {
        const auto r = encoderjudge::RunCommand(
            "ffprobe -v error -show_entries format_tags=title:stream_tags=title "
            "-of default=nw=1:nk=1 " +
            encoderjudge::Quote(path.toStdString()));
        const auto end = r.Output.find('\n');
        return r.Output.substr(0, end);
    }

protected:
    QTemporaryDir dir_;

public:
    ScriptedView view_;
    ScriptedQuestions questions_;
};

}  // namespace quorvel::compresstest
