#include "LongDisc.h"

#include <fstream>

#include "SyntheticDisc.h"

namespace quorvel::bench {

namespace {
constexpr int kSectorsPerMinute = 60 * 75;
}  // namespace

std::string MakeLongDisc(const std::string& folder, int minutes) {
    // The minute is made once; the long image repeats it, so the disc costs the bench no memory to make.
    const auto minute = quorvel::testing::MakeSyntheticDisc(
        folder, {{quorvel::testing::TrackKind::Music, kSectorsPerMinute, "Minute"}}, "Minute", "Bench", 1, "minute");
    const std::string name = "long-" + std::to_string(minutes);
    std::ofstream bin(folder + "/" + name + ".bin", std::ios::binary | std::ios::trunc);
    for (int i = 0; i < minutes && bin; ++i)
        bin.write(reinterpret_cast<const char*>(minute.bin.data()), static_cast<std::streamsize>(minute.bin.size()));
    bin.close();
    std::ofstream cue(folder + "/" + name + ".cue", std::ios::trunc);
    cue << "TITLE \"Long Disc\"\nPERFORMER \"Bench\"\nFILE \"" << name << ".bin\" BINARY\n"
        << "  TRACK 01 AUDIO\n    TITLE \"Whole Disc\"\n    PERFORMER \"Bench\"\n    INDEX 01 00:00:00\n";
    cue.close();
    if (!bin || !cue) return {};
    return folder + "/" + name + ".cue";
}

}  // namespace quorvel::bench
