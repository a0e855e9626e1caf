// The gateway over a transport set by the test: copies, bounds, completion and abandoned commands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "KorvaneACM.h"
#include "SgIoStandIn.h"
#include "os/Event.h"
#include "scsi/Gateway.h"
#include "scsi/PassThrough.h"
#include "scsi/Transport.h"

namespace {

// A transport that either completes at once or holds commands until the test completes them.
struct FakeTransport {
    bool completeAtOnce = true;
    std::uint8_t fill = 0xA5;
    std::vector<void*> held;
    int calls = 0;
};
FakeTransport transport;
int posts = 0;

void CountPost(void*) { ++posts; }

void Complete(void* block, std::uint8_t fill) {
    SRB_ExecSCSICmd r;
    std::memcpy(&r, block, sizeof r);
    if (r.SRB_BufPointer) std::memset(r.SRB_BufPointer, fill, r.SRB_BufLen);
    r.SRB_Status = SS_COMP;
    r.SenseArea[0] = 0x70;
    std::memcpy(block, &r, sizeof r);
    if (r.SRB_Flags & SRB_POSTING) reinterpret_cast<ASPIPostProc>(r.SRB_PostProc)(block);
}

uint32_t FakeSend(void* block) {
    ++transport.calls;
    if (transport.completeAtOnce)
        Complete(block, transport.fill);
    else
        transport.held.push_back(block);
    return SS_PENDING;
}

SRB_ExecSCSICmd ExecBlock(std::uint32_t length, std::uint8_t flags = SRB_DIR_IN | SRB_POSTING) {
    SRB_ExecSCSICmd r{};
    r.SRB_Cmd = SC_EXEC_SCSI_CMD;
    r.SRB_Flags = flags;
    r.SRB_BufLen = length;
    r.SRB_SenseLen = SENSE_LEN;
    r.SRB_CDBLen = 10;
    r.CDBByte[0] = 0x43;
    return r;
}

class GatewayTest : public ::testing::Test {
protected:
    void SetUp() override {
        korvane::ResetGatewayForTesting();
        korvane::SetTransportForTesting(&FakeSend);
        transport = FakeTransport{};
        posts = 0;
    }
    void TearDown() override { korvane::ResetGatewayForTesting(); }
};

TEST_F(GatewayTest, SendWorksOnCopiesAndGetBufferReturnsResults) {
    std::uint8_t data[64];
    std::memset(data, 0x5C, sizeof data);
    auto request = ExecBlock(32);
    ASSERT_EQ(Korvane_SendASPI32Command(&request, data, reinterpret_cast<void*>(&CountPost)), SS_PENDING);
    // The caller's block shows the library's copy and the posting routine it handed in.
    EXPECT_NE(request.SRB_BufPointer, nullptr);
    EXPECT_NE(request.SRB_BufPointer, data);
    EXPECT_EQ(request.SRB_PostProc, reinterpret_cast<void*>(&CountPost));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(data[0], 0x5C) << "the transport wrote the caller's buffer instead of the copy";

    Korvane_GetBuffer(&request, data);
    EXPECT_EQ(request.SRB_Status, SS_COMP);
    EXPECT_EQ(request.SenseArea[0], 0x70);
    EXPECT_EQ(request.SRB_Flags, SRB_DIR_IN | SRB_POSTING);
    EXPECT_EQ(request.SRB_PostProc, reinterpret_cast<void*>(&CountPost));
    for (int i = 0; i < 32; ++i) ASSERT_EQ(data[i], 0xA5) << i;
    for (int i = 32; i < 64; ++i) ASSERT_EQ(data[i], 0x5C) << i;

    // The copy is gone: a second fetch does nothing.
    std::memset(data, 0, sizeof data);
    Korvane_GetBuffer(&request, data);
    EXPECT_EQ(data[0], 0);
}

TEST_F(GatewayTest, NothingIsCopiedBackBeyondEitherLength) {
    struct Case {
        std::uint32_t sent, atFetch, copied;
    };
    for (const Case c : {Case{8, 64, 8}, Case{32, 4, 4}, Case{16, 16, 16}}) {
        std::vector<std::uint8_t> data(64, 0x5C);
        auto request = ExecBlock(c.sent);
        ASSERT_EQ(Korvane_SendASPI32Command(&request, data.data(), reinterpret_cast<void*>(&CountPost)), SS_PENDING);
        request.SRB_BufLen = c.atFetch;
        Korvane_GetBuffer(&request, data.data());
        for (std::uint32_t i = 0; i < 64; ++i)
            ASSERT_EQ(data[i], i < c.copied ? 0xA5 : 0x5C)
                << "sent " << c.sent << " fetched " << c.atFetch << " @" << i;
    }
}

TEST_F(GatewayTest, ZeroLengthCommandStillReturnsItsStatus) {
    auto request = ExecBlock(0);
    ASSERT_EQ(Korvane_SendASPI32Command(&request, nullptr, reinterpret_cast<void*>(&CountPost)), SS_PENDING);
    EXPECT_NE(request.SRB_BufPointer, nullptr);
    Korvane_GetBuffer(&request, nullptr);
    EXPECT_EQ(request.SRB_Status, SS_COMP);
}

TEST_F(GatewayTest, GetBufferWithoutSendLeavesEverythingAlone) {
    auto request = ExecBlock(16);
    request.SRB_Status = 0x77;
    const auto before = request;
    std::uint8_t data[16] = {1, 2, 3};
    Korvane_GetBuffer(&request, data);
    EXPECT_EQ(std::memcmp(&request, &before, sizeof request), 0);
    EXPECT_EQ(data[0], 1);
}

TEST_F(GatewayTest, EventNotifySetsTheCallersEvent) {
    const quorvel::EventHandle event = quorvel::CreateEvent();
    ASSERT_NE(event, quorvel::kNoEvent);
    auto request = ExecBlock(4, SRB_DIR_IN | SRB_EVENT_NOTIFY);
    std::uint8_t data[4];
    ASSERT_EQ(Korvane_SendASPI32Command(&request, data, reinterpret_cast<void*>(event)), SS_PENDING);
    EXPECT_TRUE(quorvel::WaitEvent(event, 0));
    Korvane_GetBuffer(&request, data);
    EXPECT_EQ(request.SRB_Status, SS_COMP);
    EXPECT_EQ(request.SRB_PostProc, reinterpret_cast<void*>(event));
    quorvel::CloseEvent(event);
}

TEST_F(GatewayTest, LateCompletionOfAnAbandonedCommandTouchesNeitherFreedMemoryNorTheNextCommand) {
    transport.completeAtOnce = false;
    std::uint8_t first[16] = {};
    auto a = ExecBlock(sizeof first);
    ASSERT_EQ(Korvane_SendASPI32Command(&a, first, reinterpret_cast<void*>(&CountPost)), SS_PENDING);
    // The caller times out and fetches anyway: it must not see a finished command.
    Korvane_GetBuffer(&a, first);
    EXPECT_EQ(a.SRB_Status, SS_PENDING);
    EXPECT_EQ(first[0], 0);

    std::uint8_t second[4] = {};
    auto b = ExecBlock(sizeof second);
    ASSERT_EQ(Korvane_SendASPI32Command(&b, second, reinterpret_cast<void*>(&CountPost)), SS_PENDING);
    std::uint8_t third[4] = {};
    auto c = ExecBlock(sizeof third);
    // A send while one is outstanding abandons it too.
    ASSERT_EQ(Korvane_SendASPI32Command(&c, third, reinterpret_cast<void*>(&CountPost)), SS_PENDING);
    ASSERT_EQ(transport.held.size(), 3u);

    // The abandoned ones complete late (under the address sanitizer a write into freed memory is caught here);
    // their completions must not clear the flag the caller now keeps for the current command.
    Complete(transport.held[0], 0x11);
    Complete(transport.held[1], 0x22);
    EXPECT_EQ(posts, 0);
    Complete(transport.held[2], 0x33);
    EXPECT_EQ(posts, 1);
    Korvane_GetBuffer(&c, third);
    EXPECT_EQ(c.SRB_Status, SS_COMP);
    for (auto byte : third) EXPECT_EQ(byte, 0x33);
}

TEST_F(GatewayTest, CommandsThatNeverCompleteAreBounded) {
    transport.completeAtOnce = false;
    std::uint8_t data[4];
    std::vector<SRB_ExecSCSICmd> blocks(20, ExecBlock(sizeof data));
    int accepted = 0;
    for (auto& block : blocks)
        if (Korvane_SendASPI32Command(&block, data, reinterpret_cast<void*>(&CountPost)) == SS_PENDING) ++accepted;
    EXPECT_GT(accepted, 1);
    EXPECT_LT(accepted, 20);
    EXPECT_EQ(transport.calls, accepted);
    // Once one of them is done there is room again.
    Complete(transport.held.front(), 0);
    auto next = ExecBlock(sizeof data);
    EXPECT_EQ(Korvane_SendASPI32Command(&next, data, reinterpret_cast<void*>(&CountPost)), SS_PENDING);
}

TEST(GatewayBufferCopy, CopiesExactlyTheCount) {
    const std::uint32_t source = 0x11223344;
    std::uint8_t target[8];
    std::memset(target, 0xEE, sizeof target);
    Korvane_MAPBufferType(target, &source, 4);
    EXPECT_EQ(std::memcmp(target, &source, 4), 0);
    for (int i = 4; i < 8; ++i) EXPECT_EQ(target[i], 0xEE);
}

// Binding with no test transport: the ASPI manager first, else the pass-through, started only once.
class GatewayBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        korvane::ResetGatewayForTesting();
        korvane::ResetPassThroughForTesting();
        posts = 0;
    }
    void TearDown() override {
        korvane::ResetGatewayForTesting();
        korvane::ResetPassThroughForTesting();
    }
    korvane::test::SgIoStandIn fake;
    int listings = 0;
};

