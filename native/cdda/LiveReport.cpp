/*
 * Passes a reader's progress between threads as atomic 32-bit cells, one for each word of
 * ReportInfo. BeginLiveReport zeroes them, PublishLiveReport refreshes them and returns the abort
 * request, and EndLiveReport stores the last report apart. Publishing skips the abort and
 * highest-load cells, which RequestAbort and RaiseMaxLoad own. Only single cells are atomic, so a
 * copy made meanwhile can mix two reports.
 */
#include "cdda/LiveReport.h"

#include <cstring>

namespace korvane {

namespace {

void ToCells(const ReportInfo& report, std::int32_t* out) { std::memcpy(out, &report, sizeof report); }

static_assert(sizeof(ReportInfo) == kReportCells * sizeof(std::int32_t));

}  // namespace

LiveReport& Live() {
    // Never destroyed: a reader thread may still publish while the process exits.
    static auto* live = new LiveReport;
    return *live;
}

void BeginLiveReport() {
    LiveReport& l = Live();
    l.haveFinal.store(false);
    for (auto& cell : l.cells) cell.store(0);
    l.running.store(true);
}

std::int32_t PublishLiveReport(const ReportInfo& report) {
    LiveReport& l = Live();
    std::int32_t cells[kReportCells];
    ToCells(report, cells);
    for (int i = 0; i < kReportCells; ++i)
        if (i != kAbortCell && i != kMaxLoadCell) l.cells[i].store(cells[i], std::memory_order_relaxed);
    return l.cells[kAbortCell].load();
}

std::int32_t RaiseMaxLoad(std::int32_t load) {
    auto& cell = Live().cells[kMaxLoadCell];
    std::int32_t seen = cell.load();
    // A failed exchange reloads `seen`, so the loop ends once another thread has stored a higher
    // load.
    while (load > seen && !cell.compare_exchange_weak(seen, load)) {
    }
    return load > seen ? load : seen;
}

void RequestAbort(std::int32_t value) { Live().cells[kAbortCell].store(value); }

void EndLiveReport(const ReportInfo& report) {
    LiveReport& l = Live();
    std::int32_t cells[kReportCells];
    ToCells(report, cells);
    for (int i = 0; i < kReportCells; ++i) l.finalCells[i].store(cells[i]);
    // Set after the final cells, so whoever sees it finds them filled.
    l.haveFinal.store(true);
    l.running.store(false);
}

void CopyCells(const std::atomic<std::int32_t>* from, ReportInfo* to) {
    std::int32_t cells[kReportCells];
    for (int i = 0; i < kReportCells; ++i) cells[i] = from[i].load();
    std::memcpy(to, cells, sizeof cells);
}

}  // namespace korvane
