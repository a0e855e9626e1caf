// Normalising and trimming a 5-minute WAV file in place, each against sox doing the same job on a copy of
// the same file. Both sides run as whole processes, each from a fresh copy flushed to disk:
//  wav.normalise  our normaliser at the default settings (analysis, then the gain in place, flushed) against
//                 sox -D (no dither) analysing the file and writing it with the same gain into a new file
//  wav.trim       our trim (scans in from both ends, rewrites three chunk headers in place, flushed) against
//                 sox, told where the sound starts and ends, copying that part into a new file
#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Bench.h"
#include "ChildProcess.h"
#include "ProgramHome.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 300;
constexpr int kSilentSeconds = 2;
constexpr int kRunTimeoutMs = 120000;
// What the normaliser brings the peak to with the default settings: 99 % of 16-bit full scale (32766).
constexpr double kFullScale = 32766;
constexpr double kTargetPercent = 99;

void PutU32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>(v >> (8 * i)));
}

// 16-bit stereo music-like audio at half scale, with digital silence at both ends.
bool WriteTestWav(const QString& path) {
    const std::int64_t frames = std::int64_t{kRate} * kSeconds;
    const std::int64_t silent = std::int64_t{kRate} * kSilentSeconds;
    QByteArray data(static_cast<qsizetype>(frames * 4), '\0');
    auto* samples = reinterpret_cast<unsigned char*>(data.data());
    for (std::int64_t i = silent; i < frames - silent; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const auto v = static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * 220 * t) * std::sin(2 * M_PI * 0.5 * t));
        for (int c = 0; c < 2; ++c) {
            samples[i * 4 + c * 2] = static_cast<unsigned char>(v & 0xFF);
            samples[i * 4 + c * 2 + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
        }
    }
    QByteArray wav = "RIFF";
    PutU32(wav, static_cast<std::uint32_t>(36 + data.size()));
    wav += "WAVEfmt ";
    PutU32(wav, 16);
    wav += QByteArray("\x01\x00\x02\x00", 4);
    PutU32(wav, kRate);
    PutU32(wav, kRate * 4);
    wav += QByteArray("\x04\x00\x10\x00", 4);
    wav += "data";
    PutU32(wav, static_cast<std::uint32_t>(data.size()));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(wav) == wav.size() && file.write(data) == data.size() &&
           file.flush();
}

// Whether the trim cut the silence at the start: a "PAD " chunk then stands where the data chunk began.
bool Trimmed(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(40).mid(36) == "PAD ";
}

// Whether the normaliser brought the peak up from half scale to about the target.
bool Normalised(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    int peak = 0;
    // The data alone: the tag pairs stored after it are no samples.
    const qsizetype end = std::min<qsizetype>(bytes.size(), 44 + qsizetype{kRate} * kSeconds * 4);
    for (qsizetype i = 44; i + 1 < end; i += 2) {
        const auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                 (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return std::abs(peak - kFullScale * kTargetPercent / 100.0) < 100;
}

// A fresh copy of `source` at `work`, flushed to disk, and no `out`: what each run of either side starts from.
bool Fresh(const QString& source, const QString& work, const QString& out) {
    QFile::remove(work);
    QFile::remove(out);
    if (!QFile::copy(source, work)) return false;
    QFile copy(work);
    return copy.open(QIODevice::ReadWrite) && fsync(copy.handle()) == 0;
}

std::vector<quorvel::bench::Figure> WavFigures() {
    using quorvel::bench::Median;
    if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty()) {
        std::fprintf(stderr, "wav: sox is not installed; no figures\n");
        return {};
    }
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.wav"));
    const QString work = dir.filePath(QStringLiteral("work.wav"));
    const QString out = dir.filePath(QStringLiteral("out.wav"));
    if (!WriteTestWav(source)) return {};
    const std::string tool = quorvel::bench::BuildTree() + "/benchmarks/quorvel-wav-tool";
    const std::string workPath = work.toStdString(), outPath = out.toStdString();
    const auto run = [&](const std::vector<std::string>& argv, bool writesOut) {
        if (!Fresh(source, work, out)) return -1.0;
        const double seconds = quorvel::bench::TimedRun(argv, kRunTimeoutMs);
        return !writesOut || QFile::exists(out) ? seconds : -1.0;
    };

    // The same gain on both sides: sox brings the peak to the level our target stands for, without dither.
    const double targetDb = 20 * std::log10(std::lround(kFullScale * kTargetPercent / 100.0) / 32768.0);
    const auto normalise = quorvel::bench::PairedRatios(
        [&] {
            const double seconds = run({tool, "normalise", workPath}, false);
            return Normalised(work) ? seconds : -1.0;
        },
        [&] {
            return run({"sox", "-D", workPath, outPath, "gain", "-n", std::to_string(targetDb)}, true);
        });

    // sox is told where the sound starts and ends, and copies that part into a new file: the least any tool
    // that does not edit the file in place has to do.
    const std::int64_t silentFrames = std::int64_t{kRate} * kSilentSeconds;
    const std::int64_t lastFrame = std::int64_t{kRate} * kSeconds - silentFrames;
    const auto trim = quorvel::bench::PairedRatios(
        [&] {
            const double seconds = run({tool, "trim", workPath}, false);
            return Trimmed(work) ? seconds : -1.0;
        },
        [&] {
            return run({"sox", workPath, outPath, "trim", std::to_string(silentFrames) + "s",
                        "=" + std::to_string(lastFrame) + "s"},
                       true);
        });
    return {Median("wav.normalise", normalise, 0.5), Median("wav.trim", trim, 0.1)};
}

const quorvel::bench::Register registered("wav", WavFigures);

}  // namespace
