#pragma once
// The audio pool's queue file, kept in the state folder between runs: loaded at start-up before the user can
// change the pool, saved at shut-down when the pool holds items. The pool registers how it loads and saves.

#include <QString>
#include <functional>

namespace quorvel {

inline constexpr char kAudioQueueFileName[] = "quorvelaudioqueuetmp.que";

struct AudioQueueHandlers {
    // Loads the file into the pool; true when it loaded.
    std::function<bool(const QString& path)> Load;
    std::function<void(const QString& path)> Save;
    std::function<bool()> HasItems;
};

void SetAudioQueueHandlers(AudioQueueHandlers handlers);
QString AudioQueueFilePath();
// True when a queue file was there and loaded into the pool. The file stays where it is.
bool RestoreAudioQueue();
// Saves the pool to the queue file when it holds items.
void SaveAudioQueue();

}  // namespace quorvel
