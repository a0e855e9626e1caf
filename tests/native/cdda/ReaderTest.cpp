// The reader end to end: every read mode, directly and on the reader thread, over each transport.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <tuple>

#include "ImageDrive.h"
#include "KorvaneACM.h"
#include "ReaderBench.h"
#include "cdda/Reader.h"
#include "scsi/Transport.h"

using namespace korvane::test;
using quorvel::testing::FaultPlan;
using quorvel::testing::TrackKind;

namespace {

// Sectors `from` up to but not including `to`: 5 to 22 starts at byte 11760 and holds 17 * 2352 =
// 39984 bytes.
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bin, std::int32_t from, std::int32_t to) {
    return {bin.begin() + from * 2352, bin.begin() + to * 2352};
}

// The lengths add up to 103 sectors, and the tests below read up to sector 100, so shortening a
// track here can break them.
const std::vector<quorvel::testing::SyntheticTrack> kSmallDisc = {
    {TrackKind::Music, 70, "One"}, {TrackKind::DigitalSilence, 10, "Two"}, {TrackKind::NearSilence, 23, "Three"}};

}  // namespace

// The parameters are transport, read mode, reader thread or direct call, and posting or event
// completion; the suite below runs 3 * 4 * 2 * 2 = 48 cases.
class ReaderModes : public ::testing::TestWithParam<std::tuple<Transport, int, bool, bool>> {};

TEST_P(ReaderModes, GiveTheImageBytesExactly) {
    const auto [transport, mode, threaded, posting] = GetParam();
    ReaderBench bench;
    if (transport == Transport::Manager)
        bench.Use(transport);
    else
        bench.Use(transport, bench.DriveOver(kSmallDisc));
    // Taken after Use, since that is what fills Bin() for the manager.
    const auto sectors = static_cast<std::int32_t>(bench.Bin().size() / 2352);
    // An odd range, not a multiple of the read size, starting inside the disc.
    auto request = bench.Request(3, sectors - 2, mode);
    request.UsePosting = posting ? 1 : 0;
    ASSERT_EQ(RunRead(request, threaded), CDDA_OK);
    EXPECT_EQ(WavAudio(bench.Path("out.wav")), Slice(bench.Bin(), 3, sectors - 2));
    ReportInfo final{};
    ASSERT_EQ(Korvane_ReadCDDASectorsGetFinalInfo(&final), KORVANE_TRUE);
    // Percent counts hundredths, so 10000 is a full read; the range of 3 to sectors - 2 holds
    // sectors - 5.
    EXPECT_EQ(final.Percent, 10000);
    EXPECT_EQ(final.SectorsRead, sectors - 5);
    EXPECT_GT(final.PeakLevel, 1000);
}

INSTANTIATE_TEST_SUITE_P(AllModes, ReaderModes,
                         ::testing::Combine(::testing::Values(Transport::Manager, Transport::PassThrough,
                                                              Transport::Adapter),
                                            ::testing::Values(0, 1, 2, 3), ::testing::Bool(), ::testing::Bool()),
                         [](const auto& p) {
                             // Spelled out rather than taken from Name(), whose "pass-through" has
                             // a hyphen that GoogleTest does not accept in a test name. A full
                             // name is PassThrough_Mode3_Threaded_Event.
                             const std::string transport = std::get<0>(p.param) == Transport::PassThrough
                                                               ? "PassThrough"
                                                           : std::get<0>(p.param) == Transport::Manager ? "Manager"
                                                                                                        : "Adapter";
                             return transport + "_Mode" + std::to_string(std::get<1>(p.param)) +
                                    (std::get<2>(p.param) ? "_Threaded" : "_Direct") +
                                    (std::get<3>(p.param) ? "_Posting" : "_Event");
                         });

TEST(Reader, BadSectorIsAFailureInEveryMode) {
    for (int mode : {0, 1, 2, 3}) {
        ReaderBench bench;
        FaultPlan faults;
        // Sector 40 falls in the second block of 26 sectors, 26 to 51, so the read gets going
        // before it meets the fault.
        faults.badSectors[40] = quorvel::testing::kAlwaysBad;
        bench.Use(Transport::Adapter, bench.DriveOver(kSmallDisc, &faults));
        auto request = bench.Request(0, 100, mode);
        EXPECT_EQ(Korvane_ReadCDDASectors(&request, nullptr, nullptr), CDDA_READ_FAILED) << mode;
        // What was written before the failure is a valid WAV file.
        const auto audio = WavAudio(bench.Path("out.wav"));
        EXPECT_EQ(audio.size() % 2352, 0u) << mode;
        EXPECT_LT(audio.size(), 40u * 2352) << mode;
    }
}

