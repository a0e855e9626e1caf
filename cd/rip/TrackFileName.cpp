#include "cd/rip/TrackFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include "audio/naming/NamePatterns.h"
#include "cd/pool/AudioPoolItem.h"
#include "foundation/FileChecks.h"
#include "foundation/FileNames.h"
#include "foundation/Paths.h"
#include "foundation/ProgramSettings.h"
#include "foundation/StaleTemporaries.h"

namespace quorvel {

namespace {

// The name index that means "no predefined mask".
constexpr int kNoNameStyle = 32767;
// Beyond this many tracks of one name something is wrong with the mask; the last try is used as it is.
constexpr int kMaxNameCounter = 999;

QHash<QString, QString>& ClaimedPaths() {
    static QHash<QString, QString> claimed;
    return claimed;
}

QString TrackIdentity(const TrackInfo& t) {
    return t.CDDBId + QLatin1Char('/') + QString::number(t.Drive) + QLatin1Char('/') + QString::number(t.StartLBA) +
           QLatin1Char('/') + QString::number(t.Length);
}

QString WithCounter(const QString& path, int n) {
    const PathParts parts = SplitPath(path);
    return JoinPath(parts.Path.isEmpty() ? QStringLiteral("/") : parts.Path,
                    parts.Name + QStringLiteral(" (%1)").arg(n) + parts.Extension);
}

}  // namespace

void BuildTrackFileName(int trackNumber, const TagInfo& tag, QString& folder, QString& name, bool noAlbumFolder,
                        bool createFolders) {
    const CDRipperSettings& cd = AppSettings.CD;
    folder.clear();
    name.clear();
    QString pattern;
    if (cd.CDRIPNameStyleIndex != kNoNameStyle || cd.CDRIPNameUseCustom) {
        folder = cd.CDRIPOutPath;
        if (cd.CDRIPNameUseCustom) {
            pattern = cd.CDRIPNameStyleMask;
        } else if (cd.CDRIPNameStyleIndex >= 0 &&
                   cd.CDRIPNameStyleIndex < static_cast<int>(AppSettings.Runtime.NameMasks.size())) {
            pattern = AppSettings.Runtime.NameMasks[static_cast<std::size_t>(cd.CDRIPNameStyleIndex)];
        }
    }
    TagInfo songOnly;
    songOnly.SongTitle = tag.SongTitle;
    const QString empty =
        ExpandNamePattern(pattern, 0, QString(), GetTagInfoArtist(songOnly), GetTagInfoSongTitle(songOnly), 0);
    const QString full = ExpandNamePattern(pattern, trackNumber, tag.AlbumTitle, GetTagInfoArtist(tag),
                                           GetTagInfoSongTitle(tag), tag.SourceTotalTracks);
    // The stem is cleaned and cut alone, so the extension always stays; an empty one gives ".wav" alone, which
    // the rip driver turns into "Track-NN.wav".
    name = SanitizeFileName(full == empty ? tag.SongTitle : full, QStringLiteral(".wav"));
    folder = SanitizePathName(folder);
    if (cd.NewDirAlbum && !noAlbumFolder) {
        const QString sub = JoinPath(folder, SanitizeFileName(AlbumFolderName(tag)));
        if (!createFolders || EnsureFolder(sub)) folder = sub;
    }
}

QString ClaimTrackPath(const QString& path, const TrackInfo& track) {
    const QString identity = TrackIdentity(track);
    // A track's final name and the working name it is written under are taken together: no track's file may
    // be another track's working file.
    auto free = [&](const QString& name) {
        const auto it = ClaimedPaths().constFind(name);
        return it == ClaimedPaths().cend() || *it == identity;
    };
    QString candidate = path;
    for (int n = 2; n <= kMaxNameCounter && !(free(candidate) && free(RipWorkingPath(candidate))); ++n)
        candidate = WithCounter(path, n);
    ClaimedPaths().insert(candidate, identity);
    ClaimedPaths().insert(RipWorkingPath(candidate), identity);
    return candidate;
}

void ForgetClaimedTrackPaths() { ClaimedPaths().clear(); }

QString RipWorkingPath(const QString& finalPath) {
    const PathParts parts = SplitPath(finalPath);
    return JoinPath(parts.Path.isEmpty() ? QStringLiteral("/") : parts.Path,
                    QLatin1Char('.') + parts.Name + QStringLiteral(".rip") + parts.Extension);
}

void RemoveStaleRipFiles(const QString& finalPath) {
    const QFileInfo final(finalPath);
    const QString working = QFileInfo(RipWorkingPath(finalPath)).fileName();
    KillFile(RipWorkingPath(finalPath));
    // Every temporary a dead run left in the folder, then those of this name that carry no writer's pid:
    // "." + the name + "." + six characters. The names are matched as text, never as a wildcard pattern: a
    // title may hold "[" or "*".
    RemoveStaleTemporaries(final.absolutePath());
    const QDir folder = final.absoluteDir();
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& base : {final.fileName(), working}) {
        const QRegularExpression temp(QStringLiteral("^\\.") + QRegularExpression::escape(base) +
                                      QStringLiteral("\\.[A-Za-z0-9]{6}$"));
        for (const QString& entry : entries)
            if (temp.match(entry).hasMatch()) KillFile(folder.filePath(entry));
    }
}

}  // namespace quorvel
