// mp3enc: -if INPUT -of OUTPUT [-br BITRATE] [-crc] [-qual 0-9] [-dm] [-no-is] [-esr RATE]. Quality 9 is the
// best; -no-is codes left and right apart (no joint stereo); -esr sets the stream's sample rate.
#include <charconv>
#include <cstdio>
#include <string>

#include "CommandLineEncoder.h"

namespace {

// The suite reads the version from this line in the program file itself.
const char kBanner[] = "MPEG Layer-3 Encoder V3.10 (command line)";

int Usage() {
    std::fprintf(stderr,
                 "usage: mp3enc -if INPUT.wav -of OUTPUT.mp3 [-br BITRATE] [-crc] [-qual 0-9] [-dm] [-no-is] "
                 "[-esr RATE]\n");
    return quorvel::mp3::kExitUsage;
}

bool ParseInt(const std::string& text, int low, int high, int* value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size() && *value >= low && *value <= high;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvel::mp3;
    std::printf("%s\n(encoding with %s)\n", kBanner, LibraryText().c_str());
    CommandLineJob job;
    job.Settings.Mode = ChannelMode::JointStereo;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        int value = 0;
        if (arg == "-if" && hasValue) {
            job.Input = argv[++i];
        } else if (arg == "-of" && hasValue) {
            job.Output = argv[++i];
        } else if (arg == "-br" && hasValue) {
            job.Settings.BitrateKbps = ParseKbps(argv[++i]);
            if (job.Settings.BitrateKbps == 0) return Usage();
        } else if (arg == "-qual" && hasValue) {
            if (!ParseInt(argv[++i], 0, 9, &value)) return Usage();
            job.Settings.Quality = 9 - value;
        } else if (arg == "-esr" && hasValue) {
            if (!ParseInt(argv[++i], 8000, 48000, &value)) return Usage();
            job.Settings.OutputRate = value;
        } else if (arg == "-crc") {
            job.Settings.Crc = true;
        } else if (arg == "-dm") {
            job.DownMix = true;
        } else if (arg == "-no-is") {
            job.Settings.Mode = ChannelMode::Stereo;
        } else {
            return Usage();
        }
    }
    if (job.Input.empty() || job.Output.empty()) return Usage();
    return RunCommandLineJob(job);
}
