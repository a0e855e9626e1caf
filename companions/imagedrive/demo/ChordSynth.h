#pragma once
// Soft chord music for the demo disc: sustained pads under a gentle arpeggio, each note with its own envelope.
// Deterministic: the same piece always renders the same samples.

#include <cstdint>
#include <vector>

namespace quorvel::demo {

struct Piece {
    double seconds = 20;
    double chordSeconds = 2.5;
    std::vector<std::vector<int>> chords;  // MIDI note numbers, played in turn and repeated
    int arpeggioPerChord = 8;              // arpeggio notes per chord; 0 for pads alone
    double brightness = 0.35;              // weight of the upper partials
};

// 44100 Hz 16-bit little-endian stereo, padded with silence to whole CD sectors.
std::vector<std::uint8_t> Render(const Piece& piece);

}  // namespace quorvel::demo
