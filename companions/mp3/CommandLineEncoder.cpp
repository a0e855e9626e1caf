/*
 * Turns one WAV file into one MP3 file and reports progress on the console. RunCommandLineJob
 * checks the input, creates the encoder from the job's settings and the input's format, and only
 * then opens the output, so a refused job does not touch the output path. PCM is then read,
 * encoded and written block by block until a read comes back empty, after which the encoder is
 * drained and the output committed.
 */
#include "CommandLineEncoder.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <vector>

#include "ProgramOutput.h"
#include "WavSource.h"

namespace quorvel::mp3 {

namespace {

constexpr std::size_t kFramesPerRead = 1152 * 16;
constexpr std::uint64_t kSamplesPerFrame = 1152;

void Fail(const std::string& what) { std::fprintf(stderr, "error: %s\n", what.c_str()); }

int OutputFailure(const wav::ProgramOutput& output) {
    Fail("cannot write " + output.FinalPath());
    return wav::IsNoRoomError(output.Error()) ? wav::kExitOutputFull : kExitOutput;
}

}  // namespace

// The whole text must be a positive number: "128k", "-5" and a value too large for int give 0.
// Values from 1000 up are taken as bit/s, so "128000" gives 128 and "128" stays 128.
int ParseKbps(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return 0;
    return value >= 1000 ? value / 1000 : value;
}

int RunCommandLineJob(const CommandLineJob& job) {
    wav::WavSource source;
    // The comma expression prints the message first and then yields the exit code.
    if (!source.Open(job.Input)) return Fail(source.Error()), kExitInput;
    const wav::WavFormat& format = source.Format();
    if (!format.IsPackedPcm() || (format.BitsPerSample != 8 && format.BitsPerSample != 16) || format.Channels > 2 ||
        format.Rate == 0)
        return Fail("only 8- or 16-bit PCM with one or two channels is taken"), kExitInput;
    const int rate = static_cast<int>(format.Rate);
    const int channels = format.Channels;

    std::string error;
    Mp3Settings settings = job.Settings;
    settings.InputRate = rate;
    settings.InputChannels = channels;
    // Only the coded mode changes for a down-mix; InputChannels stays 2, and the encoder mixes the
    // pair itself.
    if (job.DownMix || channels == 1) settings.Mode = ChannelMode::Mono;
    auto stream = Mp3Stream::Create(settings, &error);
    if (!stream) return Fail(error), kExitEncoder;

    // Written in place, so whoever started the encoder sees the output grow; a failure leaves no file.
    wav::ProgramOutput output(job.Output);
    if (!output.Open()) return Fail("cannot create " + job.Output), kExitOutput;

    // Progress counts MP3 frames at the output rate. 441000 input frames at an unchanged rate give
    // 441000 / 1152 + 1 = 383.
    const std::uint64_t outFrames =
        source.Frames() * static_cast<std::uint64_t>(stream->OutputRate()) / static_cast<std::uint64_t>(rate);
    const std::uint64_t total = outFrames / kSamplesPerFrame + 1;
    std::uint64_t read = 0;
    std::vector<std::int16_t> pcm;
    std::vector<std::uint8_t> mp3;
    for (;;) {
        if (!source.ReadSamples(kFramesPerRead, pcm)) return Fail("cannot read " + job.Input), kExitInput;
        if (pcm.empty()) break;
        const std::size_t frames = pcm.size() / static_cast<std::size_t>(channels);
        // Encode appends, so without this the previous block would be written again.
        mp3.clear();
        if (!stream->Encode(pcm.data(), frames, mp3)) return Fail("the encoder refused the audio"), kExitEncoder;
        if (!output.Write(mp3.data(), mp3.size())) return OutputFailure(output);
        read += frames;
        // Scales input progress to the total: 18432 of 441000 frames read, with a total of 383,
        // shows frame 16.
        const std::uint64_t done = source.Frames() ? read * total / source.Frames() : total;
        std::printf("\rframe %llu of %llu", static_cast<unsigned long long>(done),
                    static_cast<unsigned long long>(total));
        // The line ends without a newline, so it must be flushed to appear at once.
        std::fflush(stdout);
    }
    mp3.clear();
    if (!stream->Finish(mp3)) return Fail("the encoder could not finish"), kExitEncoder;
    if (!output.Write(mp3.data(), mp3.size()) || !output.Commit()) return OutputFailure(output);
    std::printf("\rframe %llu of %llu\n", static_cast<unsigned long long>(total),
                static_cast<unsigned long long>(total));
    return std::fflush(stdout) == 0 ? kExitOk : kExitOutput;
}

}  // namespace quorvel::mp3
