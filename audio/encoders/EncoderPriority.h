#pragma once
// The priority of an encoding (the worker thread of an in-process encoder, or the process of a command-line
// one) as the slider sets it, and the frame-counter progress of a command-line encoder.

#include <QString>

#include <cstdint>

namespace quorvel {

// "Highest" ... "Idle" for positions 1..7.
QString PriorityName(int position);
// Gives `thread` (a thread or process id) the priority of `position`. The first request of the highest
// position in a run asks first; Cancel puts `position` back to `oldPosition` and answers -1. Otherwise
// non-zero on success, 0 when the system refused.
long SetEncoderThreadPriority(std::intptr_t thread, int& position, int oldPosition);
// Forgets that the highest-priority question was asked (a new run).
void ResetHighestPriorityQuestion();

// Reads "frame X of Y" from the tail of an encoder's console: the estimated total size and the done ratio.
// Nothing changes when the text has no counter or the total is 0.
void ParseEncoderProgress(const QString& tail, std::int64_t saved, std::int64_t& estimatedTotal, double& ratio);

}  // namespace quorvel
