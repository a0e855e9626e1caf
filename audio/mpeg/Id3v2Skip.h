#pragma once
// A leading ID3v2 tag is neither read nor written here, only stepped over by its stored size so that the
// audio behind it (often hundreds of kilobytes behind, with cover art) is found. The tag stays byte for byte.

#include <cstdint>
#include <span>

namespace quorvel {

inline constexpr int kId3v2HeaderSize = 10;

// The whole size of an ID3v2 tag that begins `bytes` (header, body and footer), 0 when there is none.
std::int64_t Id3v2TagSize(std::span<const std::uint8_t> bytes);

}  // namespace quorvel
