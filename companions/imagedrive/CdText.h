#pragma once
// CD-Text as a drive returns it for READ TOC format 5: 18-byte packs (type, track, sequence number, block and
// character position, twelve text bytes, CRC), block 0 in ISO 8859-1, with the size information packs at the
// end.

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

class DiscImage;

constexpr std::size_t kCdTextPackBytes = 18;
constexpr std::size_t kCdTextPayloadBytes = 12;
constexpr std::uint8_t kCdTextTitle = 0x80;
constexpr std::uint8_t kCdTextPerformer = 0x81;
constexpr std::uint8_t kCdTextSizeInfo = 0x8F;
// Sequence numbers are one byte and the three size packs come last, so a block holds at most this many
// text packs; texts beyond it are left out.
constexpr std::size_t kMaxCdTextTextPacks = 253;

// The packs of the disc's titles and performers; empty when it has neither.
std::vector<std::uint8_t> BuildCdTextPacks(const DiscImage& disc);

// The CRC over a pack's first 16 bytes: CCITT polynomial 1021h, initial value 0, stored inverted, big-endian.
std::uint16_t CdTextCrc(const std::uint8_t* pack);

// UTF-8 cue texts become single bytes; characters outside Latin-1 become '?'. Bytes that are not valid
// UTF-8 are taken as they are.
std::string ToLatin1(const std::string& text);

}  // namespace quorvel
