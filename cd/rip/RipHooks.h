#pragma once
// The rip driver's reach into the rest of the program, each behind one small hook: compressing a queued WAV
// file, tagging a compressed file, and refreshing the CD page's table of contents after a drive reset. The
// compression driver, the tag code and the main window install theirs.

#include <QString>

#include <functional>

#include "audio/naming/TagInfo.h"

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

// Writes the tag into a compressed file (for an MP3 file Lyrics3 v2 and ID3v1.1); the result of the save.
using TrackTagWriter = std::function<bool(const QString& fileName, const TagInfo& info)>;
void SetTrackTagWriter(TrackTagWriter writer);
bool WriteTrackTag(const QString& fileName, const TagInfo& info);

// The CD ripper page's "Refresh TOC".
void SetTocRefresh(std::function<void()> refresh);
void RefreshTocAfterReset();

}  // namespace quorvel
