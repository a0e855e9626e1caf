#pragma once
// A disc of one long music track, for the figures that rip a whole disc: a minute of generated music repeated,
// written beside its CUE sheet in `folder`.

#include <string>

namespace quorvel::bench {

// The CUE sheet's path, or empty when the files could not be written.
std::string MakeLongDisc(const std::string& folder, int minutes);

}  // namespace quorvel::bench
