/*
 * Turns the encoder named in the settings into a program path, an argument template and a filled
 * record of the encoder in use. PrepareEncoder clears its outputs and the record, then branches on
 * the name: command-line encoders have their own Prepare function, the others go through
 * InProcess. Along the way the Runtime settings receive the bit rate, the sample rate and whether
 * an outside program is used. The returned name decides whether the preparation worked, because
 * the outputs can already be filled when a set-up is refused. For the Windows encoder,
 * FindACMFormat first refreshes the stored format that the branch then reads.
 */
#include "audio/encoders/EncoderSetup.h"

#include "audio/encoders/AcmCatalog.h"
#include "audio/encoders/CapabilityTable.h"
#include "audio/encoders/EncoderVersions.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"

namespace quorvel {

namespace {

constexpr int kTextL3EncTooOld = 1128;
constexpr int kTextL3EncRate = 1129;
constexpr int kFormatTagMpeg = 85;

CurrentEncoderInfo current;

// The texts are appended directly to the arguments, so each must bring its own leading blank.
QString Flag(bool on, const char* text) { return on ? QLatin1String(text) : QString(); }

void ShowError(const QString& text) { CurrentUserQuestions().ShowMessage(QString(), text, MessageIcon::Error); }

// Every in-process encoder: no program, no template, started directly with a known bit rate.
QString InProcess(QString& programPath, const QString& name, const QString& description, bool onTheFly, int bitRate,
                  int sampleRate) {
    programPath = QLatin1String(kInProcessProgram);
    // Extension and FormatName are not touched here: a branch that needs something other than the
    // "mp3" defaults sets them before the call.
    current.LaunchKind = 1;
    current.StreamKind = QStringLiteral("Streamed");
    current.Description = description;
    current.OnTheFly = onTheFly;
    AppSettings.Runtime.CurrentBitRate = bitRate;
    AppSettings.Runtime.CurrentSampleRate = sampleRate;
    AppSettings.Runtime.ExternalEncoderActive = false;
    return name;
}

// Builds the arguments only after the version has been checked against the bit rate. On refusal
// the path and the bare "%i %o" are already in the outputs, but the name comes back empty and the
// record keeps its defaults.
QString PrepareL3Enc(QString& program, QString& args) {
    const L3EncSettings& s = AppSettings.Compression.L3Enc;
    program = s.Path;
    args = QStringLiteral("%i %o");
    const QString version = GetEncoderVersion(QLatin1String(kUseL3Enc), s.Path);
    AppSettings.Compression.L3Enc.Version = version;
    // A version that could not be read skips the checks, so such a program is still accepted.
    if (!version.isEmpty()) {
        if (CompareVersions(version, QStringLiteral("1.00")) < 0) {
            ShowError(GetText(kTextL3EncTooOld));
            return {};
        }
        // Version 2.60 passes with 8000 but is refused with 192000; version 2.10 is refused with
        // either. These limits stand apart from the rows in CapabilityTable.cpp, so a change to
        // one needs a look at the other.
        if ((CompareVersions(version, QStringLiteral("2.50")) < 0 && s.BitRate == 8000) ||
            (CompareVersions(version, QStringLiteral("2.70")) < 0 && s.BitRate == 192000)) {
            ShowError(GetText(kTextL3EncRate) + QLatin1Char(' ') + QString::number(s.BitRate));
            return {};
        }
    }
    // With 128000, CRC and HQ set, the template reads "%i %o -br 128000 -crc -hq".
    args += QStringLiteral(" -br ") + QString::number(s.BitRate) + Flag(s.CRC, " -crc") + Flag(s.HQ, " -hq") +
            Flag(s.DownMix, " -dm");
    current.LaunchKind = 0;
    current.Description = QStringLiteral("L3Enc ") + version;
    AppSettings.Runtime.CurrentBitRate = s.BitRate;
    // No sample rate is passed to the program; the rest of the application is told 44100.
    AppSettings.Runtime.CurrentSampleRate = 44100;
    AppSettings.Runtime.ExternalEncoderActive = true;
    return QLatin1String(kUseL3Enc);
}

QString PrepareMP3Enc(QString& program, QString& args) {
    const MP3EncSettings& s = AppSettings.Compression.MP3Enc;
    program = s.Path;
    // HQ is written as a number after -qual here, while for L3Enc it is a plain switch.
    args = QStringLiteral("-if \"%i\" -of \"%o\" -br ") + QString::number(s.BitRate) + Flag(s.CRC, " -crc") +
           QStringLiteral(" -qual ") + QString::number(s.HQ) + Flag(s.DownMix, " -dm") + Flag(s.NoISStereo, " -no-is");
    // A Sampling of 0 leaves the option out, so no output rate is requested; the 0 is still stored
    // as the current sample rate below.
    if (s.Sampling > 0) args += QStringLiteral(" -esr ") + QString::number(s.Sampling);
    current.LaunchKind = 1;
    current.Description =
        QStringLiteral("MPEG Layer-3 Encoder ") + GetEncoderVersion(QLatin1String(kUseMP3Enc), s.Path);
    AppSettings.Runtime.CurrentBitRate = s.BitRate;
    AppSettings.Runtime.CurrentSampleRate = s.Sampling;
    AppSettings.Runtime.ExternalEncoderActive = true;
    return QLatin1String(kUseMP3Enc);
}

// Chooses between three argument forms: Twin VQ, AAC for older versions and AAC for newer ones.
// Extension, format name and stream kind must fit the form chosen, since the record describes what
// the program will write.
QString PreparePsytel(QString& program, QString& args) {
    const PsytelMP4Settings& s = AppSettings.Compression.PsytelMP4;
    program = s.Path;
    const QString version = GetEncoderVersion(QLatin1String(kUsePsytel), s.Path);
    if (s.EncodeType == QLatin1String("Twin VQ")) {
        args = QStringLiteral("-m tf -r ") + QString::number(s.TVQBitRate) +
               QStringLiteral(" -c -qc_ntt -vr -eo .wav %i -o %o");
        current.Extension = QStringLiteral("mp4");
        current.FormatName = QStringLiteral("MP4");
        current.StreamKind = QStringLiteral("TVQ");
    } else {
        // An unreadable version is treated as an old one. The limit itself belongs to the old
        // form: "1.00.0136" gets -aac_raw, "1.00.0198" gets the arguments below.
        if (version.isEmpty() || CompareVersions(version, QStringLiteral("1.00.0136")) <= 0) {
            args = QStringLiteral("-m tf -r ") + QString::number(s.AACBitRate) +
                   QStringLiteral(" -c -aac_raw -vr -eo .wav %i -o %o");
            current.StreamKind = QStringLiteral("Raw");
            // Only this form turns on console progress; PrepareEncoder's reset has switched it off
            // for the others.
            current.ReadConsoleProgress = true;
        } else {
            args = QStringLiteral("-ni -eb .aac -r ") + QString::number(s.AACBitRate) +
                   QStringLiteral(" -c \"-main\" -eo .wav %i -o %o");
            current.StreamKind = QStringLiteral("Streamed");
        }
        current.Extension = QStringLiteral("aac");
        current.FormatName = QStringLiteral("AAC");
        AppSettings.Runtime.CurrentBitRate = s.AACBitRate;
        AppSettings.Runtime.CurrentSampleRate = 44100;
    }
    current.LaunchKind = 1;
    current.Description = QStringLiteral("Psytel MP4 ") + version;
    AppSettings.Runtime.ExternalEncoderActive = true;
    return QLatin1String(kUsePsytel);
}

}  // namespace

// Returns the one shared record and not a copy, so a reference held across the next PrepareEncoder
// shows the new encoder's values.
CurrentEncoderInfo& CurrentEncoder() { return current; }

// These are the names whose Prepare functions set ExternalEncoderActive; a new command-line
// encoder has to be added here and in PrepareEncoder.
bool IsCommandLineEncoder(const QString& name) {
    return name == QLatin1String(kUseL3Enc) || name == QLatin1String(kUseMP3Enc) || name == QLatin1String(kUsePsytel);
}

QString PrepareEncoder(QString& programPath, QString& commandTemplate) {
    programPath.clear();
    commandTemplate.clear();
    // Without this reset a value set by an earlier encoder, such as the extension "wma", would
    // survive into one that relies on the defaults.
    current = CurrentEncoderInfo{};
    CompressionSettings& c = AppSettings.Compression;
    const QString& use = c.UsingSoftware;
    if (use == QLatin1String(kUseL3Enc)) return PrepareL3Enc(programPath, commandTemplate);
    if (use == QLatin1String(kUseMP3Enc)) return PrepareMP3Enc(programPath, commandTemplate);
    if (use == QLatin1String(kUsePsytel)) return PreparePsytel(programPath, commandTemplate);
    if (use == QLatin1String(kUseWindows)) {
        // Must come before the fields below are read, because it updates FormatTag and WaveFormat.
        // When nothing is found, they keep their stored values.
        FindACMFormat();  // its answer is checked before a compression
        current.Extension = c.ACM.Extension;
        // Any tag other than the MPEG one is shown as its decimal number.
        current.FormatName =
            c.ACM.FormatTag == kFormatTagMpeg ? QStringLiteral("MP3") : QString::number(c.ACM.FormatTag);
        // The wave format counts bytes per second, the Runtime settings bits: 16000 becomes
        // 128000.
        return InProcess(programPath, use, c.ACM.Codec, c.ACM.OnTheFly,
                         static_cast<int>(c.ACM.WaveFormat.AvgBytesPerSec * 8),
                         static_cast<int>(c.ACM.WaveFormat.SamplesPerSec));
    }
    if (use == QLatin1String(kUseBlade))
        return InProcess(programPath, use, QStringLiteral("BladeEnc DLL"), c.BladeDLL.OnTheFly, c.BladeDLL.BitRate,
                         c.BladeDLL.Sampling);
    if (use == QLatin1String(kUseMSAudio)) {
        current.Extension = QStringLiteral("wma");
        current.FormatName = QStringLiteral("WMA");
        // The version is read first because the description is built from it. The empty path makes
        // GetEncoderVersion look for the library itself.
        c.MSAudio.Version = GetEncoderVersion(QLatin1String(kUseMSAudio), QString());
        return InProcess(programPath, use, QStringLiteral("MS Audio ") + c.MSAudio.Version, c.MSAudio.OnTheFly,
                         c.MSAudio.BitRate, c.MSAudio.Sampling);
    }
    if (use == QLatin1String(kUseXingSetting)) {
        // The settings say "XingMP3", but GetEncoderVersion and the returned name use "Xing";
        // swapping the two constants would give an empty version.
        c.Xing.Version = GetEncoderVersion(QLatin1String(kUseXing), QString());
        return InProcess(programPath, QLatin1String(kUseXing), QStringLiteral("Xing MP3 ") + c.Xing.Version,
                         c.Xing.OnTheFly, c.Xing.BitRate, c.Xing.Sampling);
    }
    if (use == QLatin1String(kUseLame))
        return InProcess(programPath, use, QStringLiteral("LAME DLL"), c.LameDLL.OnTheFly, c.LameDLL.BitRate,
                         c.LameDLL.Sampling);
    if (use == QLatin1String(kUseVorbis)) {
        current.Extension = QStringLiteral("ogg");
        current.FormatName = QStringLiteral("VORBIS");
        // The bit rate is passed as 0, so code that reads CurrentBitRate must cope with 0 for this
        // encoder.
        return InProcess(programPath, use, QStringLiteral("Vorbis DLL"), c.VorbisDLL.OnTheFly, 0, c.VorbisDLL.Sampling);
    }
    if (use == QLatin1String(kUseGogo)) {
        const QString name =
            InProcess(programPath, use, QStringLiteral("Gogo DLL"), false, c.Gogo.BitRate, c.Gogo.Sampling);
        return name;
    }
    // An unknown name ends here with both outputs empty and the record at its defaults.
    return {};
}

// Matches three stored names in turn: Codec against the driver, Format against the tag, Config
// against the format. The handle, tag and wave format are written only on a full match.
bool FindACMFormat() {
    ACMSettings& acm = AppSettings.Compression.ACM;
    ACMInitialize();
    const int count = ACMGetDriversCount();
    for (int i = 0; i < count; ++i) {
        const std::int32_t id = ACMGetDriverHandle(i);
        // The first driver with the stored name settles the result; a later driver of the same
        // name is not tried, even if this one lacks the format.
        if (ACMGetDriverName(id) != acm.Codec) continue;
        ACMFormatCatalog catalog;
        ACMEnumDriverFormats(id, catalog);
        bool found = false;
        for (int t = 0; t < catalog.TagCount; ++t) {
            if (catalog.Tags[static_cast<std::size_t>(t)].Name != acm.Format) continue;
            for (const ACMFormatEntry& f : catalog.Formats[static_cast<std::size_t>(t)]) {
                if (f.Name != acm.Config) continue;
                // The search goes on after a match, so if several entries carry the same name the
                // last one wins.
                acm.DriverHandle = id;
                acm.FormatTag = f.FormatTag;
                acm.WaveFormat = f.WaveFormat;
                // FormatName receives the entry's ExtraBytes as Latin-1 text; the name that was
                // matched stays in Config.
                acm.FormatName = QString::fromLatin1(f.ExtraBytes);
                found = true;
            }
        }
        return found;
    }
    return false;
}

}  // namespace quorvel
