// The one block loop of the in-process encoders. The plug-in's calls and the blocks run on a worker thread,
// whose priority the slider governs; the window thread meanwhile shows progress once a second, passes on a
// stop and applies priority changes, so the window stays live.

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "audio/encoders/EncoderPriority.h"
#include "audio/encoders/FrontEnd.h"
#include "audio/files/FileAccess.h"
#include "desktop/Wait.h"
#include "foundation/Log.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "os/Event.h"

namespace quorvel {

namespace {

constexpr int kTextPriorityRefused = 1526;
constexpr int kTextNewPriority = 1527;
constexpr int kDefaultPollMs = 1000;

// What the worker and the window thread share; the worker writes the outcome before it signals `Done`.
struct LoopShared {
    std::atomic<std::int64_t> Read{0};
    std::atomic<std::int64_t> Written{0};
    std::atomic<bool> Stop{false};
    std::atomic<long> ThreadId{0};
    EventHandle Ready = kNoEvent;
    EventHandle Go = kNoEvent;
    EventHandle Done = kNoEvent;
    EncoderResultCode Result = kEncoderOk;
    bool Stopped = false;
};

// A plug-in answers a failed write of its output like any other failure; the write's error is still in errno
// of this thread when the call returns. These errors mean the output had no room.
bool OutputHadNoRoom() { return errno == ENOSPC || errno == EDQUOT || errno == EFBIG; }

void Log(const FrontEndDescription& d, const char* what) {
    if (d.LogName) LogWrite(kLogCompress, QLatin1String(what).arg(QLatin1String(d.LogName)), 5);
}

// The worker: the plug-in from its initialiser to its release, and every block in between.
void EncodeOnWorker(const FrontEndDescription& d, EncodeJob& job, LoopShared& shared) {
    shared.ThreadId = static_cast<long>(syscall(SYS_gettid));
    SetEvent(shared.Ready);
    WaitEvent(shared.Go, -1);

    EncoderSettings& s = job.Settings;
    PlugInOperations ops{};
    PlugInInstance slot = nullptr;
    const PlugInInitProc init = QuorvelGetPlugInIniter(d.IniterName);
    if (!init || init(&ops, &slot, &s) != 0) {
        shared.Result = d.InitFailure;
        return;
    }
    EncoderResultCode result = kEncoderOk;
    if (ops.SetUp(&slot, &s) != 0) {
        result = d.SetUpFailure;
    } else if (ops.StartEncode(&slot, &s) != 0) {
        result = d.StartFailure;
    } else {
        AudioFileHandle source;
        const WavLayout& w = job.Layout;
        std::int64_t remaining = w.DataEnd - w.DataStart;
        std::int64_t offset = w.DataStart - 1;
        std::int64_t blockBytes = w.BytesPerSecond;
        if (d.MaxBlockBytes > 0) blockBytes = std::min<std::int64_t>(blockBytes, d.MaxBlockBytes);
        blockBytes -= blockBytes % std::max(1, w.BlockAlign);
        std::vector<std::uint8_t> block(static_cast<std::size_t>(std::max<std::int64_t>(blockBytes, 1)));
        if (!source.Open(job.SourcePath, AudioFileHandle::Mode::Read)) result = kEncoderProcessingFailed;
        Log(d, "Entering %1 encoder loop.");
        while (result == kEncoderOk && remaining > 0) {
            if (shared.Stop) {
                shared.Stopped = true;
                if (!d.StopEndsNormally) result = kEncoderUserAbort;
                break;
            }
            const std::int64_t length = std::min(remaining, blockBytes);
            const std::span<std::uint8_t> bytes(block.data(), static_cast<std::size_t>(length));
            // A source that ends early was changed under us: its audio is not all there.
            if (!source.ReadInto(offset, bytes)) {
                result = kEncoderProcessingFailed;
                break;
            }
            offset += length;
            remaining -= length;
            shared.Read += length;
            errno = 0;
            const std::int32_t n = ops.EncodeBlock(&slot, bytes.data(), static_cast<std::int32_t>(length), &s);
            if (n < 0 || (d.AnyNonZeroRefuses && n != 0)) {
                result = OutputHadNoRoom() ? kEncoderOutputFull : kEncoderProcessingFailed;
                break;
            }
            shared.Written += n;
        }
        Log(d, "%1 is clearing buffers.");
    }
    // The plug-in is always ended and released, also after a failure, so it never stays open; a failure of
    // either leaves the output unfinished, which fails the job.
    errno = 0;
    const std::int32_t end = ops.EndEncode ? ops.EndEncode(&slot, &s) : 0;
    const bool endHadNoRoom = end != 0 && OutputHadNoRoom();
    errno = 0;
    const std::int32_t deinit = ops.DeInit ? ops.DeInit(&slot, &s) : 0;
    const bool deinitHadNoRoom = deinit != 0 && OutputHadNoRoom();
    if (result == kEncoderOk && end != 0) result = endHadNoRoom ? kEncoderOutputFull : d.EndFailure;
    if (result == kEncoderOk && deinit != 0) result = deinitHadNoRoom ? kEncoderOutputFull : d.DeInitFailure;
    shared.Result = result;
}

// The progress of one wall-clock second.
void ReportProgress(EncodeJob& job, const LoopShared& shared, std::int64_t elapsed) {
    CompressProgress& p = job.Progress;
    const std::int64_t read = shared.Read, written = shared.Written;
    p.Mode = 1;
    p.WrittenBytes = written;
    p.ReadBytes = read;
    p.ElapsedSeconds = elapsed;
    if (read > 0 && elapsed > 0)
        p.TotalSeconds = std::llround(static_cast<double>(p.SourceBytes) / static_cast<double>(read) * elapsed);
    if (p.SourceBytes > 0)
        p.Percent =
            read >= p.SourceBytes
                ? 100
                : static_cast<int>(std::lround(100.0 * static_cast<double>(read) / static_cast<double>(p.SourceBytes)));
    if (p.Percent > 0 && p.VBRQuality != 0) p.EstimatedBytes = std::llround(written * 100.0 / p.Percent);
    if (elapsed > 0 && job.Layout.BytesPerSecond > 0)
        p.Speed100 =
            std::llround(static_cast<double>(read) / job.Layout.BytesPerSecond / static_cast<double>(elapsed) * 100);
    UpdateCompressProgress(p);
}

// A priority change from the slider, applied to the worker.
void ApplyPriority(const LoopShared& shared, int& remembered, CompressView* form, bool always) {
    int& wanted = AppSettings.Runtime.Priorities[2];
    if (!always && wanted == remembered) return;
    const long answer = SetEncoderThreadPriority(shared.ThreadId, wanted, remembered);
    if (answer == 0) {
        CurrentUserQuestions().ShowMessage(QString(), GetText(kTextPriorityRefused), MessageIcon::Warning);
    } else if (answer > 0 && !always && form) {
        form->ShowPriorityNotice(GetText(kTextNewPriority) + QLatin1Char(' ') + PriorityName(wanted));
    }
    remembered = wanted;
    if (form) form->SetPriorityPosition(wanted);
}

}  // namespace

EncoderResultCode RunFrontEnd(const FrontEndDescription& d, const QString& source, const QString& destination,
                              CompressView* form) {
    Log(d, "Entering %1 compression.");
    DebugStep = 100;
    EncodeJob job;
    job.SourcePath = source;
    {
        AudioFileHandle file;
        if (!file.Open(source, AudioFileHandle::Mode::Read) || !ReadWavHeader(file, job.Layout))
            return kEncoderInitFailed;
    }
    DebugStep = 101;
    const WavLayout& w = job.Layout;
    // Anything but 8- or 16-bit PCM in one or two channels would be encoded as noise.
    const bool pcm = w.FormatTag == kWavFormatPcm && (w.Channels == 1 || w.Channels == 2) &&
                     (w.BitsPerSample == 16 || (w.BitsPerSample == 8 && !d.Only16Bit)) &&
                     w.BlockAlign == w.Channels * w.BitsPerSample / 8 &&
                     w.BytesPerSecond == w.SampleRate * w.BlockAlign;
    if (!pcm) return kEncoderFormatNotSupported;
    job.OutputFile = destination.toUtf8();
    job.Settings.OutputFile = job.OutputFile.constData();
    job.Settings.InputRate = w.SampleRate;
    job.Settings.InputBits = w.BitsPerSample;
    job.Settings.InputChannels = w.Channels;
    job.Progress.SourceBytes = w.DataEnd - w.DataStart;
    job.Progress.ProgressForm = form;
    DebugStep = 102;
    if (const EncoderResultCode refused = d.Configure(job); refused != kEncoderOk) return refused;
    if (job.UseOptions) job.Settings.Options = reinterpret_cast<std::intptr_t>(&job.Options);
    job.Progress.Mode = 0;
    UpdateCompressProgress(job.Progress);

    LoopShared shared;
    shared.Ready = CreateEvent();
    shared.Go = CreateEvent();
    shared.Done = CreateEvent();
    if (shared.Ready == kNoEvent || shared.Go == kNoEvent || shared.Done == kNoEvent) {
        for (EventHandle e : {shared.Ready, shared.Go, shared.Done}) CloseEvent(e);
        return kEncoderHandles;
    }
    std::thread worker([&] {
        EncodeOnWorker(d, job, shared);
        SetEvent(shared.Done);
    });
    WaitEvent(shared.Ready, -1);
    DebugStep = 104;
    int remembered = AppSettings.Runtime.Priorities[2];
    ApplyPriority(shared, remembered, form, true);
    AppSettings.Runtime.EncoderThread = shared.ThreadId;
    // A stop asked while the stream was being described is the worker's first news.
    if (AppSettings.Runtime.StopCompress) shared.Stop = true;
    SetEvent(shared.Go);

    const auto start = std::chrono::steady_clock::now();
    std::int64_t lastSecond = 0;
    for (;;) {
        const int poll = AppSettings.Runtime.PollInterval > 0 ? AppSettings.Runtime.PollInterval : kDefaultPollMs;
        const bool done = WaitForEvent(shared.Done, poll);
        const std::int64_t elapsed =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
        if (done) break;
        if (elapsed != lastSecond) {
            lastSecond = elapsed;
            ReportProgress(job, shared, elapsed);
        }
        if (AppSettings.Runtime.StopCompress || job.Progress.Abort) shared.Stop = true;
        ApplyPriority(shared, remembered, form, false);
    }
    worker.join();
    for (EventHandle e : {shared.Ready, shared.Go, shared.Done}) CloseEvent(e);
    AppSettings.Runtime.EncoderThread = 0;
    if (shared.Result == kEncoderOk || shared.Stopped) {
        const std::int64_t elapsed =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
        ReportProgress(job, shared, std::max<std::int64_t>(elapsed, 1));
    }
    DebugStep = 118;
    return shared.Result;
}

}  // namespace quorvel
