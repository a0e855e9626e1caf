/*
 * Moves a disc's titles between its section of the album database and an AlbumRecord. Reading
 * walks the file line by line and overwrites just the fields it meets, so the rest of the record
 * keeps its earlier values. Writing builds the whole section as text and hands it to
 * WriteIniSection, which owns the file access and the retries. The overloads without a path take
 * it from AppSettings. AlbumEntryToRecord fills the same fields from an album entry instead of the
 * file.
 */
#include "cd/album/CDPlayerIni.h"

#include <algorithm>

#include "audio/tag/Tag.h"
#include "cd/album/AlbumEntry.h"
#include "cd/album/AlbumText.h"
#include "foundation/ProgramSettings.h"
#include "foundation/UserQuestions.h"

namespace quorvel {

namespace {

// A track whose title is still the placeholder the page shows is stored without one.
QString StoredTitle(const QString& title, int track) {
    // The number is padded to two digits: for track 7 "Track 07" is stored as an empty title,
    // while "Track 7" is kept as a real one.
    return title == QStringLiteral("Track %1").arg(track, 2, 10, QLatin1Char('0')) ? QString() : title;
}

bool IsTrackKey(const QString& key) {
    bool ok = false;
    const int n = key.toInt(&ok);
    return ok && n >= 0;
}

}  // namespace

bool ReadCDPlayerIni(const QString& path, const QString& cdPlayerId, AlbumRecord& disc) {
    QByteArray content;
    if (!ReadAlbumDatabase(path, content) || content.isEmpty()) return false;
    bool found = false;
    bool inSection = false;
    int track = 0;
    for (QByteArray line : content.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        // Headers are handled even outside the wanted section, since they alone switch
        // `inSection`. A header without "]" never matches, even if its text equals the id.
        if (line.startsWith('[')) {
            if (found) break;  // a section ends at the next header
            const qsizetype close = line.indexOf(']');
            inSection =
                DecodeAlbumLine(line.mid(1, close < 0 ? -1 : close - 1)).compare(cdPlayerId, Qt::CaseInsensitive) ==
                    0 &&
                close >= 0;
            found = inSection;
            continue;
        }
        if (!inSection) continue;
        const QString text = DecodeAlbumLine(line);
        // Splitting at the first "=" lets a value contain more of them. The value is not trimmed
        // here, so blanks in titles survive.
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = text.left(eq).trimmed().toLower();
        const QString value = text.mid(eq + 1);
        if (key == QLatin1String("artist")) {
            disc.Artist = value;
        } else if (key == QLatin1String("title")) {
            disc.AlbumTitle = value;
        } else if (key == QLatin1String("various")) {
            // The presence of the line sets the flag, even when its value is empty; the writer
            // therefore leaves the line out for a single-artist disc.
            disc.VariousArtists = true;
            disc.Separator = value.trimmed();
        } else if (IsTrackKey(key) && track < kMaxDiscTracks) {
            // Titles fill tracks 1, 2, 3... in the order of their lines, whatever their keys say.
            disc.Tracks[static_cast<std::size_t>(++track)].Title = value;
        }
    }
    return found;
}

bool WriteCDPlayerIni(const QString& path, const QString& cdPlayerId, const AlbumRecord& disc,
                      const AlbumWriteRetry& retry) {
    // Keeps the loop below within the track table and makes "numtracks" agree with the lines
    // written: a count of 120 gives 99 of each.
    const int tracks = std::clamp<int>(disc.TrackCount, 0, kMaxDiscTracks);
    QStringList section;
    section << QLatin1Char('[') + OneLine(cdPlayerId) + QLatin1Char(']');
    section << QStringLiteral("artist=") + OneLine(disc.Artist);
    section << QStringLiteral("title=") + OneLine(disc.AlbumTitle);
    section << QStringLiteral("numtracks=") + QString::number(tracks);
    // Keys count from 0 and tracks from 1, so track 1 is stored as "0=". An empty title still gets
    // its line; without it the reader, which goes by line order, would shift each later title up
    // by one.
    for (int i = 1; i <= tracks; ++i)
        section << QString::number(i - 1) + QLatin1Char('=') +
                       OneLine(StoredTitle(disc.Tracks[static_cast<std::size_t>(i)].Title, i));
    section << QStringLiteral("cddbid=0x") + OneLine(disc.CDDBId);
    if (disc.VariousArtists) section << QStringLiteral("various=") + OneLine(disc.Separator);
    return WriteIniSection(path, cdPlayerId, section, retry);
}

bool ReadCDPlayerIni(const QString& cdPlayerId, AlbumRecord& disc) {
    return ReadCDPlayerIni(AppSettings.Runtime.CDPlayerIniPath, cdPlayerId, disc);
}

bool WriteCDPlayerIni(const QString& cdPlayerId, const AlbumRecord& disc, const AlbumWriteRetry& retry) {
    if (retry.AskRetry) return WriteCDPlayerIni(AppSettings.Runtime.CDPlayerIniPath, cdPlayerId, disc, retry);
    // The user is there to free the file (or the disk); asking beats retrying in silence.
    AlbumWriteRetry ask;
    // One try per question and no delay, so each Retry leads straight to a new attempt. An answer
    // other than Retry ends the write with false.
    ask.Attempts = 1;
    ask.DelayMs = 0;
    ask.AskRetry = [](const QString& path) {
        return CurrentUserQuestions().Ask(QString(), CDPlayerIniAccessMessage(path), Buttons::RetryCancel,
                                          MessageIcon::Error) == Answer::Retry;
    };
    return WriteCDPlayerIni(AppSettings.Runtime.CDPlayerIniPath, cdPlayerId, disc, ask);
}

QString CDPlayerIniAccessMessage(const QString& path) {
    return QStringLiteral("Can't access to CDPlayer.INI file\r\n\r\n") + path;
}

// Works on `disc` itself and then returns a copy, so the caller's record is changed too.
AlbumRecord AlbumEntryToRecord(cAlbumEntry& album, AlbumRecord& disc) {
    // Must stay the same character that joins artist and title below, since the record names it as
    // the way to split them.
    disc.Separator = QStringLiteral("/");
    // Titles for tracks the disc does not have are left out.
    const int count = std::min({album.ItemCount(), static_cast<int>(disc.TrackCount), kMaxDiscTracks});
    for (int i = 1; i <= count; ++i) {
        const TAG& item = album.ExactItem(i);
        QString& title = disc.Tracks[static_cast<std::size_t>(i)].Title;
        // A track artist is put before the title just where it differs from the album's: artist
        // "A" with song "B" becomes "A/B", and an empty or equal artist leaves "B".
        if (!item.Artist().isEmpty() && item.Artist() != album.Artist()) {
            disc.VariousArtists = true;
            title = item.Artist() + QLatin1Char('/') + item.SongTitle();
        } else {
            title = item.SongTitle();
        }
    }
    disc.AlbumTitle = album.AlbumTitle();
    disc.Artist = album.Artist();
    disc.Genre = album.Genre();
    return disc;
}

}  // namespace quorvel
