/*
 * Builds output names by filling masks with track data, and cleans folder paths. Expansion and
 * cleaning are separate steps: values go into a name unchanged, and only SanitizePathName replaces
 * characters. The mask is passed in as an argument, so the expansion does not depend on the masks
 * stored in the settings.
 */
#include "audio/naming/NamePatterns.h"

#include <QDir>

#include "foundation/ErrorReport.h"
#include "foundation/FileChecks.h"
#include "foundation/ProgramSettings.h"
#include "foundation/TextUtils.h"

namespace quorvel {

namespace {

constexpr int kErrorInvalidArgument = 5;
constexpr const char* kNameMasks[kNameMaskCount] = {"%a-%s", "%s", "%t-%a-%s", "%t-%s", "%a-(%t) %s", "[%t-%o] %a-%s"};

QString TwoDigits(std::int32_t number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

// The mask with each placeholder replaced by `value(letter)`; other characters copied.
template <typename Value>
QString Expand(const QString& mask, Value value) {
    QString out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        // A percent sign that starts no known placeholder is copied and the scan moves on by one,
        // so "%%a" gives "%" followed by the artist. A "%" at the very end is copied as well.
        if (mask.at(i) == QLatin1Char('%') && i + 1 < mask.size()) {
            const char letter = mask.at(i + 1).toLatin1();
            if (letter == 'd' || letter == 't' || letter == 'a' || letter == 's' || letter == 'o') {
                out += value(letter);
                ++i;
                continue;
            }
        }
        out += mask.at(i);
    }
    return out;
}

}  // namespace

void InitNamePatterns() {
    for (int i = 0; i < kNameMaskCount; ++i)
        AppSettings.Runtime.NameMasks[static_cast<std::size_t>(i)] = QString::fromLatin1(kNameMasks[i]);
}

QString ExpandNamePattern(const QString& mask, std::int32_t trackNumber, const QString& album, const QString& artist,
                          const QString& song, std::int32_t totalTracks) {
    // Checked even when the mask has no "%t". Accepted numbers run from -9 to 99; the total has no
    // such limit, so 120 expands to "120".
    if (trackNumber >= 100 || trackNumber <= -10)
        throw ProgramError(kErrorInvalidArgument, QStringLiteral("Invalid procedure call or argument"),
                           QStringLiteral("ExpandNamePattern"));
    const QString track = trackNumber < 0 ? QString::number(trackNumber) : TwoDigits(trackNumber);
    const QString total = totalTracks < 0 ? QString::number(totalTracks) : TwoDigits(totalTracks);
    const QString expanded = Expand(mask, [&](char letter) {
        switch (letter) {
            case 'd':
                return album;
            case 't':
                return track;
            case 'a':
                return artist;
            case 's':
                return song;
            default:
                return total;
        }
    });
    // A non-empty value always makes the result longer than this one, so equality means nothing
    // was filled in: "%a-%s" without artist and song gives "-" both times. A mask with "%t" never
    // ends up empty, as track 0 still gives "00".
    const QString literal = Expand(mask, [](char) { return QString(); });
    return expanded == literal ? QString() : expanded;
}

QString SanitizePathName(const QString& path) {
    if (FolderExists(path)) return path;
    QString out = path;
    // No replacement yields a character that a later line replaces, so their order does not
    // matter. "Who? <Live>" becomes "Who (Live)".
    out = ReplaceAll(out, QStringLiteral("*"), QStringLiteral("_"));
    out = ReplaceAll(out, QStringLiteral("?"), QString());
    out = ReplaceAll(out, QStringLiteral("\""), QStringLiteral("'"));
    out = ReplaceAll(out, QStringLiteral(";"), QStringLiteral("_"));
    out = ReplaceAll(out, QStringLiteral(">"), QStringLiteral(")"));
    out = ReplaceAll(out, QStringLiteral("<"), QStringLiteral("("));
    out = ReplaceAll(out, QStringLiteral("|"), QStringLiteral("_"));
    return out;
}

QString AlbumFolderName(const TagInfo& info) {
    const QString artist = info.AlbumArtist.trimmed();
    // The hyphen depends on the artist alone: an artist without a title gives "Artist-", and both
    // blank give an empty name.
    return artist + (artist.isEmpty() ? QString() : QStringLiteral("-")) + info.AlbumTitle.trimmed();
}

}  // namespace quorvel
