#include "shell/main/AudioQueueFile.h"

#include "foundation/FileChecks.h"
#include "foundation/Paths.h"
#include "foundation/ProgramFolders.h"

namespace quorvel {

namespace {
AudioQueueHandlers handlers;
}

void SetAudioQueueHandlers(AudioQueueHandlers h) { handlers = std::move(h); }

QString AudioQueueFilePath() { return JoinPath(StateFolder(), QString::fromLatin1(kAudioQueueFileName)); }

bool RestoreAudioQueue() {
    const QString path = AudioQueueFilePath();
    if (!FileExists(path) || !handlers.Load) return false;
    return handlers.Load(path);
}

void SaveAudioQueue() {
    if (handlers.Save && handlers.HasItems && handlers.HasItems()) handlers.Save(AudioQueueFilePath());
}

}  // namespace quorvel
