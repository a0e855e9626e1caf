/*
 * Connects the disc reader with the album database for titles and with the automatic CDDB queue
 * for discs to look up later; InstallDiscTitleLookup registers the object that forwards to both.
 */
#include "cd/autocddb/DiscTitleLookup.h"

#include <algorithm>

#include "cd/album/AlbumEntry.h"
#include "cd/album/CDPlayerIni.h"
#include "cd/autocddb/CDDBAutomatic.h"

namespace quorvel {

bool QueueAutoCDDB(const AlbumRecord& disc, const QString& queueFile) {
    // Tracks are counted from 1, so entry 0 is skipped. A disc without tracks gives an empty range
    // and is not queued either.
    const auto last = disc.Tracks.begin() + 1 + std::clamp<int>(disc.TrackCount, 0, kMaxDiscTracks);
    // A data disc has nothing a CDDB server would name.
    if (std::none_of(disc.Tracks.begin() + 1, last, [](const AlbumTrackEntry& t) { return t.Audio; })) return false;
    cAlbumEntry album;
    // Must come before AddItem, which takes the id and the TOC from the album.
    album.CalculateIds(BuildCDDBQueryToc(disc));
    cCDDBAutomatic queue;
    queue.SetFileName(queueFile);
    return queue.AddItem(album);
}

bool QueueAutoCDDB(const AlbumRecord& disc) { return QueueAutoCDDB(disc, DefaultAutoCddbPath()); }

bool DiscTitleLookup::ReadCDPlayerIni(const QString& cdPlayerId, AlbumRecord& disc) {
    return quorvel::ReadCDPlayerIni(cdPlayerId, disc);
}

void DiscTitleLookup::QueueAutoCDDB(const AlbumRecord& disc) { quorvel::QueueAutoCDDB(disc); }

void InstallDiscTitleLookup() {
    // Static, because its address is handed on and must outlive this call.
    static DiscTitleLookup lookup;
    SetDiscTitleSources(&lookup);
}

}  // namespace quorvel
