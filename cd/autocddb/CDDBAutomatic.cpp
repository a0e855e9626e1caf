#include "cd/autocddb/CDDBAutomatic.h"

#include <QFile>

#include "cd/album/AlbumEntry.h"
#include "cd/album/TocText.h"
#include "cd/autocddb/AutoCddbFile.h"
#include "foundation/FileChecks.h"
#include "foundation/Paths.h"
#include "foundation/ProgramFolders.h"
#include "os/AtomicFile.h"

namespace quorvel {

namespace {

// No queue holds more discs than this; a larger file is not a queue file.
constexpr qint64 kMaxQueueBytes = kAutoCddbHeaderSize + 100000ll * kAutoCddbRecordSize;

bool Save(const QString& path, const AutoCddbQueue& queue) {
    const QByteArray bytes = BuildAutoCddb(queue);
    return WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes.constData(),
                               static_cast<std::size_t>(bytes.size()));
}

// Reads the queue, creating the file with an empty header when there is none. False: the file is not used.
bool Load(const QString& path, AutoCddbQueue& queue) {
    QFile file(path);
    if (!file.exists()) {
        queue = {};
        return Save(path, queue);
    }
    if (!OpenRegularFile(file, path) || file.size() > kMaxQueueBytes) return false;
    return ParseAutoCddb(file.readAll(), queue) == AutoCddbParse::Ok;
}

// The first waiting record of the id; null when none. Only the version this program writes can be searched.
AutoCddbRecord* Find(AutoCddbQueue& queue, const QString& cddbId) {
    if (queue.Header.Version != kAutoCddbVersion) return nullptr;
    const QString wanted = cddbId.toUpper();
    for (AutoCddbRecord& record : queue.Records)
        if (!record.Wild() && !record.Removed() && record.Id() == wanted) return &record;
    return nullptr;
}

}  // namespace

QString DefaultAutoCddbPath() { return JoinPath(StateFolder(), QString::fromLatin1(kAutoCddbFileName)); }

bool cCDDBAutomatic::AddItem(cAlbumEntry& album) {
    const QString id = album.CDDBId();
    // An album without a TOC has no id at all; neither can ever be looked up.
    if (id.isEmpty() || id == QLatin1String("00000000")) return false;
    AutoCddbQueue queue;
    if (!Load(fileName_, queue) || queue.Header.Version != kAutoCddbVersion) return false;
    AutoCddbRecord* record = Find(queue, id);
    if (!record) {
        queue.Records.emplace_back();
        record = &queue.Records.back();
        ++queue.Header.Pending;
        ++queue.Header.AllItems;
    }
    record->SetId(id);
    record->SetRemoved(false);
    record->SetFailCode(0);
    std::vector<std::uint32_t> numbers;
    for (const std::int64_t n : toc::TocNumbers(album.SourceTOC())) numbers.push_back(static_cast<std::uint32_t>(n));
    record->SetToc(numbers);
    allItems_ = queue.Header.AllItems;
    return Save(fileName_, queue);
}

bool cCDDBAutomatic::RemoveItem(const QString& cddbId) {
    AutoCddbQueue queue;
    if (!Load(fileName_, queue)) return false;
    allItems_ = queue.Header.AllItems;
    AutoCddbRecord* record = Find(queue, cddbId);
    if (!record) return false;
    if (record->FailCode() == 0) --queue.Header.Pending;
    record->SetRemoved(true);
    return Save(fileName_, queue);
}

bool cCDDBAutomatic::MarkItemFail(const QString& cddbId, int failCode) {
    AutoCddbQueue queue;
    if (!Load(fileName_, queue)) return false;
    allItems_ = queue.Header.AllItems;
    AutoCddbRecord* record = Find(queue, cddbId);
    if (!record) return false;
    if (record->FailCode() == 0) {
        --queue.Header.Pending;
        ++queue.Header.Failed;
    }
    record->SetFailCode(failCode);
    return Save(fileName_, queue);
}

bool cCDDBAutomatic::Purge(bool purgeFails) {
    AutoCddbQueue queue;
    if (!Load(fileName_, queue)) return false;
    AutoCddbQueue kept;
    kept.Header.Version = queue.Header.Version;
    for (AutoCddbRecord& record : queue.Records) {
        ++kept.Header.AllItems;
        if (record.Wild() || record.Removed() || (purgeFails && record.FailCode() != 0)) continue;
        ++(record.FailCode() != 0 ? kept.Header.Failed : kept.Header.Pending);
        record.SetTrying(false);
        kept.Records.push_back(record);
    }
    allItems_ = kept.Header.AllItems;
    return Save(fileName_, kept);
}

}  // namespace quorvel