TEST_F(GatewayBindingTest, NoTransportIsAnErrorAndThePassThroughIsStartedOnce) {
    korvane::SetManagerNameForTesting("/nonexistent/wnaspi32.so");
    korvane::SetPassThroughForTesting(korvane::test::ListerOf({}, &listings), fake.System());
    auto request = ExecBlock(8);
    std::uint8_t data[8];
    EXPECT_EQ(Korvane_SendASPI32Command(&request, data, reinterpret_cast<void*>(&CountPost)), SS_ERR);
    EXPECT_EQ(Korvane_SendASPI32Command(&request, data, reinterpret_cast<void*>(&CountPost)), SS_ERR);
    EXPECT_EQ(korvane::BoundTransport(), nullptr);
    EXPECT_EQ(listings, 1);
    EXPECT_EQ(request.SRB_BufPointer, nullptr) << "a refused send allocated a copy";
}

TEST_F(GatewayBindingTest, ManagerWithoutTheSendExportStaysUnusable) {
    // Any library that does not offer the ASPI send routine.
    korvane::SetManagerNameForTesting("/lib/x86_64-linux-gnu/libm.so.6");
    fake.Add("/dev/sr0");
    korvane::SetPassThroughForTesting(korvane::test::ListerOf({korvane::test::DriveAt("sr0", 0)}, &listings),
                                      fake.System());
    auto request = ExecBlock(8);
    std::uint8_t data[8];
    EXPECT_EQ(Korvane_SendASPI32Command(&request, data, nullptr), SS_ERR);
    EXPECT_EQ(korvane::BoundTransport(), nullptr);
    EXPECT_EQ(listings, 0) << "the pass-through was started although a manager was loaded";
}

