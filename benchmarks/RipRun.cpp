#include "RipRun.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "ChildProcess.h"
#include "LongDisc.h"
#include "ProgramHome.h"
#include "VirtualDisplay.h"

namespace quorvel::bench {

namespace {

namespace fs = std::filesystem;

constexpr int kBitRate = 128000;
// Room for the slowest machine: a whole disc is ripped and encoded.
constexpr int kMsPerMinute = 15000;
constexpr int kStartMs = 60000;

// The MP3 of the rip: one file of at least 90 % of the bytes the bit rate gives for the track's length.
bool HasMp3(const std::string& folder, int minutes) {
    std::error_code error;
    const auto least = static_cast<std::uintmax_t>(minutes) * 60 * kBitRate / 8 * 9 / 10;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".mp3" && entry.file_size(error) >= least) return true;
    return false;
}

}  // namespace

RipRun RunRipHarness(int minutes) {
    RipRun run;
    ProgramHome home;
    VirtualDisplay display;
    if (home.Path().empty() || display.Name().empty()) return run;
    const std::string discs = home.Path() + "/discs";
    const std::string wav = home.Path() + "/wav";
    const std::string mp3 = home.Path() + "/mp3";
    for (const auto& folder : {discs, wav, mp3}) fs::create_directories(folder);
    std::string cue;
    try {
        cue = MakeLongDisc(discs, minutes);
    } catch (const std::exception&) {
    }
    if (cue.empty()) return run;
    // The program's own defaults compress to MP3 with LAME after the rip and delete the WAV; the settings only
    // name the folders and keep the tag window from asking.
    home.WriteSettings({{"Settings", "ActiveModule", "CDRIPPER"},
                        {"Settings", "Compress Audio", "1"},
                        {"ID3", "ID3AutoShowWhenRIP", "0"},
                        {"CD", "CDRIP Out Path", wav},
                        {"Compression", "Using Software", "LameDLL"},
                        {"LameDLL", "BitRate", std::to_string(kBitRate)},
                        {"Compression", "Destination Path", mp3}});
    ChildProcess harness;
    const std::string output = home.Path() + "/harness.txt";
    if (!harness.Start({BuildTree() + "/benchmarks/quorvel-rip-harness"},
                       home.Environment(display.Name(), {"QUORVEL_DISC_IMAGES=" + cue}), output))
        return run;
    const ChildEnd end = harness.Wait(kStartMs + minutes * kMsPerMinute);
    std::ifstream said(output);
    std::string word;
    double stall = -1;
    while (said >> word)
        if (word == "stall") said >> stall;
    run.ok = end.exited && end.status == 0 && stall >= 0 && HasMp3(mp3, minutes);
    if (!run.ok) {
        // What the program said tells why the figure failed.
        std::ifstream again(output);
        std::cerr << "rip harness, " << minutes << " min: status " << end.status << "\n" << again.rdbuf();
    }
    run.stallMs = stall;
    run.peakMb = end.peakMb;
    return run;
}

}  // namespace quorvel::bench
