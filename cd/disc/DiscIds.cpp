// The disc's identifiers, computed from its table of contents exactly as the CDDB and CD Player databases
// expect them: they are keys into stored data, so their arithmetic never changes.
#include <QStringList>

#include "cd/disc/AlbumRecord.h"

namespace quorvel {

namespace {

// The sign is dropped first: 225 and -225 both give 9, and 0 gives 0.
std::int32_t DigitSum(std::int32_t value) {
    std::int32_t sum = 0;
    for (value = value < 0 ? -value : value; value > 0; value /= 10) sum += value % 10;
    return sum;
}

// Slot 0 is unused, so valid numbers run from 1 to 99.
bool ValidTrack(const AlbumRecord& album, int n) { return n >= 1 && n < static_cast<int>(album.Tracks.size()); }

}  // namespace

void ClearAlbumRecord(AlbumRecord& album) { album = AlbumRecord{}; }

// Two tracks at 00:02:00 and 03:45:10 start at seconds 2 and 225, with digit sums 2 + 9 = 11 (0B).
// A lead-out of 30000 frames is 400 seconds (0190), so the CDDB id is "0B019002" and the
// alternative, two seconds shorter, "0B018E02".
QString CalculateDiscIds(QString& cdPlayerIdOut, AlbumRecord& album) {
    if (album.TrackCount <= 0) {
        cdPlayerIdOut = QStringLiteral("0");
        return QStringLiteral("0");
    }
    std::int64_t playerSum = 0;
    std::int32_t digitSum = 0;
    std::int32_t first = 0;
    const int count = std::min<int>(album.TrackCount, static_cast<int>(album.Tracks.size()) - 1);
    for (int i = 1; i <= count; ++i) {
        const std::int32_t f = MSFToFrames(album.Tracks[static_cast<std::size_t>(i)].StartMSF);
        playerSum += FramesToMSFLong(f);
        if (i == 1) first = f;
        digitSum += DigitSum(FramesToSeconds(f));
    }
    const std::int32_t t = FramesToSeconds(album.LeadOut);
    const std::int32_t n = digitSum % 255;
    album.CDDBId = HexPad(n, 2) + HexPad(t, 4) + HexPad(album.TrackCount, 2);
    album.AltCDDBId = HexPad(n, 2) + HexPad(t - 2, 4) + HexPad(album.TrackCount, 2);
    // Discs with one or two tracks add more terms. In the example above, 512 + 208138 + 0 + 30000
    // = 238650 gives "3A43A", which is not padded.
    if (album.TrackCount < 3) playerSum += (first % kFramesPerSecond) + album.LeadOut;
    album.CDPlayerId = QString::number(static_cast<std::uint32_t>(playerSum), 16).toUpper();
    cdPlayerIdOut = album.CDPlayerId;
    return album.CDDBId;
}

QString BuildCDDBQueryToc(const AlbumRecord& album) {
    QStringList parts;
    for (int i = 1; i <= album.TrackCount && ValidTrack(album, i); ++i)
        parts << QString::number(MSFToFrames(album.Tracks[static_cast<std::size_t>(i)].StartMSF));
    // Going through MSF and back turns a negative lead-out into 0.
    parts << QString::number(MSFToFrames(FramesToMSF(album.LeadOut)));
    return parts.join(QLatin1Char(' '));
}

QString GetTrackArtist(const AlbumRecord& album, int n) {
    // An empty separator would be found at position 0 and give an empty artist, hence the check.
    if (album.VariousArtists && !album.Separator.isEmpty() && ValidTrack(album, n)) {
        const QString& title = album.Tracks[static_cast<std::size_t>(n)].Title;
        const auto at = title.indexOf(album.Separator);
        if (at >= 0) return title.left(at).trimmed();
    }
    return album.Artist;
}

QString GetTrackSongTitle(const AlbumRecord& album, int n) {
    if (!ValidTrack(album, n)) return {};
    const QString& title = album.Tracks[static_cast<std::size_t>(n)].Title;
    if (album.VariousArtists && !album.Separator.isEmpty()) {
        // The first separator decides: with "/", "Volt/Night/Day" gives the song "Night/Day" and
        // GetTrackArtist gives "Volt". A title without it is returned whole.
        const auto at = title.indexOf(album.Separator);
        if (at >= 0) return title.mid(at + album.Separator.size()).trimmed();
    }
    return title;
}

}  // namespace quorvel
