#pragma once
// Small generated discs for tests: a CUE and BIN in a temporary folder, with tracks of music-like tone mixes,
// near-silence, pure digital silence and data. Deterministic for a given seed.

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::testing {

enum class TrackKind { Music, NearSilence, DigitalSilence, Data };

struct SyntheticTrack {
    TrackKind kind = TrackKind::Music;
    int sectors = 75;
    std::string title;
    std::string performer;
    int pregapSectors = 0;  // stored silence before INDEX 01
};

// A fresh folder under the test's temporary directory, removed with everything in it on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

struct SyntheticDisc {
    std::string cuePath;
    std::string binPath;
    std::vector<std::uint8_t> bin;  // the BIN's bytes, to compare reads with
};

// Writes folder/name.cue and folder/name.bin. Throws std::runtime_error when the files cannot be written.
SyntheticDisc MakeSyntheticDisc(const std::string& folder, const std::vector<SyntheticTrack>& tracks,
                                const std::string& title = {}, const std::string& performer = {},
                                std::uint32_t seed = 1, const std::string& name = "disc");

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
void WriteTextFile(const std::string& path, const std::string& text);

}  // namespace quorvel::testing
