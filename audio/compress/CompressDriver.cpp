/*
 * Makes one encoded file from one WAV file and answers whether that worked. RunCompressAudioItem
 * puts silence removal before CompressAudioItem and a hook after it; CompressAudioItem checks
 * encoder, folder and header, gets a temporary output, normalises if asked, runs an in-process or
 * command-line encoder, then tags, dates and places the result. The steps share
 * AppSettings.Runtime: once StopCompress is set there, by a cancel, a stopped normalisation or a
 * rename given up, the source is kept. Hooks have to be installed before the items they are meant
 * for.
 */
#include "audio/compress/CompressDriver.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>

#include "audio/compress/CommandLineWatch.h"
#include "audio/compress/EncoderResult.h"
#include "audio/compress/OutputNames.h"
#include "audio/encoders/EncoderSetup.h"
#include "audio/encoders/FrontEnd.h"
#include "audio/files/FileAccess.h"
#include "audio/naming/NamePatterns.h"
#include "audio/naming/TagInfo.h"
#include "audio/normalise/Normalise.h"
#include "audio/wav/SilenceTrim.h"
#include "audio/wav/WavExtendedInfo.h"
#include "foundation/ExternalProcess.h"
#include "foundation/FileChecks.h"
#include "foundation/FileNames.h"
#include "foundation/Log.h"
#include "foundation/MainFormLink.h"
#include "foundation/Paths.h"
#include "foundation/ProgramSettings.h"
#include "foundation/StaleTemporaries.h"
#include "foundation/TextUtils.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "os/AtomicFile.h"