TEST(Reader, RetriesCoverAPassingFault) {
    ReaderBench bench;
    FaultPlan faults;
    faults.badSectors[30] = 2;  // the first two reads of it fail
    bench.Use(Transport::Adapter, bench.DriveOver(kSmallDisc, &faults));
    auto request = bench.Request(0, 100, 0);
    // Two retries make three tries in all, so the third gets sector 30 after its two failures. One
    // retry would not be enough.
    request.ReadRetries = 2;
    ASSERT_EQ(Korvane_ReadCDDASectors(&request, nullptr, nullptr), CDDA_OK);
    EXPECT_EQ(WavAudio(bench.Path("out.wav")), Slice(bench.Bin(), 0, 100));
}

TEST(Reader, NonsenseIsRefusedBeforeTheFileIsTouched) {
    ReaderBench bench;
    const std::string path = bench.Path("keep.wav");
    quorvel::testing::WriteTextFile(path, "untouched");
    struct Case {
        const char* what;
        void (*spoil)(CDDAReadRequest&);
    };
    const Case cases[] = {
        {"read mode 4", [](CDDAReadRequest& r) { r.ReadMode = 4; }},
        {"end before start", [](CDDAReadRequest& r) { r.EndSector = r.StartSector - 1; }},
        {"negative start", [](CDDAReadRequest& r) { r.StartSector = -5; }},
        {"no sectors per read", [](CDDAReadRequest& r) { r.SectorsPerRead = 0; }},
        {"huge reads", [](CDDAReadRequest& r) { r.SectorsPerRead = 1 << 20; }},
        {"no buffers", [](CDDAReadRequest& r) { r.ReadMode = 3, r.BufferCount = 0; }},
        {"too many buffers", [](CDDAReadRequest& r) { r.ReadMode = 3, r.BufferCount = 41; }},
        {"unterminated path", [](CDDAReadRequest& r) { std::memset(r.OutputPath, 'a', sizeof r.OutputPath); }},
    };
    for (const auto& c : cases) {
        // A fresh valid request per case, so that what the case spoils is what gets it refused.
        auto request = bench.Request(10, 20, 0, "keep.wav");
        c.spoil(request);
        EXPECT_EQ(Korvane_ReadCDDASectors(&request, nullptr, nullptr), CDDA_BAD_REQUEST) << c.what;
        EXPECT_EQ(quorvel::testing::ReadFileBytes(path),
                  std::vector<std::uint8_t>({'u', 'n', 't', 'o', 'u', 'c', 'h', 'e', 'd'}))
            << c.what;
    }
    EXPECT_EQ(Korvane_ReadCDDASectors(nullptr, nullptr, nullptr), CDDA_BAD_REQUEST);
}

// A file pre-sized far beyond the read, as the main program does to reserve the space, is replaced by the
// atomic writer; written in place it stays the same file, keeps its blocks and is cut to the read.
TEST(Reader, OutputIsCutToTheSectorsAskedFor) {
    ReaderBench bench;
    bench.Use(Transport::Adapter, bench.DriveOver(kSmallDisc));
    const std::string path = bench.Path("out.wav");
    // 5 MiB against the 40028 bytes the read leaves, so a tail that was not cut off shows in the
    // size.
    constexpr off_t kReserved = 5 * 1024 * 1024;
    for (const bool inPlace : {false, true}) {
        for (int mode : {0, 1, 2, 3}) {
            SCOPED_TRACE(::testing::Message() << (inPlace ? "in place" : "atomic") << " mode " << mode);
            {
                const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(posix_fallocate(fd, 0, kReserved), 0);
                ASSERT_EQ(::close(fd), 0);
            }
            struct stat before {};
            ASSERT_EQ(stat(path.c_str(), &before), 0);
            auto request = bench.Request(5, 22, mode);
            request.WriteInPlace = inPlace ? 1 : 0;
            ASSERT_EQ(Korvane_ReadCDDASectors(&request, nullptr, nullptr), CDDA_OK);
            struct stat after {};
            ASSERT_EQ(stat(path.c_str(), &after), 0);
            EXPECT_EQ(after.st_size, 44 + 17 * 2352);
            // The inode tells the two ways apart: written in place the path keeps its file, while
            // a replacement brings a different file under the same path.
            EXPECT_EQ(after.st_ino == before.st_ino, inPlace);
            EXPECT_EQ(WavAudio(path), Slice(bench.Bin(), 5, 22));
        }
    }
    // An empty range still gives a finished, empty WAV file.
    auto empty = bench.Request(7, 7, 0);
    EXPECT_EQ(Korvane_ReadCDDASectors(&empty, nullptr, nullptr), CDDA_OK);
    // Just the 44-byte header. WavAudio returns nothing for a bad header too, so the size is
    // checked on its own.
    EXPECT_EQ(quorvel::testing::ReadFileBytes(path).size(), 44u);
    EXPECT_TRUE(WavAudio(path).empty());
    // In place, the file must be there already: none is made.
    auto missing = bench.Request(5, 22, 0, "missing.wav");
    missing.WriteInPlace = 1;
    EXPECT_EQ(Korvane_ReadCDDASectors(&missing, nullptr, nullptr), CDDA_CANNOT_OPEN);
    struct stat st {};
    EXPECT_NE(stat(bench.Path("missing.wav").c_str(), &st), 0);
}

