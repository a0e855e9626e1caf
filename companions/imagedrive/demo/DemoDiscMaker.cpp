// Writes the demo disc (demo.cue and demo.bin) into the folder given as the only argument.

#include <cstdio>

#include "ChordSynth.h"
#include "CueBinWriter.h"

using namespace quorvel;

// Renders all songs in memory before anything is written. Exit code 2 means wrong usage, 1 that
// writing failed, with the reason on stderr.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    struct Song {
        const char* title;
        demo::Piece piece;
    };
    // Every song lasts exactly eight chords, for example 22 / 2.75, so its four-chord progression
    // is heard twice and ends complete.
    const Song songs[] = {
        {"Morning Light",
         {22, 2.75, {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 67}}, 8, 0.35}},
        {"Slow River", {26, 3.25, {{50, 57, 62, 65}, {46, 53, 58, 62}, {48, 55, 60, 64}, {45, 52, 57, 61}}, 6, 0.25}},
        {"Lanterns", {18, 2.25, {{57, 60, 64, 69}, {53, 57, 60, 65}, {48, 52, 55, 60}, {55, 59, 62, 67}}, 8, 0.45}},
        {"Open Window", {24, 3.0, {{62, 66, 69, 73}, {59, 62, 66, 69}, {55, 59, 62, 66}, {57, 61, 64, 69}}, 4, 0.3}},
    };
    CueBinDisc disc;
    disc.title = "Quorvel Demo Disc";
    disc.performer = "The Quorvel Ensemble";
    for (const Song& song : songs) {
        CueBinTrack track;
        track.title = song.title;
        track.performer = disc.performer;
        // Render returns whole sectors, so each track ends on a sector boundary: 22 seconds give
        // 22 * 75 = 1650 sectors.
        track.sectors = demo::Render(song.piece);
        disc.tracks.push_back(std::move(track));
    }
    std::string error;
    if (!WriteCueBin(argv[1], "demo", disc, &error)) {
        std::fprintf(stderr, "demo disc: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
