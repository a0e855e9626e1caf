#pragma once
// Whether the encoders that live in their own libraries can be used on this machine, and which outputs the
// Windows Media Audio writer can make.

#include <QString>

#include "cd/rip/OnTheFly.h"  // ValidatePlugIn: whether "MSAudio" or "Xing" can be used

namespace quorvel {

// True when the Windows Media Audio writer can make `bitRate` at `sampleRate` with `channels`; false also when
// the writer is missing.
bool WmaCanEncode(int bitRate, int sampleRate, int channels);

}  // namespace quorvel
