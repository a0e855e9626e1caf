/*
 * Tags are made in two steps: disc record and defaults become a TagInfo, and that is copied into a
 * TAG. Saving to a file and filling a caller's object share the second step, so both set the same
 * fields.
 */
#include "cd/tags/TrackTags.h"

#include <QDate>
#include <QVariant>

#include "audio/mpeg/GenreTable.h"
#include "audio/tag/Tag.h"
#include "foundation/ProgramSettings.h"
#include "os/QuorvelVersion.h"

namespace quorvel {

namespace {

// The order of the defaults in the "ID3" settings.
enum DefaultField { kDefaultSong = 0, kDefaultArtist = 1, kDefaultAlbum = 2, kDefaultComment = 3, kDefaultYear = 4 };

// Whole file, kind from the extension; for MPEG audio Lyrics3 v2 in front of ID3v1.1.
constexpr std::int32_t kSaveNature = kNatureByExtension;
constexpr std::int32_t kSaveMode = kModeLyrics3;

// The minor number is padded to two digits: 2, 5 and 1 give "2.05.1" after the product name.
QString ProgramComment() {
    return QStringLiteral(QUORVEL_PRODUCT_NAME " %1.%2.%3")
        .arg(QUORVEL_VERSION_MAJOR)
        .arg(QUORVEL_VERSION_MINOR, 2, 10, QLatin1Char('0'))
        .arg(QUORVEL_VERSION_PATCH);
}

}  // namespace

TagInfo BuildTrackTag(int trackNumber, const AlbumRecord& album) {
    const AutoTagSettings& defaults = AppSettings.AutoTag;
    // The enumerator is the index into both settings arrays, so its numbering must match their
    // order. A set flag takes the value passed in, a cleared one the fixed text, even if that text
    // is empty.
    const auto pick = [&](DefaultField field, const QString& fromDisc) {
        const auto i = static_cast<std::size_t>(field);
        return defaults.ID3AutoAuto[i] ? fromDisc : defaults.ID3AutoTAG[i];
    };
    TagInfo info;
    info.SongTitle = pick(kDefaultSong, GetTrackSongTitle(album, trackNumber));
    info.Artist = pick(kDefaultArtist, GetTrackArtist(album, trackNumber));
    info.AlbumTitle = pick(kDefaultAlbum, album.AlbumTitle);
    info.Comment = pick(kDefaultComment, ProgramComment());
    // The automatic year is the current one by the computer's clock, not a value from the disc
    // record.
    info.Year = pick(kDefaultYear, QString::number(QDate::currentDate().year()));
    info.TrackNumber = trackNumber;
    info.Genre = defaults.ID3AutoStyle == kNoGenre ? QStringLiteral("Unknown") : GenreName(defaults.ID3AutoStyle);
    // Album artist and track total come straight from the record; no default can replace them.
    info.AlbumArtist = album.Artist;
    info.SourceTotalTracks = album.TrackCount;
    return info;
}

bool TrackTagToTAG(const TagInfo& info, TAG& tag) {
    // Clearing first keeps fields of an earlier track out of a reused object.
    tag.Clear();
    tag.SetAlbumTitle(info.AlbumTitle);
    tag.SetAlbumArtist(info.AlbumArtist);
    tag.SetArtist(info.Artist);
    tag.SetComment(info.Comment);
    tag.SetSongTitle(info.SongTitle);
    tag.SetWinAMPGenre(QVariant(info.Genre));
    tag.SetYear(LeadingInteger(info.Year));
    tag.SetTrackNumber(info.TrackNumber);
    tag.SetRAWPeakValue(info.PeakValue);
    tag.SetSourceTotalTracks(info.SourceTotalTracks);
    return true;
}

bool WriteTrackTagToFile(const QString& fileName, const TagInfo& info) {
    TAG tag;
    // The result can be ignored because the conversion always returns true; only the save decides
    // what the caller gets.
    TrackTagToTAG(info, tag);
    return tag.SaveToFile(fileName, kSaveNature, kSaveMode);
}

bool BuildTrackTagObject(int trackNumber, const AlbumRecord& album, TAG& tag) {
    return TrackTagToTAG(BuildTrackTag(trackNumber, album), tag);
}

}  // namespace quorvel
