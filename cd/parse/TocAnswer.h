#pragma once
// READ TOC answers (format 0) turned into a table of contents. Pure functions of the bytes.

#include <cstdint>
#include <optional>
#include <span>

#include "cd/disc/Toc.h"

namespace quorvel {

// The gap between two sessions of a multisession disc (lead-out, lead-in and pause), in frames: the last
// track of the first session is that much shorter than the address difference says.
inline constexpr std::int32_t kSessionGapFrames = 11400;

// The table from the answer in LBA form. Empty when the answer is not a usable table: fewer than 1 or more
// than 99 tracks, descriptors (lead-out included) beyond the answer's length, or starts that do not ascend.
std::optional<Toc> ParseTocLba(std::span<const std::uint8_t> answer);
// Fills StartMSF of every entry from the answer in MSF form. False when that answer does not describe the same
// tracks.
bool ApplyTocMsf(std::span<const std::uint8_t> answer, Toc& toc);

}  // namespace quorvel
