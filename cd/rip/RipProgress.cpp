/*
 * Paces what a rip shows: position and elapsed time change with each report, while the detailed
 * fields, the main caption and the tray tip follow slower rhythms of their own. What must survive
 * between reports sits in one file-level memory object, so it has to be reset before a new rip or
 * the old slot and caption flag would carry over. A report is read first and then also written to,
 * since the cancel request and the cleared load maximum travel back in it. The finished texts go
 * to the installed rip window, and pending events run last.
 */
#include "cd/rip/RipProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cmath>
#include <limits>

#include "audio/encoders/EncoderSetup.h"
#include "cd/disc/Msf.h"
#include "cd/rip/RipState.h"
#include "cd/rip/RipWindow.h"
#include "foundation/Log.h"
#include "foundation/MainFormLink.h"
#include "foundation/ProgramSettings.h"
#include "foundation/TextUtils.h"
#include "foundation/Texts.h"

namespace quorvel {

namespace {

constexpr int kFullUpdateMs = 500;
constexpr int kCaptionPeriodMs = 4000;
constexpr int kTrayPeriodMs = 1000;
constexpr int kTrayImageA = 16;
constexpr int kTrayImageB = 17;
constexpr int kTextTrack = 1075;
constexpr int kLastFrame = 4;

struct ProgressMemory {
    int frame = 0;
    // Starts at -1 because an elapsed time of zero or more never gives that slot, so the first
    // report is a full one.
    std::int64_t lastFullSlot = -1;
    bool blinkGreen = true;
    bool captionWritten = false;
    int trayImage = kTrayImageA;
    QElapsedTimer sinceTray;
    bool errorLogged = false;
};
ProgressMemory memory;

std::int64_t RoundedOrZero(double value) {
    // Infinite, NaN or larger than 32-bit values become 0 before llround, whose result is
    // unspecified when the value does not fit.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return 0;
    return std::llround(value);
}

}  // namespace

QString SpeedText(std::int32_t hundredths) {
    return QString::number(hundredths / 100.0, 'f', 2) + QStringLiteral(" X");
}

// Assigning a fresh object also invalidates the tray timer, so the first report in tray mode
// updates the icon without waiting.
void ResetRipProgress() { memory = ProgressMemory{}; }

void ProgressInfo(ReportInfo* report) {
    if (!report) return;
    RuntimeState& rt = AppSettings.Runtime;
    RipProgressTexts t;
    LastPeakLevel = report->PeakLevel;
    t.Position = FramesToTimeString(report->SectorsRead, false);
    t.Elapsed = SecondsToText(RoundedOrZero(report->ElapsedMs / 1000.0));
    const std::int64_t slot = report->ElapsedMs / kFullUpdateMs;
    // At most one full update per 500 ms slot: 1234 ms falls in slot 2, and another report at 1400
    // ms is skipped. The start and 100 % (10000) are let through regardless, so the final figures
    // are not lost.
    if (slot != memory.lastFullSlot || report->ElapsedMs == 0 || report->Percent == 10000) {
        t.Full = true;
        if (CurrentEncoder().OnTheFly) {
            t.BlinkOnTheFly = true;
            t.OnTheFlyGreen = memory.blinkGreen;
            memory.blinkGreen = !memory.blinkGreen;
        }
        t.CurrentSpeed = SpeedText(report->CurrentSpeed);
        t.AverageSpeed = SpeedText(report->AverageSpeed);
        LastRipSpeed = static_cast<float>(report->AverageSpeed / 100.0);
        t.Bar = std::clamp(report->Percent, 0, 10000);
        memory.lastFullSlot = slot;
        if (report->Percent > 0) {
            // Percent counts hundredths of a percent, and the factor 1000 makes the result
            // hundredths of a second. 30000 ms at 2500 gives a total of 12000 (120 s) and a rest
            // of 12000 - 3000 = 9000 (90 s).
            const std::int64_t total = RoundedOrZero(static_cast<double>(report->ElapsedMs) / report->Percent * 1000.0);
            const std::int64_t remain = total ? RoundedOrZero(total - report->ElapsedMs / 10.0) : 0;
            t.Total = SecondsToText(RoundedOrZero(total / 100.0));
            t.Remain = SecondsToText(RoundedOrZero(remain / 100.0));
        }
        t.Jitter = QString::number(report->JitterResyncs);
        t.Peak = QString::number(report->PeakLevel * 100.0 / 32768.0, 'f', 1) + QStringLiteral(" %");
        t.ReadTime = SecondsToText(RoundedOrZero(report->ReadTimeMs / 1000.0));
        t.WriteTime = SecondsToText(RoundedOrZero(report->WriteTimeMs / 1000.0));
        t.Load = QString::number(report->MaxLoadPercent) + QStringLiteral(" %");
        t.LoadAtLimit = report->MaxLoadPercent == 100;
        // Cleared in the caller's report only after both load fields have used it, so this maximum
        // is not shown again at the next full update.
        report->MaxLoadPercent = 0;
        t.Overloads = QString::number(report->FullLoadCount);
    }
    // The second half of each 4 s period (2000 to 3999 ms) only rearms the flag; the first report
    // in a first half then writes the caption once.
    if (report->ElapsedMs % kCaptionPeriodMs > kCaptionPeriodMs / 2 - 1) {
        memory.captionWritten = false;
    } else if (!memory.captionWritten) {
        if (MainFormLink* form = MainForm())
            form->SetCaption(form->MainWindowCaption() + QLatin1Char(' ') + rt.StatusTexts[0] + QLatin1Char(' ') +
                             GetText(kTextTrack) + QLatin1Char(' ') + QString::number(rt.CurrentTrackNumber) +
                             QStringLiteral(" - ") + QString::number(report->Percent / 100) + QLatin1Char('%'));
        memory.captionWritten = true;
    }
    report->Abort = rt.StopRip ? -1 : 0;
    // Frame 0 tells the window to leave the disc alone, so the wrapped counter is lifted to 1 and
    // the frames run 1, 2, 3, 4, 1.
    if (memory.frame == 0) memory.frame = 1;
    if (rt.TrayMode == 1) {
        if (!memory.sinceTray.isValid() || memory.sinceTray.elapsed() >= kTrayPeriodMs) {
            memory.sinceTray.start();
            memory.trayImage = memory.trayImage == kTrayImageA ? kTrayImageB : kTrayImageA;
            CurrentRipWindow().UpdateTray(
                memory.trayImage, rt.StatusTexts[0] + QLatin1Char(' ') + QString::number(report->Percent / 100) +
                                      QStringLiteral("% (T") + QString::number(rt.CurrentTrackNumber) +
                                      QStringLiteral(") \"") + rt.RipTargetName + QLatin1Char('"'));
        }
    } else {
        t.AnimationFrame = memory.frame;
    }
    CurrentRipWindow().ShowProgress(t);
    memory.frame = memory.frame >= kLastFrame ? 0 : memory.frame + 1;
    // Events are handled only when the callback runs on the application's own thread. A stop
    // requested here reaches the reader with the next report, as Abort is already set for this
    // one.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();
}

}  // namespace quorvel
