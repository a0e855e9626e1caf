/*
 * Builds synthetic discs, puts a drive serving them behind one of three SCSI transports, and
 * checks what a read produced. A test makes a bench, builds a device with DriveOver, hands it to
 * Use, and then runs requests made by Request; the bytes kept in bin_ are what the audio from
 * WavAudio is compared with. The chosen transport, the pass-through hooks and the adapter are
 * process-wide, so the bench resets them at both ends of its life and two benches must not
 * overlap.
 */
#include "ReaderBench.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "DiscImage.h"
#include "ImageDrive.h"
#include "os/ByteReader.h"
#include "os/Event.h"
#include "scsi/Gateway.h"
#include "scsi/PassThrough.h"
#include "scsi/Transport.h"

namespace korvane::test {

namespace {

// Use gives this number both to the fake device and to the fake open, and the two must match for
// an ioctl to reach the drive.
constexpr int kDescriptor = 7001;

// Kept outside the bench because the transport is a plain function pointer, so AdapterSend has no
// object to find the adapter through.
std::unique_ptr<quorvel::AspiAdapter>& AdapterSlot() {
    static std::unique_ptr<quorvel::AspiAdapter> adapter;
    return adapter;
}

// The build tree: named by the environment, else the folder above the test program's own.
std::string BuildDir() {
    if (const char* build = std::getenv("QUORVEL_BUILD_DIR"); build && *build) return build;
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Two steps up from the program: /b/tests/run gives /b. If the link cannot be read, the
    // current folder is used.
    return error ? std::string(".") : exe.parent_path().parent_path().string();
}

}  // namespace

const char* Name(Transport t) {
    switch (t) {
        case Transport::Manager:
            return "manager";
        case Transport::PassThrough:
            return "pass-through";
        default:
            return "adapter";
    }
}

// Built on the first call and shared from then on. The environment variable is set here, so this
// has to run before the manager is loaded and reads its image list; Use keeps that order.
const SharedDisc& ManagerDisc() {
    static const SharedDisc disc = [] {
        static quorvel::testing::TempFolder folder;  // lives as long as the program
        using quorvel::testing::TrackKind;
        auto made = quorvel::testing::MakeSyntheticDisc(folder.Path(), {{TrackKind::Music, 90, "One"},
                                                                        {TrackKind::NearSilence, 40, "Two"},
                                                                        {TrackKind::DigitalSilence, 20, "Three"},
                                                                        {TrackKind::Music, 53, "Four"}});
        SharedDisc d;
        d.cuePath = made.cuePath;
        d.bin = made.bin;
        d.sectors = static_cast<std::int32_t>(made.bin.size() / 2352);
        setenv("QUORVEL_DISC_IMAGES", d.cuePath.c_str(), 1);
        return d;
    }();
    return disc;
}

quorvel::AspiAdapter& TestAdapter() { return *AdapterSlot(); }

std::uint32_t AdapterSend(void* request) { return AdapterSlot()->Send(request); }

ReaderBench::ReaderBench() {
    ResetGatewayForTesting();
    ResetPassThroughForTesting();
    // A path that does not exist keeps a real manager from being loaded before Use names one.
    SetManagerNameForTesting("/nonexistent/wnaspi32.so");
}

// The routes are reset before the devices behind them are destroyed, and folder_, as a member,
// goes after this body, so the image's folder outlasts the adapter.
ReaderBench::~ReaderBench() {
    ResetGatewayForTesting();
    ResetPassThroughForTesting();
    AdapterSlot().reset();
    sg_.reset();
}

std::shared_ptr<quorvel::ScsiDevice> ReaderBench::DriveOver(const std::vector<quorvel::testing::SyntheticTrack>& tracks,
                                                            const quorvel::testing::FaultPlan* faults,
                                                            std::uint32_t seed) {
    auto made = quorvel::testing::MakeSyntheticDisc(folder_.Path(), tracks, {}, {}, seed);
    bin_ = made.bin;
    std::string error;
    auto image = quorvel::DiscImage::Open(made.cuePath, &error);
    if (!image) throw std::runtime_error(error);
    std::shared_ptr<quorvel::ScsiDevice> drive = std::make_shared<quorvel::ImageDrive>(image);
    if (faults) drive = std::make_shared<quorvel::testing::FaultyDrive>(drive, *faults);
    return drive;
}

void ReaderBench::Use(Transport transport, std::shared_ptr<quorvel::ScsiDevice> device) {
    switch (transport) {
        case Transport::Manager: {
            // `device` is ignored here; bin_ takes the shared disc so that Bin() still matches
            // what is served.
            bin_ = ManagerDisc().bin;
            SetManagerNameForTesting(BuildDir() + "/lib/quorvel/wnaspi32.so");
            break;
        }
        case Transport::PassThrough: {
            sg_ = std::make_unique<quorvel::testing::ScopedSgDevice>(kDescriptor, std::move(device));
            quorvel::SgIoSystem system;
            system.open = [](const char*, int) { return kDescriptor; };
            system.close = [](int) { return 0; };
            system.ioctl = &quorvel::testing::FakeSgIoctl;
            SetPassThroughForTesting(
                [] {
                    quorvel::CdDrive drive;
                    drive.name = "sr0";
                    drive.path = "/dev/sr0";
                    drive.host = 5;
                    return std::vector<quorvel::CdDrive>{drive};
                },
                system);
            // Looks for drives through the hooks just installed, so it must come after them.
            if (NTSCSIInit() != 1) throw std::runtime_error("the pass-through found no drive");
            SetTransportForTesting(&NTSCSISendASPI32Command);
            break;
        }
        case Transport::Adapter:
            AdapterSlot() = std::make_unique<quorvel::AspiAdapter>(0);
            AdapterSlot()->Attach(0, 0, std::move(device));
            SetTransportForTesting(&AdapterSend);
            break;
    }
}

CDDAReadRequest ReaderBench::Request(std::int32_t start, std::int32_t end, int mode, const std::string& file) const {
    // Zeroed first, so options not named here, such as UsePosting, NoFile and WriteInPlace, start
    // off. `end` is exclusive: 5 to 22 is 17 sectors.
    CDDAReadRequest r{};
    r.ReadCommand = kReadCd;
    r.StartSector = start;
    r.EndSector = end;
    r.SectorsPerRead = 26;
    r.ReadMode = static_cast<std::uint8_t>(mode);
    r.JitterOverlap = 8;
    r.ReadRetries = 2;
    r.BufferCount = 4;
    r.AnalysePeaks = 1;
    const std::string path = Path(file);
    std::memcpy(r.OutputPath, path.c_str(), path.size() + 1);
    return r;
}

std::int32_t RunRead(CDDAReadRequest& request, bool threaded, EncoderSettings* settings) {
    if (!threaded) return Korvane_ReadCDDASectors(&request, nullptr, settings);
    const intptr_t thread = Korvane_ReadCDDASectorsThread(&request, nullptr, settings);
    if (thread == 0) return Korvane_ReadCDDASectorsGetErrorCode();
    // The way the main program watches: progress events, and the thread's end.
    const auto progress = static_cast<quorvel::EventHandle>(request.ProgressEvent);
    while (Korvane_WaitReaderThread(thread, 0) == KORVANE_FALSE) {
        if (quorvel::WaitEvent(progress, 5000)) quorvel::ResetEvent(progress);
        // Zeroed because the call also reads Abort from this record; a stray value there could
        // stop the read.
        ReportInfo info{};
        Korvane_ReadCDDASectorsGetInfo(&info);
    }
    Korvane_CloseReaderThread(thread);
    return Korvane_ReadCDDASectorsGetErrorCode();
}

std::vector<std::uint8_t> WavAudio(const std::string& path) {
    const auto file = quorvel::testing::ReadFileBytes(path);
    quorvel::ByteReader r(file.data(), file.size());
    if (r.Text(4) != "RIFF") return {};
    const std::uint32_t riff = r.U32LE();
    if (r.Text(8) != "WAVEfmt " || r.U32LE() != 16 || r.U16LE() != 1 || r.U16LE() != 2 || r.U32LE() != 44100) return {};
    r.Skip(8);
    if (r.Text(4) != "data") return {};
    const std::uint32_t data = r.U32LE();
    // Both sizes must fit the file: 17 sectors make 39984 bytes of audio, a file of 40028 and a
    // RIFF size of 40020.
    if (!r.Ok() || riff != file.size() - 8 || data != file.size() - 44) return {};
    return {file.begin() + 44, file.end()};
}

}  // namespace korvane::test
