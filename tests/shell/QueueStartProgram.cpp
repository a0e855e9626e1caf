// The queue file as the program's start and orderly end meet it, for the tests of its owner: it takes up the
// queue file as start-up does, prints each message it would show ("MESSAGE <text>") and the pool's size
// ("POOL <n>"), queues one more job, and ends as the shut-down does.
#include <QCoreApplication>

#include <cstdio>

#include "cd/pool/AudioPool.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "shell/main/AudioQueueFile.h"

using namespace quorvel;

namespace {

class PrintedQuestions : public UserQuestions {
public:
    Answer Ask(const QString&, const QString& text, Buttons, MessageIcon) override {
        Print(text);
        return Answer::Cancel;
    }
    void ShowMessage(const QString&, const QString& text, MessageIcon) override { Print(text); }

private:
    static void Print(const QString& text) {
        std::printf("MESSAGE %s\n", QString(text).replace(u'\n', u' ').toUtf8().constData());
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SetLanguageBase(1000);
    PrintedQuestions questions;
    SetUserQuestions(&questions);
    RestoreAudioQueue();
    std::printf("POOL %d\n", static_cast<int>(LiveAudioPool().Count()));
    std::fflush(stdout);
    AudioPoolItem job;
    job.Kind = kPoolCompressFile;
    job.Checked = true;
    job.WavFileInfo.Path = QStringLiteral("/music/added by %1.wav").arg(QCoreApplication::applicationPid());
    AudioPoolAdd(LiveAudioPool(), job);
    SaveAudioQueue();
    SetUserQuestions(nullptr);
    return 0;
}
