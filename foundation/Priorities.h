#pragma once
// Thread priorities as the user sees them: positions 1 (time critical) to 7 (idle) of a list, 4 being normal.

namespace quorvel {

// The position of a thread-priority value (15, 2, 1, 0, -1, -2, -15); 0 for any other value.
int PriorityToListIndex(int priority);
// The thread-priority value of a position; 0 (normal) for position 4 and for any position outside 1..7.
int ListIndexToPriority(int position);
// The nice value that stands for a thread-priority value here. Raising a priority above normal needs a right an
// ordinary user lacks, so callers must expect that to fail.
int PriorityToNice(int priority);

}  // namespace quorvel
