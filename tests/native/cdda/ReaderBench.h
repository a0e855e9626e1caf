#pragma once
// A drive for the reader's tests, behind the transport a test names: the image drive companion loaded as the
// ASPI manager, the SG_IO pass-through over the fake ioctl, or the ASPI adapter in this process (where a
// faulty drive can stand in front of the image). Plus requests, a read run directly or on the reader thread,
// and the WAV file's audio.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AspiAdapter.h"
#include "FakeSgIo.h"
#include "FaultyDrive.h"
#include "KorvaneACM.h"
#include "SyntheticDisc.h"

namespace korvane::test {

enum class Transport { Manager, PassThrough, Adapter };
const char* Name(Transport t);

constexpr std::uint8_t kReadCd = 0xBE;

// The disc the manager serves for the whole test program (it reads its image list once).
struct SharedDisc {
    std::string cuePath;
    std::vector<std::uint8_t> bin;
    std::int32_t sectors = 0;
};
const SharedDisc& ManagerDisc();

class ReaderBench {
public:
    ReaderBench();
    ~ReaderBench();
    ReaderBench(const ReaderBench&) = delete;
    ReaderBench& operator=(const ReaderBench&) = delete;

    // The manager serves ManagerDisc(); the others serve `device`.
    void Use(Transport transport, std::shared_ptr<quorvel::ScsiDevice> device = nullptr);
    // An image drive over a disc of these tracks, optionally behind a faulty drive.
    std::shared_ptr<quorvel::ScsiDevice> DriveOver(const std::vector<quorvel::testing::SyntheticTrack>& tracks,
                                                   const quorvel::testing::FaultPlan* faults = nullptr,
                                                   std::uint32_t seed = 1);
    const std::vector<std::uint8_t>& Bin() const { return bin_; }
    std::string Path(const std::string& name) const { return folder_.Path() + "/" + name; }

    CDDAReadRequest Request(std::int32_t start, std::int32_t end, int mode, const std::string& file = "out.wav") const;

private:
    quorvel::testing::TempFolder folder_;
    std::vector<std::uint8_t> bin_;
    std::unique_ptr<quorvel::testing::ScopedSgDevice> sg_;
};

// The in-process adapter's send routine, for SetTransportForTesting.
std::uint32_t AdapterSend(void* request);
quorvel::AspiAdapter& TestAdapter();

// Runs the read on this thread or on the reader thread (waiting on the progress event), returning its result.
std::int32_t RunRead(CDDAReadRequest& request, bool threaded, EncoderSettings* settings = nullptr);

// The data chunk of a WAV file the reader wrote; empty when the header does not describe the file.
std::vector<std::uint8_t> WavAudio(const std::string& path);

}  // namespace korvane::test
