#pragma once
// The two desktop switches the program turns while it runs: the disc autorun, suppressed from start-up to
// shut-down when the user asks for it, and the screen saver, kept away during a rip or a pool run.

namespace quorvel {

// False suppresses autorun for inserted discs; true restores what this run or a crashed earlier one changed.
// The value from before the change is kept in the settings section "Volatile" until it is restored. A desktop
// without the switch is left alone.
void SetCDAutoPlay(bool restore);
// False keeps the screen saver off, true lets it come back. Asking twice for the same does nothing.
void SetScreenSaverSuspended(bool restore);
bool ScreenSaverSuspended();

}  // namespace quorvel
