#include "shell/options/TrackNamePreview.h"

#include <QDate>

#include "audio/naming/TagInfo.h"
#include "cd/rip/TrackFileName.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"

namespace quorvel {

QString TrackNamePreview(bool manual, const QString& mask, int styleIndex) {
    TagInfo sample;
    sample.SongTitle = GetText(1503);
    sample.Artist = GetText(1504);
    sample.AlbumTitle = GetText(1505);
    sample.Year = QString::number(QDate::currentDate().year());
    sample.Comment = GetText(1506);
    sample.Genre = QStringLiteral("0");
    sample.TrackNumber = 1;
    sample.AlbumArtist = GetText(1504);
    sample.SourceTotalTracks = 10;

    // The rip's own naming runs on the settings, so the dialog's choice stands in for them while it does.
    CDRipperSettings& cd = AppSettings.CD;
    const bool savedCustom = cd.CDRIPNameUseCustom;
    const QString savedMask = cd.CDRIPNameStyleMask;
    const int savedIndex = cd.CDRIPNameStyleIndex;
    cd.CDRIPNameUseCustom = manual;
    if (manual)
        cd.CDRIPNameStyleMask = mask;
    else
        cd.CDRIPNameStyleIndex = styleIndex;
    QString folder;
    QString name;
    try {
        BuildTrackFileName(1, sample, folder, name, true, false);
    } catch (const std::exception&) {
        name.clear();  // a mask the naming refuses shows no sample
    }
    cd.CDRIPNameUseCustom = savedCustom;
    cd.CDRIPNameStyleMask = savedMask;
    cd.CDRIPNameStyleIndex = savedIndex;
    return name;
}

}  // namespace quorvel
