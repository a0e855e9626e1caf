/*
 * Keeps CurrentDisc in step with the selected drive. ReadCurrentDisc leads the work: it puts the
 * old record into DriveDiscCache, selects the drive, pushes its stored options, and reads the
 * table of contents and the identifiers when asked to. Titles are then sought in a fixed order:
 * the cache, the album database, CD-Text, and last the automatic CDDB queue. The title sources and
 * the notice box are optional and are installed from outside through pointers.
 */
#include "cd/disc/CurrentDisc.h"

#include "cd/drives/CdRom.h"
#include "cd/drives/DriveLayer.h"
#include "cd/drives/Player.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"

namespace quorvel {

AlbumRecord CurrentDisc;
std::vector<AlbumRecord> DriveDiscCache;

namespace {

constexpr int kTextReadingToc = 1236;
constexpr int kTextAspiNotLoaded = 1081;
constexpr char kDefaultSeparator[] = "/";

// Neither object is owned or deleted here, so each must outlive its use or be replaced with null
// first. Null means not installed, and the calls are then skipped.
DiscTitleSources* titleSources = nullptr;
DiscReadNotice* readNotice = nullptr;
bool cacheSized = false;

// An empty id, text that is not hexadecimal, and the "0" of an empty record all count as no id.
bool HasId(const QString& id) {
    bool ok = false;
    return id.toUInt(&ok, 16) != 0 && ok;
}

void Queue(const AlbumRecord& disc) {
    if (titleSources) titleSources->QueueAutoCDDB(disc);
}

void ShowError(const QString& text) {
    CurrentUserQuestions().ShowMessage(QString::fromLatin1(kProgramTitle), text, MessageIcon::Error);
}

}  // namespace

void SetDiscTitleSources(DiscTitleSources* sources) { titleSources = sources; }
void SetDiscReadNotice(DiscReadNotice* notice) { readNotice = notice; }

// When the disc properties can't be read, the album stays cleared. When a single track fails, the
// track count and the tracks before it remain filled in, so the result must be checked before the
// record is taken as complete.
bool ReadTocIntoAlbum(AlbumRecord& album) {
    ClearAlbumRecord(album);
    DiscInfo info;
    if (!ASPIGetDiscProperties(info)) {
        ShowError(GetText(kTextAspiNotLoaded));
        return false;
    }
    album.TrackCount = info.TrackCount;
    album.TotalFrames = info.TotalFrames;
    album.LeadOut = info.LeadOut.value;
    for (int i = 1; i <= album.TrackCount; ++i) {
        TOCEntry entry;
        if (!ASPIGetTrackProperties(i, entry)) {
            ShowError(QStringLiteral("This could not happend!!"));
            return false;
        }
        AlbumTrackEntry& t = album.Tracks[static_cast<std::size_t>(i)];
        t.Length = entry.LengthFrames;
        t.StartLBA = static_cast<std::uint32_t>(entry.StartLBA.value);
        t.StartMSF = entry.StartMSF;
        // The drive layer reports data and copy permission; the record holds the opposite of both.
        t.Audio = !entry.IsData;
        t.CopyProtected = !entry.CopyPermitted;
    }
    return true;
}

void ApplyCdTextToDisc(const CdTextAlbum& text, AlbumRecord& disc) {
    disc.Separator = QString::fromLatin1(kDefaultSeparator);
    disc.AlbumTitle = text.AlbumTitle;
    disc.Artist = text.AlbumArtist;
    for (int i = 1; i <= disc.TrackCount && i < static_cast<int>(disc.Tracks.size()); ++i) {
        const auto n = static_cast<std::size_t>(i);
        const QString title = n < text.Titles.size() ? text.Titles[n] : QString();
        const QString artist = n < text.Artists.size() ? text.Artists[n] : QString();
        // A performer equal to the album's artist is not repeated in the title. With album artist
        // "Volt", a track by "Ampere" called "Night" is stored as "Ampere/Night" and marks the
        // disc as various artists, while one by "Volt" is stored as "Night". GetTrackArtist and
        // GetTrackSongTitle take the joined form apart again.
        if (!artist.isEmpty() && artist != text.AlbumArtist) {
            disc.VariousArtists = true;
            disc.Tracks[n].Title = artist + disc.Separator + title;
        } else {
            disc.Tracks[n].Title = title;
        }
    }
}

// Leaves out simulated ripping and the CD-Text option; ReadCurrentDisc pushes those two for the
// drive it selects.
void ApplyDriveOptions(int driveIndex, const DriveSettings& settings) {
    ASPISetDriveReadModeWithIndex(driveIndex, settings.ReadMode);
    ASPISetBlockReadRetriesWithIndex(driveIndex, settings.ReadRetries);
    ASPISetBiturboBufferSizeWithIndex(driveIndex, settings.BiturboBufferSize);
    ASPISetDriveUseItLikeWithIndex(driveIndex, settings.UseItLike);
    ASPISetJitterOverlapWithIndex(driveIndex, settings.JitterOverlap);
    ASPISetReadSectorsATimeWithIndex(driveIndex, settings.ReadSecATime);
}

void ReadCurrentDisc(int driveIndex, bool showBox, bool force) {
    CDRipperSettings& cd = AppSettings.CD;
    if (cd.DrivesPresent <= 0) return;
    if (!cacheSized || DriveDiscCache.size() < static_cast<std::size_t>(cd.DrivesPresent) + 1) {
        // Slots count from 1, so two drives need a size of 3. The size never shrinks, which keeps
        // the remembered discs when fewer drives are present.
        DriveDiscCache.resize(std::max(DriveDiscCache.size(), static_cast<std::size_t>(cd.DrivesPresent) + 1));
        cacheSized = true;
    }
    QString knownId;
    // This must come before the selection: further down CurrentDrive changes to the new drive and
    // CurrentDisc may be cleared or read anew, and the old disc's titles would be lost.
    if (HasId(CurrentDisc.CDDBId) && cd.CurrentDrive > 0 &&
        static_cast<std::size_t>(cd.CurrentDrive) < DriveDiscCache.size()) {
        DriveDiscCache[static_cast<std::size_t>(cd.CurrentDrive)] = CurrentDisc;
        knownId = CurrentDisc.CDDBId;
    }
    if (showBox && readNotice) readNotice->Show(GetText(kTextReadingToc));

    const int selected = ASPISelectByIndex(driveIndex, showBox);
    if (!AppSettings.SimpleCheck) {
        PlayPosition position;
        AppSettings.Runtime.DriveNotReady = !ASPIReadPositionMSF(position);
        if (AppSettings.Runtime.DriveNotReady) ClearAlbumRecord(CurrentDisc);
    }
    // Once the notice is shown, each way out goes through here, or the box would stay on screen.
    const auto finish = [&] {
        if (showBox && readNotice) readNotice->Hide();
    };
    if (selected == -1) return finish();

    cd.CurrentDrive = selected;
    cd.CDSelected = ASPIGetDriveNameString(selected);
    // Drive numbers count from 1 and the stored entries from 0, so drive 1 uses Drives[0].
    if (static_cast<std::size_t>(selected) <= cd.Drives.size()) {
        const DriveSettings stored = cd.Drives[static_cast<std::size_t>(selected) - 1];
        ASPISetBlockReadRetriesWithIndex(selected, stored.ReadRetries);
        ASPISetBiturboBufferSizeWithIndex(selected, stored.BiturboBufferSize);
        ASPISetDriveReadModeWithIndex(selected, stored.ReadMode);
        ASPISetDriveRIPSimulateWithIndex(selected, cd.SimulateRIP);
        ASPISetDriveUseItLikeWithIndex(selected, stored.UseItLike);
        ASPISetJitterOverlapWithIndex(selected, stored.JitterOverlap);
        ASPISetReadSectorsATimeWithIndex(selected, stored.ReadSecATime);
        ASPISetDriveReadCDTextWithIndex(selected, stored.ReadCDText);
    }
    ASPICopyDrivesToSettings();

    // With neither flag set the disc is not read again, and knownId remains the id saved above, or
    // empty if there was none.
    if (showBox || force) {
        ReadTocIntoAlbum(CurrentDisc);
        QString playerId;
        knownId = CalculateDiscIds(playerId, CurrentDisc);
    }
    const auto slot = static_cast<std::size_t>(driveIndex);
    // The same id means the same disc, so the cached record with its titles replaces the fresh
    // one. "0" is the id of a record without tracks and must not match, and `force` skips the
    // cache to look the titles up again.
    if (slot < DriveDiscCache.size() && knownId == DriveDiscCache[slot].CDDBId && knownId != QLatin1String("0") &&
        !force) {
        CurrentDisc = DriveDiscCache[slot];
        return finish();
    }
    if (titleSources && titleSources->ReadCDPlayerIni(CurrentDisc.CDPlayerId, CurrentDisc)) return finish();

    const bool readCdText = static_cast<std::size_t>(selected) <= cd.Drives.size() &&
                            cd.Drives[static_cast<std::size_t>(selected) - 1].ReadCDText;
    CdTextAlbum text;
    // The CDDB queue is the last resort: it gets the disc when CD-Text is switched off, no drive
    // object is selected, or the read fails.
    if (readCdText && SelectedCDROM() && SelectedCDROM()->ReadCDTEXT(text, CurrentDisc.TrackCount))
        ApplyCdTextToDisc(text, CurrentDisc);
    else
        Queue(CurrentDisc);
    finish();
}

// The installed title sources and notice stay in place.
void ResetCurrentDiscForTesting() {
    ClearAlbumRecord(CurrentDisc);
    DriveDiscCache.clear();
    cacheSized = false;
}

}  // namespace quorvel
