/*
 * Builds the credit and version lines as fresh strings; the notices are fixed literals, and the
 * text table is asked for the version prefix alone.
 */
#include "shell/about/ProgramCredits.h"

#include "foundation/Texts.h"
#include "os/QuorvelVersion.h"

namespace quorvel {

QString CompanyName() { return QStringLiteral("The Quorvel developers"); }

QString CopyrightNotice() { return QStringLiteral("Copyright \u00A9 The Quorvel developers"); }

QString ArtworkCredit() { return QStringLiteral("Artwork: the Quorvel developers"); }

QString CddbNotice() {
    return QStringLiteral(
        "Disc titles are looked up in CDDB music databases over the CDDB protocol. The music data and the "
        "names and trademarks of those services belong to their owners.");
}

// The minor number is zero-padded to two digits: 1, 6, 2 reads "1.06.2". The prefix must bring its
// own trailing space.
QString VersionLabelText() {
    return GetText(kTextVersionPrefix) + QString::number(QUORVEL_VERSION_MAJOR) + QLatin1Char('.') +
           QStringLiteral("%1").arg(QUORVEL_VERSION_MINOR, 2, 10, QLatin1Char('0')) + QLatin1Char('.') +
           QString::number(QUORVEL_VERSION_PATCH);
}

}  // namespace quorvel
