#pragma once
// Which bit rates, sample rates and channel modes each encoder accepts at which version. The options pages
// enable their bit-rate choices from it and check a combination before it is kept.

#include <QString>

#include <array>
#include <vector>

namespace quorvel {

// The columns of the table. The LAME library's rows have no name of their own.
enum EncoderKindIndex : int {
    kKindWindows = 0,
    kKindL3Enc = 1,
    kKindMP3Enc = 2,
    kKindBladeDLL = 3,
    kKindPsytelAAC = 4,
    kKindPsytelTVQ = 5,
    kKindMSAudio = 6,
    kKindXing = 7,
    kKindLameDLL = 8,
};

inline constexpr int kEncoderKinds = 9;
inline constexpr int kRowsPerKind = 10;

// One row: from which version on the list holds, and the list itself: ",bitrate,(entry,entry,),..." where an
// entry is "rate-LETTERS" and "()" allows everything.
struct CapabilityRow {
    QString VersionThreshold;
    QString RateModeList;
};

struct EncoderCapabilityTable {
    std::array<QString, kEncoderKinds> Names;
    std::array<std::array<CapabilityRow, kRowsPerKind>, kEncoderKinds> Rows;
};

// The table, filled once by InitBitrateTable and read-only afterwards.
const EncoderCapabilityTable& BitrateTable();
void InitBitrateTable();

// A bit-rate choice of an options page: its caption begins with the rate in bit/s ("128000 Bps").
struct BitrateChoice {
    QString Caption;
    bool Enabled = true;
    bool Selected = false;
};

// Enables the choices the encoder's row lists and disables the others; false when a selected one had to be
// unselected.
bool EnableBitrateOptions(int kind, const QString& version, std::vector<BitrateChoice>& choices);
// Empty when the combination is allowed (or the table has no objection); otherwise the entries of that bit
// rate, one per line, joined by CR LF. Sample rate 0 is automatic; the mode is a mode name or "Auto".
QString CheckBitrateChoice(int kind, const QString& version, int bitRate, const QString& mode, int sampleRate);
// "S" Stereo, "M" Mono, "D" Dual, "J" Joint Stereo; "" for anything else.
QString ModeLetterName(const QString& letter);

// Compares two dotted versions number by number ("3.100" is above "3.50"; missing numbers count as 0):
// negative, 0 or positive. An empty version is below every other.
int CompareVersions(const QString& a, const QString& b);

}  // namespace quorvel
