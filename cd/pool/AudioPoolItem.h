#pragma once
// One job of the audio pool (a CD track to rip or a WAV file to compress) and the pool that holds them.

#include <QString>

#include <cstdint>
#include <vector>

#include "audio/naming/TagInfo.h"
#include "audio/wav/WavLayout.h"
#include "cd/disc/Msf.h"

namespace quorvel {

enum AudioPoolKind : std::int32_t { kPoolCompressFile = 0, kPoolRipTrack = 1 };

struct TrackInfo {
    std::int32_t Drive = 0;        // 1-based drive index
    std::int32_t TrackNumber = 0;  // 0 for a range of tracks ripped as one
    std::int32_t StartLBA = 0;
    std::int32_t Length = 0;  // sectors
    PackedMSF StartMSF;
    QString CDPlayerId;
    QString CDDBId;
    bool DiscMissing = false;  // the disc was not in the drive at the last attempt
    bool operator==(const TrackInfo&) const = default;
};

struct AudioPoolItem {
    std::int32_t Kind = kPoolCompressFile;
    std::int32_t Reserved = 0;
    ::quorvel::WavFileInfo WavFileInfo;
    ::quorvel::TrackInfo TrackInfo;
    ::quorvel::TagInfo TagInfo;
    bool Checked = false;
    std::int32_t FailCount = 0;
};

bool operator==(const WavFileInfo& a, const WavFileInfo& b);
bool operator==(const AudioPoolItem& a, const AudioPoolItem& b);

// Positions are 1-based, as the pool page and the queue file have always counted them.
struct AudioPool {
    std::vector<AudioPoolItem> Items;
    std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
    AudioPoolItem& At(std::int32_t position) { return Items[static_cast<std::size_t>(position - 1)]; }
    const AudioPoolItem& At(std::int32_t position) const { return Items[static_cast<std::size_t>(position - 1)]; }
};

}  // namespace quorvel
