/*
 * Offers the naming patterns and builds a file name from tag fields by the chosen one. The style
 * number is the position in the list from RenameStyleNames, so the list and the switch must keep
 * the same order.
 */
#include "shell/pages/tageditor/RenameStyles.h"

#include "foundation/FileNames.h"

namespace quorvel {

QStringList RenameStyleNames() {
    return {QStringLiteral("Artist-Song (Comment)"), QStringLiteral("Artist-Song"), QStringLiteral("[Artist]-Song"),
            QStringLiteral("(Artist)-Song"), QStringLiteral("00_Artist-Song")};
}

QString BuildFileNameFromTAG(int style, const QString& artistText, const QString& songText, const QString& commentText,
                             int trackNumber, const QString& extension) {
    const QString artist = artistText.trimmed();
    const QString song = songText.trimmed();
    const QString comment = commentText.trimmed();
    // The fields are trimmed first, so one holding only spaces counts as missing and leads to an
    // empty result.
    const bool missing = artist.isEmpty() || song.isEmpty();
    QString name;
    switch (style) {
        case 0:
            if (missing) return {};
            name = artist + u'-' + song;
            // An empty comment leaves out the brackets too: "A", "B" and "live" give "A-B (live)",
            // without the comment "A-B".
            if (!comment.isEmpty()) name += QStringLiteral(" (") + comment + u')';
            break;
        case 1:
            if (missing) return {};
            name = artist + u'-' + song;
            break;
        case 2:
            if (missing) return {};
            name = u'[' + artist + QStringLiteral("]-") + song;
            break;
        case 3:
            if (missing) return {};
            name = u'(' + artist + QStringLiteral(")-") + song;
            break;
        case 4:
            // Without a track number the name is built even from empty fields.
            if (trackNumber != 0) {
                if (missing) return {};
                // Padded to two digits: 7 gives "07_" and 123 gives "123_". The texts are appended
                // after arg(), so a "%1" in them stays as it is.
                name = QStringLiteral("%1_").arg(trackNumber, 2, 10, QLatin1Char('0')) + artist + u'-' + song;
            } else {
                name = artist + u'-' + song;
            }
            break;
        default:
            return {};
    }
    return SanitizeFileName(name, extension);
}

}  // namespace quorvel
