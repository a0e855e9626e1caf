/*
 * Converts the queue file between bytes and an AutoCddbQueue. A record stays a raw block of bytes,
 * and its accessors read and write little-endian numbers at fixed offsets, so a parsed record that
 * is built again unchanged gives the same bytes. The header is unpacked into fields, and its
 * counts are carried as they are, not checked against the records.
 */
#include "cd/autocddb/AutoCddbFile.h"

#include <cstring>

#include "os/ByteReader.h"

namespace quorvel {

namespace {

constexpr int kIdOffset = 0;
constexpr int kIdSize = 8;
// The TOC takes 100 numbers of 4 bytes, from 16 up to 416, where the fail code begins.
constexpr int kTocOffset = 16;
constexpr int kHeaderTextSize = 30;
constexpr std::uint8_t kHeaderMarker = 0x1A;

}  // namespace

// `bytes` must point to at least kAutoCddbRecordSize readable bytes; they are copied, so the
// source may go away afterwards.
AutoCddbRecord::AutoCddbRecord(const std::uint8_t* bytes) { std::memcpy(bytes_.data(), bytes, bytes_.size()); }

std::uint32_t AutoCddbRecord::Get(int offset) const {
    ByteReader reader(bytes_.data(), bytes_.size());
    reader.Seek(static_cast<std::size_t>(offset));
    return reader.U32LE();
}

void AutoCddbRecord::Put(int offset, std::uint32_t value) { PutU32LE(bytes_.data() + offset, value); }

QString AutoCddbRecord::Id() const {
    ByteReader reader(bytes_.data(), bytes_.size());
    return QString::fromLatin1(reader.Text(kIdSize).c_str()).trimmed();
}

// Fills all eight places: a shorter id is padded with blanks, which Id() trims off again, and a
// longer one is cut.
void AutoCddbRecord::SetId(const QString& id) {
    const QByteArray text = id.left(kIdSize).toLatin1();
    for (int i = 0; i < kIdSize; ++i)
        bytes_[kIdOffset + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
}

std::vector<std::uint32_t> AutoCddbRecord::Toc() const {
    std::vector<std::uint32_t> out;
    // The Wild() test bounds the loop: 99 tracks and the lead-out end exactly at the fail code,
    // while a larger count would read past the TOC.
    const int count = Wild() ? 0 : TrackCount() + 1;
    for (int i = 0; i < count; ++i) out.push_back(Get(kTocOffset + 4 * i));
    return out;
}

// Takes at most 100 numbers. Unused places are set to 0, so nothing of a longer earlier TOC
// remains. 13 numbers give a track count of 12; an empty list gives 0.
void AutoCddbRecord::SetToc(const std::vector<std::uint32_t>& numbers) {
    const int count = static_cast<int>(std::min<std::size_t>(numbers.size(), kAutoCddbTocEntries));
    for (int i = 0; i < kAutoCddbTocEntries; ++i)
        Put(kTocOffset + 4 * i, i < count ? numbers[static_cast<std::size_t>(i)] : 0);
    Put(12, static_cast<std::uint32_t>(std::max(0, count - 1)));
}

AutoCddbParse ParseAutoCddb(const QByteArray& bytes, AutoCddbQueue& queue) {
    queue = {};
    ByteReader reader(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const std::string text = reader.Text(kHeaderTextSize);
    const std::uint8_t marker = reader.U8();
    queue.Header.Version = reader.U32LE();
    queue.Header.AllItems = reader.S32LE();
    queue.Header.Pending = reader.S32LE();
    queue.Header.Failed = reader.S32LE();
    (void)marker;
    // One check after all header reads is enough, as Ok() covers them together; a file shorter
    // than the header ends here as foreign.
    if (!reader.Ok() || text.compare(0, std::strlen(kAutoCddbSignature), kAutoCddbSignature) != 0)
        return AutoCddbParse::ForeignFile;
    if (queue.Header.Version / 100 != kAutoCddbVersion / 100) return AutoCddbParse::UnknownVersion;
    // A record cut short by a crash is left out; the whole records before it are the queue.
    while (reader.Remaining() >= kAutoCddbRecordSize)
        queue.Records.emplace_back(reader.Bytes(kAutoCddbRecordSize).data());
    return AutoCddbParse::Ok;
}

QByteArray BuildAutoCddb(const AutoCddbQueue& queue) {
    QByteArray out(kAutoCddbHeaderSize, '\0');
    auto* at = reinterpret_cast<std::uint8_t*>(out.data());
    const std::size_t textLength = std::strlen(kAutoCddbHeaderText);
    for (int i = 0; i < kHeaderTextSize; ++i)
        at[i] = static_cast<std::size_t>(i) < textLength ? static_cast<std::uint8_t>(kAutoCddbHeaderText[i]) : ' ';
    at[30] = kHeaderMarker;
    PutU32LE(at + 31, queue.Header.Version);
    PutU32LE(at + 35, static_cast<std::uint32_t>(queue.Header.AllItems));
    PutU32LE(at + 39, static_cast<std::uint32_t>(queue.Header.Pending));
    PutU32LE(at + 43, static_cast<std::uint32_t>(queue.Header.Failed));
    // Records are appended after the last use of `at`, because growing the array may move its
    // data.
    for (const AutoCddbRecord& record : queue.Records)
        out.append(reinterpret_cast<const char*>(record.Bytes().data()), kAutoCddbRecordSize);
    return out;
}

}  // namespace quorvel