namespace quorvel {

namespace {

constexpr int kTextAcmInvalid = 1299;
constexpr int kTextConfigure = 1155;
constexpr int kTextCannotExecute = 1531;
constexpr int kTextFileAccess = 1288;
constexpr int kTextNormalize = 1273;
constexpr int kTextProcessingFailed = 1204;
constexpr int kTextOutputFull = 1539;
// The exit status of the suite's command-line encoders when their output had no room (a full disk, a quota, a
// file-size limit); other programs are told apart from it by nothing but their status.
constexpr int kExitOutputFull = 28;
constexpr int kIdlePriority = -15;

// Both hooks may stay empty. Without an erase hook nobody is asked and the source may be erased.
std::function<void()> afterCompressHook;
std::function<bool(const QString&)> beforeSourceEraseHook;
// Set while a command-line encoder runs, so that CancelCompression, which takes no arguments, can
// find the encoder's pid.
QString currentCaptureFile;

void Log(const QString& text, int level) { LogWrite(kLogCompress, text, level); }
void ShowError(const QString& text) { CurrentUserQuestions().ShowMessage(QString(), text, MessageIcon::Error); }

// The form may be null throughout this code, which lets an item be compressed without a window.
void SetLabel(CompressView* form, CompressLabel label, const QString& text) {
    if (form) form->SetLabel(label, text);
}

// The prefix of an in-process encoder's messages and the name its log line gives it.
struct ResultWording {
    const char* Driver;
    const char* Prefix;
    const char* LogName;
    bool LogsAbort;
};
// The first column must match the encoder name exactly, case included. A name without a row makes
// RunInProcess refuse the run, so a new in-process encoder needs one here.
constexpr ResultWording kWordings[] = {
    {"Windows", "Windows ACM ", "Windows ACM", true}, {"BladeDLL", "BladeDLL ", "BladeDLL", true},
    {"LameDLL", "LameDLL ", "LameDLL", true},         {"Ogg Vorbis", "LameDLL ", "LameDLL", true},
    {"MSAudio", "MSAUDIO ", "MSAudio", false},        {"Xing", "Xing ", "Xing", false},
};

const ResultWording* WordingOf(const QString& name) {
    for (const ResultWording& w : kWordings)
        if (name == QLatin1String(w.Driver)) return &w;
    return nullptr;
}

// Replaces %i %o %I %O in one pass over the text: what a replacement brings in is never looked at again.
QString ReplacePlaceholdersOnce(const QString& text, const QString& i, const QString& o, const QString& I,
                                const QString& O) {
    QString out;
    for (qsizetype k = 0; k < text.size(); ++k) {
        // With a source named a%o.wav the text %i becomes a%o.wav and stays so; replacing one
        // placeholder after the other would put the output path into the middle of that name.
        if (text[k] == QLatin1Char('%') && k + 1 < text.size()) {
            const QChar c = text[k + 1];
            const QString* value = c == QLatin1Char('i')   ? &i
                                   : c == QLatin1Char('o') ? &o
                                   : c == QLatin1Char('I') ? &I
                                   : c == QLatin1Char('O') ? &O
                                                           : nullptr;
            if (value) {
                out += *value;
                // Steps over the letter as well, since the value has taken the place of both
                // characters.
                ++k;
                continue;
            }
        }
        // An unknown pair or a percent sign at the end is copied as it stands. Only one character
        // is taken, so in %%i the second percent sign still begins a placeholder.
        out += text[k];
    }
    return out;
}

// Flushes a finished output to disk before it takes its final name.
bool FlushFile(const QString& path) {
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even when fsync
    // failed. An error from either one counts as a failed flush.
    return close(fd) == 0 && synced;
}

// Existence alone is not enough, because an encoder can fail and still leave an empty file behind.
bool NonEmptyFile(const QString& path) {
    QFileInfo info(path);
    return info.exists() && info.isFile() && info.size() > 0;
}

// The in-process encoder's run and its message.
bool RunInProcess(const QString& name, const QString& source, const QString& temp, CompressView* form) {
    const FrontEndDescription* d = FindFrontEnd(name);
    const ResultWording* wording = WordingOf(name);
    if (!d || !wording) {
        Log(QStringLiteral("FAIL Unknown compressor. This must not happend."), 1);
        ShowError(QStringLiteral("(Unknow compressor) This must not happend!! Code:1\r\nPlease report to author."));
        return false;
    }
    DebugStep = 13;
    const EncoderResultCode code = RunFrontEnd(*d, source, temp, form);
    DebugStep = 14;
    // Handled ahead of the other codes so that a user's own abort brings up no error box.
    if (code == kEncoderUserAbort) {
        if (wording->LogsAbort) Log(QStringLiteral("User abort."), 4);
        return false;
    }
    if (code != kEncoderOk) {
        // A code that has no text shows no box, but it is still logged below and still fails the
        // item.
        if (const int id = EncoderResultTextId(code); id != 0) ShowError(QLatin1String(wording->Prefix) + GetText(id));
        Log(QStringLiteral("Something goes wrong. %1 error code: %2").arg(QLatin1String(wording->LogName)).arg(code),
            1);
        return false;
    }
    return true;
}

// Starts the encoder, publishes its process in the runtime state for CancelCompression, and hands
// it to the watch loop. Success needs both exit status 0 and an output with something in it.
bool RunCommandLine(const QString& name, const QString& program, const QStringList& arguments, const QString& temp,
                    std::int64_t sourceSize, CompressView* form) {
    const CurrentEncoderInfo& info = CurrentEncoder();
    RuntimeState& rt = AppSettings.Runtime;
    Log(QStringLiteral("External compressor, using information: \"%1\" & \"%2\"")
            .arg(program, arguments.join(QLatin1Char(' '))),
        4);
    LaunchOptions options;
    // Launch kind 0 uses a batch and kind 1 may be captured, so the two options are never set
    // together. Without capture there is no separate encoder pid to look for.
    options.UseBatch = info.LaunchKind == 0;
    options.Capture = info.LaunchKind == 1 && info.ReadConsoleProgress;
    if (options.Capture) options.Priority = kIdlePriority;
    ExternalEncoderFiles files;
    std::shared_ptr<EncoderProcess> process;
    DebugStep = 10;
    const bool started = RunExternalEncoder(program, arguments, QString(), process, options, files);
    currentCaptureFile = files.CaptureFile;
    // Runs on both ways out. The global name is cleared too, so that a later cancel cannot take a
    // pid from a run that is over.
    auto removeCapture = [&] {
        if (!files.CaptureFile.isEmpty()) {
            Log(QStringLiteral("Erasing StdOutput file."), 5);
            KillFile(files.CaptureFile);
        }
        currentCaptureFile.clear();
    };
    if (!started) {
        ShowError(GetText(kTextCannotExecute) + QStringLiteral("\r\n") + program);
        Log(QStringLiteral("FAIL to execute \"%1\"").arg(program), 1);
        removeCapture();
        return false;
    }
    rt.ExternalProcess = process;
    rt.ExternalProcessId = process->ProcessId();
    rt.EncoderThread = static_cast<std::intptr_t>(process->ProcessId());
    // The start time is taken after the launch, and the watch loop counts elapsed time, end time
    // and speed from it.
    CommandLineRun run{process, temp, files.CaptureFile, sourceSize, QDateTime::currentMSecsSinceEpoch()};
    rt.PollInterval = 1000;
    Log(QStringLiteral("Entering compression loop."), 5);
    DebugStep = 11;
    const int status = WatchCommandLineEncoder(run, form);
    // Cleared as soon as the watch returns: the system may give the pid to another process, which
    // a late cancel would then signal.
    rt.ExternalProcess.reset();
    rt.ExternalProcessId = 0;
    rt.EncoderThread = 0;
    // An encoder that ended before its pid was read never got Cancel switched on by a tick, so it
    // is done here for every outcome.
    if (form) form->SetCancelEnabled(true);
    removeCapture();
    // A non-zero exit, a signal or a stop leaves an output nobody can trust, however much of it there is.
    if (status != 0 || !NonEmptyFile(temp)) {
        // A stop gives -1 and needs no message. Status 0 with an empty output does get here and is
        // reported as a processing failure with code 0.
        if (status != -1) {
            Log(QStringLiteral("Something goes wrong. %1 error code: %2").arg(name).arg(status), 1);
            ShowError(name + QLatin1Char(' ') +
                      GetText(status == kExitOutputFull ? kTextOutputFull : kTextProcessingFailed));
        }
        return false;
    }
    return true;
}

// Normalises the source where it lies when its peak is outside the bounds. False when that failed or was
// stopped: the item then fails and keeps its source.
bool NormalizeSource(const QString& source, const TagInfo& tag, const WavLayout& layout, CompressView* form) {
    const DSPSettings& dsp = AppSettings.DSP;
    RuntimeState& rt = AppSettings.Runtime;
    DebugStep = 5;
    NormalizeParameters parameters{static_cast<float>(dsp.NormalizePercent), static_cast<float>(dsp.NormalizeLower),
                                   static_cast<float>(dsp.NormalizeBigger)};
    // The source is normalised onto itself, which changes its date, so the date is read first and
    // put back afterwards. An invalid date means there is nothing to restore.
    const QDateTime date = dsp.PreserveTime ? GetFileDate(source) : QDateTime();
    DebugStep = 6;
    // The peak comes from the tag information, not from a scan of the audio, and is set against
    // the full scale of the file's sample size.
    const std::int32_t percent = PeakPercent(tag.PeakValue, FullScale(layout.BitsPerSample));
    // A peak within the bounds is a success with the source left untouched.
    if (!NeedsNormalize(parameters, percent)) return true;
    Log(QStringLiteral("Normalizing input to %1%").arg(dsp.NormalizePercent), 4);
    rt.JobStartTick = QDateTime::currentMSecsSinceEpoch();
    // A stop left over from an earlier normalisation would otherwise make this one count as
    // stopped at the end.
    rt.StopNormalize = false;
    rt.StatusTexts[3] = GetText(kTextNormalize);
    DebugStep = 7;
    rt.ItemNames[2] = QFileInfo(source).completeBaseName();
    DebugStep = 8;
    const bool ok =
        NormalizeWav(source, source, parameters, tag.PeakValue, form ? form->OpenNormalizeWindow() : nullptr);
    if (form) form->CloseNormalizeWindow();
    DebugStep = 9;
    if (date.isValid()) SetFileDate(source, date);
    rt.JobEndTick = QDateTime::currentMSecsSinceEpoch();
    if (ok) {
        Log(QStringLiteral("Normalize OK. Time: ") + SecondsToText((rt.JobEndTick - rt.JobStartTick) / 1000), 3);
    } else {
        Log(QStringLiteral("FAIL to normalize."), 2);
        // A stop by the user also makes the call fail, but it is no file error and gets no box.
        if (!rt.StopNormalize) ShowError(FormatText(kTextFileAccess, source));
    }
    // Stopping the normalisation stops the compression as well; RunCompressAudioItem then passes
    // the stop on to the rip.
    if (rt.StopNormalize) rt.StopCompress = true;
    return ok && !rt.StopNormalize;
}

// Moves the finished output into place: flushed first, then renamed over any older file of the name. The
// user may retry a rename that fails; Cancel stops the batch.
bool PlaceOutput(const QString& temp, const QString& destination) {
    // Without the flush a power failure after the rename could leave the final name on a file
    // whose data never reached the disk.
    if (!FlushFile(temp)) {
        Log(QStringLiteral("FAIL to flush \"%1\"").arg(temp), 1);
        return false;
    }
    for (;;) {
        // The new name is an entry in the folder, so the folder is synced too before the output
        // counts as placed.
        if (RenameFile(temp, destination, true) &&
            SyncFolder(QFile::encodeName(QFileInfo(destination).absolutePath()).toStdString()))
            return true;
        Log(QStringLiteral("Renaming problems. Asking user."), 2);
        // The message names the temporary file when that is the one that cannot be written, and
        // the destination otherwise.
        const QString named = IsFileWritable(temp) ? destination : temp;
        if (CurrentUserQuestions().Ask(QString(), FormatText(kTextFileAccess, named), Buttons::RetryCancel,
                                       MessageIcon::Error) != Answer::Retry) {
            AppSettings.Runtime.StopCompress = true;
            return false;
        }
    }
}

}  // namespace

void SetAfterCompressHook(std::function<void()> hook) { afterCompressHook = std::move(hook); }

void SetBeforeSourceEraseHook(std::function<bool(const QString&)> hook) { beforeSourceEraseHook = std::move(hook); }

// Words are split first and filled in afterwards. The template -b 128 "%i" gives the three
// arguments -b, 128 and %i, and a source called My Song.wav then replaces the third as a whole,
// blank included.
QStringList BuildEncoderArguments(const QString& commandTemplate, const QString& source, const QString& output,
                                  const QString& quotedSource, const QString& quotedOutput) {
    QStringList arguments;
    QString word;
    bool inQuotes = false, hasWord = false;
    for (QChar c : commandTemplate) {
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            // A quote alone starts a word, so an empty pair of quotes gives an empty argument
            // instead of vanishing.
            hasWord = true;
        } else if (c == QLatin1Char(' ') && !inQuotes) {
            // Several blanks in a row add nothing, because no word has begun between them.
            if (hasWord) arguments << word;
            word.clear();
            hasWord = false;
        } else {
            word += c;
            hasWord = true;
        }
    }
    // The last word has no blank after it to end it; an unclosed quote ends here as well.
    if (hasWord) arguments << word;
    for (QString& argument : arguments)
        argument = ReplacePlaceholdersOnce(argument, source, output, quotedSource, quotedOutput);
    return arguments;
}

