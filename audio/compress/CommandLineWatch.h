#pragma once
// Watching a command-line encoder while it runs: its output's growth drives the window, its console (when
// captured) names the encoder's own process and its frame counter, and a stop ends it for good.

#include <QString>

#include <cstdint>
#include <memory>

#include "audio/compress/CompressProgress.h"

namespace quorvel {

class EncoderProcess;

struct CommandLineRun {
    std::shared_ptr<EncoderProcess> Process;
    QString TempOutput;
    QString CaptureFile;
    std::int64_t SourceSize = 0;
    std::int64_t StartTickMs = 0;
};

// Watches until the encoder ends. The exit status (the program's code, 128 + a signal), or -1 when it was
// stopped.
int WatchCommandLineEncoder(CommandLineRun& run, CompressView* form);

// The encoder's own process id behind the capture program, from the capture file; 0 while not written.
std::int64_t CapturedEncoderId(const QString& captureFile);

// Ends the encoder behind the capture program and the program started; no process is left behind.
void EndEncoderProcesses(EncoderProcess& process, std::int64_t encoderId);

}  // namespace quorvel
