#pragma once
// How each family of drives reads digital audio: the read opcode, whether samples come byte-swapped, and
// whether the drive must first be switched to 2352-byte blocks (with which density). One table, by the name a
// drive's UseItLike holds.

#include <QString>
#include <cstdint>

struct CDDAReadRequest;

namespace quorvel {

inline constexpr char kProfileAtapi[] = "ATAPI";

struct ReadProfile {
    std::uint8_t ReadCommand = 0xBE;
    std::uint8_t SwapBytes = 0;
    std::uint8_t SetBlockLength = 0;
    std::uint8_t Density = 0;
};

// True when the trimmed name is one of the table's names (compared with case).
bool IsKnownProfile(const QString& name);
// The profile for `name` and a drive of that `product`; the "ATAPI" profile for an unknown name.
ReadProfile ProfileFor(const QString& name, const QString& product);
// Fills the four read fields of `request`. False for an unknown name (the request then reads as "ATAPI").
bool ApplyReadProfile(const QString& name, CDDAReadRequest& request, const QString& product);

}  // namespace quorvel
