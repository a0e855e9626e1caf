#pragma once
// The reader's progress callback during a rip: turns each report into the rip window's texts, the main
// window's caption and the tray tip, and hands the cancel request back to the reader.

#include <QString>

#include "KorvaneACM.h"

namespace quorvel {

void ProgressInfo(ReportInfo* report);
// Starts the callback's memory afresh for a new rip (animation, update slots, caption).
void ResetRipProgress();

// "12.34 X" as the speed labels show it.
QString SpeedText(std::int32_t hundredths);

}  // namespace quorvel
