/*
 * Loads the ASPI library under its Windows name and drives it through its two exported functions,
 * with the disc images named in an environment variable. The variable is set or cleared before the
 * library is loaded and first asked for its support info. Commands then go to a target number that
 * follows the order of the images, and their answers are compared with a synthetic disc. The tests
 * share one process, so each sets up the variable for itself.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <cstdlib>
#include <cstring>

#include "KorvaneACM.h"
#include "SyntheticDisc.h"
#include "os/Event.h"
#include "os/Module.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// The companion as the suite loads it: by its Windows name, from the build tree's library folder.
struct Companion {
    void* module = nullptr;
    GetASPI32SupportInfoProc supportInfo = nullptr;
    SendASPI32CommandProc send = nullptr;

    // If loading fails, both function pointers stay null; the tests check module before they call
    // either.
    Companion() {
        module = LoadModule("wnaspi32.dll");
        if (!module) return;
        supportInfo = reinterpret_cast<GetASPI32SupportInfoProc>(dlsym(module, "GetASPI32SupportInfo"));
        send = reinterpret_cast<SendASPI32CommandProc>(dlsym(module, "SendASPI32Command"));
    }
    ~Companion() { UnloadModule(module); }
};

struct Exec {
    alignas(void*) std::uint8_t area[SRB_AREA_SIZE] = {};
    SRB_ExecSCSICmd* Srb() { return reinterpret_cast<SRB_ExecSCSICmd*>(area); }
};

// Runs one command to its end and returns its final status, whether Send answers at once or the
// event has to be waited for. The block must be zeroed by the caller, since fields not set here
// are left as they are, and it keeps the sense data for inspection afterwards.
std::uint8_t RunCommand(Companion& c, std::uint8_t target, std::initializer_list<std::uint8_t> cdb,
                        std::vector<std::uint8_t>& data, Exec& block) {
    const EventHandle event = CreateEvent();
    auto* s = block.Srb();
    s->SRB_Cmd = SC_EXEC_SCSI_CMD;
    s->SRB_Flags = SRB_DIR_IN | SRB_EVENT_NOTIFY;
    s->SRB_Target = target;
    s->SRB_BufLen = static_cast<std::uint32_t>(data.size());
    s->SRB_BufPointer = data.data();
    s->SRB_SenseLen = SENSE_LEN;
    s->SRB_CDBLen = static_cast<std::uint8_t>(cdb.size());
    s->SRB_PostProc = reinterpret_cast<void*>(event);
    std::copy(cdb.begin(), cdb.end(), s->CDBByte);
    std::uint32_t status = c.send(block.area);
    if (status == SS_PENDING) {
        EXPECT_TRUE(WaitEvent(event, 10000));
        // The status Send returned was just the pending one. The final one is read from the block,
        // which another thread may have written.
        status = std::atomic_ref<std::uint8_t>(s->SRB_Status).load(std::memory_order_acquire);
    }
    CloseEvent(event);
    return static_cast<std::uint8_t>(status);
}

}  // namespace

TEST(AspiManager, EveryImageIsADriveOnAdapterZero) {
    TempFolder folder;
    const auto disc = MakeSyntheticDisc(folder.Path(), {{TrackKind::Music, 150, "One"}, {TrackKind::Music, 75}});
    const std::string bad = folder.Path() + "/bad.cue";
    WriteTextFile(bad, "FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 nonsense\n");
    // The empty entry between the two colons makes no drive: the bad sheet is target 1 and target
    // 2 does not exist.
    setenv("QUORVEL_DISC_IMAGES", (disc.cuePath + "::" + bad).c_str(), 1);

    Companion companion;
    ASSERT_TRUE(companion.module) << dlerror();
    ASSERT_TRUE(companion.supportInfo && companion.send);
    ::testing::internal::CaptureStderr();
    // The images are opened during this call, so the complaint about the bad sheet appears here.
    const std::uint32_t info = companion.supportInfo();
    const std::string complaints = ::testing::internal::GetCapturedStderr();
    // The second byte is the status and the low byte the number of adapters.
    EXPECT_EQ(info, (SS_COMP << 8) | 1u);
    EXPECT_EQ(complaints, "image drive: " + bad + ":5: bad time nonsense\n");

    alignas(void*) std::uint8_t area[SRB_AREA_SIZE] = {};
    auto* ha = reinterpret_cast<SRB_HAInquiry*>(area);
    ha->SRB_Cmd = SC_HA_INQUIRY;
    EXPECT_EQ(companion.send(area), SS_COMP);
    EXPECT_EQ(ha->HA_Count, 1);

    Exec toc;
    std::vector<std::uint8_t> answer(804);
    // READ TOC with an answer length of 0x0324, the 804 bytes of the buffer.
    ASSERT_EQ(RunCommand(companion, 0, {0x43, 0, 0, 0, 0, 0, 0, 0x03, 0x24, 0}, answer, toc), SS_COMP);
    EXPECT_EQ(answer[3], 2) << "two tracks";
    // Eight-byte entries follow a four-byte header, and the lead-out is the third. Its last
    // address byte is at 4 + 16 + 7 = 27, and the tracks end at 150 + 75 = 225.
    EXPECT_EQ(answer[4 + 8 * 2 + 7], 225) << "lead-out";

    Exec read;
    std::vector<std::uint8_t> sectors(10 * 2352);
    // Reads sectors 140 to 149, the last ten of the first track.
    ASSERT_EQ(RunCommand(companion, 0, {0xBE, 0, 0, 0, 0, 140, 0, 0, 10, 0x10, 0, 0}, sectors, read), SS_COMP);
    EXPECT_TRUE(std::equal(sectors.begin(), sectors.end(), disc.bin.begin() + 140 * 2352));

    Exec empty;
    std::vector<std::uint8_t> none;
    EXPECT_EQ(RunCommand(companion, 1, {0, 0, 0, 0, 0, 0}, none, empty), SS_ERR) << "the bad sheet's drive is empty";
    // 0x3A is the sense code for no medium present: the drive exists but holds no disc.
    EXPECT_EQ(empty.Srb()->SenseArea[12], 0x3A);
    Exec missing;
    EXPECT_EQ(RunCommand(companion, 2, {0, 0, 0, 0, 0, 0}, none, missing), SS_NO_DEVICE);
}

TEST(AspiManager, NoImagesNoAdapters) {
    // The other test sets this variable in the same process.
    unsetenv("QUORVEL_DISC_IMAGES");
    Companion companion;
    ASSERT_TRUE(companion.module) << dlerror();
    EXPECT_EQ(companion.supportInfo(), static_cast<std::uint32_t>(SS_NO_ADAPTERS) << 8);
    alignas(void*) std::uint8_t area[SRB_AREA_SIZE] = {};
    // The command code is the first byte of a request. Adapter 0 is asked for, and with no images
    // even that one does not exist.
    area[0] = SC_HA_INQUIRY;
    EXPECT_EQ(companion.send(area), SS_INVALID_HA);
}
