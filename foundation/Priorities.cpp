/*
 * Maps thread priorities, list positions and nice values through one seven-row table, so a change
 * to a row reaches every lookup.
 */
#include "foundation/Priorities.h"

#include <array>

namespace quorvel {

namespace {

struct PriorityRow {
    int priority;
    int nice;
};

// Index 0 is position 1.
constexpr std::array<PriorityRow, 7> kPositions{{{15, -20}, {2, -10}, {1, -5}, {0, 0}, {-1, 5}, {-2, 10}, {-15, 19}}};

}  // namespace

// Priority 0 sits at index 3 and gives 4.
int PriorityToListIndex(int priority) {
    for (std::size_t i = 0; i < kPositions.size(); ++i)
        if (kPositions[i].priority == priority) return static_cast<int>(i) + 1;
    return 0;
}

int ListIndexToPriority(int position) {
    if (position < 1 || position > static_cast<int>(kPositions.size())) return 0;
    return kPositions[static_cast<std::size_t>(position - 1)].priority;
}

// An unknown value such as 7 gives 0, the same as normal.
int PriorityToNice(int priority) {
    for (const PriorityRow& row : kPositions)
        if (row.priority == priority) return row.nice;
    return 0;
}

}  // namespace quorvel