// A write that fails part way into a file filled in place leaves that file with a header true to the audio
// that reached it, as any other failure after the first block does. The file size limit stands in for a
// failing disk: writes past it fail.
TEST(Reader, FailedWriteInPlaceLeavesAHeaderTrueToTheData) {
    ReaderBench bench;
    bench.Use(Transport::Adapter, bench.DriveOver(kSmallDisc));
    const std::string path = bench.Path("out.wav");
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error the reader can report. The old handler goes back at the end.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // 71605 bytes: 30 sectors are 70560, and 1001 more is 250 frames of 4 bytes and one byte, in
    // the block of sectors 26 to 51.
    constexpr rlim_t kLimit = 44 + 30 * 2352 + 1001;  // inside a block, not on a frame
    for (int mode : {0, 2, 3}) {
        SCOPED_TRACE(::testing::Message() << "mode " << mode);
        {
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(posix_fallocate(fd, 0, 44 + 100 * 2352), 0);
            ASSERT_EQ(::close(fd), 0);
        }
        auto request = bench.Request(0, 100, mode);
        request.WriteInPlace = 1;
        struct rlimit small = saved;
        // Only the soft limit is lowered, so an ordinary process may raise it again below.
        small.rlim_cur = kLimit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const std::int32_t result = Korvane_ReadCDDASectors(&request, nullptr, nullptr);
        // Put back before the result is checked, since a failed ASSERT leaves the test and the
        // limit holds for the whole process.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
        EXPECT_EQ(result, CDDA_WRITE_FAILED);
        const auto audio = WavAudio(path);
        ASSERT_FALSE(audio.empty()) << "the header does not describe the file";
        EXPECT_EQ(audio.size() % 4, 0u);
        EXPECT_LE(audio.size(), kLimit - 44);
        EXPECT_TRUE(audio == std::vector<std::uint8_t>(bench.Bin().begin(), bench.Bin().begin() + audio.size()));
    }
    std::signal(SIGXFSZ, previous);
}

TEST(Reader, SwitchesToRawBlocksAndBack) {
    ReaderBench bench;
    FaultPlan faults;
    faults.dialect = quorvel::testing::DriveDialect::Read10AfterModeSelect(0, true);
    // Kept apart from the faulty drive around it, because the last check asks the image drive
    // itself for its block length.
    auto image = bench.DriveOver(kSmallDisc);
    auto drive = std::make_shared<quorvel::testing::FaultyDrive>(image, faults);
    bench.Use(Transport::Adapter, drive);
    auto request = bench.Request(0, 60, 1);
    // READ(10) in place of READ CD: it returns blocks of the length set by mode select, so audio
    // needs that length changed first.
    request.ReadCommand = 0x28;
    request.SwapBytes = 1;
    EXPECT_EQ(Korvane_ReadCDDASectors(&request, nullptr, nullptr), CDDA_READ_FAILED) << "cooked blocks refuse audio";
    request.SetBlockLength = 1;
    // The same request with one field changed, so the block length alone decides between failure
    // and success.
    ASSERT_EQ(Korvane_ReadCDDASectors(&request, nullptr, nullptr), CDDA_OK);
    EXPECT_EQ(WavAudio(bench.Path("out.wav")), Slice(bench.Bin(), 0, 60));
    // The cast holds because DriveOver was called without faults and so returned a bare
    // ImageDrive. 2048 bytes is the block length for data.
    EXPECT_EQ(std::static_pointer_cast<quorvel::ImageDrive>(image)->BlockLength(), 2048u) << "block length restored";
}

