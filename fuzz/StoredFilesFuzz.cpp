// Files the program keeps and reads back: the bytes are decoded as a queue file and an automatic CDDB queue, read as
// the album database (the disc's section looked up, and a section replaced as the writer would), and read as a language
// file from the user's "Languages" folder. A damaged file may be refused; none may crash or hang the reader.

#include <QByteArray>
#include <QDir>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <span>

#include "cd/album/CDPlayerIni.h"
#include "cd/album/IniSection.h"
#include "cd/autocddb/AutoCddbFile.h"
#include "cd/disc/AlbumRecord.h"
#include "cd/pool/AudioQueueFile.h"
#include "foundation/LanguageFile.h"
#include "foundation/Languages.h"
#include "foundation/ProgramFolders.h"
#include "fuzz/FuzzSupport.h"

namespace quorvel {
namespace {

constexpr char kLanguageName[] = "Fuzz";
constexpr char kDiscId[] = "FUZZ1D";
constexpr int kFirstTextId = 1000;
constexpr int kLastTextId = 1999;

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

void ReadQueueFile(std::span<const std::uint8_t> bytes) {
    AudioPool pool;
    if (DecodeAudioQueue(bytes, pool) != QueueDecode::Loaded) {
        Check(pool.Items.empty());
        return;
    }
    // What was loaded is saved again as a file that loads.
    AudioPool again;
    Check(DecodeAudioQueue(EncodeAudioQueue(pool), again) == QueueDecode::Loaded);
    Check(again.Items.size() == pool.Items.size());
}

void ReadAutoCddbFile(const QByteArray& bytes) {
    AutoCddbQueue queue;
    if (ParseAutoCddb(bytes, queue) != AutoCddbParse::Ok) return;
    for (const AutoCddbRecord& record : queue.Records) {
        record.Id();
        Check(record.Toc().size() <= static_cast<std::size_t>(kAutoCddbTocEntries));
    }
    // Records are kept as their bytes: what was read is written back and reads again.
    AutoCddbQueue again;
    Check(ParseAutoCddb(BuildAutoCddb(queue), again) == AutoCddbParse::Ok);
    Check(again.Records.size() == queue.Records.size());
}

// The name of the file's first section, so that a real section is looked up.
QString FirstSectionName(const QByteArray& content) {
    for (const QByteArray& line : content.split('\n')) {
        if (!line.startsWith('[')) continue;
        const qsizetype close = line.indexOf(']');
        return close < 0 ? QString() : QString::fromUtf8(line.mid(1, close - 1));
    }
    return {};
}

void ReadAlbumDatabaseFile(std::span<const std::uint8_t> bytes) {
    const QString path = fuzz::WriteInput(QStringLiteral("cdplayer.ini"), bytes);
    const QByteArray content(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    AlbumRecord disc;
    ReadCDPlayerIni(path, FirstSectionName(content), disc);
    ReadCDPlayerIni(path, QLatin1String(kDiscId), disc);

    // A section written into the damaged database is the one read back.
    const QStringList section = {QStringLiteral("[%1]").arg(QLatin1String(kDiscId)), QStringLiteral("artist=Fuzz"),
                                 QStringLiteral("title=Album"), QStringLiteral("numtracks=1"), QStringLiteral("0=One")};
    const QByteArray replaced = ReplaceIniSection(content, QLatin1String(kDiscId), section);
    const QString written = fuzz::WriteInput(QStringLiteral("cdplayer-new.ini"),
                                             std::span(reinterpret_cast<const std::uint8_t*>(replaced.constData()),
                                                       static_cast<std::size_t>(replaced.size())));
    AlbumRecord back;
    Check(ReadCDPlayerIni(written, QLatin1String(kDiscId), back));
    Check(back.Artist == QLatin1String("Fuzz") && back.AlbumTitle == QLatin1String("Album"));
    Check(back.Tracks[1].Title == QLatin1String("One"));
}

void ReadLanguage(std::span<const std::uint8_t> bytes) {
    for (const auto& [id, text] : ParseLanguageFile(bytes)) Check(id >= kFirstTextId && id <= kLastTextId);
    fuzz::WriteInput(QStringLiteral("home/.local/share/quorvel/Languages/") + QLatin1String(kLanguageName) +
                         QLatin1String(kLanguageFileSuffix),
                     bytes);
    ReadLanguageFile(QLatin1String(kLanguageName));
    DecodeOutsideText(bytes);
}

}  // namespace
}  // namespace quorvel

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    quorvel::fuzz::StartHarness(argc, argv);
    if (!QDir().mkpath(quorvel::DataFolder() + QStringLiteral("/Languages"))) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    quorvel::ReadQueueFile(bytes);
    quorvel::ReadAutoCddbFile(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    quorvel::ReadAlbumDatabaseFile(bytes);
    quorvel::ReadLanguage(bytes);
    return 0;
}
