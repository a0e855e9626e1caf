#pragma once
// Turning the encoder chosen in the options into something the compression and rip drivers can run: a program
// and its argument template for a command-line encoder, or "*" for one that runs inside the program, and the
// record of the encoder in use.

#include <QString>

namespace quorvel {

// The encoder prepared last. Written only by PrepareEncoder.
struct CurrentEncoderInfo {
    QString Description = QStringLiteral("None");
    int LaunchKind = 0;  // 0 the old batch-file start (L3Enc), 1 directly; both start the program directly now
    QString Extension = QStringLiteral("mp3");
    QString FormatName = QStringLiteral("MP3");
    QString StreamKind = QStringLiteral("Streamed");
    bool ReadConsoleProgress = false;
    bool OnTheFly = false;
};

CurrentEncoderInfo& CurrentEncoder();

// The names the settings hold for each encoder, and the driver's own name where it differs.
inline constexpr char kUseL3Enc[] = "L3Enc";
inline constexpr char kUseMP3Enc[] = "MP3Enc";
inline constexpr char kUseWindows[] = "Windows";
inline constexpr char kUseBlade[] = "BladeDLL";
inline constexpr char kUsePsytel[] = "Psytel MP4";
inline constexpr char kUseMSAudio[] = "MSAudio";
inline constexpr char kUseXingSetting[] = "XingMP3";
inline constexpr char kUseXing[] = "Xing";
inline constexpr char kUseLame[] = "LameDLL";
inline constexpr char kUseVorbis[] = "Ogg Vorbis";
inline constexpr char kUseGogo[] = "GogoDLL";
// The program path of an encoder that runs inside the program.
inline constexpr char kInProcessProgram[] = "*";

// True for the names that start an outside program.
bool IsCommandLineEncoder(const QString& driverName);

// Prepares AppSettings.Compression.UsingSoftware: the driver-side name, or empty when the name is unknown or
// the set-up refused. `commandTemplate` holds the arguments with the placeholders %i %o %I %O.
QString PrepareEncoder(QString& programPath, QString& commandTemplate);

// Resolves the stored codec, format tag and format of the compression manager into AppSettings.Compression.ACM.
bool FindACMFormat();

}  // namespace quorvel
