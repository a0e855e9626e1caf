#pragma once
// What the program says about the system it runs on and about its own files.

#include <QString>
#include <cstdint>

namespace quorvel {

// The platform family; always 2, the family whose drive access the program uses here.
int GetPlatformId();
// The running system by name and version, then the kernel, and a trailing blank ("Debian GNU/Linux 12
// (bookworm), Linux 6.1.0 "); from /etc/os-release and uname.
QString GetWindowsVersionText();
// A version record's two halves as "a.bb.c.d"; empty when both are 0.
QString FormatFileVersion(std::uint32_t high, std::uint32_t low);
// The version our own modules carry, read through the native library; empty for other files.
QString GetFileVersionText(const QString& path);
// Data tracks are never offered for ripping.
inline bool DataTracksAllowed() { return false; }

}  // namespace quorvel
