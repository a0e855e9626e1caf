/*
 * Formats figures for the compress window and shows the state of a running job.
 * UpdateCompressProgress writes a progress record to the view, passes the percentage to
 * ShowCompressStatus for caption and tray, and hands a stop request back in the record. The
 * command-line watch uses the same status, number and speed functions, so the last speed is shared
 * by both.
 */
#include "audio/compress/CompressProgress.h"

#include <QLocale>

#include <cmath>

#include "audio/mpeg/FrameHeader.h"
#include "foundation/MainFormLink.h"
#include "foundation/ProgramSettings.h"
#include "foundation/TextUtils.h"
#include "os/ByteReader.h"

namespace quorvel {

namespace {

int nextTrayImage = kTrayCompressFirstImage;

// At 42 percent of track 3 the line is the status text followed by 42% (T3) and the target name in
// quotes.
QString StatusLine(int percent) {
    const RuntimeState& r = AppSettings.Runtime;
    return r.StatusTexts[1] + QLatin1Char(' ') + QString::number(percent) + QStringLiteral("% (T") +
           QString::number(r.CurrentTrackNumber) + QStringLiteral(") \"") + r.CompressTargetName + QLatin1Char('"');
}

}  // namespace

void ShowCompressStatus(CompressView* view, int percent, bool caption) {
    if (caption)
        if (MainFormLink* main = MainForm())
            main->SetCaption(main->MainWindowCaption() + QStringLiteral(" - ") + StatusLine(percent));
    if (view && AppSettings.Runtime.TrayMode == 1) {
        view->UpdateTray(nextTrayImage, StatusLine(percent) + QLatin1Char(' '));
        // Moves on one image per update and starts over after the last. The position is kept
        // between jobs.
        nextTrayImage = nextTrayImage >= kTrayCompressLastImage ? kTrayCompressFirstImage : nextTrayImage + 1;
    }
}

// Returns a reference to one static value, so callers both read it and assign to it through the
// call.
float& CompressLastSpeed() {
    static float speed = 0;
    return speed;
}

QString GroupedNumber(std::int64_t value) {
    QLocale c = QLocale::c();
    // Qt's C locale leaves group separators out unless told otherwise. The default options bring
    // them back, so 1234567 reads 1,234,567 whatever the user's locale.
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(static_cast<qlonglong>(value));
}

QString GroupedOrEmpty(std::int64_t value) { return value == 0 ? QString() : GroupedNumber(value); }

void UpdateCompressProgress(CompressProgress& p) {
    CompressView* view = p.ProgressForm;
    if (view) {
        // Mode 0 fills in the opening values and resets the speed; other modes show the running
        // ones.
        if (p.Mode == 0) {
            view->SetLabel(CompressLabel::BitRate, p.VBRQuality != 0
                                                       ? QStringLiteral("VBR ") + QString::number(p.VBRQuality)
                                                       : GroupedOrEmpty(p.BitRate) + QStringLiteral(" Bps"));
            view->SetLabel(CompressLabel::Frequency, GroupedOrEmpty(p.SampleRate) + QStringLiteral(" Hz"));
            view->SetLabel(CompressLabel::Channel, ChannelModeText(p.ChannelMode));
            view->SetLabel(CompressLabel::TargetSize, GroupedNumber(p.EstimatedBytes));
            view->SetProgress(p.Percent);
            CompressLastSpeed() = 0;
        } else {
            view->SetLabel(CompressLabel::TargetSize, GroupedNumber(p.EstimatedBytes));
            view->SetLabel(CompressLabel::Saved, GroupedNumber(p.WrittenBytes));
            ByteReader format(p.InputFormat.data(), p.InputFormat.size());
            // As in a WAV format chunk, tag, channels and sample rate fill the first eight bytes
            // and the average bytes per second follow.
            format.Skip(8);
            const std::uint32_t averageBytes = format.U32LE();
            // A source of 17,640,000 bytes at 176,400 per second lasts 100 seconds, so an estimate
            // of 2,000,000 bytes shows 160 Kb/s. The tests keep both divisors above zero.
            if (p.VBRQuality != 0 && averageBytes != 0 && p.SourceBytes > 0) {
                const double seconds = static_cast<double>(p.SourceBytes) / averageBytes;
                const double kbps = static_cast<double>(p.EstimatedBytes) / seconds / 1000 * 8;
                view->SetLabel(CompressLabel::BitRate, QString::number(std::lround(kbps)) +
                                                           QStringLiteral(" Kb/s (VBR ") +
                                                           QString::number(p.VBRQuality) + QLatin1Char(')'));
            }
            view->SetLabel(CompressLabel::TimeElapsed, SecondsToText(p.ElapsedSeconds));
            view->SetLabel(CompressLabel::TimeLength, SecondsToText(p.TotalSeconds));
            if (p.TotalSeconds > 0)
                view->SetLabel(CompressLabel::TimeRemain, SecondsToText(p.TotalSeconds - p.ElapsedSeconds));
            // The speed arrives in hundredths: 1250 is shown as 12.50 X.
            CompressLastSpeed() = static_cast<float>(p.Speed100) / 100.0f;
            view->SetLabel(CompressLabel::TimeX, QString::number(CompressLastSpeed(), 'f', 2) + QStringLiteral(" X"));
            view->SetProgress(p.Percent);
        }
        ShowCompressStatus(view, p.Percent, p.Mode == 1);
    }
    // Outside the test for a view, so a stop also reaches an encoder that runs without a window.
    p.Abort = AppSettings.Runtime.StopCompress;
}

}  // namespace quorvel
