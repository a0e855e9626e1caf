#pragma once
// Judging an encoder's output with outside programs: ffprobe for the stream's properties, ffmpeg to decode it
// back to PCM, mp3val and ogginfo for the file's health, mutagen for Vorbis comments. Every encoder test of
// the suite uses these, so each codec is judged the same way.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace encoderjudge {

// The build tree: the folder above the test programs' own.
inline std::string BuildDir() {
    if (const char* dir = std::getenv("QUORVEL_BUILD_DIR"); dir && *dir) return dir;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return ".";
    std::string path(self, static_cast<std::size_t>(n));
    path.resize(path.rfind('/'));
    return path.substr(0, path.rfind('/'));
}

// A shell word, quoted.
inline std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct CommandResult {
    int Exit = -1;
    std::string Output;  // standard output and standard error
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.Output.append(buffer, n);
    const int status = pclose(pipe);
    result.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Interleaved PCM of a sine at half of full scale, the same in every channel. 8-bit samples are unsigned
// around 128, wider ones signed little-endian, as in WAV files.
inline std::vector<std::uint8_t> SinePcm(int rate, int channels, int bits, double seconds, double frequency) {
    const auto frames = static_cast<std::size_t>(rate * seconds);
    std::vector<std::uint8_t> out;
    out.reserve(frames * static_cast<std::size_t>(channels * bits / 8));
    for (std::size_t i = 0; i < frames; ++i) {
        const double v = 0.5 * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                out.push_back(static_cast<std::uint8_t>(std::lround(128 + v * 127)));
            } else {
                const auto s = static_cast<std::int64_t>(
                    std::llround(v * static_cast<double>((std::int64_t{1} << (bits - 1)) - 1)));
                for (int b = 0; b < bits / 8; ++b) out.push_back(static_cast<std::uint8_t>(s >> (8 * b)));
            }
        }
    }
    return out;
}

// A PCM WAV file around `pcm`.
inline bool WriteWav(const std::string& path, const std::vector<std::uint8_t>& pcm, int rate, int channels, int bits) {
    std::vector<std::uint8_t> h;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) h.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint32_t v) {
        for (int i = 0; i < 2; ++i) h.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto text = [&](const char* t) {
        for (int i = 0; i < 4; ++i) h.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const auto align = static_cast<std::uint32_t>(channels * bits / 8);
    text("RIFF");
    u32(static_cast<std::uint32_t>(36 + pcm.size()));
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(static_cast<std::uint32_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * align);
    u16(align);
    u16(static_cast<std::uint32_t>(bits));
    text("data");
    u32(static_cast<std::uint32_t>(pcm.size()));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(h.data()), static_cast<std::streamsize>(h.size()));
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size()));
    return static_cast<bool>(out.flush());
}

struct StreamFacts {
    std::string Codec;
    int SampleRate = 0;
    int Channels = 0;
    long BitRate = 0;  // bit/s as ffprobe reports it (0 when unknown)
    double Duration = 0;
};

