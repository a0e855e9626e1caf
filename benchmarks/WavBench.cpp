// Normalising and trimming a 5-minute WAV file in place, each against sox doing the same job on the same file.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "Bench.h"
#include "audio/normalise/Normalise.h"
#include "audio/wav/SilenceTrim.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr int kSeconds = 300;
constexpr int kSilentSeconds = 2;
constexpr int kRuns = 3;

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

// The fastest of a few runs, in seconds; `prepare` runs before each and is not timed.
double Fastest(const std::function<void()>& prepare, const std::function<bool()>& run) {
    double best = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        prepare();
        const auto start = Clock::now();
        if (!run()) return -1;
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

bool Sox(const QStringList& arguments) {
    QProcess sox;
    sox.start(QStringLiteral("sox"), arguments);
    return sox.waitForFinished(600000) && sox.exitStatus() == QProcess::NormalExit && sox.exitCode() == 0;
}

std::vector<quorvel::bench::Figure> WavFigures() {
    if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty()) {
        std::fprintf(stderr, "wav: sox is not installed; no figures\n");
        return {};
    }
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.wav"));
    const QString work = dir.filePath(QStringLiteral("work.wav"));
    const QString out = dir.filePath(QStringLiteral("out.wav"));
    if (!WriteTestWav(source)) return {};
    const auto fresh = [&] {
        QFile::remove(work);
        QFile::copy(source, work);
        QFile::remove(out);
    };

    const quorvel::NormalizeParameters parameters{99, 95, 99};
    const double normalise = Fastest(fresh, [&] { return quorvel::NormalizeWav(work, work, parameters, 0); });
    const double soxNormalise = Fastest(fresh, [&] {
        return Sox({source, out, QStringLiteral("gain"), QStringLiteral("-n")});
    });

    const double trim = Fastest(fresh, [&] {
        float start = 0, end = 0;
        return quorvel::RemoveWavSilences(work, quorvel::kTrimBoth, start, end) && start > 1.9f && end > 1.9f;
    });
    // sox removes the digital silence at the start, then (reversed) at the end.
    const double soxTrim = Fastest(fresh, [&] {
        return Sox({source, out, QStringLiteral("silence"), QStringLiteral("1"), QStringLiteral("1s"),
                    QStringLiteral("0"), QStringLiteral("reverse"), QStringLiteral("silence"), QStringLiteral("1"),
                    QStringLiteral("1s"), QStringLiteral("0"), QStringLiteral("reverse")});
    });
    if (normalise < 0 || soxNormalise <= 0 || trim < 0 || soxTrim <= 0) {
        std::fprintf(stderr, "wav: a run failed\n");
        return {{"wav.normalise", 1e9, 0.5}, {"wav.trim", 1e9, 0.1}};
    }
    return {{"wav.normalise", normalise / soxNormalise, 0.5}, {"wav.trim", trim / soxTrim, 0.1}};
}

const quorvel::bench::Register registered("wav", WavFigures);

}  // namespace
