#include "foundation/FileListing.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <mutex>
#include <vector>

#include "foundation/FileChecks.h"

namespace quorvel {

namespace {

struct Listing {
    QString folder;
    std::vector<QString> names;
    std::size_t next = 0;
    bool open = false;
};

std::mutex listingMutex;
Listing listing;

void Start(const QString& pattern) {
    listing = Listing{};
    const qsizetype slash = pattern.lastIndexOf(QLatin1Char('/'));
    listing.folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : pattern.left(slash));
    const QString filePattern = pattern.mid(slash + 1);
    QDir dir(listing.folder);
    if (!dir.exists()) return;
    // "*.*" has always meant every name, dotted or not.
    const bool everything = filePattern.isEmpty() || filePattern == QLatin1String("*.*");
    const QRegularExpression anchored(
        QRegularExpression::wildcardToRegularExpression(everything ? QStringLiteral("*") : filePattern),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList all = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name | QDir::DirsFirst);
    for (const QString& name : all)
        if (anchored.match(name).hasMatch()) listing.names.push_back(name);
    listing.open = true;
}

bool Fill(const QString& name, DirEntry& entry) {
    const QString path =
        listing.folder == QLatin1String("/") ? QLatin1Char('/') + name : listing.folder + QLatin1Char('/') + name;
    const QFileInfo info(path);
    entry = DirEntry{};
    entry.Name = name;
    entry.ShortName = name;
    entry.LastWrite = info.lastModified();
    entry.Created = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
    entry.LastAccess = info.lastRead();
    entry.Size = info.isFile() ? info.size() : 0;
    if (name == QLatin1String(".") || name == QLatin1String("..")) {
        entry.Attributes = kAttrFolder;
        return true;
    }
    return GetFileAttributes(path, entry.Attributes);
}

QString Step(const QString& pattern, bool filter, std::uint32_t mask, DirEntry& entry) {
    std::lock_guard lock(listingMutex);
    if (!pattern.isEmpty()) Start(pattern);
    while (listing.open && listing.next < listing.names.size()) {
        const QString name = listing.names[listing.next++];
        if (!Fill(name, entry)) continue;  // gone since the listing was read
        if (filter && (entry.Attributes & mask) == 0) continue;
        return name;
    }
    listing = Listing{};
    entry = DirEntry{};
    return {};
}

}  // namespace

void CloseFileListing() {
    std::lock_guard lock(listingMutex);
    listing = Listing{};
}

QString FindFileStep(const QString& pattern, DirEntry& entry) { return Step(pattern, false, 0, entry); }

QString FindFileMatching(const QString& pattern, std::uint32_t mask, DirEntry& entry) {
    return Step(pattern, true, mask, entry);
}

}  // namespace quorvel
