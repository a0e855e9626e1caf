// The WAV side of the tag: its fields as the file's tag pairs.
#include "audio/files/FileAccess.h"
#include "audio/tag/Tag.h"
#include "audio/wav/WavExtendedInfo.h"

namespace quorvel {

namespace {

// The leading whole number of a value ("7abc" gives 7); false when it has none.
bool LeadingNumber(const QString& text, std::int32_t& number) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    // A sign alone leaves no digits, so the conversion below fails and "+" counts as no number.
    if (end < trimmed.size() && (trimmed.at(0) == QLatin1Char('-') || trimmed.at(0) == QLatin1Char('+'))) ++end;
    while (end < trimmed.size() && trimmed.at(end).isDigit()) ++end;
    bool ok = false;
    const qlonglong value = trimmed.left(end).toLongLong(&ok);
    // The value is parsed in 64 bits so that one too large for 32 is refused here instead of being
    // cut; `number` is then left unchanged.
    if (!ok || value < INT32_MIN || value > INT32_MAX) return false;
    number = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

bool TAG::SaveWav(AudioFileHandle& file) {
    // The genre goes out as its number only; on reading, SetWinAMPGenre supplies the name again
    // where no text is set. Trimming affects the stored texts, not the fields.
    const AttachInfo pairs = {
        {QStringLiteral("SONG"), songTitle_.trimmed()},
        {QStringLiteral("ARTIST"), artist_.trimmed()},
        {QStringLiteral("ALBUM"), albumTitle_.trimmed()},
        {QStringLiteral("COMMENT"), comment_.trimmed()},
        {QStringLiteral("YEAR"), QString::number(year_)},
        {QStringLiteral("STYLE-WINAMP"), QString::number(winampGenre_)},
        {QStringLiteral("ALBUMARTIST"), albumArtist_.trimmed()},
        {QStringLiteral("TRACKNUMBER"), QString::number(trackNumber_)},
        {QStringLiteral("PEAKVALUE"), QString::number(rawPeakValue_)},
        {QStringLiteral("SOURCETOTALTRACKS"), QString::number(sourceTotalTracks_)},
    };
    return WriteWavExtendedInfo(file, pairs);
}

bool TAG::ReadWav(const AudioFileHandle& file) {
    AttachInfo pairs;
    // Without readable pairs no field is touched.
    if (!ReadWavExtendedInfo(file, pairs)) return false;
    // The text keys are tested before LeadingNumber, so a song called "1999" stays a text. Numbers
    // go through the setters where these adjust them: a YEAR of "85" becomes 1985. A valid
    // STYLE-WINAMP number wins over the one derived from STYLE in either order, because SetGenre
    // does not replace a number already set.
    for (const auto& [key, value] : pairs) {
        std::int32_t number = 0;
        if (key == QLatin1String("SONG"))
            SetSongTitle(value);
        else if (key == QLatin1String("ARTIST"))
            SetArtist(value);
        else if (key == QLatin1String("ALBUM"))
            SetAlbumTitle(value);
        else if (key == QLatin1String("COMMENT"))
            SetComment(value);
        else if (key == QLatin1String("ALBUMARTIST"))
            SetAlbumArtist(value);
        else if (key == QLatin1String("STYLE"))
            SetGenre(value);
        else if (!LeadingNumber(value, number))
            continue;  // a pair that does not convert is skipped
        else if (key == QLatin1String("YEAR"))
            SetYear(number);
        else if (key == QLatin1String("TRACKNUMBER"))
            SetTrackNumber(number);
        else if (key == QLatin1String("SOURCETOTALTRACKS"))
            sourceTotalTracks_ = number;
        else if (key == QLatin1String("PEAKVALUE"))
            rawPeakValue_ = number;
        else if (key == QLatin1String("STYLE-WINAMP"))
            SetWinAMPGenre(number);
    }
    return true;
}

}  // namespace quorvel