TEST_F(GatewayBindingTest, PassThroughWithDrivesCarriesGatewayCommands) {
    korvane::SetManagerNameForTesting("/nonexistent/wnaspi32.so");
    fake.Add("/dev/sr0");
    korvane::SetPassThroughForTesting(korvane::test::ListerOf({korvane::test::DriveAt("sr0", 6)}, &listings),
                                      fake.System());
    EXPECT_EQ(korvane::BoundTransport(), &NTSCSISendASPI32Command);
    auto request = ExecBlock(36);
    request.CDBByte[0] = 0x12;
    request.CDBByte[4] = 36;
    request.SRB_CDBLen = 6;
    std::uint8_t data[36] = {};
    ASSERT_EQ(Korvane_SendASPI32Command(&request, data, reinterpret_cast<void*>(&CountPost)), SS_PENDING);
    EXPECT_EQ(posts, 1);
    Korvane_GetBuffer(&request, data);
    EXPECT_EQ(request.SRB_Status, SS_COMP);
    EXPECT_EQ(std::memcmp(data + 8, "QUORVEL ", 8), 0);
    EXPECT_EQ(listings, 1);

    // An adapter inquiry keeps every byte the transport answered: its names lie where a command block has its
    // buffer and posting routine, which the gateway must not put back over them.
    std::uint8_t area[SRB_AREA_SIZE] = {};
    area[offsetof(SRB_Header, SRB_Cmd)] = SC_HA_INQUIRY;
    ASSERT_EQ(Korvane_SendASPI32Command(area, nullptr, nullptr), SS_COMP);
    Korvane_GetBuffer(area, nullptr);
    SRB_HAInquiry inquiry;
    std::memcpy(&inquiry, area, sizeof inquiry);
    EXPECT_EQ(inquiry.SRB_Status, SS_COMP);
    EXPECT_EQ(inquiry.HA_Count, 1);
    EXPECT_EQ(std::memcmp(inquiry.HA_ManagerId, "Quorvel! ASPIHAL", 16), 0);
    EXPECT_EQ(std::memcmp(inquiry.HA_Identifier, "SCSI card    0\0\0", 16), 0);
    EXPECT_EQ(inquiry.HA_Unique[3], 8);
}

