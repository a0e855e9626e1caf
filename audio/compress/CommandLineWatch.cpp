/*
 * Polls a running command-line encoder until it exits or a stop is asked for, and turns the growth
 * of its temporary output into labels, a percentage and a speed. WatchCommandLineEncoder owns the
 * loop and one WatchState, which Tick updates from the output file, the capture file and the
 * runtime settings. The size estimate comes from the encoder's console text or from a bit rate,
 * and the percentage follows from it. Stop and priority changes arrive through the shared runtime
 * state and are noticed after a wait.
 */
#include "audio/compress/CommandLineWatch.h"

#include <signal.h>

#include <QDateTime>
#include <QFile>

#include <cmath>

#include "audio/encoders/EncoderPriority.h"
#include "audio/encoders/EncoderSetup.h"
#include "audio/mpeg/FrameHeader.h"
#include "foundation/ExternalProcess.h"
#include "foundation/ProgramSettings.h"
#include "foundation/TextUtils.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "os/ByteReader.h"

namespace quorvel {

namespace {

constexpr int kTextPriorityRefused = 1526;
constexpr int kTextNewPriority = 1527;
// The progress text is an 80 byte window that begins 84 bytes before the end, so the last 4 bytes
// are left out: in a file of 1000 bytes it covers 916 to 995.
constexpr int kCaptureTailOffset = 84;
constexpr int kCaptureTailLength = 80;
constexpr int kGraceMs = 3000;
// CD audio: what the size estimate of a constant bit rate is measured against.
constexpr double kCdBytesPerSecond = 176400;

std::int64_t NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Signal 0 delivers nothing and only tests whether the pid can be signalled. The pid must be
// positive, because kill takes 0 and negative numbers as process groups.
bool Alive(std::int64_t pid) { return pid > 0 && kill(static_cast<pid_t>(pid), 0) == 0; }

struct WatchState {
    std::int64_t Saved = 0;
    std::int64_t Estimate = 0;
    std::int64_t EndTick = 0;
    double Speed = 0;
    int Percent = 0;
    bool HeaderRead = false;
    std::int64_t EncoderId = 0;
};

void SetRateLabels(CompressView* form, int bitRate, int sampleRate, int mode) {
    form->SetLabel(CompressLabel::BitRate, GroupedOrEmpty(bitRate) + QStringLiteral(" Bps"));
    form->SetLabel(CompressLabel::Frequency, GroupedOrEmpty(sampleRate) + QStringLiteral(" Hz"));
    form->SetLabel(CompressLabel::Channel, ChannelModeText(mode));
}

// At 128000 bits per second the output takes 16000 bytes per second, 11.025 times less than CD
// audio, so a source of 52,920,000 bytes is estimated at 4,800,000. With 1,600,000 bytes saved
// after 10 seconds the end lies 30 seconds after the start and the speed is 10 X.
void EstimateFromBitRate(CommandLineRun& run, WatchState& w, CompressView* form, int bitRate, std::int64_t elapsed) {
    if (bitRate <= 0) return;
    w.Estimate = std::llround(static_cast<double>(run.SourceSize) / (kCdBytesPerSecond / (bitRate / 8.0)));
    form->SetLabel(CompressLabel::TargetSize, GroupedNumber(w.Estimate));
    if (w.Saved > 0) w.EndTick = run.StartTickMs + elapsed * w.Estimate / w.Saved;
    if (elapsed > 0 && w.Saved > 0) w.Speed = w.Saved * 8.0 / bitRate / (elapsed / 1000.0);
}

void Tick(CommandLineRun& run, WatchState& w, CompressView* form) {
    const CurrentEncoderInfo& info = CurrentEncoder();
    const std::int64_t elapsed = NowMs() - run.StartTickMs;
    QFile output(run.TempOutput);
    w.Saved = output.exists() ? output.size() : 0;
    form->SetLabel(CompressLabel::Saved, GroupedNumber(w.Saved));
    form->SetLabel(CompressLabel::TimeElapsed, SecondsToText(elapsed / 1000));
    if (info.ReadConsoleProgress && !run.CaptureFile.isEmpty()) {
        // The pid is looked up on each tick until it appears. Cancel, switched off by
        // CompressAudioItem for these encoders, comes back only now that the encoder itself can be
        // signalled.
        if (w.EncoderId == 0) {
            w.EncoderId = CapturedEncoderId(run.CaptureFile);
            if (w.EncoderId != 0) form->SetCancelEnabled(true);
        }
        QFile capture(run.CaptureFile);
        if (capture.open(QIODevice::ReadOnly) && capture.size() > kCaptureTailOffset) {
            capture.seek(capture.size() - kCaptureTailOffset);
            const QString tail = QString::fromLatin1(capture.read(kCaptureTailLength));
            double ratio = 0;
            ParseEncoderProgress(tail, w.Saved, w.Estimate, ratio);
            form->SetLabel(CompressLabel::TargetSize, GroupedNumber(w.Estimate));
        }
    }
    if (w.Saved >= 1) {
        const QString format = info.FormatName.toUpper();
        if (format == QLatin1String("AAC") && info.StreamKind == QLatin1String("Streamed")) {
            SetRateLabels(form, AppSettings.Runtime.CurrentBitRate, AppSettings.Runtime.CurrentSampleRate, 0);
            EstimateFromBitRate(run, w, form, AppSettings.Runtime.CurrentBitRate, elapsed);
        } else if (format == QLatin1String("MP3")) {
            // Kept between ticks, since later ones estimate from it without reading the file
            // again. HeaderRead guards it, so a header left by an earlier run is not used.
            static thread_local MP3FrameInfo frame;
            if (!w.HeaderRead && output.open(QIODevice::ReadOnly)) {
                const QByteArray head = output.read(4);
                // With fewer than four bytes HeaderRead stays false and the next tick tries again.
                if (head.size() == 4) {
                    frame = DecodeFrameHeader(std::span(reinterpret_cast<const std::uint8_t*>(head.constData()), 4));
                    w.HeaderRead = true;
                    if (frame.Bitrate > 0) SetRateLabels(form, frame.Bitrate, frame.SampleRate, frame.ChannelMode);
                }
            }
            if (w.HeaderRead) EstimateFromBitRate(run, w, form, frame.Bitrate, elapsed);
        }
    }
    form->SetLabel(CompressLabel::TimeLength, SecondsToText((w.EndTick - run.StartTickMs) / 1000));
    form->SetLabel(CompressLabel::TimeRemain, SecondsToText((w.EndTick - run.StartTickMs - elapsed) / 1000));
    form->SetLabel(CompressLabel::TimeX, QString::number(w.Speed, 'f', 2) + QStringLiteral(" X"));
    CompressLastSpeed() = static_cast<float>(w.Speed);
    // An output that has outgrown its estimate shows 100, and without an estimate the last
    // percentage stays.
    if (w.Estimate > 0 && w.Saved > 0)
        w.Percent = w.Estimate < w.Saved ? 100 : static_cast<int>(std::lround(100.0 * w.Saved / w.Estimate));
    form->SetProgress(w.Percent);
    ShowCompressStatus(form, w.Percent, true);
}

// The process whose priority the slider sets: the encoder itself, behind the capture program too.
std::int64_t PriorityTarget(const CommandLineRun& run, const WatchState& w) {
    return w.EncoderId != 0 ? w.EncoderId : run.Process->ProcessId();
}

}  // namespace

// The capture file begins with the pid as four little-endian bytes: D2 04 00 00 gives 1234. A file
// that cannot be opened or is still shorter gives 0, which callers take as not known yet.
std::int64_t CapturedEncoderId(const QString& captureFile) {
    if (captureFile.isEmpty()) return 0;
    QFile file(captureFile);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = file.read(4);
    if (head.size() < 4) return 0;
    ByteReader r(head.constData(), 4);
    return r.U32LE();
}

void EndEncoderProcesses(EncoderProcess& process, std::int64_t encoderId) {
    // Behind the capture program the encoder is its own process. Both are asked to end; the capture program
    // passes the request on. An encoder that ignores it is ended outright before the capture program, so
    // that the capture program still collects it and nothing is left over.
    if (Alive(encoderId)) kill(static_cast<pid_t>(encoderId), SIGTERM);
    if (process.ProcessId() > 0 && process.Running()) kill(static_cast<pid_t>(process.ProcessId()), SIGTERM);
    if (process.WaitForExit(kGraceMs)) return;
    if (Alive(encoderId)) kill(static_cast<pid_t>(encoderId), SIGKILL);
    if (process.WaitForExit(kGraceMs)) return;
    process.Terminate(0);
}

int WatchCommandLineEncoder(CommandLineRun& run, CompressView* form) {
    RuntimeState& rt = AppSettings.Runtime;
    WatchState w;
    int remembered = rt.Priorities[2];
    int position = remembered;
    if (SetEncoderThreadPriority(run.Process->ProcessId(), position, remembered) == 0 && position != 4)
        CurrentUserQuestions().ShowMessage(QString(), GetText(kTextPriorityRefused), MessageIcon::Warning);
    if (form) form->SetPriorityPosition(position);
    for (;;) {
        // The wait is also the poll timer, and returns early when the process ends.
        const bool ended = run.Process->WaitForExit(rt.PollInterval > 0 ? rt.PollInterval : 1000);
        // Tested before the exit, so a stopped run gives -1 even if the encoder finished in the
        // same interval.
        if (rt.StopCompress) {
            // The stop may come before a tick has read the pid, and without it only the started
            // process would be signalled.
            if (w.EncoderId == 0) w.EncoderId = CapturedEncoderId(run.CaptureFile);
            EndEncoderProcesses(*run.Process, w.EncoderId);
            return -1;
        }
        if (ended) break;
        if (form) Tick(run, w, form);
        if (rt.Priorities[2] != remembered) {
            int& wanted = rt.Priorities[2];
            const long answer = SetEncoderThreadPriority(PriorityTarget(run, w), wanted, remembered);
            if (answer == 0)
                CurrentUserQuestions().ShowMessage(QString(), GetText(kTextPriorityRefused), MessageIcon::Warning);
            else if (answer > 0 && form)
                form->ShowPriorityNotice(GetText(kTextNewPriority) + QLatin1Char(' ') + PriorityName(wanted));
            // Remembered after a refusal too, otherwise the same message would come back on every
            // poll.
            remembered = wanted;
            if (form) form->SetPriorityPosition(wanted);
        }
    }
    // The output may have grown since the last tick, and a run shorter than one interval gets its
    // only figures here.
    if (form) Tick(run, w, form);
    return run.Process->ExitStatus();
}

}  // namespace quorvel
