#pragma once
// The automatic CDDB queue file: a 47-byte header, then 424-byte records of discs that no database named.
// Parsing and building are pure: bytes in, bytes out. Records are kept as their bytes, so fields this
// program does not change stay exactly as they were.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quorvel {

inline constexpr int kAutoCddbHeaderSize = 47;
inline constexpr int kAutoCddbRecordSize = 424;
inline constexpr int kAutoCddbTocEntries = 100;
inline constexpr int kAutoCddbMaxTracks = 99;
inline constexpr std::uint32_t kAutoCddbVersion = 100;
inline constexpr char kAutoCddbSignature[] = "Quorvel! AutoCDDB";  // the part of the header text checked
inline constexpr char kAutoCddbHeaderText[] = "Quorvel! AutoCDDB file base";

struct AutoCddbHeader {
    std::uint32_t Version = kAutoCddbVersion;
    std::int32_t AllItems = 0;
    std::int32_t Pending = 0;
    std::int32_t Failed = 0;
};

class AutoCddbRecord {
public:
    AutoCddbRecord() { bytes_.fill(0); }
    explicit AutoCddbRecord(const std::uint8_t* bytes);

    QString Id() const;  // the 8 id characters, blanks removed
    void SetId(const QString& id);
    bool Removed() const { return Get(8) != 0; }
    void SetRemoved(bool removed) { Put(8, removed ? 1 : 0); }
    std::int32_t TrackCount() const { return static_cast<std::int32_t>(Get(12)); }
    std::vector<std::uint32_t> Toc() const;  // track starts and the lead-out
    // Track starts then the lead-out; the track count follows from it.
    void SetToc(const std::vector<std::uint32_t>& numbers);
    std::int32_t FailCode() const { return static_cast<std::int32_t>(Get(416)); }
    void SetFailCode(std::int32_t code) { Put(416, static_cast<std::uint32_t>(code)); }
    bool Trying() const { return Get(420) != 0; }
    void SetTrying(bool trying) { Put(420, trying ? 1 : 0); }
    // A track count no disc has: the record is written by something else, or damaged.
    bool Wild() const { return TrackCount() < 0 || TrackCount() > kAutoCddbMaxTracks; }
    const std::array<std::uint8_t, kAutoCddbRecordSize>& Bytes() const { return bytes_; }

private:
    std::uint32_t Get(int offset) const;
    void Put(int offset, std::uint32_t value);
    std::array<std::uint8_t, kAutoCddbRecordSize> bytes_;
};

struct AutoCddbQueue {
    AutoCddbHeader Header;
    std::vector<AutoCddbRecord> Records;
};

enum class AutoCddbParse { Ok, ForeignFile, UnknownVersion };

// Reads a queue file. A torn last record is left out. ForeignFile: another header; UnknownVersion: a version
// outside 100..199. In both cases the file is not to be used.
AutoCddbParse ParseAutoCddb(const QByteArray& bytes, AutoCddbQueue& queue);
QByteArray BuildAutoCddb(const AutoCddbQueue& queue);

}  // namespace quorvel
