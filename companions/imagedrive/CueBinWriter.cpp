/*
 * Builds the BIN file and the cue sheet text side by side in one pass over the tracks. A running
 * sector count gives the index times, so what is written to the BIN and what is added to that
 * count must stay in step. The BIN is committed before the cue sheet is written.
 */
#include "CueBinWriter.h"

#include <cstdio>
#include <cstring>

#include "Msf.h"
#include "os/AtomicFile.h"

namespace quorvel {
namespace {

// There are 75 frames in a second and 4500 in a minute, so 4661 frames give 01:02:11.
std::string Time(std::int32_t frames) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", frames / 4500, (frames / 75) % 60, frames % 75);
    return text;
}

// A cue sheet text cannot hold a double quote.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) out.push_back(c == '"' ? '\'' : c);
    return out + "\"";
}

// Holds for 0 to 99: 59 becomes 0x59.
std::uint8_t Bcd(int v) { return static_cast<std::uint8_t>((v / 10) << 4 | (v % 10)); }

}  // namespace

// The caller must supply kDataSectorBytes bytes at user; the bytes after them in the sector stay
// zero.
std::vector<std::uint8_t> MakeMode1Sector(std::int32_t lba, const std::uint8_t* user) {
    std::vector<std::uint8_t> s(kRawSectorBytes, 0);
    s[0] = 0x00;
    // The sync pattern is a zero, ten FFh bytes and a zero.
    for (int i = 1; i <= 10; ++i) s[static_cast<std::size_t>(i)] = 0xFF;
    s[11] = 0x00;
    const Msf m = LbaToMsf(lba);
    s[12] = Bcd(m.minutes);
    s[13] = Bcd(m.seconds);
    s[14] = Bcd(m.frames);
    s[15] = 0x01;
    std::memcpy(s.data() + 16, user, kDataSectorBytes);
    return s;
}

bool WriteCueBin(const std::string& folder, const std::string& name, const CueBinDisc& disc, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    std::string cue;
    if (!disc.title.empty()) cue += "TITLE " + Quoted(disc.title) + "\n";
    if (!disc.performer.empty()) cue += "PERFORMER " + Quoted(disc.performer) + "\n";
    cue += "FILE " + Quoted(name + ".bin") + " BINARY\n";

    AtomicFile bin(folder + "/" + name + ".bin");
    if (!bin.Open()) return fail("cannot create " + bin.FinalPath() + ": " + std::strerror(bin.Error()));
    const std::vector<std::uint8_t> silence(kRawSectorBytes, 0);
    // Position in the BIN, in sectors. After a 300-sector track, a second track with a pregap of
    // 150 gets INDEX 00 at 00:04:00 and INDEX 01 at 00:06:00.
    std::int32_t at = 0;
    for (std::size_t k = 0; k < disc.tracks.size(); ++k) {
        const CueBinTrack& t = disc.tracks[k];
        // An empty track is refused as well. A partial sector would shift the tracks after it off
        // their sector boundaries.
        if (t.sectors.empty() || t.sectors.size() % kRawSectorBytes != 0)
            return fail("track " + std::to_string(k + 1) + " is not a whole number of sectors");
        char head[64];
        const char* mode = t.mode == TrackMode::Audio      ? "AUDIO"
                           : t.mode == TrackMode::Mode1Raw ? "MODE1/2352"
                                                           : "MODE2/2352";
        std::snprintf(head, sizeof head, "  TRACK %02zu %s\n", k + 1, mode);
        cue += head;
        if (!t.title.empty()) cue += "    TITLE " + Quoted(t.title) + "\n";
        if (!t.performer.empty()) cue += "    PERFORMER " + Quoted(t.performer) + "\n";
        // The data bit of control has no flag word; the track mode already says it.
        std::string flags;
        if (t.control & kControlCopyPermitted) flags += " DCP";
        if (t.control & kControlFourChannel) flags += " 4CH";
        if (t.control & kControlPreEmphasis) flags += " PRE";
        if (!flags.empty()) cue += "    FLAGS" + flags + "\n";
        // Without a pregap no INDEX 00 is written, and INDEX 01 falls right where the track before
        // ended.
        if (t.pregapSectors > 0) {
            cue += "    INDEX 00 " + Time(at) + "\n";
            for (std::int32_t i = 0; i < t.pregapSectors; ++i) bin.Write(silence.data(), silence.size());
            at += t.pregapSectors;
        }
        cue += "    INDEX 01 " + Time(at) + "\n";
        bin.Write(t.sectors.data(), t.sectors.size());
        at += static_cast<std::int32_t>(t.sectors.size() / kRawSectorBytes);
    }
    if (!bin.Commit()) return fail("cannot write " + bin.FinalPath() + ": " + std::strerror(bin.Error()));
    const std::string cuePath = folder + "/" + name + ".cue";
    // Written last, so a BIN that fails to commit leaves no new cue sheet naming it.
    if (!WriteFileAtomically(cuePath, cue.data(), cue.size())) return fail("cannot write " + cuePath);
    return true;
}

}  // namespace quorvel
