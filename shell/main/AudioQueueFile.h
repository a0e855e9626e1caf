#pragma once
// The audio pool's queue file between runs. Start-up loads it before the user can change the pool and leaves
// it where it is; from then on the pool keeps it true to itself, and the shut-down writes it once more.

namespace quorvel {

// True when a queue file was there and loaded into the pool. The file stays as it was. A file another running
// copy holds, or one that cannot be read, is left alone for the whole run, and the user is told.
bool RestoreAudioQueue();
// Writes the pool to the queue file, or removes the file when the pool is empty.
void SaveAudioQueue();

}  // namespace quorvel
