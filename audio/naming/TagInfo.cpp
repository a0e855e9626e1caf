/*
 * Converts track tags between the TagInfo record, the key and value pairs of a WAV file, and the
 * TAG object that is saved to a compressed file. The pairs are the middle form: a record goes out
 * through IDToAttachInfo and returns through AttachInfoToID, while AttachInfoToTAG feeds the same
 * pairs to a tag. The key strings must agree in all three, since an unknown key is skipped without
 * an error.
 */
#include "audio/naming/TagInfo.h"

#include <cmath>

#include "audio/mpeg/GenreTable.h"
#include "audio/tag/Tag.h"

namespace quorvel {

std::int32_t LeadingInteger(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed.at(0) == QLatin1Char('-') || trimmed.at(0) == QLatin1Char('+'))) ++end;
    while (end < trimmed.size() && trimmed.at(end).isDigit()) ++end;
    bool ok = false;
    // Parsing as a double lets a number too large for 32 bits reach the range test, which turns it
    // into 0; every 32-bit value is exact in a double. "12/15" stops at the slash and gives 12,
    // while an empty text or a lone "-" fails to parse and gives 0.
    const double value = trimmed.left(end).toDouble(&ok);
    if (!ok || value < INT32_MIN || value > INT32_MAX) return 0;
    return static_cast<std::int32_t>(std::lround(value));
}

QString GetTagInfoSongTitle(const TagInfo& info) { return info.SongTitle; }
QString GetTagInfoArtist(const TagInfo& info) { return info.Artist; }

// The genre goes out as a number, matched with case: a name the table lacks is stored as 255 and
// comes back as "Unknown". Texts lose their outer spaces, so a round trip need not give an equal
// record.
bool IDToAttachInfo(const TagInfo& info, AttachInfo& pairs) {
    pairs = {
        {QStringLiteral("SONG"), info.SongTitle.trimmed()},
        {QStringLiteral("ARTIST"), info.Artist.trimmed()},
        {QStringLiteral("ALBUM"), info.AlbumTitle.trimmed()},
        {QStringLiteral("COMMENT"), info.Comment.trimmed()},
        {QStringLiteral("YEAR"), info.Year.trimmed()},
        {QStringLiteral("STYLE-WINAMP"), QString::number(GenreNumber(info.Genre, false))},
        {QStringLiteral("ALBUMARTIST"), info.AlbumArtist.trimmed()},
        {QStringLiteral("TRACKNUMBER"), QString::number(info.TrackNumber)},
        {QStringLiteral("PEAKVALUE"), QString::number(info.PeakValue)},
        {QStringLiteral("SOURCETOTALTRACKS"), QString::number(info.SourceTotalTracks)},
    };
    return true;
}

bool AttachInfoToID(const AttachInfo& pairs, TagInfo& info) {
    TagInfo out;
    out.PeakValue = -1;
    // Pairs apply in order, so the last one wins for a repeated key and also between STYLE and
    // STYLE-WINAMP, which both set Genre. With neither of them Genre stays empty, not "Unknown".
    for (const auto& [key, value] : pairs) {
        if (key == QLatin1String("SONG"))
            out.SongTitle = value;
        else if (key == QLatin1String("ARTIST"))
            out.Artist = value;
        else if (key == QLatin1String("ALBUM"))
            out.AlbumTitle = value;
        else if (key == QLatin1String("COMMENT"))
            out.Comment = value;
        else if (key == QLatin1String("YEAR"))
            out.Year = value;
        else if (key == QLatin1String("ALBUMARTIST"))
            out.AlbumArtist = value;
        else if (key == QLatin1String("STYLE"))
            out.Genre = value;
        else if (key == QLatin1String("STYLE-WINAMP"))
            out.Genre = GenreName(LeadingInteger(value));
        else if (key == QLatin1String("TRACKNUMBER"))
            out.TrackNumber = LeadingInteger(value);
        else if (key == QLatin1String("PEAKVALUE"))
            out.PeakValue = LeadingInteger(value);
        else if (key == QLatin1String("SOURCETOTALTRACKS"))
            out.SourceTotalTracks = LeadingInteger(value);
    }
    info = out;
    return true;
}

// STYLE-WINAMP passes the genre on as a number and STYLE as text, each through its own setter. The
// year is cut to its leading number, so "1999 (live)" gives 1999, while AttachInfoToID keeps the
// whole text.
bool AttachInfoToTAG(const AttachInfo& pairs, TAG& tag) {
    tag.Clear();
    for (const auto& [key, value] : pairs) {
        if (key == QLatin1String("SONG"))
            tag.SetSongTitle(value);
        else if (key == QLatin1String("ARTIST"))
            tag.SetArtist(value);
        else if (key == QLatin1String("ALBUM"))
            tag.SetAlbumTitle(value);
        else if (key == QLatin1String("COMMENT"))
            tag.SetComment(value);
        else if (key == QLatin1String("YEAR"))
            tag.SetYear(LeadingInteger(value));
        else if (key == QLatin1String("STYLE-WINAMP"))
            tag.SetWinAMPGenre(LeadingInteger(value));
        else if (key == QLatin1String("STYLE"))
            tag.SetGenre(value);
        else if (key == QLatin1String("ALBUMARTIST"))
            tag.SetAlbumArtist(value);
        else if (key == QLatin1String("TRACKNUMBER"))
            tag.SetTrackNumber(LeadingInteger(value));
        else if (key == QLatin1String("SOURCETOTALTRACKS"))
            tag.SetSourceTotalTracks(LeadingInteger(value));
        else if (key == QLatin1String("PEAKVALUE"))
            tag.SetRAWPeakValue(LeadingInteger(value));
    }
    return true;
}

bool ReadAttachInfo(const QString& wavFileName, TagInfo& info) {
    // Cleared first, so a failed read leaves nothing from an earlier file. PeakValue is then 0,
    // but -1 after a successful read without a PEAKVALUE pair.
    info = TagInfo{};
    AttachInfo pairs;
    if (!ReadWavExtendedInfo(wavFileName, pairs)) return false;
    TagInfo fresh;
    AttachInfoToID(pairs, fresh);
    info = fresh;
    return true;
}

bool TagFileFromWavExtendedInfo(const QString& wavFileName, const QString& targetFileName) {
    AttachInfo pairs;
    if (!ReadWavExtendedInfo(wavFileName, pairs)) return false;
    TAG tag;
    AttachInfoToTAG(pairs, tag);
    // Either an artist or a title is enough to go on to the save. True here means there was
    // nothing worth writing, so a caller cannot take it as proof that the target was tagged.
    if (tag.Artist().isEmpty() && tag.SongTitle().isEmpty()) return true;
    return tag.SaveToFile(targetFileName, kNatureByExtension, kModeLyrics3);
}

}  // namespace quorvel
