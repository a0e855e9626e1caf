#pragma once
// The progress record of the read in progress, shared with other threads cell by cell (each cell an atomic
// 32-bit value), the running flag, and the final record of the last read that ended.

#include <atomic>
#include <cstdint>

#include "KorvaneACM.h"

namespace korvane {

constexpr int kReportCells = 16;
constexpr int kAbortCell = 4;
constexpr int kMaxLoadCell = 14;

struct LiveReport {
    std::atomic<std::int32_t> cells[kReportCells] = {};
    std::atomic<bool> running{false};
    std::atomic<std::int32_t> finalCells[kReportCells] = {};
    std::atomic<bool> haveFinal{false};
};

LiveReport& Live();

// A read starts: every cell zero, no final record, running.
void BeginLiveReport();
// Publishes the reader's record, except the caller-owned abort cell; returns the abort request.
std::int32_t PublishLiveReport(const ReportInfo& report);
// Raises the live maximum load (which a caller of GetInfo may have restarted) and returns it.
std::int32_t RaiseMaxLoad(std::int32_t load);
void RequestAbort(std::int32_t value);
// A read ends: the record becomes the final one and the running flag is cleared.
void EndLiveReport(const ReportInfo& report);

void CopyCells(const std::atomic<std::int32_t>* from, ReportInfo* to);

}  // namespace korvane
