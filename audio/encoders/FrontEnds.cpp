// The six in-process encoders as descriptions for the one block loop: what each takes from the settings and
// how each failure is answered.

#include <cmath>
#include <cstring>

#include "audio/encoders/EncoderVersions.h"
#include "audio/encoders/FrontEnd.h"
#include "audio/naming/TagInfo.h"
#include "foundation/ProgramSettings.h"

namespace quorvel {

namespace {

// The fields PutFormat writes add up to this: 2 + 2 + 4 + 4 + 2 + 2 + 2 = 18. ConfigureAcm puts a
// codec's extra bytes directly behind them.
constexpr int kWaveFormatBytes = 18;
// Vorbis is driven by a quality level, so this rate goes to the progress record and not into the
// encoder settings.
constexpr int kVorbisProgressBitRate = 128;
// The block limit of the last two rows of kFrontEnds. A second of 48000 Hz 16-bit stereo is 192000
// bytes, so such a source goes through in blocks shorter than a second.
constexpr int kWmaXingMaxBlock = 176400;

// Low byte first, whatever the byte order of the machine; bits above the sixteenth are dropped.
// 44100 (0xAC44) is stored as 44 AC.
void PutU16(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Writes field by field at fixed offsets, so padding in the record cannot shift anything. The area
// must hold at least kWaveFormatBytes; bytes behind them are left as they are.
void PutFormat(std::uint8_t* area, const WaveFormatRecord& f) {
    std::memset(area, 0, kWaveFormatBytes);
    PutU16(area, f.FormatTag);
    PutU16(area + 2, f.Channels);
    PutU32(area + 4, f.SamplesPerSec);
    PutU32(area + 8, f.AvgBytesPerSec);
    PutU16(area + 12, f.BlockAlign);
    PutU16(area + 14, f.BitsPerSample);
    PutU16(area + 16, f.ExtraSize);
}

// BlockAlign has to be set before AvgBytesPerSec, which is computed from it: 2 channels at 44100
// give 4 and 176400.
WaveFormatRecord Pcm16(int channels, int rate) {
    WaveFormatRecord f;
    f.FormatTag = 1;
    f.Channels = static_cast<std::uint16_t>(channels);
    f.SamplesPerSec = static_cast<std::uint32_t>(rate);
    f.BlockAlign = static_cast<std::uint16_t>(2 * channels);
    f.AvgBytesPerSec = static_cast<std::uint32_t>(rate) * f.BlockAlign;
    f.BitsPerSample = 16;
    return f;
}

// The layout's values are narrowed to the record's widths; ExtraSize keeps the record's default,
// as the layout's extra bytes are not passed on.
WaveFormatRecord SourceFormat(const WavLayout& w) {
    WaveFormatRecord f;
    f.FormatTag = static_cast<std::uint16_t>(w.FormatTag);
    f.Channels = static_cast<std::uint16_t>(w.Channels);
    f.SamplesPerSec = static_cast<std::uint32_t>(w.SampleRate);
    f.AvgBytesPerSec = static_cast<std::uint32_t>(w.BytesPerSecond);
    f.BlockAlign = static_cast<std::uint16_t>(w.BlockAlign);
    f.BitsPerSample = static_cast<std::uint16_t>(w.BitsPerSample);
    return f;
}

// The formats both into the settings and into the progress record.
void SetFormats(EncodeJob& job, const WaveFormatRecord& input, int outChannels, int outRate) {
    PutFormat(job.Settings.InputFormat, input);
    PutFormat(job.Progress.InputFormat.data(), input);
    // The output is described as 16-bit PCM at the target rate. ConfigureAcm replaces it with the
    // codec's own format afterwards.
    PutFormat(job.Settings.OutputFormat, Pcm16(outChannels, outRate));
    job.Settings.OutputRate = outRate;
    job.Settings.OutputChannels = outChannels;
}

// Source bytes divided by bytes per second give the playing time, which is multiplied by the
// encoded bytes per second. 17640000 bytes at 176400 a second are 100 seconds; at 128000 bits that
// makes 1600000 bytes. Progress.SourceBytes must be set before Configure runs. An unknown source
// or bit rate gives 0 and avoids the division by zero.
std::int64_t EstimateBytes(const EncodeJob& job, int bitRate) {
    const int average = job.Layout.BytesPerSecond;
    if (average <= 0 || bitRate <= 0) return 0;
    return std::llround(static_cast<double>(job.Progress.SourceBytes) * (bitRate / 8.0) / average);
}

// Call it after Settings.OutputRate is set, because the sample rate shown is taken from there.
void SetStream(EncodeJob& job, int bitRate, int channelMode, int vbrProgress) {
    CompressProgress& p = job.Progress;
    p.BitRate = bitRate;
    p.ChannelMode = channelMode;
    p.SampleRate = job.Settings.OutputRate;
    p.VBRQuality = vbrProgress;
}

// The tags of the source's pairs into the settings, for the encoders whose files carry them.
void TakeTags(EncodeJob& job, bool withGenre) {
    // With tagging switched off, or no information found for the source, the tag pointers in the
    // settings stay untouched and encoding goes on.
    if (!AppSettings.AutoTag.AutoTAG) return;
    TagInfo info;
    if (!ReadAttachInfo(job.SourcePath, info)) return;
    job.Title = info.SongTitle.toUtf8();
    job.Artist = info.Artist.toUtf8();
    job.Album = info.AlbumTitle.toUtf8();
    job.Year = info.Year.toUtf8();
    job.Comment = info.Comment.toUtf8();
    // The settings hold bare addresses into the job's byte arrays. The arrays are therefore filled
    // first and must not be assigned again while the plug-in may still read them.
    job.Settings.Title = job.Title.constData();
    job.Settings.Artist = job.Artist.constData();
    job.Settings.Album = job.Album.constData();
    job.Settings.Year = job.Year.constData();
    job.Settings.Comment = job.Comment.constData();
    if (withGenre) {
        job.Genre = info.Genre.toUtf8();
        job.Settings.Genre = job.Genre.constData();
    }
}

// The MP3 rates of a source: the nearest of 48000, 44100 and 32000.
int BladeRate(int input) {
    if (input == 48000 || input == 44100 || input == 32000) return input;
    // The limits are the midpoints between neighbouring rates: (32000 + 44100) / 2 = 38050 and
    // (44100 + 48000) / 2 = 46050. A source exactly on a midpoint gets the higher rate, and 22050
    // gets 32000.
    if (input < 38050) return 32000;
    if (input > 46049) return 48000;
    return 44100;
}

// The bit rate decides which family of sample rates is allowed, and the source rate then picks one
// of that family. A bit rate in neither list gives 0.
int LameRate(int input, int bitRate) {
    const int kbps = static_cast<int>(std::lround(bitRate / 1000.0));
    for (int k : {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320})
        if (k == kbps) return BladeRate(input);
    // These bit rates lead to the lower MPEG-2 sample rates of 16000, 22050 and 24000.
    for (int k : {8, 16, 24, 144}) {
        if (k != kbps) continue;
        if (input == 24000 || input == 22050 || input == 16000) return input;
        // 19025 is halfway between 16000 and 22050 and goes up. From 24001 on the answer is 24000,
        // so a 44100 source at 24 kbps is encoded at 24000.
        if (input < 24001) return input > 19024 ? 22050 : 16000;
        return 24000;
    }
    return 0;
}

// The source is matched to one of three rates: 48000 gives 44100, 32000 gives 22050 and 8000 gives
// 11025.
int VorbisRate(int input) {
    if (input == 44100 || input == 22050 || input == 11025) return input;
    if (input >= 33076) return 44100;
    if (input >= 16539) return 22050;
    return 11025;
}

// The mode number and the channel count that goes with it, kept together so they cannot disagree.
// The numbers follow the MPEG frame header: 0 stereo, 1 joint stereo, 2 dual channel, 3 mono.
struct ModeChoice {
    int Mode;
    int Channels;
};

// The channel mode a "Pan" setting names, for the modes an encoder knows.
ModeChoice PanMode(const QString& pan, bool knowsJoint) {
    if (pan == QLatin1String("Mono")) return {3, 1};
    // For an encoder without joint stereo this setting falls through to plain stereo.
    if (knowsJoint && pan == QLatin1String("Joint Stereo")) return {1, 2};
    if (pan == QLatin1String("Dual")) return {2, 2};
    // "Auto" and unknown texts end here too; Blade and Lame replace the result for "Auto"
    // themselves.
    return {0, 2};
}

// Starts from empty options, so nothing of an earlier filling remains, and marks them for use. A
// maxBitrate of 0 is passed wherever there is no variable bit rate ceiling.
void SetOptions(EncodeJob& job, bool priv, bool crc, bool copyright, bool original, int maxBitrate) {
    job.Options = EncoderOptions{};
    job.Options.Private = priv ? 1 : 0;
    job.Options.CRC = crc ? 1 : 0;
    job.Options.Copyright = copyright ? 1 : 0;
    job.Options.Original = original ? 1 : 0;
    job.Options.MaxBitrate = maxBitrate;
    job.UseOptions = true;
}

EncoderResultCode ConfigureBlade(EncodeJob& job) {
    EncoderVersion version{};
    // The library is asked first: if it is missing, its version code becomes the answer and
    // nothing has been filled in yet.
    if (const int v = GetBladeVersion(version); v != 0) return static_cast<EncoderResultCode>(v);
    const BladeDLLSettings& s = AppSettings.Compression.BladeDLL;
    // A sampling rate chosen by the user wins; 0 means derive it from the source.
    const int rate = s.Sampling != 0 ? s.Sampling : BladeRate(job.Layout.SampleRate);
    ModeChoice mode = PanMode(s.Pan, false);
    // Auto follows the source: mono stays mono, anything else is stereo up to 256000 and dual
    // channel above that.
    if (s.Pan == QLatin1String("Auto"))
        mode = job.Layout.Channels == 1 ? ModeChoice{3, 1} : ModeChoice{s.BitRate <= 256000 ? 0 : 2, 2};
    SetFormats(job, SourceFormat(job.Layout), mode.Channels, rate);
    job.Settings.Bitrate = s.BitRate;
    job.Settings.ChannelMode = mode.Mode;
    SetStream(job, s.BitRate, mode.Mode, 0);
    job.Progress.EstimatedBytes = EstimateBytes(job, s.BitRate);
    SetOptions(job, s.Private, s.CRC, s.Copyright, s.Original, 0);
    return kEncoderOk;
}

EncoderResultCode ConfigureLame(EncodeJob& job) {
    EncoderVersion version{};
    if (const int v = GetLameVersion(version); v != 0) return static_cast<EncoderResultCode>(v);
    const LameDLLSettings& s = AppSettings.Compression.LameDLL;
    // With a variable bit rate the ceiling, not the nominal rate, selects the sample rate family.
    const int rate =
        s.Sampling != 0 ? s.Sampling : LameRate(job.Layout.SampleRate, s.VBR ? s.HigherBitRate : s.BitRate);
    ModeChoice mode = PanMode(s.Pan, true);
    // For a source that is not mono, Auto takes dual channel at 320000, plain stereo at 256000 and
    // joint stereo at the other bit rates. The nominal bit rate decides this even when VBR is on.
    if (s.Pan == QLatin1String("Auto"))
        mode = job.Layout.Channels == 1 ? ModeChoice{3, 1}
                                        : ModeChoice{s.BitRate == 320000 ? 2 : (s.BitRate == 256000 ? 0 : 1), 2};
    SetFormats(job, SourceFormat(job.Layout), mode.Channels, rate);
    // Under VBR this field carries the floor, with 32000 standing in for an unset one. The ceiling
    // travels in the options, where 0 becomes 320000.
    job.Settings.Bitrate = s.VBR ? (s.LowerBitRate != 0 ? s.LowerBitRate : 32000) : s.BitRate;
    job.Settings.ChannelMode = mode.Mode;
    job.Settings.VBRQuality = s.VBR ? s.VBRLevel : 0;
    job.Settings.Preset = s.Quality;
    // The progress record takes the quality on a scale ten times as large: level 4 is passed as
    // 40. The encoder itself gets the plain level.
    SetStream(job, s.BitRate, mode.Mode, s.VBR ? s.VBRLevel * 10 : 0);
    // Based on the nominal bit rate, so under VBR the finished size may well differ.
    job.Progress.EstimatedBytes = EstimateBytes(job, s.BitRate);
    SetOptions(job, s.Private, s.CRC, s.Copyright, s.Original,
               s.VBR ? (s.HigherBitRate != 0 ? s.HigherBitRate : 320000) : 0);
    return kEncoderOk;
}

EncoderResultCode ConfigureVorbis(EncodeJob& job) {
    EncoderVersion version{};
    // Unlike Blade and Lame, a failed version query is answered as an invalid format here, not
    // with its own code.
    if (GetVorbisVersion(version) != 0) return kEncoderInvalidFormat;
    const VorbisDLLSettings& s = AppSettings.Compression.VorbisDLL;
    TakeTags(job, false);
    const int rate = s.Sampling != 0 ? s.Sampling : VorbisRate(job.Layout.SampleRate);
    // Any setting other than "Stereo" or "Mono" keeps the source's channel count.
    const int channels = s.Pan == QLatin1String("Stereo") ? 2
                         : s.Pan == QLatin1String("Mono") ? 1
                                                          : job.Layout.Channels;
    SetFormats(job, SourceFormat(job.Layout), channels, rate);
    job.Settings.VBRQuality = s.VBRLevel;
    // No size estimate is made, as the bit rate given here is nominal and the real one follows
    // from the quality.
    SetStream(job, kVorbisProgressBitRate, channels == 1 ? 3 : 0, s.VBRLevel);
    return kEncoderOk;
}

EncoderResultCode ConfigureAcm(EncodeJob& job) {
    const ACMSettings& acm = AppSettings.Compression.ACM;
    const WaveFormatRecord& target = acm.WaveFormat;
    // The plug-in's input is declared as 16-bit PCM already in the codec's channel count and rate.
    SetFormats(job, Pcm16(target.Channels, static_cast<int>(target.SamplesPerSec)), target.Channels,
               static_cast<int>(target.SamplesPerSec));
    // The stream's source is the file's PCM as the plug-in converts it; the progress judges the file's own.
    PutFormat(job.Progress.InputFormat.data(), SourceFormat(job.Layout));
    // Has to come after SetFormats, which has just written a PCM format into the same area.
    PutFormat(job.Settings.OutputFormat, target);
    // The characters of FormatName serve as the raw bytes that follow the format record, one
    // Latin-1 character per byte. The copy is cut to the room left in the area so that it cannot
    // run over its end.
    const QByteArray extra = acm.FormatName.toLatin1();
    std::memcpy(job.Settings.OutputFormat + kWaveFormatBytes, extra.constData(),
                static_cast<std::size_t>(std::min<qsizetype>(extra.size(), WAVEFORMAT_AREA - kWaveFormatBytes)));
    // Bytes to bits per second: 16000 becomes 128000.
    const int bitRate = static_cast<int>(target.AvgBytesPerSec * 8);
    job.Settings.Bitrate = bitRate;
    job.Settings.ACMDriver = static_cast<std::int32_t>(acm.DriverHandle);
    job.Settings.Options = acm.Quality;
    // For this plug-in the field carries no channel mode: it is 1 when the target extension is WAV
    // in any letter case, otherwise 0. The real mode goes to the progress record only.
    job.Settings.ChannelMode = acm.Extension.compare(QLatin1String("WAV"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    SetStream(job, bitRate, target.Channels == 1 ? 3 : 0, 0);
    job.Progress.EstimatedBytes = EstimateBytes(job, bitRate);
    return kEncoderOk;
}

// The format areas of the settings are not filled here; the source format goes to the progress
// record alone. Rate and channels are set directly, before SetStream reads the rate.
EncoderResultCode ConfigureWma(EncodeJob& job) {
    const MSAudioSettings& s = AppSettings.Compression.MSAudio;
    TakeTags(job, true);
    const ModeChoice mode = s.Pan == QLatin1String("Mono") ? ModeChoice{3, 1} : ModeChoice{0, 2};
    job.Settings.Bitrate = s.BitRate;
    job.Settings.OutputChannels = mode.Channels;
    job.Settings.OutputRate = s.Sampling;
    PutFormat(job.Progress.InputFormat.data(), SourceFormat(job.Layout));
    SetStream(job, s.BitRate, mode.Mode, 0);
    job.Progress.EstimatedBytes = EstimateBytes(job, s.BitRate);
    return kEncoderOk;
}

EncoderResultCode ConfigureXing(EncodeJob& job) {
    const XingSettings& s = AppSettings.Compression.Xing;
    const ModeChoice mode = PanMode(s.Pan, true);
    job.Settings.Bitrate = s.BitRate;
    job.Settings.OutputChannels = mode.Channels;
    job.Settings.ChannelMode = mode.Mode;  // the mode the user chose, not always stereo
    job.Settings.OutputRate = s.Sampling;
    // The encoder's scale runs opposite to the setting's: level 1 becomes 10 and level 10 becomes
    // 1. Without VBR the field keeps its initial value.
    if (s.VBR) job.Settings.VBRQuality = 11 - s.VBRLevel;
    PutFormat(job.Progress.InputFormat.data(), SourceFormat(job.Layout));
    // The same reversed quality times ten: level 1 shows as 100, level 10 as 10.
    SetStream(job, s.BitRate, mode.Mode, s.VBR ? 110 - 10 * s.VBRLevel : 0);
    job.Progress.EstimatedBytes = EstimateBytes(job, s.BitRate);
    SetOptions(job, false, false, s.Copyright, s.Original, 0);
    return kEncoderOk;
}

// The rows are filled by position, so a change to the order of FrontEndDescription's fields must
// be made here too. The five codes answer, in order, failures of init, set-up, start, end and
// de-init. The first name is the one FindFrontEnd compares; the second, for the plug-in's
// initialiser, differs for Vorbis and Xing.
const FrontEndDescription kFrontEnds[] = {
    {"Windows", "Windows", "Audio Compression Manager", true, 0, false, false, kEncoderInitFailed,
     kEncoderInvalidFormat, kEncoderInvalidFormat2, kEncoderProcessingFailed, kEncoderInvalidFormat, &ConfigureAcm},
    {"BladeDLL", "BladeDLL", "BladeDLL", false, 0, false, false, kEncoderInitFailed, kEncoderInvalidFormat,
     kEncoderInvalidFormat2, kEncoderProcessingFailed, kEncoderInvalidFormat, &ConfigureBlade},
    {"LameDLL", "LameDLL", "LameDLL", false, 0, false, false, kEncoderInitFailed, kEncoderInvalidFormat,
     kEncoderInvalidFormat2, kEncoderProcessingFailed, kEncoderInvalidFormat, &ConfigureLame},
    {"Ogg Vorbis", "VorbisDLL", "VorbisDLL", false, 0, false, false, kEncoderInitFailed, kEncoderInvalidFormat,
     kEncoderInvalidFormat2, kEncoderProcessingFailed, kEncoderInvalidFormat, &ConfigureVorbis},
    {"MSAudio", "MSAudio", nullptr, false, kWmaXingMaxBlock, true, true, kEncoderInvalidFormat, kEncoderInvalidFormat2,
     kEncoderInvalidFormat2, kEncoderProcessingFailed, kEncoderHandles2, &ConfigureWma},
    {"Xing", "XingMP3", nullptr, false, kWmaXingMaxBlock, false, true, kEncoderInvalidFormat, kEncoderInvalidFormat2,
     kEncoderInvalidFormat2, kEncoderProcessingFailed, kEncoderHandles2, &ConfigureXing},
};

}  // namespace

// The comparison is exact, including case. The pointer leads into the static table, so it stays
// valid and the caller does not own it.
const FrontEndDescription* FindFrontEnd(const QString& name) {
    for (const FrontEndDescription& d : kFrontEnds)
        if (name == QLatin1String(d.DriverName)) return &d;
    return nullptr;
}

// The result of the lookup is dereferenced untested here and in the functions below, so each
// literal must equal a DriverName in kFrontEnds; renaming a row means renaming it here.
EncoderResultCode CompressWithACM(const QString& s, const QString& d, CompressView* f) {
    return RunFrontEnd(*FindFrontEnd(QStringLiteral("Windows")), s, d, f);
}
EncoderResultCode CompressWithBlade(const QString& s, const QString& d, CompressView* f) {
    return RunFrontEnd(*FindFrontEnd(QStringLiteral("BladeDLL")), s, d, f);
}
EncoderResultCode CompressWithLame(const QString& s, const QString& d, CompressView* f) {
    return RunFrontEnd(*FindFrontEnd(QStringLiteral("LameDLL")), s, d, f);
}
// The driver name is needed here, not the initialiser's "VorbisDLL".
EncoderResultCode CompressWithVorbis(const QString& s, const QString& d, CompressView* f) {
    return RunFrontEnd(*FindFrontEnd(QStringLiteral("Ogg Vorbis")), s, d, f);
}
EncoderResultCode CompressWithWMA(const QString& s, const QString& d, CompressView* f) {
    return RunFrontEnd(*FindFrontEnd(QStringLiteral("MSAudio")), s, d, f);
}
EncoderResultCode CompressWithXing(const QString& s, const QString& d, CompressView* f) {
    return RunFrontEnd(*FindFrontEnd(QStringLiteral("Xing")), s, d, f);
}

}  // namespace quorvel
