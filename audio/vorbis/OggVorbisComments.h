#pragma once
// Ogg Vorbis comments, read into a tag. Comments are UTF-8; the keys are compared in upper case.

#include <QString>

#include <cstdint>
#include <span>

namespace quorvel {

class TAG;

// Parses a comment header packet given without its type byte. False unless it starts with "vorbis" and
// every length in it fits the packet.
bool ReadVorbisComment(std::span<const std::uint8_t> packet, TAG& tag);
// Reads the comment header of an Ogg Vorbis file into `tag`. False when the file has none that can be read.
bool ReadOggVorbisComments(const QString& path, TAG& tag);
// The four-digit year a DATE value holds, 0 when it holds none.
int YearOfDate(const QString& value);

}  // namespace quorvel
