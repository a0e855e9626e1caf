// Korvane_ReadCDDASectors: checks the request, starts the output, runs the strategy the request names and
// finishes the output with the drive switched back.
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "KorvaneACM.h"
#include "cdda/Jitter.h"
#include "cdda/LiveReport.h"
#include "cdda/ReadContext.h"
#include "cdda/Reader.h"
#include "cdda/RunTail.h"
#include "scsi/Transport.h"

namespace korvane {

namespace {

// The WAV sizes are 32-bit: the range must fit them (a whole disc does, many times over).
constexpr std::int64_t kMaxRangeSectors = (0xFFFFFFFFll - kWavHeaderBytes) / kSectorBytes;
// A sector of overlap and room for the two-sector search window behind it.
constexpr std::int32_t kMinJitterSectorsPerRead = 3;

bool Sensible(const CDDAReadRequest& r) {
    if (r.ReadMode > CDDA_MODE_BURST_CACHE) return false;
    if (r.StartSector < 0 || r.EndSector < r.StartSector) return false;
    if (static_cast<std::int64_t>(r.EndSector) - r.StartSector > kMaxRangeSectors) return false;
    if (r.SectorsPerRead < 1 || r.SectorsPerRead > CDDA_MAX_SECTORS_PER_READ) return false;
    if (r.ReadMode == CDDA_MODE_BURST_CACHE && (r.BufferCount < 1 || r.BufferCount > CDDA_MAX_BUFFERS)) return false;
    if (r.NoFile != 1 && std::memchr(r.OutputPath, '\0', sizeof r.OutputPath) == nullptr) return false;
    return true;
}

std::int32_t Read(CDDAReadRequest& request, CDDAProgressCallback callback, EncoderSettings* settings) {
    SetStartAnchor(CDDA_START_LONE);
    if (!Sensible(request)) return CDDA_BAD_REQUEST;
    std::memset(request.PeakMax, 0, sizeof request.PeakMax);
    std::memset(request.PeakMin, 0, sizeof request.PeakMin);

    ReadTarget target;
    target.adapter = request.Adapter;
    target.target = request.Target;
    target.lun = request.Lun;
    target.posting = request.UsePosting == 1;
    std::unique_ptr<ReadContext> c(new (std::nothrow) ReadContext(request, callback, target));
    if (!c) return CDDA_NO_MEMORY;
    c->total = request.EndSector - request.StartSector;
    c->perRead = request.SectorsPerRead;
    if (request.ReadMode == CDDA_MODE_JITTER) {
        // The match searches the last 2 x overlap sectors (and a sector of alignment) of what was written, and a
        // block must reach past that window. Without a sector of overlap no block could ever be matched, so
        // the overlap is held between one sector and what a block allows, and a block holds three at least.
        c->perRead = std::max(c->perRead, kMinJitterSectorsPerRead);
        c->overlap = std::clamp<std::int32_t>(request.JitterOverlap, 1, (c->perRead - 1) / 2);
    }

    std::int32_t result = CDDA_OK;
    if (request.OnTheFly == 1) result = c->output.StartEncoder(settings);
    if (result == CDDA_OK && request.NoFile != 1)
        result = c->output.OpenFile(request.OutputPath, request.WriteInPlace == 1);
    if (result != CDDA_OK) {
        result = c->output.Finish(result, false);
        ReportInfo none{};
        EndLiveReport(none);
        return result;
    }
    c->output.AnalysePeaks(request.AnalysePeaks == 1);

    BeginLiveReport();
    bool keepFile = true;
    if (c->total > 0) {
        target.send = BoundTransport();
        c->target = target;
        if (!target.send) {
            result = CDDA_READ_FAILED;
        } else if (request.SetBlockLength == 1 && !c->SwitchToRawBlocks()) {
            result = c->Aborted() ? CDDA_ABORTED : CDDA_BLOCK_LENGTH;
            keepFile = false;
        }
    }
    if (result == CDDA_OK && c->total > 0) {
        switch (request.ReadMode) {
            case CDDA_MODE_SIMPLE:
                result = ReadSimple(*c);
                break;
            case CDDA_MODE_BURST:
                result = ReadBurst(*c, 2, false);
                break;
            case CDDA_MODE_JITTER:
                result = ReadJitterCorrected(*c);
                break;
            default:
                result = ReadBurst(*c, request.BufferCount, true);
                break;
        }
    }
    if (result == CDDA_NO_MEMORY) keepFile = false;
    c->Retire();
    // A drive that stopped answering would only hold the read up once more.
    if (c->DriveAnswers()) c->RestoreBlockLength();
    result = c->output.Finish(result, keepFile);

    const std::int32_t* cells = c->output.PeakCells();
    std::memcpy(request.PeakMax, cells, sizeof request.PeakMax);
    std::memcpy(request.PeakMin, cells + 4, sizeof request.PeakMin);
    c->report.PeakLevel = c->output.PeakLevel();
    if (result == CDDA_OK) {
        c->report.SectorsRead = c->total;
        c->report.Percent = 10000;
    }
    c->report.Abort = Live().cells[kAbortCell].load();
    c->report.MaxLoadPercent = Live().cells[kMaxLoadCell].load();
    // Only a jitter-corrected read that succeeded leaves an end to continue from; a failed one leaves the end
    // of the read before, so that the same range may be tried again.
    if (request.ReadMode == CDDA_MODE_JITTER && result == CDDA_OK) {
        if (c->endTail.empty()) {
            ForgetRunTail();
        } else {
            RunTail tail;
            tail.adapter = request.Adapter;
            tail.target = request.Target;
            tail.lun = request.Lun;
            tail.endSector = request.EndSector;
            tail.frames = std::move(c->endTail);
            KeepRunTail(std::move(tail));
        }
    }
    SetStartAnchor(c->startAnchor);
    EndLiveReport(c->report);
    return result;
}

}  // namespace

}  // namespace korvane

extern "C" KORVANE_API int32_t Korvane_ReadCDDASectors(CDDAReadRequest* request, CDDAProgressCallback callback,
                                                       struct EncoderSettings* settings) {
    if (!request) return CDDA_BAD_REQUEST;
    try {
        return korvane::Read(*request, callback, settings);
    } catch (const std::bad_alloc&) {
        return CDDA_NO_MEMORY;
    } catch (...) {
        return CDDA_READ_FAILED;
    }
}

extern "C" KORVANE_API int32_t Korvane_ReadCDDASectorsGetInfo(ReportInfo* info) {
    if (!info) return 0;
    korvane::LiveReport& live = korvane::Live();
    if (!live.running.load()) {
        std::memset(info, 0, sizeof *info);
        return 0;
    }
    korvane::RequestAbort(info->Abort);
    const std::int32_t restartFrom = info->MaxLoadPercent;
    korvane::CopyCells(live.cells, info);
    live.cells[korvane::kMaxLoadCell].store(restartFrom);
    return KORVANE_TRUE;
}

extern "C" KORVANE_API int32_t Korvane_ReadCDDASectorsGetFinalInfo(ReportInfo* info) {
    if (!info) return 0;
    korvane::LiveReport& live = korvane::Live();
    if (live.running.load() || !live.haveFinal.load()) {
        std::memset(info, 0, sizeof *info);
        return 0;
    }
    korvane::CopyCells(live.finalCells, info);
    return KORVANE_TRUE;
}