bool CancelCompression() {
    RuntimeState& rt = AppSettings.Runtime;
    // Set before any signal is sent, so the watch loop sees the stop even if a signal fails.
    rt.StopCompress = true;
    // With no command-line encoder running the flag is enough: UpdateCompressProgress hands it to
    // its caller as Abort.
    if (!rt.ExternalEncoderActive || !rt.ExternalProcess) return true;
    // ESRCH from kill means the process is already gone, which counts as told.
    bool told = true;
    // Behind the capture program the encoder is its own process; both are told, the watch loop ends them.
    if (const std::int64_t encoder = CapturedEncoderId(currentCaptureFile); encoder > 0)
        told = kill(static_cast<pid_t>(encoder), SIGTERM) == 0 || errno == ESRCH;
    // kill stands to the left of told, so this process is signalled even when the encoder could
    // not be.
    if (rt.ExternalProcessId > 0)
        told = (kill(static_cast<pid_t>(rt.ExternalProcessId), SIGTERM) == 0 || errno == ESRCH) && told;
    return told;
}

bool CompressedOutputExists(const WavFileInfo& item, const TagInfo& tag) {
    // While the source is still there the job is not finished, whatever lies in the output folder.
    if (item.Path.isEmpty() || QFileInfo::exists(item.Path)) return false;
    QString program, commandTemplate;
    if (PrepareEncoder(program, commandTemplate).isEmpty()) return false;
    const CompressionSettings& c = AppSettings.Compression;
    const PathParts parts = SplitPath(item.Path);
    QString folder = c.DestinationPath.isEmpty() ? parts.Path : c.DestinationPath;
    // Follows the folder choice in CompressAudioItem, so the two must be changed together. Here
    // the album folder is only named, not created.
    if (c.NewDirAlbum && !tag.AlbumTitle.isEmpty()) folder = JoinPath(folder, SanitizeFileName(AlbumFolderName(tag)));
    const QString extension = CurrentEncoder().Extension;
    return NonEmptyFile(JoinPath(folder, extension.isEmpty() ? parts.Name : parts.Name + QLatin1Char('.') + extension));
}

