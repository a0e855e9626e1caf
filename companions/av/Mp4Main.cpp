// mp4: the MPEG-4 command-line encoder. Writes AAC (ADTS) from a PCM WAVE file through libavcodec; prints
// its banner, then a frame counter ("frame N of M") that the suite reads from the captured console.
//
//   mp4 [-m MODE] -r BITRATE [-c] [-aac_raw] [-vr] [-ni] [-main] [-eo EXT] [-eb EXT] INPUT -o OUTPUT
//
// -r is the bit rate in bit/s; -main asks for the AAC Main profile (Low Complexity otherwise). The other
// switches come with the suite's command templates and change nothing here. -qc_ntt (TwinVQ) is refused:
// no TwinVQ encoder exists in this build. Every failure exits with status 1, except an output that had no
// room (a full disk, a quota, a file-size limit), which exits with kExitOutputFull.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AudioEncoder.h"
#include "MuxedFile.h"
#include "WavSource.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

// The banner stays one literal so its version can be read from the program file itself.
constexpr char Banner[] = "PsyTEL(R) MPEG-4 Command Line Encoder\nVersion 1.0.136 (AAC by libavcodec)\n";
constexpr int SamplesPerAacFrame = 1024;
constexpr std::size_t BlockBytes = 64 * 1024;
constexpr long LowestBitRate = 8000;
constexpr long HighestBitRate = 512000;
// The counter is printed every this many frames, and for the last one.
constexpr long CounterStep = 16;

struct Arguments {
    std::string Input;
    std::string Output;
    long BitRate = 0;
    bool MainProfile = false;
    bool TwinVq = false;
};

int Failure(const std::string& text) {
    std::fprintf(stderr, "\nmp4: %s\n", text.c_str());
    return 1;
}

// A failure of the encoding: the output's own error when it has one.
int OutputFailure(const quorvel::av::MuxedFile& output, const std::string& otherwise) {
    Failure(output.Error().empty() ? otherwise : output.Error());
    return quorvel::wav::IsNoRoomError(output.FileError()) ? quorvel::wav::kExitOutputFull : 1;
}

bool ParseArguments(int argc, char** argv, Arguments& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return error = arg + " needs a value", false;
            into = argv[++i];
            return true;
        };
        std::string ignored;
        if (arg == "-r") {
            std::string text;
            if (!value(text)) return false;
            char* end = nullptr;
            out.BitRate = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0') return error = "bad bit rate " + text, false;
        } else if (arg == "-o") {
            if (!value(out.Output)) return false;
        } else if (arg == "-m" || arg == "-eo" || arg == "-eb") {
            if (!value(ignored)) return false;
        } else if (arg == "-main") {
            out.MainProfile = true;
        } else if (arg == "-qc_ntt") {
            out.TwinVq = true;
        } else if (arg == "-c" || arg == "-aac_raw" || arg == "-vr" || arg == "-ni") {
        } else if (!arg.empty() && arg[0] == '-') {
            return error = "unknown option " + arg, false;
        } else if (out.Input.empty()) {
            out.Input = arg;
        } else {
            return error = "more than one input file", false;
        }
    }
    if (out.TwinVq) return error = "TwinVQ is not available: no TwinVQ encoder exists in this build", false;
    if (out.Input.empty() || out.Output.empty()) return error = "usage: mp4 -r BITRATE INPUT -o OUTPUT", false;
    if (out.BitRate < LowestBitRate || out.BitRate > HighestBitRate)
        return error = "bit rate " + std::to_string(out.BitRate) + " out of range", false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::fputs(Banner, stdout);
    std::printf("AAC encoding by %s\n", quorvel::av::CodecLibraryVersion().c_str());
    std::fflush(stdout);

    Arguments args;
    std::string error;
    if (!ParseArguments(argc, argv, args, error)) return Failure(error);

    quorvel::wav::WavSource source;
    if (!source.Open(args.Input)) return Failure(source.Error());
    const auto& format = source.Format();
    if (!format.IsPackedPcm() || (format.BitsPerSample != 8 && format.BitsPerSample != 16) || format.Channels > 2 ||
        format.Rate == 0)
        return Failure("only 8-bit and 16-bit PCM with one or two channels can be encoded");

    const quorvel::av::PcmFormat input{static_cast<int>(format.Rate), format.Channels, format.BitsPerSample};
    quorvel::av::EncoderConfig config{"aac", input.Rate, input.Channels, args.BitRate};
    if (args.MainProfile) config.Profile = FF_PROFILE_AAC_MAIN;
    quorvel::av::AudioEncoder encoder;
    if (!encoder.Open(config, input)) return Failure(encoder.Error());
    // Written in place: the suite watches it grow, and a failure or a stop leaves no file.
    quorvel::av::MuxedFile output(args.Output, quorvel::av::MuxedFile::Placement::InPlace);
    if (!output.Open("adts", encoder.Context(), {})) return OutputFailure(output, {});

    // The encoder's priming adds one frame to what the samples fill.
    const long totalFrames = static_cast<long>(
        (source.DataBytes() / static_cast<std::uint64_t>(input.FrameBytes()) + 2 * SamplesPerAacFrame - 1) /
        SamplesPerAacFrame);
    long written = 0;
    auto sink = [&](AVPacket& packet) {
        if (!output.Write(packet)) return false;
        ++written;
        if (written % CounterStep == 0) {
            std::printf("\rframe %ld of %ld", written, std::max(totalFrames, written));
            std::fflush(stdout);
        }
        return true;
    };

    std::vector<std::uint8_t> block(BlockBytes);
    for (;;) {
        const long got = source.Read(block.data(), block.size());
        if (got < 0) return Failure("cannot read " + args.Input);
        if (got == 0) break;
        if (!encoder.Push(block.data(), static_cast<std::size_t>(got), sink))
            return OutputFailure(output, encoder.Error());
    }
    if (!encoder.Finish(sink)) return OutputFailure(output, encoder.Error());
    if (!output.Finish()) return OutputFailure(output, {});
    std::printf("\rframe %ld of %ld\n", written, std::max(totalFrames, written));
    return std::fflush(stdout) == 0 ? 0 : 1;
}