// The image drive companion installed and no image named: it loads and reports no adapters, so the drive layer
// starts the pass-through. A command sent before that start must not tie the gateway to the companion.
TEST_F(GatewayBindingTest, PassThroughTakesOverOnceItFindsDrives) {
    const char* build = std::getenv("QUORVEL_BUILD_DIR");
    std::error_code error;
    const std::string tree =
        build && *build ? std::string(build)
                        : std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path().string();
    unsetenv("QUORVEL_DISC_IMAGES");
    korvane::SetManagerNameForTesting(tree + "/lib/quorvel/wnaspi32.so");
    fake.Add("/dev/sr0");
    korvane::SetPassThroughForTesting(korvane::test::ListerOf({korvane::test::DriveAt("sr0", 6)}, &listings),
                                      fake.System());
    const auto inquiry = [] {
        auto request = ExecBlock(36);
        request.CDBByte[0] = 0x12;
        request.CDBByte[4] = 36;
        request.SRB_CDBLen = 6;
        std::uint8_t data[36] = {};
        const std::uint32_t sent = Korvane_SendASPI32Command(&request, data, reinterpret_cast<void*>(&CountPost));
        Korvane_GetBuffer(&request, data);
        return std::make_pair(sent, request.SRB_Status);
    };
    EXPECT_NE(inquiry().second, SS_COMP) << "the companion has no drive to answer";
    ASSERT_EQ(NTSCSIInit(), 1);
    const auto [sent, status] = inquiry();
    EXPECT_EQ(sent, SS_PENDING);
    EXPECT_EQ(status, SS_COMP);
    EXPECT_EQ(korvane::BoundTransport(), &NTSCSISendASPI32Command);
}

}  // namespace
