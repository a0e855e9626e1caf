/*
 * Turns a Piece into CD-ready PCM. Render first lays out all notes as Voice entries, then mixes
 * them into two floating-point channels, each note shaped by Envelope. Only when the mix is
 * complete is its peak known, so scaling, fades and conversion to 16 bits come in a last pass.
 * Nothing random enters, which keeps the output repeatable.
 */
#include "ChordSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvel::demo {
namespace {

constexpr int kRate = 44100;
// 44100 / 75 sectors per second; at 4 bytes per stereo frame this fills the 2352 bytes of a raw
// sector.
constexpr int kFramesPerSector = 588;

// Note 69 is 440 Hz and 12 semitones double it, so note 81 gives 880 Hz.
double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Attack, decay to a sustain level, and release after `hold` seconds.
double Envelope(double t, double attack, double decay, double sustain, double hold, double release) {
    if (t < 0) return 0;
    double level = t < attack ? t / attack : sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
    // The release multiplies the current level, so there is no jump at `hold` even if the attack
    // is still rising. `release` is a time constant: after that many seconds 1/e of the level
    // remains.
    if (t > hold) level *= std::exp(-(t - hold) / release);
    return level;
}

struct Voice {
    double start;
    double hold;
    double frequency;
    double gain;
    double pan;  // -1 left .. 1 right
    bool pluck;
};

}  // namespace

std::vector<std::uint8_t> Render(const Piece& piece) {
    const std::size_t frames = static_cast<std::size_t>(piece.seconds * kRate);
    std::vector<double> left(frames, 0.0), right(frames, 0.0);
    std::vector<Voice> voices;
    // Rounding up lets a last, partial chord begin; the mixing loop cuts it off at the end of the
    // piece.
    const int chordCount = static_cast<int>(std::ceil(piece.seconds / piece.chordSeconds));
    for (int c = 0; c < chordCount && !piece.chords.empty(); ++c) {
        const auto& chord = piece.chords[static_cast<std::size_t>(c) % piece.chords.size()];
        const double start = c * piece.chordSeconds;
        for (std::size_t n = 0; n < chord.size(); ++n) {
            // Spreads the notes from -0.5 to 0.5. A single note sits in the centre, which also
            // avoids dividing by zero.
            const double pan =
                chord.size() > 1 ? -0.5 + static_cast<double>(n) / static_cast<double>(chord.size() - 1) : 0;
            voices.push_back({start, piece.chordSeconds, Frequency(chord[n]), 0.16, pan, false});
        }
        for (int a = 0; a < piece.arpeggioPerChord; ++a) {
            const int pattern[] = {0, 1, 2, 1, 2, 3, 2, 1};
            const std::size_t index = static_cast<std::size_t>(pattern[a % 8]) % chord.size();
            const double t = start + a * piece.chordSeconds / piece.arpeggioPerChord;
            voices.push_back({t, 0.05, Frequency(chord[index] + 12), 0.10, a % 2 ? 0.35 : -0.35, true});
        }
    }
    for (const Voice& v : voices) {
        const double tail = v.pluck ? 1.6 : 1.2;
        const auto from = static_cast<std::size_t>(v.start * kRate);
        // Four time constants after the hold, the release is down to about 2%, so stopping there
        // is barely audible.
        const auto to = std::min(frames, static_cast<std::size_t>((v.start + v.hold + 4 * tail) * kRate));
        // Constant-power panning: the squares of both gains add up to gain squared, wherever the
        // note sits.
        const double l = v.gain * std::sqrt((1 - v.pan) / 2);
        const double r = v.gain * std::sqrt((1 + v.pan) / 2);
        for (std::size_t i = from; i < to; ++i) {
            const double t = static_cast<double>(i - from) / kRate;
            const double env =
                v.pluck ? Envelope(t, 0.005, 0.25, 0.0, v.hold, tail) : Envelope(t, 0.35, 0.8, 0.7, v.hold, tail);
            const double phase = 2 * std::numbers::pi * v.frequency * t;
            // A few partials, the upper ones fading faster, give a warm electric-piano-like tone.
            const double s = std::sin(phase) + piece.brightness * std::exp(-3 * t) * std::sin(2 * phase) +
                             0.5 * piece.brightness * std::exp(-6 * t) * std::sin(3 * phase);
            left[i] += l * env * s;
            right[i] += r * env * s;
        }
    }
    // Rounds up to whole sectors: 882000 frames make 1500, 882001 make 1501.
    const std::size_t padded = (frames + kFramesPerSector - 1) / kFramesPerSector * kFramesPerSector;
    std::vector<std::uint8_t> pcm(padded * 4, 0);
    // The tiny starting value keeps the division below defined for a silent piece.
    double peak = 1e-9;
    for (std::size_t i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    const double scale = 0.5 * 32767 / peak;  // peaks at -6 dBFS
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Half a second of fade-in and two seconds of fade-out; the smallest factor wins.
        const double fade = std::min({1.0, t / 0.5, (piece.seconds - t) / 2.0});
        const auto put = [&](std::size_t at, double v) {
            const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v * scale * fade, -32767.0, 32767.0)));
            pcm[at] = static_cast<std::uint8_t>(s & 0xFF);
            pcm[at + 1] = static_cast<std::uint8_t>((s >> 8) & 0xFF);
        };
        put(i * 4, left[i]);
        put(i * 4 + 2, right[i]);
    }
    return pcm;
}

}  // namespace quorvel::demo
