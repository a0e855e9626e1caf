#pragma once
// The desktop's switch that stops it from starting programs for an inserted disc, where the desktop has one:
// the media-handling "autorun-never" setting, read and written through the gsettings tool so that the program
// links no desktop library.

#include <optional>

namespace quorvel {

// Whether the desktop has the switch and it can be changed.
bool MediaAutorunAvailable();
// The switch's value: true when autorun is off. Nothing when the desktop has no such switch.
std::optional<bool> ReadMediaAutorunNever();
// Sets the switch; true only when the desktop reads the new value back.
bool WriteMediaAutorunNever(bool never);

}  // namespace quorvel
