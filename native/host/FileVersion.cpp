// The version record of a file: the note our own modules carry (see VersionNote.h), read from the file itself.
#include <cstring>
#include <fstream>
#include <vector>

#include "KorvaneACM.h"
#include "os/ByteReader.h"
#include "os/VersionNote.h"

namespace korvane {

namespace {

// Named limits of the reader: at most this much note data is read, from at most this many program headers.
constexpr std::size_t kMaxVersionData = 40000;
constexpr std::size_t kMaxProgramHeaders = 128;
constexpr std::size_t kElfHeaderSize = 64;
constexpr std::size_t kProgramHeaderSize = 56;
constexpr std::uint32_t kProgramNote = 4;  // PT_NOTE

bool ReadAt(std::ifstream& file, std::uint64_t offset, std::size_t count, std::vector<std::uint8_t>& out) {
    out.assign(count, 0);
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    if (!file) return false;
    file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count));
    out.resize(static_cast<std::size_t>(file.gcount()));
    return out.size() == count;
}

std::size_t Padded(std::size_t size, std::size_t alignment) { return (size + alignment - 1) / alignment * alignment; }

// Walks one note segment; true when it holds our record, which is then in `record`.
bool FindVersionNote(quorvel::ByteReader notes, std::size_t alignment, KorvaneFileVersion& record) {
    while (notes.Remaining() >= 12) {
        const std::uint32_t nameSize = notes.U32LE();
        const std::uint32_t descriptionSize = notes.U32LE();
        const std::uint32_t type = notes.U32LE();
        if (nameSize > notes.Remaining()) return false;
        const auto name = notes.Bytes(nameSize);
        if (!notes.Skip(Padded(nameSize, alignment) - nameSize) || descriptionSize > notes.Remaining()) return false;
        quorvel::ByteReader description = notes.Sub(descriptionSize);
        notes.Skip(std::min(Padded(descriptionSize, alignment) - descriptionSize, notes.Remaining()));
        if (type != quorvel::kVersionNoteType || nameSize != sizeof quorvel::kVersionNoteName ||
            std::memcmp(name.data(), quorvel::kVersionNoteName, sizeof quorvel::kVersionNoteName) != 0 ||
            descriptionSize != sizeof(KorvaneFileVersion))
            continue;
        std::uint32_t words[quorvel::kVersionRecordWords];
        for (auto& word : words) word = description.U32LE();
        if (!description.Ok()) return false;
        record = KorvaneFileVersion{words[0], words[1], words[2], words[3],  words[4],  words[5], words[6],
                                    words[7], words[8], words[9], words[10], words[11], words[12]};
        return true;
    }
    return false;
}

bool ReadFileVersion(const char* path, KorvaneFileVersion& record) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (!file || !ReadAt(file, 0, kElfHeaderSize, bytes)) return false;
    quorvel::ByteReader header(bytes);
    // 64-bit little-endian ELF only: what this suite builds.
    if (header.U32BE() != 0x7F454C46 || header.U8() != 2 || header.U8() != 1) return false;
    header.Seek(32);
    const std::uint64_t tableOffset = header.U64LE();
    header.Seek(54);
    const std::size_t entrySize = header.U16LE();
    const std::size_t entries = header.U16LE();
    if (!header.Ok() || entrySize < kProgramHeaderSize || entries > kMaxProgramHeaders) return false;
    std::vector<std::uint8_t> table;
    if (!ReadAt(file, tableOffset, entrySize * entries, table)) return false;

    std::size_t budget = kMaxVersionData;
    for (std::size_t i = 0; i < entries && budget > 0; ++i) {
        quorvel::ByteReader entry(table.data() + i * entrySize, entrySize);
        const std::uint32_t type = entry.U32LE();
        entry.Seek(8);
        const std::uint64_t offset = entry.U64LE();
        entry.Seek(32);
        const std::uint64_t size = entry.U64LE();
        entry.Seek(48);
        const std::uint64_t alignment = entry.U64LE();
        if (!entry.Ok() || type != kProgramNote) continue;
        const std::size_t count = size < budget ? static_cast<std::size_t>(size) : budget;
        budget -= count;
        std::vector<std::uint8_t> notes;
        if (!ReadAt(file, offset, count, notes)) continue;
        if (FindVersionNote(quorvel::ByteReader(notes), alignment == 8 ? 8 : 4, record)) return true;
    }
    return false;
}

}  // namespace

}  // namespace korvane

extern "C" {

KORVANE_API void Korvane_GetFileVersion(const char* path, KorvaneFileVersion* record) {
    if (!path || !record) return;
    try {
        KorvaneFileVersion found{};
        if (korvane::ReadFileVersion(path, found)) *record = found;
    } catch (...) {
    }
}
}
