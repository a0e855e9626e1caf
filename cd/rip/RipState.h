#pragma once
// What the last track read left behind, for the rip driver and its window.

#include <cstdint>

namespace quorvel {

// The reader's result of the last read (0 after a successful one, -11 when the on-the-fly set-up failed).
extern std::int32_t LastReadError;
// The peak level the last progress report gave; -1 when a rip starts.
extern std::int32_t LastPeakLevel;
// The average speed of the last progress report, in multiples of 1x.
extern float LastRipSpeed;

// Our own result besides the reader's: the disc in the drive is no longer the one the rip started on.
inline constexpr std::int32_t kReadDiscChanged = -100;

}  // namespace quorvel
