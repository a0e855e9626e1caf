// The whole compression job (driver, worker thread, plug-in, codec library, tagging and the rename into place)
// against the codec's own program at the same settings, on five minutes of CD audio. Each side runs as its
// own process, so both pay a program start; the rounds are paired and interleaved (Bench.h).

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Bench.h"
#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kSeconds = 300;
constexpr int kRunTimeoutMs = 600000;

std::string BuildDir() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return ".";
    return fs::path(std::string(self, static_cast<std::size_t>(n))).parent_path().parent_path().string();
}

// Music-like test audio: a few drifting partials and some noise, different in each channel, so the codecs
// work as hard as on a record.
bool WriteSource(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t bytes = kRate * kSeconds * 4;
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 0.03);
    std::vector<std::int16_t> block(2 * kRate);
    for (int s = 0; s < kSeconds; ++s) {
        for (int i = 0; i < kRate; ++i) {
            const double t = s + static_cast<double>(i) / kRate;
            const double base = 110 * std::pow(2.0, (s % 12) / 12.0);
            double l = 0, r = 0;
            for (int h = 1; h <= 6; ++h) {
                l += std::sin(2 * M_PI * base * h * t) / (h + 1);
                r += std::sin(2 * M_PI * base * h * 1.5 * t + h) / (h + 1);
            }
            block[2 * i] = static_cast<std::int16_t>(std::lround(8000 * l + 32767 * noise(random)));
            block[2 * i + 1] = static_cast<std::int16_t>(std::lround(8000 * r + 32767 * noise(random)));
        }
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 2));
    }
    return static_cast<bool>(out.flush());
}

// One whole-process run: seconds, or a negative value when it failed or left no output.
double Run(const std::vector<std::string>& argv, const std::string& output) {
    fs::remove(output);
    const double seconds = quorvel::bench::TimedRun(argv, kRunTimeoutMs);
    return seconds > 0 && fs::exists(output) ? seconds : -1;
}

std::vector<quorvel::bench::Figure> Measure() {
    using quorvel::bench::Figure;
    const fs::path dir = fs::temp_directory_path() / ("quorvel-compress-bench-" + std::to_string(getpid()));
    fs::create_directories(dir / "out");
    const std::string source = (dir / "five minutes.wav").string();
    std::vector<Figure> figures;
    if (!WriteSource(source)) return figures;
    const std::string job = BuildDir() + "/tests/quorvel-compress-job";
    const std::string out = (dir / "out").string();
    struct Codec {
        const char* Figure;
        const char* Encoder;
        const char* Extension;
        std::vector<std::string> Reference;  // the codec's own program; "%s" is the source, "%d" the output
        double Limit;
    } codecs[] = {
        // The job's settings: 128 kbit/s joint stereo at LAME's quality 5; Vorbis level 4 is quality 6.67.
        {"compress.mp3",
         "LameDLL",
         "mp3",
         {"lame", "--noreplaygain", "-b", "128", "-m", "j", "-q", "5", "%s", "%d"},
         1.05},
        {"compress.vorbis", "Ogg Vorbis", "ogg", {"oggenc", "-Q", "-q", "6.6667", "-o", "%d", "%s"}, 1.05},
        {"compress.wma",
         "MSAudio",
         "wma",
         {"ffmpeg", "-v", "error", "-y", "-i", "%s", "-c:a", "wmav2", "-b:a", "128k", "%d"},
         1.10},
    };
    for (const Codec& c : codecs) {
        const std::string ours = out + "/five minutes." + c.Extension;
        const std::string theirs = (dir / (std::string("reference.") + c.Extension)).string();
        std::vector<std::string> reference = c.Reference;
        for (auto& a : reference) a = a == "%s" ? source : a == "%d" ? theirs : a;
        const auto ratios = quorvel::bench::PairedRatios(
            [&] {
                return Run({job, c.Encoder, source, out}, ours);
            },
            [&] { return Run(reference, theirs); });
        figures.push_back(quorvel::bench::Median(c.Figure, ratios, c.Limit));
    }
    fs::remove_all(dir);
    return figures;
}

const quorvel::bench::Register registered("compress", &Measure);

}  // namespace
