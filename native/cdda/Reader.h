#pragma once
// The CDDA reader's internals that its tests reach.

namespace korvane {

// How long a read may take before it counts as failed (10 s; tests shorten it).
void SetCompletionTimeoutForTesting(int milliseconds);

}  // namespace korvane
