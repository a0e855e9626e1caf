#pragma once
// The version record our own modules carry: an ELF note named "Quorvel" in an allocated note section, whose
// description is the 52-byte fixed version record (thirteen little-endian 32-bit words) filled from the suite's
// version. The file-version reader finds it through the file's program headers; files without it have none.

#include <cstdint>

#include "os/QuorvelVersion.h"

namespace quorvel {

constexpr char kVersionNoteName[8] = "Quorvel";
constexpr std::uint32_t kVersionNoteType = 1;
constexpr std::uint32_t kVersionRecordWords = 13;
constexpr std::uint32_t kVersionSignature = 0xFEEF04BD;
constexpr std::uint32_t kVersionStructure = 0x00010000;
constexpr std::uint32_t kFileTypeProgram = 1;
constexpr std::uint32_t kFileTypeLibrary = 2;

struct VersionNote {
    std::uint32_t nameSize;
    std::uint32_t descriptionSize;
    std::uint32_t type;
    char name[sizeof kVersionNoteName];
    std::uint32_t record[kVersionRecordWords];
};

constexpr VersionNote MakeVersionNote(std::uint32_t fileType) {
    constexpr std::uint32_t high = (QUORVEL_VERSION_MAJOR << 16) | QUORVEL_VERSION_MINOR;
    constexpr std::uint32_t low = static_cast<std::uint32_t>(QUORVEL_VERSION_PATCH) << 16;
    return VersionNote{sizeof kVersionNoteName,
                       kVersionRecordWords * 4,
                       kVersionNoteType,
                       {'Q', 'u', 'o', 'r', 'v', 'e', 'l', '\0'},
                       {kVersionSignature, kVersionStructure, high, low, high, low, 0x3F, 0, 0, fileType, 0, 0, 0}};
}

}  // namespace quorvel

// Puts the version record into the module being built; use once per module, at namespace scope.
#define KORVANE_VERSION_NOTE(fileType)                                                \
    __attribute__((section(".note.quorvel.version"), used,                            \
                   aligned(4))) constexpr ::quorvel::VersionNote kModuleVersionNote = \
        ::quorvel::MakeVersionNote(fileType)
