// Ripping to MP3 while reading, on a minute of generated audio from a drive held to about the encoder's own
// speed:
//  rip.onthefly  the burst read that feeds LAME block by block, against the slower of the same read into a
//                WAV file and LAME encoding the same audio alone. Reading and encoding overlap, so the rip
//                should cost little more than the slower of the two.
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "AspiAdapter.h"
#include "Bench.h"
#include "BurstRequest.h"
#include "DiscImage.h"
#include "FaultyDrive.h"
#include "ImageDrive.h"
#include "KorvaneACM.h"
#include "SyntheticDisc.h"
#include "os/ByteReader.h"
#include "scsi/Transport.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSectors = 60 * 75;
constexpr int kSectorsPerRead = 26;
constexpr int kBuffers = 8;
constexpr int kBitRate = 128000;
constexpr int kJointStereo = 1;

quorvel::AspiAdapter* adapter = nullptr;
std::uint32_t Send(void* request) { return adapter->Send(request); }

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void PutPcm(std::uint8_t* area) {
    quorvel::PutU16LE(area, 1);
    quorvel::PutU16LE(area + 2, 2);
    quorvel::PutU32LE(area + 4, 44100);
    quorvel::PutU32LE(area + 8, 176400);
    quorvel::PutU16LE(area + 12, 4);
    quorvel::PutU16LE(area + 14, 16);
}

// The settings the rip's LAME set-up makes for 128 kbit/s joint stereo at 44100 Hz.
struct LameSettings {
    EncoderSettings s{};
    EncoderOptions options{};
    std::string output;
    explicit LameSettings(std::string path) : output(std::move(path)) {
        s.PlugInInit = reinterpret_cast<void*>(QuorvelGetPlugInIniter("LameDLL"));
        s.OutputFile = output.c_str();
        s.Bitrate = kBitRate;
        s.OutputRate = 44100;
        s.OutputChannels = 2;
        s.ChannelMode = kJointStereo;
        s.InputRate = 44100;
        s.InputBits = 16;
        s.InputChannels = 2;
        PutPcm(s.InputFormat);
        PutPcm(s.OutputFormat);
        s.Options = reinterpret_cast<intptr_t>(&options);
    }
};

// LAME alone over the same audio, fed in the reader's blocks.
double EncodeSeconds(const std::vector<std::uint8_t>& pcm, const std::string& path) {
    LameSettings lame(path);
    auto init = reinterpret_cast<PlugInInitProc>(lame.s.PlugInInit);
    if (!init) return -1;
    PlugInOperations ops{};
    PlugInInstance slot = nullptr;
    const auto start = Clock::now();
    if (init(&ops, &slot, &lame.s) != 0 || ops.SetUp(&slot, &lame.s) != 0 || ops.StartEncode(&slot, &lame.s) != 0)
        return -1;
    const std::size_t block = static_cast<std::size_t>(kSectorsPerRead) * 2352;
    bool ok = true;
    for (std::size_t at = 0; at < pcm.size() && ok; at += block)
        ok = ops.EncodeBlock(&slot, pcm.data() + at, static_cast<int32_t>(std::min(block, pcm.size() - at)), &lame.s) >=
             0;
    ok = ops.EndEncode(&slot, &lame.s) == 0 && ok;
    ok = ops.DeInit(&slot, &lame.s) == 0 && ok;
    return ok ? Seconds(Clock::now() - start) : -1;
}

// One burst read of the disc from a drive held to `speedX`, into a WAV file or, with `lame`, into the encoder.
double ReadSeconds(const std::shared_ptr<const quorvel::DiscImage>& image, int speedX, const std::string& path,
                   LameSettings* lame) {
    quorvel::testing::FaultPlan plan;
    plan.speedLimitX = speedX;
    quorvel::AspiAdapter a(0);
    a.Attach(0, 0, std::make_shared<quorvel::testing::FaultyDrive>(std::make_shared<quorvel::ImageDrive>(image), plan));
    adapter = &a;
    korvane::SetTransportForTesting(&Send);
    CDDAReadRequest r = BurstRequest(kSectors, kSectorsPerRead, kBuffers);
    r.OnTheFly = lame ? 1 : 0;
    r.NoFile = lame ? 1 : 0;
    r.AnalysePeaks = lame ? 0 : 1;
    std::memcpy(r.OutputPath, path.c_str(), path.size() + 1);
    const auto start = Clock::now();
    const int32_t result = Korvane_ReadCDDASectors(&r, nullptr, lame ? &lame->s : nullptr);
    const double seconds = Seconds(Clock::now() - start);
    korvane::SetTransportForTesting(nullptr);
    adapter = nullptr;
    return result == CDDA_OK ? seconds : -1;
}

std::vector<quorvel::bench::Figure> Measure() {
    using quorvel::bench::kFailed;
    quorvel::testing::TempFolder folder;
    const auto disc = quorvel::testing::MakeSyntheticDisc(
        folder.Path(), {{quorvel::testing::TrackKind::Music, kSectors, "One minute"}});
    std::string error;
    const auto image = quorvel::DiscImage::Open(disc.cuePath, &error);
    if (!image) return {quorvel::bench::Single("rip.onthefly", kFailed, 1.15)};

    // The drive at about the encoder's speed, from a first encoding: neither side can hide behind the other.
    const double first = EncodeSeconds(disc.bin, folder.Path() + "/alone.mp3");
    if (first <= 0) return {quorvel::bench::Single("rip.onthefly", kFailed, 1.15)};
    const int speedX = std::max(1, static_cast<int>(std::lround(kSectors / 75.0 / first)));

    // Each round runs the three in a different order: the rip, the read alone and the encoding alone.
    std::vector<double> ratios;
    for (int round = 0; round < quorvel::bench::kRounds; ++round) {
        double encode = 0, read = 0, rip = 0;
        LameSettings lame(folder.Path() + "/ripped.mp3");
        const std::function<void()> runs[] = {
            [&] { encode = EncodeSeconds(disc.bin, folder.Path() + "/alone.mp3"); },
            [&] { read = ReadSeconds(image, speedX, folder.Path() + "/alone.wav", nullptr); },
            [&] { rip = ReadSeconds(image, speedX, folder.Path() + "/unused.wav", &lame); },
        };
        for (int k = 0; k < 3; ++k) runs[(round + k) % 3]();
        // A rip that wrote no MP3 of about the size encoding alone made did not encode.
        std::error_code ignored;
        const auto alone = std::filesystem::file_size(folder.Path() + "/alone.mp3", ignored);
        const auto ripped = std::filesystem::file_size(folder.Path() + "/ripped.mp3", ignored);
        const bool encoded = alone > 0 && ripped > alone * 9 / 10 && ripped < alone * 11 / 10;
        ratios.push_back(encode > 0 && read > 0 && rip > 0 && encoded ? rip / std::max(read, encode) : kFailed);
    }
    return {quorvel::bench::Median("rip.onthefly", ratios, 1.15)};
}

const quorvel::bench::Register registered("rip", &Measure);

}  // namespace