// The first audio stream as ffprobe sees it.
inline StreamFacts Probe(const std::string& path) {
    const CommandResult r = RunCommand(
        "ffprobe -v error -select_streams a:0 -show_entries "
        "stream=codec_name,sample_rate,channels,bit_rate:format=duration,bit_rate "
        "-of default=noprint_wrappers=1 " +
        Quote(path));
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    while (start < r.Output.size()) {
        std::size_t end = r.Output.find('\n', start);
        if (end == std::string::npos) end = r.Output.size();
        const std::string line = r.Output.substr(start, end - start);
        const auto eq = line.find('=');
        if (eq != std::string::npos && !values.count(line.substr(0, eq)))
            values[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    StreamFacts f;
    f.Codec = values["codec_name"];
    f.SampleRate = std::atoi(values["sample_rate"].c_str());
    f.Channels = std::atoi(values["channels"].c_str());
    f.BitRate = std::atol(values["bit_rate"].c_str());
    f.Duration = std::atof(values["duration"].c_str());
    return f;
}

// The decoded audio as mono floats at the stream's own rate: the average of its channels.
inline std::vector<float> DecodeMono(const std::string& path) {
    const int channels = std::max(1, Probe(path).Channels);
    const std::string raw = path + ".decoded.raw";
    const CommandResult r =
        RunCommand("ffmpeg -v error -y -i " + Quote(path) + " -f f32le -acodec pcm_f32le " + Quote(raw));
    std::vector<float> out;
    if (r.Exit != 0) return out;
    const auto bytes = ReadFile(raw);
    std::remove(raw.c_str());
    std::vector<float> all(bytes.size() / sizeof(float));
    if (!all.empty()) std::memcpy(all.data(), bytes.data(), all.size() * sizeof(float));
    out.resize(all.size() / static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < out.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += all[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        out[i] = sum / static_cast<float>(channels);
    }
    return out;
}

inline double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// The strongest frequency of `s` between 50 Hz and half the rate, in steps of `step` Hz (Goertzel).
inline double DominantFrequency(const std::vector<float>& s, std::size_t from, std::size_t to, int rate,
                                double step = 5) {
    double best = 0, bestPower = -1;
    for (double f = 50; f < rate / 2.0; f += step) {
        const double w = 2 * std::numbers::pi * f / rate, c = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (std::size_t i = from; i < to; ++i) {
            const double s0 = s[i] + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        if (power > bestPower) bestPower = power, best = f;
    }
    return best;
}

// The decoded signal carries the input's sine: its frequency within `tolerance` Hz and its level within a
// quarter of the expected RMS (a sine at half scale has RMS 0.354). The middle second is judged, clear of the
// codec's start and end.
struct SignalVerdict {
    double Frequency = 0;
    double Level = 0;
    std::size_t Samples = 0;
};
inline SignalVerdict JudgeSignal(const std::string& path, int rate) {
    SignalVerdict v;
    const std::vector<float> s = DecodeMono(path);
    v.Samples = s.size();
    if (s.size() < static_cast<std::size_t>(rate)) return v;
    const std::size_t from = s.size() / 2 - static_cast<std::size_t>(rate) / 4;
    const std::size_t to = from + static_cast<std::size_t>(rate) / 2;
    v.Frequency = DominantFrequency(s, from, to, rate);
    v.Level = Rms(s, from, to);
    return v;
}

// mp3val's complaints, without its note that the file carries no tags (the suite writes tags later).
inline std::string Mp3valProblems(const std::string& path) {
    const CommandResult r = RunCommand("mp3val " + Quote(path));
    std::string problems;
    std::size_t start = 0;
    while (start < r.Output.size()) {
        std::size_t end = r.Output.find('\n', start);
        if (end == std::string::npos) end = r.Output.size();
        const std::string line = r.Output.substr(start, end - start);
        if ((line.find("WARNING") != std::string::npos || line.find("PROBLEM") != std::string::npos ||
             line.find("ERROR") != std::string::npos) &&
            line.find("No supported tags") == std::string::npos)
            problems += line + "\n";
        start = end + 1;
    }
    return problems;
}

// ogginfo's complaints (empty when the stream is sound).
inline std::string OgginfoProblems(const std::string& path) {
    const CommandResult r = RunCommand("ogginfo " + Quote(path));
    if (r.Exit != 0) return r.Output.empty() ? "ogginfo failed" : r.Output;
    std::string problems;
    std::size_t start = 0;
    while (start < r.Output.size()) {
        std::size_t end = r.Output.find('\n', start);
        if (end == std::string::npos) end = r.Output.size();
        const std::string line = r.Output.substr(start, end - start);
        if (line.find("WARNING") != std::string::npos || line.find("Warning") != std::string::npos ||
            line.find("ERROR") != std::string::npos)
            problems += line + "\n";
        start = end + 1;
    }
    return problems;
}

// A Vorbis comment read back by mutagen, as UTF-8.
inline std::string VorbisComment(const std::string& path, const std::string& name) {
    const CommandResult r = RunCommand(
        "PYTHONIOENCODING=utf-8 /usr/bin/python3 -c 'import sys, mutagen.oggvorbis; "
        "f = mutagen.oggvorbis.OggVorbis(sys.argv[1]); sys.stdout.write((f.get(sys.argv[2]) or [\"\"])[0])' " +
        Quote(path) + " " + Quote(name));
    return r.Exit == 0 ? r.Output : "<mutagen failed: " + r.Output + ">";
}

// The header of the first MPEG layer III frame that is not a VBR header frame.
struct Mp3FrameFacts {
    bool Found = false;
    int Mode = -1;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    bool Crc = false, Private = false, Copyright = false, Original = false;
    bool VbrHeaderFrame = false;  // the file starts with one
};
inline Mp3FrameFacts Mp3Frame(const std::vector<std::uint8_t>& file) {
    static const int kBitrates[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static const int kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    Mp3FrameFacts f;
    std::size_t i = 0;
    while (i + 4 <= file.size() && !(file[i] == 0xFF && (file[i + 1] & 0xE0) == 0xE0)) ++i;
    for (int frame = 0; frame < 2 && i + 4 <= file.size(); ++frame) {
        const int version = (file[i + 1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        const int bitrate = kBitrates[version == 3 ? 0 : 1][file[i + 2] >> 4] * 1000;
        const int rate = kRates[version][(file[i + 2] >> 2) & 3];
        if (rate == 0 || bitrate == 0) return f;
        const std::size_t length =
            static_cast<std::size_t>((version == 3 ? 144 : 72) * bitrate / rate + ((file[i + 2] >> 1) & 1));
        const std::size_t end = std::min(file.size(), i + length);
        const std::string body(file.begin() + static_cast<std::ptrdiff_t>(i),
                               file.begin() + static_cast<std::ptrdiff_t>(end));
        if (frame == 0 && (body.find("Xing") != std::string::npos || body.find("Info") != std::string::npos)) {
            f.VbrHeaderFrame = true;
            i += length;
            continue;
        }
        f.Found = true;
        f.Crc = (file[i + 1] & 0x01) == 0;
        f.Private = (file[i + 2] & 0x01) != 0;
        f.Mode = file[i + 3] >> 6;
        f.Copyright = (file[i + 3] & 0x08) != 0;
        f.Original = (file[i + 3] & 0x04) != 0;
        return f;
    }
    return f;
}

}  // namespace encoderjudge