TEST(Reader, NoFileReadsWithoutOutput) {
    ReaderBench bench;
    bench.Use(Transport::Adapter, bench.DriveOver(kSmallDisc));
    auto request = bench.Request(0, 50, 1);
    request.NoFile = 1;
    ASSERT_EQ(Korvane_ReadCDDASectors(&request, nullptr, nullptr), CDDA_OK);
    struct stat st {};
    EXPECT_NE(stat(bench.Path("out.wav").c_str(), &st), 0);
    // In a direct call the peaks come back in the caller's own request; on the reader thread they
    // stay in the worker's copy.
    EXPECT_GT(request.PeakMax[0], 1000) << "peaks are gathered all the same";
    EXPECT_LT(request.PeakMin[1], -1000);
}

namespace {

std::vector<ReportInfo> reports;
// The number of the report that asks for the abort; -1 matches no count, so the read runs on.
int abortAfter = -1;

void Record(ReportInfo* info) {
    reports.push_back(*info);
    if (static_cast<int>(reports.size()) == abortAfter) info->Abort = 1;
}

}  // namespace

TEST(Reader, AbortThroughTheCallbackStopsAfterTheBlock) {
    for (int mode : {0, 1, 2, 3}) {
        ReaderBench bench;
        bench.Use(Transport::Adapter, bench.DriveOver(kSmallDisc));
        reports.clear();
        abortAfter = 2;
        auto request = bench.Request(0, 100, mode);
        EXPECT_EQ(Korvane_ReadCDDASectors(&request, &Record, nullptr), CDDA_ABORTED) << mode;
        // Exactly two: the abort set in the second report must be seen before a third is sent.
        EXPECT_EQ(reports.size(), 2u) << mode;
        // Left set, this would abort the long read below, which uses the same callback.
        abortAfter = -1;
    }
}

namespace {

// Answers every audio read at once with a pattern: a whole disc's worth costs nothing.
class EndlessDrive : public quorvel::ScsiDevice {
public:
    quorvel::ScsiResult Execute(const quorvel::ScsiCommand& c) override {
        if (c.data && c.direction == quorvel::ScsiDirection::In) std::memset(c.data, 0x11, c.dataLength);
        return {};
    }
};

}  // namespace

TEST(Reader, PercentStaysInRangeOnALongRead) {
    ReaderBench bench;
    bench.Use(Transport::Adapter, std::make_shared<EndlessDrive>());
    reports.clear();
    // 360000 sectors: times 10000 for Percent is 3.6 thousand million, more than a signed 32-bit
    // number holds, so the sum needs a wider type or another order.
    auto request = bench.Request(0, 80 * 60 * 75, 3);  // 80 minutes
    request.NoFile = 1;
    request.SectorsPerRead = 400;
    request.BufferCount = 8;
    ASSERT_EQ(Korvane_ReadCDDASectors(&request, &Record, nullptr), CDDA_OK);
    ASSERT_FALSE(reports.empty());
    int last = 0;
    for (const auto& r : reports) {
        // Starting from 0, this catches a negative value as well as one that goes back.
        ASSERT_GE(r.Percent, last);
        ASSERT_LE(r.Percent, 10000);
        last = r.Percent;
    }
    EXPECT_EQ(last, 10000);
}

namespace {

// Takes every command and never answers it.
class SilentTransport {
public:
    // SS_PENDING with the status in the request left untouched means the reader can end its wait
    // only by time-out.
    static std::uint32_t Send(void* request) {
        auto* header = static_cast<SRB_Header*>(request);
        if (header->SRB_Cmd == 0x03) return SS_COMP;  // forgetting a request is all it does
        ++sent;
        return SS_PENDING;
    }
    static inline int sent = 0;
};

}  // namespace

TEST(Reader, ATimedOutReadIsAFailedRead) {
    ReaderBench bench;
    korvane::SetTransportForTesting(&SilentTransport::Send);
    // 50 ms per wait keeps the six reads, three modes with and without posting, short.
    korvane::SetCompletionTimeoutForTesting(50);
    for (int mode : {0, 1, 2}) {
        for (int posting : {0, 1}) {
            auto request = bench.Request(0, 30, mode);
            request.ReadRetries = 1;
            request.UsePosting = posting;
            EXPECT_EQ(Korvane_ReadCDDASectors(&request, nullptr, nullptr), CDDA_READ_FAILED) << mode;
        }
    }
    // The time-out is set apart from the bench, so it is put back here for the tests that follow.
    korvane::SetCompletionTimeoutForTesting(0);
}
