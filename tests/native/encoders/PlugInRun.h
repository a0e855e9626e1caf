#pragma once
// Drives an encoder plug-in the way the suite's front-ends do: initialiser, SetUp, StartEncode, one block
// per second of audio, EndEncode, DeInit, and the shared de-initialiser.

#include <cstring>
#include <string>
#include <vector>

#include "KorvaneACM.h"

namespace encoderjudge {

struct PlugInJob {
    PlugInInitProc Init = nullptr;
    std::string Output;
    int InputRate = 44100, InputChannels = 2, InputBits = 16;
    int OutputRate = 44100, OutputChannels = 2;
    int ChannelMode = 0, Bitrate = 128000, VBRQuality = 0, Preset = 0;
    EncoderOptions Options{};
    bool WithOptions = true;
    const char* Title = nullptr;
    const char* Album = nullptr;
    const char* Artist = nullptr;
};

struct PlugInOutcome {
    int32_t Init = 0, SetUp = 0, Start = 0, End = 0, DeInit = 0;
    int32_t FirstBlockFailure = 0;  // the first negative EncodeBlock answer
    long long Written = 0;          // what the EncodeBlock answers add up to
    bool Ok() const {
        return Init == 0 && SetUp == 0 && Start == 0 && End == 0 && DeInit == 0 && FirstBlockFailure == 0;
    }
};

inline void PutFormat(uint8_t* area, int channels, int rate, int bits) {
    std::memset(area, 0, 18);
    const uint32_t align = static_cast<uint32_t>(channels * bits / 8);
    const uint32_t fields[] = {
        1,     static_cast<uint32_t>(channels), static_cast<uint32_t>(rate), static_cast<uint32_t>(rate) * align,
        align, static_cast<uint32_t>(bits)};
    const int widths[] = {2, 2, 4, 4, 2, 2};
    int at = 0;
    for (int i = 0; i < 6; ++i)
        for (int b = 0; b < widths[i]; ++b) area[at++] = static_cast<uint8_t>(fields[i] >> (8 * b));
}

inline EncoderSettings SettingsFor(const PlugInJob& job, EncoderOptions* options) {
    EncoderSettings s;
    std::memset(&s, 0, sizeof s);
    s.PlugInInit = reinterpret_cast<void*>(job.Init);
    s.OutputFile = job.Output.c_str();
    s.Bitrate = job.Bitrate;
    s.OutputRate = job.OutputRate;
    s.OutputChannels = job.OutputChannels;
    s.Title = job.Title;
    s.Album = job.Album;
    s.Artist = job.Artist;
    s.InputRate = job.InputRate;
    s.InputBits = job.InputBits;
    s.InputChannels = job.InputChannels;
    s.Options = job.WithOptions ? reinterpret_cast<intptr_t>(options) : 0;
    s.ChannelMode = job.ChannelMode;
    s.Preset = job.Preset;
    s.VBRQuality = job.VBRQuality;
    PutFormat(s.InputFormat, job.InputChannels, job.InputRate, job.InputBits);
    PutFormat(s.OutputFormat, job.OutputChannels, job.OutputRate, 16);
    return s;
}

// Runs a plug-in as the front-ends do, on settings the caller has filled: one second of PCM per block.
inline PlugInOutcome RunPlugInWith(const PlugInJob& job, EncoderSettings& s, const std::vector<uint8_t>& pcm) {
    PlugInOutcome o;
    PlugInOperations ops{};
    PlugInInstance slot = nullptr;
    o.Init = job.Init(&ops, &slot, &s);
    if (o.Init != 0) return o;
    o.SetUp = ops.SetUp(&slot, &s);
    if (o.SetUp == 0) o.Start = ops.StartEncode(&slot, &s);
    if (o.SetUp == 0 && o.Start == 0) {
        const std::size_t second = static_cast<std::size_t>(job.InputRate * job.InputChannels * job.InputBits / 8);
        for (std::size_t at = 0; at < pcm.size(); at += second) {
            const std::size_t n = std::min(second, pcm.size() - at);
            const int32_t r = ops.EncodeBlock(&slot, pcm.data() + at, static_cast<int32_t>(n), &s);
            if (r < 0) {
                o.FirstBlockFailure = r;
                break;
            }
            o.Written += r;
        }
    }
    o.End = ops.EndEncode(&slot, &s);
    o.DeInit = ops.DeInit(&slot, &s);
    if (slot) o.DeInit = o.DeInit != 0 ? o.DeInit : 1;  // DeInit must have released the instance
    return o;
}

inline PlugInOutcome RunPlugIn(const PlugInJob& job, const std::vector<uint8_t>& pcm) {
    EncoderOptions options = job.Options;
    EncoderSettings s = SettingsFor(job, &options);
    return RunPlugInWith(job, s, pcm);
}

}  // namespace encoderjudge
