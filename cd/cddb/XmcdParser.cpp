/*
 * Turns an xmcd reply into album entries in two passes. The first pass walks the lines and joins
 * the pieces of the disc title and of each track title, undoing the escapes with UnescapeXmcd. The
 * second builds one item per track and then splits the joined titles at their slashes. Splitting
 * waits until the joining is done because a slash may stand in a later piece than the start of its
 * title.
 */
#include "cd/cddb/XmcdParser.h"

#include <map>

#include "cd/album/AlbumEntry.h"

namespace quorvel {

namespace {

// A track number no disc reaches; larger keys are not track titles.
constexpr int kMaxXmcdTrack = 99;

}  // namespace

QString UnescapeXmcd(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash that ends the value has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        if (next == QLatin1Char('t')) {
            out += QLatin1Char(' ');
        } else if (next == QLatin1Char('\\')) {
            out += next;
        } else if (next != QLatin1Char('n')) {
            // An unknown escape keeps both characters, so "\q" stays "\q".
            out += c;
            out += next;
        }
    }
    return out;
}

void ParseXmcdReply(const QStringList& lines, int trackCount, cAlbumEntry& album) {
    album.Clear();
    QString discTitle;
    bool haveDiscTitle = false;
    std::map<int, QString> trackTitles;
    for (const QString& raw : lines) {
        if (raw.startsWith(QLatin1Char('#'))) continue;
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = raw.left(eq).trimmed().toUpper();
        // The first "=" ends the key, so a title may contain more of them. The value is not
        // trimmed, because a blank at its edge may separate two words of a continued title.
        const QString value = UnescapeXmcd(raw.mid(eq + 1));
        if (key == QLatin1String("DISCID")) {
            album.SetCDDBId(value.section(QLatin1Char(','), 0, 0));
        } else if (key == QLatin1String("DTITLE")) {
            discTitle += value;
            haveDiscTitle = true;
        } else if (key.startsWith(QLatin1String("TTITLE"))) {
            bool ok = false;
            const int n = key.mid(6).toInt(&ok);
            // Keys count from 0 and tracks from 1: TTITLE0 belongs to track 1, and on a 12-track
            // disc TTITLE11 is the last one accepted. A key without a number fails the conversion
            // and is skipped.
            if (ok && n >= 0 && n < std::min(trackCount, kMaxXmcdTrack)) trackTitles[n] += value;
        }
    }

    for (int track = 1; track <= std::min(trackCount, kMaxXmcdTrack); ++track) {
        TAG item;
        item.SetTrackNumber(track);
        if (auto it = trackTitles.find(track - 1); it != trackTitles.end()) {
            // "Artist/Title" names a track's own artist; the blanks around the slash stay where they are.
            const qsizetype slash = it->second.indexOf(QLatin1Char('/'));
            if (slash >= 0) {
                item.SetArtist(it->second.left(slash));
                item.SetSongTitle(it->second.mid(slash + 1));
            } else {
                item.SetSongTitle(it->second);
            }
        }
        album.AddItem(item, track);
    }

    if (haveDiscTitle) {
        // " / " separates artist and album; a bare slash only when there is no such separator, so
        // "Volt/Ampere / Night Current" keeps its artist whole.
        qsizetype at = discTitle.indexOf(QLatin1String(" / "));
        // The width is what the separator takes up: "Volt/Ampere / Night Current" splits at 11 and
        // the album title starts at 14.
        qsizetype width = 3;
        if (at < 0) {
            at = discTitle.indexOf(QLatin1Char('/'));
            width = 1;
        }
        if (at >= 0) {
            album.SetArtist(discTitle.left(at).trimmed());
            album.SetAlbumTitle(discTitle.mid(at + width).trimmed());
        } else {
            album.SetArtist(discTitle.trimmed());
        }
    }
}

}  // namespace quorvel
