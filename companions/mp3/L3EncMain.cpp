// l3enc: "l3enc INPUT OUTPUT -br BITRATE [-crc] [-hq] [-dm]". The bit rate is in bit/s or kbit/s; -hq asks for
// the slower, better algorithm, -dm for a mono stream.
#include <cstdio>
#include <string>

#include "CommandLineEncoder.h"

namespace {

// The suite reads the version from this line in the program file itself.
const char kBanner[] = "****  L3ENC V2.72 ISO/MPEG Layer-3 audio encoder  ****";

int Usage() {
    std::fprintf(stderr, "usage: l3enc INPUT.wav OUTPUT.mp3 [-br BITRATE] [-crc] [-hq] [-dm]\n");
    return quorvel::mp3::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvel::mp3;
    std::printf("%s\n(encoding with %s)\n", kBanner, LibraryText().c_str());
    CommandLineJob job;
    job.Settings.Mode = ChannelMode::JointStereo;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-br" && i + 1 < argc) {
            job.Settings.BitrateKbps = ParseKbps(argv[++i]);
            if (job.Settings.BitrateKbps == 0) return Usage();
        } else if (arg == "-crc") {
            job.Settings.Crc = true;
        } else if (arg == "-hq") {
            job.Settings.Quality = 2;
        } else if (arg == "-dm") {
            job.DownMix = true;
        } else if (!arg.empty() && arg[0] != '-' && positional < 2) {
            (positional++ == 0 ? job.Input : job.Output) = arg;
        } else {
            return Usage();
        }
    }
    if (positional != 2) return Usage();
    return RunCommandLineJob(job);
}
