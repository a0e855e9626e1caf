/*
 * Answers SCSI commands as a CD drive would, from a disc image and a small amount of drive state.
 * Execute takes the lock, reports a pending disc change first, and otherwise hands the command to
 * a handler that fills the result. Tray, disc, play and sense state are shared by the handlers, so
 * a change in one command shows in later ones. Faults raised through Check are also kept, so that
 * a later REQUEST SENSE can fetch them.
 */
#include "ImageDrive.h"

#include <chrono>
#include <cstring>

#include "Mmc.h"
#include "Msf.h"

namespace quorvel {

using namespace mmc;

namespace {

// A steady clock does not jump when the system time is set, which would move the play position.
std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Writes exactly width bytes with no terminator: longer text is cut and shorter text is filled
// with spaces, so "QUORVEL" in 8 bytes ends in one space.
void PutPadded(std::uint8_t* at, const std::string& text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) at[i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
}

}  // namespace

// unitAttention_ starts false, so a disc given here is simply present and is not reported as a
// change.
ImageDrive::ImageDrive(std::shared_ptr<const DiscImage> disc, ImageDriveIdentity identity)
    : disc_(std::move(disc)),
      identity_(std::move(identity)),
      clock_(SteadyMs),
      readSpeedKBs_(SpeedToKBs(kImageDriveMaxSpeed)) {}

void ImageDrive::ChangeDisc(std::shared_ptr<const DiscImage> disc) {
    std::lock_guard lock(mutex_);
    StopPlay();
    play_.position = 0;
    disc_ = std::move(disc);
    // With the tray open nothing is raised yet; closing it in StartStop raises the attention if a
    // disc is there.
    if (!trayOpen_) unitAttention_ = true;
}

bool ImageDrive::TrayOpen() const {
    std::lock_guard lock(mutex_);
    return trayOpen_;
}

std::uint32_t ImageDrive::BlockLength() const {
    std::lock_guard lock(mutex_);
    return blockLength_;
}

void ImageDrive::SetClock(Clock clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

// Handlers should fail through this rather than call SetCheckCondition directly, or REQUEST SENSE
// would not find the fault.
void ImageDrive::Check(ScsiResult& r, std::uint8_t key, std::uint8_t asc, std::uint8_t ascq) {
    SetCheckCondition(r, key, asc, ascq);
    std::memcpy(lastSense_, r.sense, sizeof lastSense_);
}

// On false the sense is already in r and the caller just returns. The tray is tested first because
// an ejected disc stays in disc_; the qualifier tells an open tray (02h) from a closed, empty one
// (01h).
bool ImageDrive::NeedMedium(ScsiResult& r) {
    if (trayOpen_) {
        Check(r, kSenseNotReady, kAscMediumNotPresent, 0x02);
        return false;
    }
    if (!disc_) {
        Check(r, kSenseNotReady, kAscMediumNotPresent, 0x01);
        return false;
    }
    return true;
}

ScsiResult ImageDrive::Execute(const ScsiCommand& c) {
    // Held for the whole command. Handlers run under it and must not call the public methods that
    // lock, such as TrayOpen, since the mutex is not recursive.
    std::lock_guard lock(mutex_);
    ScsiResult r;
    r.residual = c.dataLength;
    const std::uint8_t op = c.cdb[0];
    // A changed disc is reported once, to whichever command comes first; identity and sense never see it.
    if (unitAttention_ && op != kInquiry && op != kRequestSense) {
        // The command that meets the attention is not carried out; the host has to send it again.
        unitAttention_ = false;
        Check(r, kSenseUnitAttention, kAscMediumChanged);
        return r;
    }
    switch (op) {
        case kTestUnitReady:
            NeedMedium(r);
            break;
        case kRequestSense:
            RequestSense(c, r);
            break;
        case kInquiry:
            Inquiry(c, r);
            break;
        case kStartStopUnit:
            StartStop(c, r);
            break;
        case kPreventAllow:
            // Needs no disc. Either of the two low bits locks the tray, which blocks ejecting in
            // StartStop and shows in the capabilities page.
            preventRemoval_ = (c.cdb[4] & 0x03) != 0;
            break;
        case kModeSense6:
            ModeSense(c, r, false);
            break;
        case kModeSense10:
            ModeSense(c, r, true);
            break;
        case kModeSelect6:
            ModeSelect(c, r, false);
            break;
        case kModeSelect10:
            ModeSelect(c, r, true);
            break;
        case kSetCdSpeed:
            SetSpeed(c, r);
            break;
        case kReadToc:
            ReadToc(c, r);
            break;
        case kReadSubChannel:
            ReadSubChannel(c, r);
            break;
        case kPlayAudioMsf: {
            if (!NeedMedium(r)) break;
            std::int32_t from = MsfToLba(c.cdb[3], c.cdb[4], c.cdb[5]);
            // A start of FF:FF:FF means the current position, so the address converted above is
            // dropped.
            if (c.cdb[3] == 0xFF && c.cdb[4] == 0xFF && c.cdb[5] == 0xFF) from = Position();
            PlayAudio(r, from, MsfToLba(c.cdb[6], c.cdb[7], c.cdb[8]));
            break;
        }
        case kPlayAudio10: {
            if (!NeedMedium(r)) break;
            const std::int32_t from = CdbLba(c);
            // The CDB gives a length, while PlayAudio takes an end: start 1000 and length 75 give
            // end 1075.
            PlayAudio(r, from, from + static_cast<std::int32_t>(CdbField(c, 7, 2)));
            break;
        }
        case kPauseResume:
            PauseResume(c, r);
            break;
        case kStopPlayScan:
            if (NeedMedium(r)) StopPlay();
            break;
        case kRead10:
        case kRead12:
        case kReadCd:
        case kReadCddaD4:
        case kReadCddaD8:
            Read(c, r);
            break;
        default:
            Check(r, kSenseIllegalRequest, kAscInvalidOpcode);
            break;
    }
    return r;
}

void ImageDrive::Inquiry(const ScsiCommand& c, ScsiResult& r) {
    if (c.cdb[1] & 0x01) {  // no vital product data pages
        Check(r, kSenseIllegalRequest, kAscInvalidFieldInCdb);
        return;
    }
    std::uint8_t a[36] = {};
    a[0] = 0x05;  // CD/DVD device
    a[1] = 0x80;  // removable medium
    a[3] = 0x02;  // response data format
    // Counts the bytes after this one: 36 - 5 = 31.
    a[4] = sizeof a - 5;
    PutPadded(a + 8, identity_.vendor, 8);
    PutPadded(a + 16, identity_.product, 16);
    PutPadded(a + 32, identity_.revision, 4);
    AnswerData(c, r, a, sizeof a, CdbField(c, 3, 2));
}

// A pending disc change goes before the stored fault, and with neither the answer is an empty
// sense block. Reporting uses up both: the attention is cleared and the stored sense wiped, even
// when the attention was what was sent.
void ImageDrive::RequestSense(const ScsiCommand& c, ScsiResult& r) {
    std::uint8_t a[18] = {};
    if (unitAttention_) {
        unitAttention_ = false;
        ScsiResult ua;
        // Built in a spare result to borrow its sense bytes, because REQUEST SENSE itself must not
        // end in CHECK CONDITION here.
        SetCheckCondition(ua, kSenseUnitAttention, kAscMediumChanged, 0);
        std::memcpy(a, ua.sense, sizeof a);
    } else if (lastSense_[0] != 0) {
        std::memcpy(a, lastSense_, sizeof a);
    } else {
        a[0] = 0x70;
        a[7] = 10;
    }
    std::memset(lastSense_, 0, sizeof lastSense_);
    AnswerData(c, r, a, sizeof a, c.cdb[4]);
}

// Without the load/eject bit, stop ends audio play and start does nothing. With it, stop opens the
// tray and start closes it; the lock is consulted just for opening.
void ImageDrive::StartStop(const ScsiCommand& c, ScsiResult& r) {
    const bool loadEject = c.cdb[4] & 0x02;
    const bool start = c.cdb[4] & 0x01;
    if (!loadEject) {
        if (!start) StopPlay();
        return;
    }
    if (!start) {
        if (preventRemoval_) {
            Check(r, kSenseIllegalRequest, kAscRemovalPrevented, 0x02);
            return;
        }
        StopPlay();
        trayOpen_ = true;
        return;
    }
    if (trayOpen_) {
        trayOpen_ = false;
        play_.position = 0;
        // The drive cannot tell whether the disc was exchanged while the tray was open, so even
        // the same disc is announced as changed.
        if (disc_) unitAttention_ = true;
    }
}

void ImageDrive::SetSpeed(const ScsiCommand& c, ScsiResult& r) {
    (void)r;
    const std::uint32_t asked = CdbField(c, 2, 2);
    // The drive takes the fastest of its speeds that does not exceed the one asked for, else its slowest.
    int chosen = kImageDriveSpeeds[0];
    // Relies on the speeds being in ascending order, as the last match wins. Asking for 2000 KB/s
    // passes 4x (706) and 8x (1411) but not 16x (2822), so 8x is chosen; 500 leaves 4x, and FFFFh
    // ends at 48x.
    for (int x : kImageDriveSpeeds)
        if (asked == 0xFFFF || SpeedToKBs(x) <= asked) chosen = x;
    readSpeedKBs_ = SpeedToKBs(chosen);
}

}  // namespace quorvel