bool RunCompressAudioItem(const WavFileInfo& item, CompressView* form) {
    CompressionSettings& c = AppSettings.Compression;
    // Only a missing driver handle starts the search for a format. When that fails the item ends
    // before the window is set running and without the hook.
    if (c.UsingSoftware == QLatin1String(kUseWindows) && c.ACM.DriverHandle == 0 && !FindACMFormat()) {
        ShowError(FormatText(kTextAcmInvalid));
        return false;
    }
    if (form) form->SetRunning(true);
    // Comes before the header is read, so size and length are those of the trimmed file.
    RemoveSilencesPerOptions(item.Path);
    const bool result = CompressAudioItem(form, item);
    if (afterCompressHook) afterCompressHook();
    // A stop outweighs the result: even an item that was completed answers false, and the rip is
    // told to stop too.
    if (AppSettings.Runtime.StopCompress) {
        AppSettings.Runtime.StopRip = true;
        return false;
    }
    return result;
}

bool CompressAudioItem(CompressView* form, const WavFileInfo& item) {
    RuntimeState& rt = AppSettings.Runtime;
    CompressionSettings& c = AppSettings.Compression;
    DebugStep = 1;
    CompressLastSpeed() = 0;
    Log(QStringLiteral("Entering compress audio item."), 5);
    // A stop left by the item before would otherwise end this one. A cancel therefore only counts
    // from here on.
    rt.StopCompress = false;
    // Each return below goes through this, so the window flag and the step mark are reset on
    // failures too.
    auto finish = [](bool answer) {
        AppSettings.Runtime.CompressWindowOpen = false;
        DebugStep = 0;
        return answer;
    };

    QString program, commandTemplate;
    const QString name = PrepareEncoder(program, commandTemplate);
    // An in-process encoder carries a fixed marker instead of a path, so it is spared the test for
    // the file.
    if (name.isEmpty() || program.isEmpty() || (program != QLatin1String(kInProcessProgram) && !FileExists(program))) {
        ShowError(GetText(kTextConfigure));
        // The settings are the same for the next item, so the batch stops here rather than failing
        // item by item.
        rt.StopCompress = true;
        return finish(false);
    }
    Log(QStringLiteral("Adjusting filename to be compressed with \"%1\"").arg(name), 5);
    const PathParts parts = SplitPath(item.Path);
    const QString source = JoinPathParts(parts);
    QString folder = c.DestinationPath.isEmpty() ? parts.Path : c.DestinationPath;
    if (folder.isEmpty()) folder = QStringLiteral("/");

    TagInfo tag;
    // A failed read may have filled some fields, and none of them should reach the album folder
    // name or the peak.
    if (!ReadAttachInfo(source, tag)) tag = TagInfo{};
    rt.CurrentTrackNumber = tag.TrackNumber;
    if (c.NewDirAlbum && !tag.AlbumTitle.isEmpty()) {
        const QString album = JoinPath(folder, SanitizeFileName(AlbumFolderName(tag)));
        // When the album folder cannot be made the output goes to the folder above it.
        if (EnsureFolder(album)) folder = album;
    }
    // Without its folder no output can be made; the source stays as it is.
    if (!FolderExists(folder)) {
        Log(QStringLiteral("FAIL destination folder \"%1\" does not exist.").arg(folder), 1);
        ShowError(FormatText(kTextFileAccess, folder));
        return finish(false);
    }
    for (CompressLabel l : {CompressLabel::BitRate, CompressLabel::Frequency, CompressLabel::Channel})
        SetLabel(form, l, QStringLiteral("??????"));
    SetLabel(form, CompressLabel::CompressUsing, c.UsingSoftware);

    WavLayout layout;
    std::int64_t sourceSize = 0;
    {
        // The handle lives only in this block, so it is gone before normalising or the encoder
        // opens the source.
        AudioFileHandle file;
        const bool opened = file.Open(source, AudioFileHandle::Mode::Read);
        sourceSize = opened ? file.Size() : 0;
        DebugStep = 2;
        if (!opened || !ReadWavHeader(file, layout)) {
            if (form) form->Beep();
            ShowError(QStringLiteral("Not valid WAV file."));
            Log(QStringLiteral("FAIL not valid WAV file. Exitting."), 3);
            return finish(true);  // the caller drops the item
        }
        DebugStep = 3;
    }
    SetLabel(form, CompressLabel::SourceSize, GroupedNumber(sourceSize));
    SetLabel(form, CompressLabel::TargetSize, QStringLiteral("0"));
    // 1,764,000 bytes of audio data at 176,400 bytes per second are 10 seconds. A header with a
    // rate of 0 gives 0 instead of a division by zero.
    const double seconds =
        layout.BytesPerSecond > 0 ? static_cast<double>(layout.DataEnd - layout.DataStart) / layout.BytesPerSecond : 0;
    Log(QStringLiteral("Input properties are Tm:%1 FS:%2 SR:%3 CH:%4 BT:%5 XTRA:%6")
            .arg(SecondsToText(std::llround(seconds)), GroupedNumber(sourceSize))
            .arg(layout.SampleRate)
            .arg(layout.Channels)
            .arg(layout.BitsPerSample)
            .arg(layout.DataChunkPos),
        5);
    SetLabel(form, CompressLabel::Source, source);

    const CurrentEncoderInfo& info = CurrentEncoder();
    // What a killed run left here goes before this job adds its own.
    RemoveStaleTemporaries(folder);
    const QString destination = ChooseOutputName(folder, parts.Name, info.Extension, source);
    // Made in the same folder as the destination, so that the last step is a plain rename. An
    // empty destination gives an empty name here, and the one test below catches both failures.
    const QString temp = destination.isEmpty() ? QString() : CreateTempOutput(folder, info.Extension);
    Log(QStringLiteral("Using file names: Source: \"%1\" Destination: \"%2\"").arg(source, destination), 5);
    if (temp.isEmpty()) {
        Log(QStringLiteral("FAIL unable to create a file in \"%1\"").arg(folder), 1);
        ShowError(FormatText(kTextFileAccess, folder));
        return finish(false);
    }
    TakeOutputName(destination, source);
    rt.CompressTargetName = QFileInfo(destination).fileName();

    QString using_ = c.UsingSoftware;
    if (name == QLatin1String(kUseWindows)) using_ = c.ACM.Codec;
    if (name == QLatin1String(kUseL3Enc)) using_ += QLatin1Char(' ') + c.L3Enc.Version;
    // Takes the last word of the description, so a text ending in "Encoder 1.5" adds 1.5.
    if (name == QLatin1String(kUseMP3Enc)) using_ += QLatin1Char(' ') + info.Description.section(QLatin1Char(' '), -1);
    if (name == QLatin1String(kUsePsytel)) using_ += QLatin1Char(' ');
    SetLabel(form, CompressLabel::CompressUsing, using_);
    DebugStep = 4;
    if (info.ReadConsoleProgress && form) form->SetCancelEnabled(false);

    bool ok = true;
    if (AppSettings.DSP.Normalize) ok = NormalizeSource(source, tag, layout, form);
    SetLabel(form, CompressLabel::Target, destination);
    rt.PollInterval = 1000;
    // Set again after normalising, which uses the same field, so the time in the log is that of
    // the encoding alone.
    rt.JobStartTick = QDateTime::currentMSecsSinceEpoch();
    if (ok && !rt.StopCompress) {
        if (IsCommandLineEncoder(name)) {
            // %o receives the temporary file, which is the one checked and renamed later, while %O
            // carries the final name. The list keeps each path a single argument, so no quotes are
            // added.
            const QStringList arguments = BuildEncoderArguments(commandTemplate, source, temp, source, destination);
            ok = RunCommandLine(name, program, arguments, temp, sourceSize, form);
        } else {
            ok = RunInProcess(name, source, temp, form);
        }
    }
    // Takes the progress text out of the caption again.
    if (MainFormLink* main = MainForm()) main->SetCaption(main->MainWindowCaption());
    DebugStep = 12;
    rt.JobEndTick = QDateTime::currentMSecsSinceEpoch();
    rt.LastSpeedFactor = CompressLastSpeed();
    DebugStep = 15;
    // A stop from the window, whatever the encoder answered, leaves the output unfinished.
    ok = ok && !rt.StopCompress && NonEmptyFile(temp);

    DebugStep = 16;
    // Tags go into the temporary file, so the final name never stands for an untagged one. A
    // source without extended information is no error, but a failed write fails the item.
    if (ok && info.FormatName.compare(QLatin1String("MP3"), Qt::CaseInsensitive) == 0 && AppSettings.AutoTag.AutoTAG) {
        Log(QStringLiteral("Tagging file using WAV extended information."), 4);
        AttachInfo pairs;
        if (ReadWavExtendedInfo(source, pairs) && !pairs.empty() && !TagFileFromWavExtendedInfo(source, temp)) {
            Log(QStringLiteral("FAIL to tag \"%1\"").arg(temp), 1);
            ShowError(FormatText(kTextFileAccess, destination));
            ok = false;
        }
    }
    DebugStep = 17;
    // After tagging, because tagging writes to the file and would change its date again. The
    // rename keeps the date.
    if (ok && AppSettings.DSP.PreserveTime) SetFileDate(temp, GetFileDate(source));
    if (ok) ok = PlaceOutput(temp, destination);
    // Any failure since the temporary file was made ends up here, as there is no earlier return
    // after that point.
    if (!ok) KillFile(temp);
    if (ok)
        Log(QStringLiteral("Successfully compressed file. Time: %1 (%2X)")
                .arg(SecondsToText((rt.JobEndTick - rt.JobStartTick) / 1000))
                .arg(static_cast<double>(rt.LastSpeedFactor), 0, 'f', 2),
            3);

    DebugStep = 18;
    // The source goes only once its output is complete and in place, never when they are one file, and only
    // after whoever keeps the job (the queue file) has let go of it: a restart must not find a job whose file
    // is gone.
    if (ok && !rt.StopCompress && c.DeleteAfterCompression && NonEmptyFile(destination) &&
        !SameFile(source, destination)) {
        // A refusal keeps the source but not the success: the output is in place and the item
        // still answers true.
        if (beforeSourceEraseHook && !beforeSourceEraseHook(source)) {
            Log(QStringLiteral("FAIL the audio queue still holds \"%1\"; the source stays.").arg(source), 2);
        } else {
            Log(QStringLiteral("Erasing source WAV file."), 5);
            // A failed erase is only logged, for the same reason.
            if (!DeleteFileChecked(source))
                Log(QStringLiteral("Error trying to erase \"%1\" the file is locked by other process.").arg(source), 2);
        }
    }
    return finish(ok);
}

}  // namespace quorvel
