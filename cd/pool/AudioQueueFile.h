#pragma once
// The queue file: the audio pool kept on disk across a restart or a crash. Binary, little-endian: a 256-byte
// header text, the item count, then the items. Texts are a 16-bit length and that many bytes.

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

#include "cd/pool/AudioPool.h"

namespace quorvel {

inline constexpr char kAudioQueueFileName[] = "quorvelaudioqueuetmp.que";
inline constexpr int kAudioQueueVersion = 118;
inline constexpr int kAudioQueueHeaderSize = 256;
// A set-aside file that did not load gets this after its name.
inline constexpr char kAudioQueueBadSuffix[] = ".bad";

// Results of LoadAudioQueue besides 0 (loaded) and the system's error numbers.
inline constexpr int kQueueOtherVersion = 1;
inline constexpr int kQueueDamaged = 1325;

enum class QueueDecode { Loaded, OtherVersion, Damaged };

// The 256 header bytes the writer makes.
std::vector<std::uint8_t> AudioQueueHeader();
std::vector<std::uint8_t> EncodeAudioQueue(const AudioPool& pool);
// Fills `pool` only when the whole file is sound: the header, a count the bytes can hold, every text inside the
// file, every kind 0 or 1, nothing left over.
QueueDecode DecodeAudioQueue(std::span<const std::uint8_t> bytes, AudioPool& pool);

// Writes the file atomically: 0, or the system's error number (the old file then stays as it was).
int SaveAudioQueue(const AudioPool& pool, const QString& path);
// 0 when loaded; kQueueOtherVersion (message 1324) or kQueueDamaged (message 1325) for a file that does not
// load, which is then set aside under its name + ".bad"; else the system's error number, after message 1580
// when the file is there but cannot be read (it is left as it is). The pool is empty unless the file loaded.
int LoadAudioQueue(AudioPool& pool, const QString& path);

}  // namespace quorvel
