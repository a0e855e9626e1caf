#include "cd/rip/RipHooks.h"

#include <utility>

#include "audio/compress/CompressDriver.h"
#include "audio/tag/Tag.h"
#include "cd/pool/AudioPoolItem.h"
#include "foundation/Log.h"

namespace quorvel {

namespace {

// Without a compression window the driver runs with no view.
class DirectCompressRunner : public CompressRunner {
public:
    bool RunCompressAudioItem(AudioPoolItem& item) override { return quorvel::RunCompressAudioItem(item.WavFileInfo, nullptr); }
    bool Running() const override { return false; }
    void SetSoftLoad(bool) override {}
    void Unload() override {}
};

CompressRunner* compressRunner = nullptr;
TrackTagWriter tagWriter;
std::function<void()> tocRefresh;

// The tag of a track as a TAG: the fields of the record, the genre by its name.
bool SaveTrackTag(const QString& fileName, const TagInfo& info) {
    TAG tag;
    tag.Clear();
    tag.SetAlbumTitle(info.AlbumTitle);
    tag.SetAlbumArtist(info.AlbumArtist);
    tag.SetArtist(info.Artist);
    tag.SetComment(info.Comment);
    tag.SetSongTitle(info.SongTitle);
    tag.SetWinAMPGenre(QVariant(info.Genre));
    bool numeric = false;
    const int year = info.Year.trimmed().toInt(&numeric);
    tag.SetYear(numeric ? year : 0);
    tag.SetTrackNumber(info.TrackNumber);
    tag.SetRAWPeakValue(info.PeakValue);
    tag.SetSourceTotalTracks(info.SourceTotalTracks);
    return tag.SaveToFile(fileName, 0, 4);
}

}  // namespace

void SetCompressRunner(CompressRunner* runner) { compressRunner = runner; }
CompressRunner* CurrentCompressRunner() {
    static DirectCompressRunner direct;
    return compressRunner ? compressRunner : &direct;
}

void SetTrackTagWriter(TrackTagWriter writer) { tagWriter = std::move(writer); }

bool WriteTrackTag(const QString& fileName, const TagInfo& info) {
    return tagWriter ? tagWriter(fileName, info) : SaveTrackTag(fileName, info);
}

void SetTocRefresh(std::function<void()> refresh) { tocRefresh = std::move(refresh); }

void RefreshTocAfterReset() {
    if (tocRefresh) tocRefresh();
}

}  // namespace quorvel
