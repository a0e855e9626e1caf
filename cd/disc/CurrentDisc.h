#pragma once
// The disc in the selected drive (CurrentDisc) and the last disc seen in each drive (DriveDiscCache).

#include <vector>

#include "cd/cdtext/CdTextAlbum.h"
#include "cd/disc/AlbumRecord.h"
#include "foundation/ProgramSettings.h"

namespace quorvel {

extern AlbumRecord CurrentDisc;
// Slot n (1-based) holds the last record seen in drive n; slot 0 is unused.
extern std::vector<AlbumRecord> DriveDiscCache;

// Where titles come from besides the disc, and what happens to a disc that has none. The program installs the
// album database and the automatic CDDB queue (InstallDiscTitleLookup) at start-up; without them nothing is
// found and nothing is queued.
class DiscTitleSources {
public:
    virtual ~DiscTitleSources() = default;
    // Fills the titles of `disc` from the album database; true when it knew the disc.
    virtual bool ReadCDPlayerIni(const QString& cdPlayerId, AlbumRecord& disc) = 0;
    virtual void QueueAutoCDDB(const AlbumRecord& disc) = 0;
};
void SetDiscTitleSources(DiscTitleSources* sources);

// The box shown while a table of contents is read. Windows install one; without one nothing is shown.
class DiscReadNotice {
public:
    virtual ~DiscReadNotice() = default;
    virtual void Show(const QString& title) = 0;
    virtual void Hide() = 0;
};
void SetDiscReadNotice(DiscReadNotice* notice);

// Selects drive `driveIndex`, applies its stored options and brings CurrentDisc up to date.
void ReadCurrentDisc(int driveIndex, bool showBox, bool force);
// Clears `album` and fills it from the selected drive's table of contents.
bool ReadTocIntoAlbum(AlbumRecord& album);
// Pushes a stored drive entry into the drive layer.
void ApplyDriveOptions(int driveIndex, const DriveSettings& settings);
// Takes the titles of CD-Text into the record. The track count, positions and identifiers stay those of the
// disc.
void ApplyCdTextToDisc(const CdTextAlbum& text, AlbumRecord& disc);

// Forgets the cache and the current disc (for tests).
void ResetCurrentDiscForTesting();

}  // namespace quorvel
