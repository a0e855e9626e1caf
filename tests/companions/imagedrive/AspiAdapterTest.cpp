/*
 * Sends SCSI request blocks to an AspiAdapter and checks their status, their data and how
 * completion is announced. Requests are built in raw memory, sent, and answered either at once by
 * Send or later through a posting routine or an event. A synthetic disc behind an ImageDrive
 * supplies the data, which is compared with the disc's own bin contents. Where timing matters, a
 * gate between adapter and drive holds commands in flight, so the tests can look at pending
 * requests, or abandon them, before any result exists.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "AspiAdapter.h"
#include "ImageDrive.h"
#include "SyntheticDisc.h"
#include "os/Event.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// A device that holds every command until the test opens the gate, and says when it has finished one.
class GatedDevice : public ScsiDevice {
public:
    explicit GatedDevice(std::shared_ptr<ScsiDevice> inner) : inner_(std::move(inner)) {}
    ScsiResult Execute(const ScsiCommand& c) override {
        std::unique_lock lock(mutex_);
        // Counted before the wait, so WaitStarted returns while the command is held at the gate.
        ++started_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
        // The inner device runs without the lock, so Open and the waiting methods are not blocked
        // by a long read.
        lock.unlock();
        ScsiResult r = inner_->Execute(c);
        lock.lock();
        // Counted once the inner device has returned but before the adapter gets the result.
        // WaitFinished therefore does not mean that the request has completed.
        ++finished_;
        changed_.notify_all();
        return r;
    }
    // The gate never closes again: commands that arrive later pass straight through.
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void WaitStarted(int n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= n; });
    }
    void WaitFinished(int n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return finished_ >= n; });
    }

private:
    std::shared_ptr<ScsiDevice> inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int started_ = 0;
    int finished_ = 0;
};

// Raw storage that the tests overlay with different request types, aligned for the pointers these
// contain.
struct Block {
    alignas(void*) std::uint8_t area[SRB_AREA_SIZE] = {};
    SRB_ExecSCSICmd* Srb() { return reinterpret_cast<SRB_ExecSCSICmd*>(area); }
};

// Fills the block with a 12-byte READ CD command. What post means depends on flags: a routine's
// address with SRB_POSTING, an event handle with SRB_EVENT_NOTIFY. The buffer and the block must
// outlive the request unless it is abandoned.
void ReadCd(Block& b, std::uint8_t target, std::int32_t lba, std::uint16_t sectors, void* buffer, std::uint32_t length,
            std::uint8_t flags, void* post) {
    // Clears the status and every field left from an earlier request, so a block can be used
    // again.
    std::memset(b.area, 0, sizeof b.area);
    auto* s = b.Srb();
    s->SRB_Cmd = SC_EXEC_SCSI_CMD;
    s->SRB_Flags = flags;
    s->SRB_Target = target;
    s->SRB_BufLen = length;
    s->SRB_BufPointer = buffer;
    s->SRB_SenseLen = SENSE_LEN;
    s->SRB_CDBLen = 12;
    s->SRB_PostProc = post;
    // Address and sector count go high byte first: sector 600 (0x258) becomes 00 00 02 58. The
    // value 0x10 asks for the user data, which for an audio sector is the full 2352 bytes.
    const std::uint8_t cdb[12] = {0xBE,
                                  0,
                                  static_cast<std::uint8_t>(lba >> 24),
                                  static_cast<std::uint8_t>(lba >> 16),
                                  static_cast<std::uint8_t>(lba >> 8),
                                  static_cast<std::uint8_t>(lba),
                                  0,
                                  static_cast<std::uint8_t>(sectors >> 8),
                                  static_cast<std::uint8_t>(sectors),
                                  0x10,
                                  0,
                                  0};
    std::memcpy(s->CDBByte, cdb, sizeof cdb);
}

// A worker thread may be writing the status while a test reads it, hence the atomic access.
// Acquire order makes what was written before a releasing store of the status visible too.
std::uint8_t Status(Block& b) {
    return std::atomic_ref<std::uint8_t>(b.Srb()->SRB_Status).load(std::memory_order_acquire);
}

// Global because the posting routine is a plain function that receives nothing but the block's
// address. SetUp resets both for each test.
std::atomic<int> posted{0};
std::atomic<void*> lastPosted{nullptr};
void CountPost(void* request) {
    // Stored before the count goes up, so whoever sees the new count also sees this address.
    lastPosted = request;
    ++posted;
}

class AspiAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 1050 sectors: enough for 40 reads of 26 (sectors 0 to 1039), while sector 5000 is well
        // past the end.
        disc_ = MakeSyntheticDisc(folder_.Path(), {{TrackKind::Music, 40 * 26 + 10}});
        drive_ = std::make_shared<ImageDrive>(DiscImage::Open(disc_.cuePath, nullptr));
        posted = 0;
        lastPosted = nullptr;
    }
    // The bin starts at sector 0, so a sector's offset is its number times 2352. The range
    // compared must lie within the bin.
    bool SameAsBin(const std::vector<std::uint8_t>& data, std::int32_t lba) const {
        return std::equal(data.begin(), data.end(), disc_.bin.begin() + static_cast<std::ptrdiff_t>(lba) * 2352);
    }

    // Declared first and so destroyed last, after the drive that reads the image in it.
    TempFolder folder_;
    SyntheticDisc disc_;
    std::shared_ptr<ImageDrive> drive_;
};

}  // namespace

TEST_F(AspiAdapterTest, InquiriesCompleteAtOnce) {
    AspiAdapter adapter(0, {2, 15, "MANAGER", "IDENT"});
    adapter.Attach(3, 0, drive_);
    Block b;
    auto* ha = reinterpret_cast<SRB_HAInquiry*>(b.area);
    ha->SRB_Cmd = SC_HA_INQUIRY;
    EXPECT_EQ(adapter.Send(b.area), SS_COMP);
    EXPECT_EQ(ha->SRB_Status, SS_COMP);
    EXPECT_EQ(ha->HA_Count, 2);
    // The field is eight bytes with a zero at the end; the explicit length keeps that zero in the
    // expected string.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ha->HA_ManagerId), 8), std::string("MANAGER\0", 8));
    EXPECT_EQ(ha->HA_Unique[3], 16);
    ha->SRB_HaId = 1;
    EXPECT_EQ(adapter.Send(b.area), SS_INVALID_HA);

    // The next request type is laid over the same bytes, so the inquiry's answers must go first.
    std::memset(b.area, 0, sizeof b.area);
    auto* dev = reinterpret_cast<SRB_GDEVBlock*>(b.area);
    dev->SRB_Cmd = SC_GET_DEV_TYPE;
    dev->SRB_Target = 3;
    EXPECT_EQ(adapter.Send(b.area), SS_COMP);
    EXPECT_EQ(dev->SRB_DeviceType, DTYPE_CDROM);
    dev->SRB_Target = 4;
    EXPECT_EQ(adapter.Send(b.area), SS_NO_DEVICE);
    EXPECT_EQ(dev->SRB_DeviceType, DTYPE_UNKNOWN);

    std::vector<std::uint8_t> buffer(2352);
    // Nothing is attached at target 5. The caller learns this from Send itself, so the posting
    // routine must stay silent.
    ReadCd(b, 5, 0, 1, buffer.data(), 2352, SRB_DIR_IN | SRB_POSTING, reinterpret_cast<void*>(&CountPost));
    EXPECT_EQ(adapter.Send(b.area), SS_NO_DEVICE);
    EXPECT_EQ(b.Srb()->SRB_HaStat, HASTAT_SEL_TO);
    EXPECT_EQ(posted, 0) << "an immediate status is not posted";
}

TEST_F(AspiAdapterTest, PostingAndEventsCompleteAsynchronously) {
    auto gate = std::make_shared<GatedDevice>(drive_);
    AspiAdapter adapter(0);
    adapter.Attach(0, 0, gate);

    Block posting, eventBlock;
    std::vector<std::uint8_t> first(4 * 2352), second(2 * 2352);
    const EventHandle event = CreateEvent();
    ReadCd(posting, 0, 40, 4, first.data(), static_cast<std::uint32_t>(first.size()), SRB_DIR_IN | SRB_POSTING,
           reinterpret_cast<void*>(&CountPost));
    ReadCd(eventBlock, 0, 600, 2, second.data(), static_cast<std::uint32_t>(second.size()),
           SRB_DIR_IN | SRB_EVENT_NOTIFY, reinterpret_cast<void*>(event));
    ASSERT_EQ(adapter.Send(posting.area), SS_PENDING);
    ASSERT_EQ(adapter.Send(eventBlock.area), SS_PENDING);
    // Once the device holds the first read, the pending checks below cannot race with its
    // completion.
    gate->WaitStarted(1);
    EXPECT_EQ(Status(posting), SS_PENDING);
    EXPECT_EQ(posted, 0);
    EXPECT_FALSE(WaitEvent(event, 0));

    gate->Open();
    // This waits for the second request alone. As completions keep submission order, the first
    // must be finished too, and its posting can be checked without another wait.
    ASSERT_TRUE(WaitEvent(event, 10000));
    EXPECT_EQ(Status(eventBlock), SS_COMP);
    EXPECT_TRUE(SameAsBin(second, 600));
    EXPECT_EQ(posted, 1) << "completions come in submission order";
    EXPECT_EQ(lastPosted.load(), posting.area);
    EXPECT_EQ(Status(posting), SS_COMP);
    EXPECT_TRUE(SameAsBin(first, 40));
    CloseEvent(event);
}

TEST_F(AspiAdapterTest, FortyReadsAreInFlightAtOnce) {
    auto gate = std::make_shared<GatedDevice>(drive_);
    AspiAdapter adapter(0);
    adapter.Attach(0, 0, gate);
    constexpr int kReads = 40;
    // Sized once up front: the adapter is given the blocks' addresses, so they must not move while
    // reads are pending.
    std::vector<Block> blocks(kReads);
    std::vector<std::vector<std::uint8_t>> buffers(kReads, std::vector<std::uint8_t>(26 * 2352));
    std::vector<EventHandle> events(kReads);
    for (int i = 0; i < kReads; ++i) {
        events[static_cast<std::size_t>(i)] = CreateEvent();
        ReadCd(blocks[static_cast<std::size_t>(i)], 0, i * 26, 26, buffers[static_cast<std::size_t>(i)].data(),
               26 * 2352, SRB_DIR_IN | SRB_EVENT_NOTIFY, reinterpret_cast<void*>(events[static_cast<std::size_t>(i)]));
        ASSERT_EQ(adapter.Send(blocks[static_cast<std::size_t>(i)].area), SS_PENDING);
    }
    // The gate is still closed, so nothing can have completed and the count must be the full 40.
    EXPECT_EQ(adapter.Outstanding(), static_cast<std::size_t>(kReads)) << "none waits for another to be submitted";
    gate->Open();
    for (int i = 0; i < kReads; ++i) {
        ASSERT_TRUE(WaitEvent(events[static_cast<std::size_t>(i)], 10000));
        EXPECT_EQ(Status(blocks[static_cast<std::size_t>(i)]), SS_COMP);
        EXPECT_TRUE(SameAsBin(buffers[static_cast<std::size_t>(i)], i * 26)) << i;
        CloseEvent(events[static_cast<std::size_t>(i)]);
    }
    // The worker lets go of a request just after it signalled the caller.
    for (int i = 0; i < 5000 && adapter.Outstanding() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(adapter.Outstanding(), 0u);
}

TEST_F(AspiAdapterTest, CheckConditionAndShortAreas) {
    AspiAdapter adapter(0);
    adapter.Attach(0, 0, drive_);
    const EventHandle event = CreateEvent();
    Block b;
    // The last 64 bytes lie beyond both lengths given to the adapter and show any write past the
    // end.
    std::vector<std::uint8_t> buffer(2764 + 64, 0xA5);
    // Sector 5000 does not exist on the 1050-sector disc. The low four bits of sense byte 2 hold
    // the sense key, and 0x21 in byte 12 means an address out of range.
    ReadCd(b, 0, 5000, 1, buffer.data(), 2352, SRB_DIR_IN | SRB_EVENT_NOTIFY, reinterpret_cast<void*>(event));
    ASSERT_EQ(adapter.Send(b.area), SS_PENDING);
    ASSERT_TRUE(WaitEvent(event, 10000));
    EXPECT_EQ(Status(b), SS_ERR);
    EXPECT_EQ(b.Srb()->SRB_TargStat, STATUS_CHKCOND);
    EXPECT_EQ(b.Srb()->SenseArea[2] & 0x0F, kSenseIllegalRequest);
    EXPECT_EQ(b.Srb()->SenseArea[12], 0x21);
    EXPECT_EQ(buffer[0], 0xA5) << "nothing transferred";

    // Three sectors asked for into a buffer of barely more than one: only SRB_BufLen bytes are written.
    ResetEvent(event);
    // Three sectors are 7056 bytes, but 2764 are offered: one sector and 412 bytes of the next.
    // The request still completes normally.
    ReadCd(b, 0, 0, 3, buffer.data(), 2764, SRB_DIR_IN | SRB_EVENT_NOTIFY, reinterpret_cast<void*>(event));
    b.Srb()->SRB_SenseLen = 4;
    ASSERT_EQ(adapter.Send(b.area), SS_PENDING);
    ASSERT_TRUE(WaitEvent(event, 10000));
    EXPECT_EQ(Status(b), SS_COMP);
    EXPECT_TRUE(std::all_of(buffer.begin() + 2764, buffer.end(), [](std::uint8_t v) { return v == 0xA5; }));
    CloseEvent(event);

    ReadCd(b, 0, 0, 1, nullptr, 2352, SRB_DIR_IN, nullptr);
    EXPECT_EQ(adapter.Send(b.area), SS_INVALID_SRB) << "a buffer length without a buffer";
}

TEST_F(AspiAdapterTest, AnAbandonedCommandNeverLands) {
    auto gate = std::make_shared<GatedDevice>(drive_);
    auto adapter = std::make_unique<AspiAdapter>(0);
    adapter->Attach(0, 0, gate);
    // The caller gives up on a read, frees its buffer and reuses the block for the next command.
    auto block = std::make_unique<Block>();
    auto oldBuffer = std::make_unique<std::vector<std::uint8_t>>(8 * 2352);
    ReadCd(*block, 0, 0, 8, oldBuffer->data(), 8 * 2352, SRB_DIR_IN | SRB_POSTING, reinterpret_cast<void*>(&CountPost));
    ASSERT_EQ(adapter->Send(block->area), SS_PENDING);
    // Makes sure the old read is already inside the device. Dropped while still queued, it would
    // never produce the late result this test is about.
    gate->WaitStarted(1);
    oldBuffer.reset();  // under the address sanitizer, a late write here would be caught

    const EventHandle event = CreateEvent();
    std::vector<std::uint8_t> fresh(2352, 0x5A);
    // Both commands use the same block address, so the address alone cannot tell the adapter whose
    // result arrives when the old read finishes first.
    ReadCd(*block, 0, 300, 1, fresh.data(), 2352, SRB_DIR_IN | SRB_EVENT_NOTIFY, reinterpret_cast<void*>(event));
    ASSERT_EQ(adapter->Send(block->area), SS_PENDING) << "sending the block again drops the old command";
    gate->Open();
    ASSERT_TRUE(WaitEvent(event, 10000));
    EXPECT_EQ(Status(*block), SS_COMP);
    EXPECT_TRUE(SameAsBin(fresh, 300)) << "the new command's answer, not the old one's";
    adapter.reset();  // the workers are done with everything
    EXPECT_EQ(posted, 0) << "the old command's posting routine is never called";
    CloseEvent(event);

    // Abandoned through the ASPI abort block, then freed: the result is dropped.
    auto gate2 = std::make_shared<GatedDevice>(drive_);
    adapter = std::make_unique<AspiAdapter>(0);
    adapter->Attach(0, 0, gate2);
    auto lost = std::make_unique<Block>();
    auto lostBuffer = std::make_unique<std::vector<std::uint8_t>>(2352);
    ReadCd(*lost, 0, 0, 1, lostBuffer->data(), 2352, SRB_DIR_IN | SRB_POSTING, reinterpret_cast<void*>(&CountPost));
    ASSERT_EQ(adapter->Send(lost->area), SS_PENDING);
    gate2->WaitStarted(1);
    Block abort;
    auto* a = reinterpret_cast<SRB_Abort*>(abort.area);
    a->SRB_Cmd = SC_ABORT_SRB;
    // The abort names the request by its block's address. It answers at once, and the request
    // leaves the outstanding count although the device still holds it.
    a->SRB_ToAbort = lost->area;
    EXPECT_EQ(adapter->Send(abort.area), SS_COMP);
    EXPECT_EQ(adapter->Outstanding(), 0u);
    lost.reset();
    lostBuffer.reset();
    gate2->Open();
    // The device must have produced its late result before the adapter goes away; destroying the
    // adapter then ends its workers, so the posted count below is final.
    gate2->WaitFinished(1);
    adapter.reset();
    EXPECT_EQ(posted, 0) << "no posting for the abandoned read";
}
