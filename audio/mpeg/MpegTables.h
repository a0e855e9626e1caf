#pragma once
// The MPEG audio tables (ISO/IEC 11172-3 and 13818-3): bitrates by [low sampling frequency][layer - 1][index]
// in kbit/s, sample rates by the native header split's rate index, and channel-mode names.

#include <QString>
#include <QStringList>

#include <array>

namespace quorvel {

inline constexpr int kBitrates[2][3][16] = {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
                                             {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
                                             {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
                                            {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
                                             {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
                                             {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};

// MPEG-1, MPEG-2, then MPEG 2.5 (whose rates the first list of seven left out).
inline constexpr std::array<int, 9> kSampleRates = {44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000};
inline constexpr const char* kModeNames[4] = {"Stereo", "Joint Stereo", "Dual Channel", "Mono"};

// The start-up data list: genre names, "--", the 96 bitrates, "", the seven rates, "", the four mode names,
// "END". Items are 1-based.
const QStringList& MP3DataList();
// Fills the list once at start-up; later calls change nothing.
void FillMP3DataList();
// The item at `index` (1-based), or the next one after the cursor when `index` is 0; empty past the end.
QString ReadMP3DataItem(int index = 0);
// Checks the tables' part of the list from `start` (the first bitrate). False (after message 1537) when a
// separator is not where it belongs.
bool LoadMPEGTables(int start);

}  // namespace quorvel
