/*
 * Prepares an encoder to take the audio while a track is read, and settles its file afterwards.
 * OnTheFlySetUp picks the builder for the encoder in use, which turns the program's options into
 * encoder settings, then finds the plug-in and names the output. The settings hold bare pointers
 * into OnTheFlyState (texts, options block, output path), so the state must stay in place and
 * outlive the read. OnTheFlyTearDown then tags and renames the working file or deletes it, and
 * frees the options block.
 */
#include "cd/rip/OnTheFly.h"

#include <QFile>

#include <cmath>
#include <cstring>

#include "audio/encoders/EncoderSetup.h"
#include "audio/naming/NamePatterns.h"
#include "audio/text/AnsiText.h"
#include "cd/rip/RipHooks.h"
#include "cd/rip/TrackFileName.h"
#include "cd/tags/TrackTags.h"
#include "foundation/FileChecks.h"
#include "foundation/FileNames.h"
#include "foundation/Log.h"
#include "foundation/ProgramSettings.h"
#include "os/ByteReader.h"

namespace quorvel {

namespace {

constexpr int kWaveFormatBytes = 18;
constexpr int kCdRate = 44100;

// Writes an 18-byte wave format header for 16-bit PCM, low byte first. Stereo at 44100 gives a
// block of 2 * 2 = 4 bytes and 44100 * 4 = 176400 bytes per second. The extra size at offset 16
// stays 0 from the memset.
void PutPcmFormat(std::uint8_t* area, int channels, int rate) {
    std::memset(area, 0, kWaveFormatBytes);
    const int blockAlign = 2 * channels;
    PutU16LE(area, 1);
    PutU16LE(area + 2, static_cast<std::uint16_t>(channels));
    PutU32LE(area + 4, static_cast<std::uint32_t>(rate));
    PutU32LE(area + 8, static_cast<std::uint32_t>(rate * blockAlign));
    PutU16LE(area + 12, static_cast<std::uint16_t>(blockAlign));
    PutU16LE(area + 14, 16);
}

// Each field goes to its fixed offset, so the padding of WaveFormatRecord does not matter.
void PutWaveFormat(std::uint8_t* area, const WaveFormatRecord& f) {
    PutU16LE(area, f.FormatTag);
    PutU16LE(area + 2, f.Channels);
    PutU32LE(area + 4, f.SamplesPerSec);
    PutU32LE(area + 8, f.AvgBytesPerSec);
    PutU16LE(area + 12, f.BlockAlign);
    PutU16LE(area + 14, f.BitsPerSample);
    PutU16LE(area + 16, f.ExtraSize);
}

// A 220-byte options block from the library's heap, the rest zero; the settings point at it.
void AttachOptions(EncoderSettings& s, OnTheFlyState& state, const EncoderOptions& options) {
    // A block left from an earlier build is freed first, so the state owns at most one.
    if (state.OptionsBlock) vbFree(state.OptionsBlock);
    state.OptionsBlock = vbMalloc(kEncoderOptionsBlockSize);
    if (!state.OptionsBlock) {
        s.Options = 0;
        return;
    }
    // The whole block is cleared because only the first sizeof options bytes are copied in;
    // EncoderOptions must not outgrow the 220 bytes.
    std::memset(state.OptionsBlock, 0, kEncoderOptionsBlockSize);
    std::memcpy(state.OptionsBlock, &options, sizeof options);
    s.Options = reinterpret_cast<intptr_t>(state.OptionsBlock);
}

// The returned pointer is good until the same slot is assigned again or the state is moved or
// destroyed.
const char* Keep(OnTheFlyState& state, int index, const QString& text) {
    state.Texts[static_cast<std::size_t>(index)] = text.toStdString();
    return state.Texts[static_cast<std::size_t>(index)].c_str();
}

// Mono and the stereo modes, as the Blade-interface encoders number them.
struct PanChoice {
    int channels;
    int mode;
};
// Leaves `out` untouched and returns false for an unknown text. With jointAsStereo, "Joint Stereo"
// is passed on as mode 0 instead of 1.
bool PanOf(const QString& pan, bool jointAsStereo, PanChoice& out) {
    if (pan == QLatin1String("Mono"))
        out = {1, 3};
    else if (pan == QLatin1String("Stereo"))
        out = {2, 0};
    else if (pan == QLatin1String("Joint Stereo"))
        out = {2, jointAsStereo ? 0 : 1};
    else if (pan == QLatin1String("Dual"))
        out = {2, 2};
    else if (pan == QLatin1String("Auto"))
        out = {2, 0};
    else
        return false;
    return true;
}

}  // namespace

void BuildWMASettings(EncoderSettings& s, const TagInfo& tag, OnTheFlyState& state) {
    const MSAudioSettings& m = AppSettings.Compression.MSAudio;
    s.Bitrate = m.BitRate;
    // Any other text leaves the channel count as the caller had it.
    if (m.Pan == QLatin1String("Mono"))
        s.OutputChannels = 1;
    else if (m.Pan == QLatin1String("Stereo"))
        s.OutputChannels = 2;
    s.OutputRate = m.Sampling;
    // These texts reach the encoder through the settings, as OnTheFlyTearDown writes no tag for
    // this encoder.
    if (AppSettings.AutoTag.AutoTAG) {
        s.Album = Keep(state, 2, tag.AlbumTitle);
        s.Artist = Keep(state, 1, GetTagInfoArtist(tag));
        s.Title = Keep(state, 0, GetTagInfoSongTitle(tag));
        s.Genre = Keep(state, 5, tag.Genre);
    }
}

void BuildACMSettings(EncoderSettings& s) {
    ACMSettings& acm = AppSettings.Compression.ACM;
    // A tag of 0 counts as no format chosen, so the search has to run before the format is read
    // below.
    if (acm.FormatTag == 0) FindACMFormat();
    const WaveFormatRecord& f = acm.WaveFormat;
    PutPcmFormat(s.InputFormat, f.Channels, static_cast<int>(f.SamplesPerSec));
    PutWaveFormat(s.OutputFormat, f);
    // The bytes of FormatName go straight behind the 18-byte header, and what does not fit in the
    // rest of the area is cut off.
    const QByteArray extra = EncodeWindows1252(acm.FormatName);
    std::memcpy(s.OutputFormat + kWaveFormatBytes, extra.constData(),
                std::min<std::size_t>(static_cast<std::size_t>(extra.size()), WAVEFORMAT_AREA - kWaveFormatBytes));
    s.OutputRate = s.InputRate = static_cast<int32_t>(f.SamplesPerSec);
    s.OutputChannels = s.InputChannels = f.Channels;
    s.InputBits = 16;
    // Bytes per second become bits per second: 16000 gives 128000.
    s.Bitrate = static_cast<int32_t>(f.AvgBytesPerSec * 8);
    s.OutputRate = f.SamplesPerSec != 0 ? static_cast<int32_t>(f.SamplesPerSec) : kCdRate;
    s.ACMDriver = static_cast<int32_t>(acm.DriverHandle);
    // For this plug-in Options is a number (1: a non-real-time stream), not an options block.
    s.Options = acm.Quality;
    s.ChannelMode = acm.Extension.toUpper() == QLatin1String("WAV") ? 1 : 0;
}

namespace {

// The bit rate, the channels of a known mode, and the sample rate (0: the disc's own).
void SetRateAndPan(EncoderSettings& s, int bitRate, const QString& pan, bool jointAsStereo, int sampling) {
    s.Bitrate = bitRate;
    PanChoice choice{};
    // An unknown pan text leaves channels and mode as they were.
    if (PanOf(pan, jointAsStereo, choice)) {
        s.OutputChannels = choice.channels;
        s.ChannelMode = choice.mode;
    }
    s.OutputRate = sampling != 0 ? sampling : kCdRate;
}

}  // namespace

void BuildXingSettings(EncoderSettings& s, OnTheFlyState& state) {
    const XingSettings& x = AppSettings.Compression.Xing;
    SetRateAndPan(s, x.BitRate, x.Pan, false, x.Sampling);
    // The scale is turned round: level 1 gives 10, level 10 gives 1. Without VBR the field keeps
    // the caller's value.
    if (x.VBR) s.VBRQuality = 11 - x.VBRLevel;
    EncoderOptions o{};
    o.Copyright = x.Copyright ? 1 : 0;
    o.Original = x.Original ? 1 : 0;
    AttachOptions(s, state, o);
}

void BuildBladeSettings(EncoderSettings& s, OnTheFlyState& state) {
    const BladeDLLSettings& b = AppSettings.Compression.BladeDLL;
    SetRateAndPan(s, b.BitRate, b.Pan, true, b.Sampling);
    EncoderOptions o{};
    o.Private = b.Private ? 1 : 0;
    o.CRC = b.CRC ? 1 : 0;
    o.Copyright = b.Copyright ? 1 : 0;
    o.Original = b.Original ? 1 : 0;
    AttachOptions(s, state, o);
}

void BuildLameSettings(EncoderSettings& s, OnTheFlyState& state) {
    const LameDLLSettings& l = AppSettings.Compression.LameDLL;
    s.Bitrate = l.BitRate;
    // "Auto" lets the bit rate choose the mode: 320000 gives 2, 256000 gives 0, all others 1. The
    // modes are numbered as in PanOf.
    if (l.Pan == QLatin1String("Auto")) {
        s.OutputChannels = 2;
        s.ChannelMode = l.BitRate == 320000 ? 2 : l.BitRate == 256000 ? 0 : 1;
    } else {
        s.OutputChannels = 2;
        if (l.Pan == QLatin1String("Mono")) {
            s.OutputChannels = 1;
            s.ChannelMode = 3;
        } else if (l.Pan == QLatin1String("Joint Stereo")) {
            s.ChannelMode = 1;
        } else if (l.Pan == QLatin1String("Dual")) {
            s.ChannelMode = 2;
        } else {
            s.ChannelMode = 0;
        }
    }
    s.OutputRate = l.Sampling;
    if (s.OutputRate == 0) {
        // With no sampling rate chosen, the bit rate picks one; under VBR the upper limit counts.
        // 128000 rounds to 128 and gives 44100, 24000 rounds to 24 and gives 24000, and a rate not
        // listed leaves 0.
        const int kbps = static_cast<int>(std::lround((l.VBR ? l.HigherBitRate : l.BitRate) / 1000.0));
        switch (kbps) {
            case 8:
            case 16:
            case 24:
            case 144:
                s.OutputRate = 24000;
                break;
            case 32:
            case 40:
            case 48:
            case 56:
            case 64:
            case 80:
            case 96:
            case 112:
            case 128:
            case 160:
            case 192:
            case 224:
            case 256:
            case 320:
                s.OutputRate = kCdRate;
                break;
            default:
                s.OutputRate = 0;
        }
    }
    EncoderOptions o{};
    if (l.VBR) {
        s.VBRQuality = l.VBRLevel;
        // Under VBR the bit rate set at the top is replaced by the lower limit, and the options
        // carry the upper one. A limit of 0 becomes 32000 or 320000.
        s.Bitrate = l.LowerBitRate != 0 ? l.LowerBitRate : 32000;
        o.MaxBitrate = l.HigherBitRate != 0 ? l.HigherBitRate : 320000;
    } else {
        s.VBRQuality = 0;
    }
    s.Preset = l.Quality;
    // The input is CD audio whatever the output is. The output format uses the channels and rate
    // settled above, so these calls must stay below them.
    PutPcmFormat(s.InputFormat, 2, kCdRate);
    PutPcmFormat(s.OutputFormat, s.OutputChannels, s.OutputRate);
    s.InputChannels = 2;
    o.Copyright = l.Copyright ? 1 : 0;
    o.CRC = l.CRC ? 1 : 0;
    o.Original = l.Original ? 1 : 0;
    o.Private = l.Private ? 1 : 0;
    AttachOptions(s, state, o);
}

void BuildVorbisSettings(EncoderSettings& s) {
    const VorbisDLLSettings& v = AppSettings.Compression.VorbisDLL;
    s.OutputRate = v.Sampling != 0 ? v.Sampling : kCdRate;
    // Only "Mono" gives one channel; every other text, "Joint Stereo" included, gives two with
    // mode 0.
    s.OutputChannels = v.Pan == QLatin1String("Mono") ? 1 : 2;
    s.ChannelMode = s.OutputChannels == 1 ? 3 : 0;
    s.VBRQuality = v.VBRLevel;
    PutPcmFormat(s.InputFormat, 2, kCdRate);
    PutPcmFormat(s.OutputFormat, s.OutputChannels, s.OutputRate);
    s.InputChannels = 2;
}

// A false result can leave an options block in the state, when the builder ran but the plug-in was
// not found. The caller therefore has to run OnTheFlyTearDown with readOk false after a failure as
// well.
bool OnTheFlySetUp(const QString& encoderName, const PathParts& wavParts, CDDAReadRequest& request,
                   EncoderSettings& settings, int, const TagInfo& tag, OnTheFlyState& state) {
    // The audio goes to the encoder, so the read writes no WAV file and skips the peak analysis.
    request.OnTheFly = 1;
    request.AnalysePeaks = 0;
    request.NoFile = 1;
    state.EncoderName = encoderName;
    const char* initer = nullptr;
    if (encoderName == QLatin1String(kUseWindows)) {
        initer = "Windows";
        BuildACMSettings(settings);
    } else if (encoderName == QLatin1String(kUseBlade)) {
        initer = "BladeDLL";
        BuildBladeSettings(settings, state);
    } else if (encoderName == QLatin1String(kUseLame)) {
        initer = "LameDLL";
        BuildLameSettings(settings, state);
    } else if (encoderName == QLatin1String(kUseVorbis)) {
        initer = "VorbisDLL";
        BuildVorbisSettings(settings);
    } else if (encoderName == QLatin1String(kUseMSAudio)) {
        initer = "MSAudio";
        BuildWMASettings(settings, tag, state);
    } else if (encoderName == QLatin1String(kUseXing)) {
        initer = "XingMP3";
        BuildXingSettings(settings, state);
    } else {
        return false;
    }
    settings.PlugInInit = reinterpret_cast<void*>(QuorvelGetPlugInIniter(initer));
    if (!settings.PlugInInit) return false;

    const CompressionSettings& c = AppSettings.Compression;
    // The extension comes from CurrentEncoder(), not from encoderName, so both must mean the same
    // encoder by now.
    const QString name = FitFileName(wavParts.Name, QLatin1Char('.') + CurrentEncoder().Extension);
    QString folder = c.DestinationPath;
    if (!tag.AlbumTitle.isEmpty() && c.NewDirAlbum) {
        const QString album = JoinPath(c.DestinationPath, SanitizeFileName(AlbumFolderName(tag)));
        // An album folder that cannot be made leaves the file in the destination folder itself.
        if (EnsureFolder(album))
            folder = album;
        else
            LogWrite(kLogRipper, QStringLiteral("FAIL to create album folder \"%1\", using \"%2\"").arg(album, folder),
                     2);
    }
    state.FinalFile = JoinPath(folder, name);
    RemoveStaleRipFiles(state.FinalFile);
    state.WorkingFile = RipWorkingPath(state.FinalFile);
    // The settings keep only a pointer, so the encoded path lives in the state rather than in a
    // temporary.
    state.OutputFile = QFile::encodeName(state.WorkingFile).toStdString();
    settings.OutputFile = state.OutputFile.c_str();
    // Set last, so that an active state has its encoder, plug-in and output name complete.
    state.Active = true;
    return true;
}

bool OnTheFlyTearDown(EncoderSettings& settings, const TagInfo& tag, OnTheFlyState& state, bool readOk) {
    // After a failed read the result is true: there was nothing to put in place, and the caller
    // keeps the read's own error. False is left for a good read whose file was lost.
    bool inPlace = !readOk;
    if (readOk && FileExists(state.WorkingFile)) {
        // Tagging comes before the rename, so the final name appears only when the tag has been
        // tried. A failed tag is logged but does not fail the rip. The extension is compared
        // without case, so ".mp3" counts.
        if (state.EncoderName != QLatin1String(kUseMSAudio) && AppSettings.AutoTag.AutoTAG &&
            state.FinalFile.right(4).toUpper() == QLatin1String(".MP3") && !WriteTrackTagToFile(state.WorkingFile, tag))
            LogWrite(kLogRipper, QStringLiteral("FAIL to tag \"%1\"").arg(state.FinalFile), 1);
        inPlace = RenameFile(state.WorkingFile, state.FinalFile, true);
        if (!inPlace) {
            LogWrite(kLogRipper, QStringLiteral("FAIL to put \"%1\" in place").arg(state.FinalFile), 1);
            KillFile(state.WorkingFile);
        }
    } else {
        if (readOk) LogWrite(kLogRipper, QStringLiteral("FAIL the encoder left no \"%1\"").arg(state.FinalFile), 1);
        KillFile(state.WorkingFile);
    }
    // Tests the state's own pointer, not settings.Options, which for the Windows encoder is a
    // plain number that must not be freed.
    if (state.OptionsBlock) {
        vbFree(state.OptionsBlock);
        state.OptionsBlock = nullptr;
        settings.Options = 0;
    }
    state.Active = false;
    return inPlace;
}

// Only these two encoders are tested; any other name gives false, even one that OnTheFlySetUp
// accepts.
bool ValidatePlugIn(const QString& name) {
    LogWrite(kLogProgram, QStringLiteral("Validating Quorvel! plug-in."), 5);
    if (name == QLatin1String(kUseMSAudio)) return Korvane_TestPlugIn("wmaudsdk.dll", 1) != 0;
    if (name == QLatin1String(kUseXing)) return Korvane_TestPlugIn("", 2) != 0;
    return false;
}

}  // namespace quorvel
