#pragma once
// What the command-line MP3 encoders share: reading the WAV file, encoding through the MP3 wrapper, the
// frame counter ("frame 120 of 4800") the suite reads from their console, and the exit codes.

#include <string>

#include "Mp3Stream.h"

namespace quorvel::mp3 {

// kExitOutputFull (ProgramOutput.h) when the output had no room.
enum ExitCode { kExitOk = 0, kExitUsage = 1, kExitInput = 2, kExitEncoder = 3, kExitOutput = 4 };

struct CommandLineJob {
    std::string Input;
    std::string Output;
    Mp3Settings Settings;  // rate and channels are taken from the input
    bool DownMix = false;
};

// Encodes the job, printing the frame counter to standard output and any failure to standard error.
int RunCommandLineJob(const CommandLineJob& job);

// Parses a bit rate given in bit/s ("128000") or kbit/s ("128"); 0 when it is not a number.
int ParseKbps(const std::string& text);

}  // namespace quorvel::mp3
