#pragma once
// The rip driver's reach into the windows, each behind one small hook: the compression window that runs a
// queued WAV file, and the CD page's table of contents refreshed after a drive reset. The compression window
// and the main window install theirs.

#include <QString>

#include <functional>

namespace quorvel {

struct AudioPoolItem;

// The compression window and driver as the rip driver and the pool runner use them.
class CompressRunner {
public:
    virtual ~CompressRunner() = default;
    // Compresses the item's WAV file; true when it was done.
    virtual bool RunCompressAudioItem(AudioPoolItem& item) = 0;
    virtual bool Running() const = 0;
    virtual void SetSoftLoad(bool load) = 0;
    virtual void Unload() = 0;
};
void SetCompressRunner(CompressRunner* runner);
// The installed runner, else one that runs the compression driver with no window.
CompressRunner* CurrentCompressRunner();

// The CD ripper page's "Refresh TOC".
void SetTocRefresh(std::function<void()> refresh);
void RefreshTocAfterReset();

}  // namespace quorvel
