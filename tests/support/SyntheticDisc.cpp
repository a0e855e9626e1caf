/*
 * Generates the sectors of each requested track in memory, has the CUE/BIN writer store them, then
 * reads the BIN back so a test can compare bytes. One random generator, seeded once per disc, is
 * passed through the tracks in order, so changing an earlier music or near-silence track also
 * changes the noise and tones of later ones. A running sector address is kept beside it, because
 * data sectors are built from their own position on the disc. Failures surface as
 * std::runtime_error, except in the temporary folder's cleanup.
 */
#include "SyntheticDisc.h"

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <stdexcept>

#include "CueBinWriter.h"
#include "Msf.h"
#include "os/AtomicFile.h"

namespace quorvel::testing {
namespace {

// One frame is a left and a right 16-bit sample, 4 bytes, so a sector holds 588 * 4 = 2352 bytes
// and 75 sectors last one second at 44100 Hz.
constexpr int kFramesPerSector = 588;

// Clamps before rounding so that loud values saturate instead of wrapping, then stores the low
// byte first: -2 becomes FE FF. `at` is a byte offset, and `at + 1` must lie inside `pcm`.
void PutSample(std::vector<std::uint8_t>& pcm, std::size_t at, double v) {
    const long s = std::lround(std::fmax(-32768.0, std::fmin(32767.0, v)));
    pcm[at] = static_cast<std::uint8_t>(s & 0xFF);
    pcm[at + 1] = static_cast<std::uint8_t>((s >> 8) & 0xFF);
}

// Several drifting tones with a little noise: never periodic, so an overlap matches in one place only.
std::vector<std::uint8_t> Music(int sectors, std::mt19937& random) {
    const std::size_t frames = static_cast<std::size_t>(sectors) * kFramesPerSector;
    std::vector<std::uint8_t> pcm(frames * 4);
    std::uniform_real_distribution<double> freq(110.0, 1760.0), unit(0.0, 1.0);
    struct Tone {
        double f, drift, l, r;
    } tones[5];
    for (auto& t : tones)
        t = {freq(random), unit(random) * 3.0, 1500 + 2500 * unit(random), 1500 + 2500 * unit(random)};
    std::normal_distribution<double> noise(0.0, 40.0);
    double phase[5] = {};
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / 44100.0;
        double l = 0, r = 0;
        for (int k = 0; k < 5; ++k) {
            // The phase is accumulated rather than computed from t, so the drifting frequency
            // bends the tone without a jump in the waveform.
            phase[k] += 2 * std::numbers::pi * (tones[k].f + tones[k].drift * std::sin(t * (k + 1))) / 44100.0;
            const double amp = 0.6 + 0.4 * std::sin(t * (0.7 + k));
            l += tones[k].l * amp * std::sin(phase[k]);
            // The offset of k radians makes the channels differ in more than loudness; tone 0
            // stays in phase. Five tones below 4000 each sum to under 20000, well clear of
            // clipping.
            r += tones[k].r * amp * std::sin(phase[k] + k);
        }
        PutSample(pcm, i * 4, l + noise(random));
        PutSample(pcm, i * 4 + 2, r + noise(random));
    }
    return pcm;
}

// A few steps of noise around zero, never all-zero for long.
std::vector<std::uint8_t> NearSilence(int sectors, std::mt19937& random) {
    const std::size_t frames = static_cast<std::size_t>(sectors) * kFramesPerSector;
    std::vector<std::uint8_t> pcm(frames * 4);
    std::uniform_int_distribution<int> step(-3, 3);
    for (std::size_t i = 0; i < frames * 2; ++i) PutSample(pcm, i * 2, step(random));
    return pcm;
}

std::vector<std::uint8_t> Data(int sectors, std::int32_t firstLba) {
    std::vector<std::uint8_t> out;
    std::uint8_t user[kDataSectorBytes];
    for (int s = 0; s < sectors; ++s) {
        // The pattern depends on the sector's index in the track: sector 0 starts 0, 7, 14 and
        // sector 1 starts 13, 20, 27, so neighbouring sectors differ.
        for (std::size_t i = 0; i < sizeof user; ++i)
            user[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(s) * 13) & 0xFF);
        const auto sector = MakeMode1Sector(firstLba + s, user);
        out.insert(out.end(), sector.begin(), sector.end());
    }
    return out;
}

}  // namespace

TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorvel-test-XXXXXX";
    // mkdtemp replaces the X's in place, so `pattern` holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

SyntheticDisc MakeSyntheticDisc(const std::string& folder, const std::vector<SyntheticTrack>& tracks,
                                const std::string& title, const std::string& performer, std::uint32_t seed,
                                const std::string& name) {
    std::mt19937 random(seed);
    CueBinDisc disc;
    disc.title = title;
    disc.performer = performer;
    std::int32_t lba = 0;
    for (const auto& t : tracks) {
        CueBinTrack track;
        track.title = t.title;
        track.performer = t.performer;
        track.pregapSectors = t.pregapSectors;
        // The pregap is added first, so `lba` is the track's first content sector: after a pregap
        // of 150 and 75 sectors, the next track without a pregap starts at 225.
        lba += t.pregapSectors;
        switch (t.kind) {
            case TrackKind::Music:
                track.sectors = Music(t.sectors, random);
                break;
            case TrackKind::NearSilence:
                track.sectors = NearSilence(t.sectors, random);
                break;
            case TrackKind::DigitalSilence:
                track.sectors.assign(static_cast<std::size_t>(t.sectors) * kRawSectorBytes, 0);
                break;
            case TrackKind::Data:
                track.mode = TrackMode::Mode1Raw;
                track.sectors = Data(t.sectors, lba);
                break;
        }
        lba += t.sectors;
        disc.tracks.push_back(std::move(track));
    }
    std::string error;
    if (!WriteCueBin(folder, name, disc, &error)) throw std::runtime_error(error);
    SyntheticDisc out;
    out.cuePath = folder + "/" + name + ".cue";
    out.binPath = folder + "/" + name + ".bin";
    out.bin = ReadFileBytes(out.binPath);
    return out;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteTextFile(const std::string& path, const std::string& text) {
    if (!WriteFileAtomically(path, text.data(), text.size())) throw std::runtime_error("cannot write " + path);
}

}  // namespace quorvel::testing
