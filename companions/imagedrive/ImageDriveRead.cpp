// Sector reads: READ(10) and READ(12) in the current block length, READ CD with its field selection, and the
// two vendor raw audio reads. Audio comes out exactly as the BIN holds it.

#include <cstring>

#include "ImageDrive.h"
#include "Mmc.h"
#include "Msf.h"

namespace quorvel {

using namespace mmc;

namespace {

constexpr std::uint32_t kMaxSectorsPerCommand = 65535;
constexpr std::uint32_t kChunkSectors = 64;

// Where the parts of a raw data sector lie, by the sector type READ CD asks for (0 = whatever the track is).
struct DataLayout {
    std::uint32_t subheader = 0;  // bytes of sub-header after the 16-byte sync and header
    std::uint32_t user = 0;
    std::uint32_t edc = 0;
};

bool LayoutFor(TrackMode mode, std::uint8_t type, DataLayout& out) {
    if (mode == TrackMode::Mode1Raw) {
        if (type != 0 && type != 2) return false;
        out = {0, 2048, 288};
        return true;
    }
    switch (type) {
        case 0:
        case 3:
            out = {0, 2336, 0};
            return true;
        case 4:
            out = {8, 2048, 280};
            return true;
        case 5:
            out = {8, 2324, 4};
            return true;
        default:
            return false;
    }
}

}  // namespace

void ImageDrive::Read(const ScsiCommand& c, ScsiResult& r) {
    if (!NeedMedium(r)) return;
    const std::uint8_t op = c.cdb[0];
    const std::int32_t lba = CdbLba(c);
    std::uint32_t count = 0;
    switch (op) {
        case kRead10:
        case kReadCddaD4:
            count = CdbField(c, 7, 2);
            break;
        case kRead12:
        case kReadCddaD8:
            count = CdbField(c, 6, 4);
            break;
        default:
            count = CdbField(c, 6, 3);
            break;
    }
    const std::uint8_t readCdType = (c.cdb[1] >> 2) & 0x07;
    const std::uint8_t readCdFields = c.cdb[9];
    if ((op == kReadCd && (c.cdb[10] & 0x07) != 0) || (op == kReadCddaD8 && c.cdb[10] != 0) ||
        count > kMaxSectorsPerCommand) {
        Check(r, kSenseIllegalRequest, kAscInvalidFieldInCdb);  // no sub-channel data on an image
        return;
    }
    if (count == 0) return;
    if (lba < 0 || static_cast<std::int64_t>(lba) + count > disc_->LeadOut()) {
        Check(r, kSenseIllegalRequest, kAscLbaOutOfRange);
        return;
    }
    const bool raw =
        op == kReadCddaD4 || op == kReadCddaD8 || ((op == kRead10 || op == kRead12) && blockLength_ == kRawSectorBytes);

    // Check every sector's mode before transferring anything.
    for (std::int32_t s = lba; s < lba + static_cast<std::int32_t>(count);) {
        const DiscTrack* t = disc_->TrackAt(s);
        DataLayout layout;
        const bool fits = raw             ? true
                          : op == kReadCd ? (t->IsAudio() ? (readCdType == 0 || readCdType == 1)
                                                          : LayoutFor(t->mode, readCdType, layout))
                                          : !t->IsAudio();
        if (!fits) {
            Check(r, kSenseIllegalRequest, kAscIllegalModeForTrack);
            return;
        }
        s = t->end;
    }

    std::uint8_t* out = c.direction == ScsiDirection::In ? c.data : nullptr;
    const std::size_t room = out ? c.dataLength : 0;
    std::size_t written = 0;
    auto put = [&](const std::uint8_t* from, std::size_t n) {
        const std::size_t take = std::min(n, room - written);
        if (take > 0) std::memcpy(out + written, from, take);
        written += take;
    };
    static const std::uint8_t kNoErrors[296] = {};  // C2 pointers: an image has no errors to point at
    auto putErrorPointers = [&] {
        if (readCdFields & 0x06) put(kNoErrors, (readCdFields & 0x06) == 0x02 ? 294 : 296);
    };
    // The image is read in small chunks, so a long command needs no large buffer of its own.
    if (scratch_.size() < kChunkSectors * kRawSectorBytes) scratch_.resize(kChunkSectors * kRawSectorBytes);
    for (std::uint32_t done = 0; done < count && written < room;) {
        const std::uint32_t chunk = std::min(count - done, kChunkSectors);
        const std::int32_t chunkLba = lba + static_cast<std::int32_t>(done);
        if (!disc_->ReadRaw(chunkLba, chunk, scratch_.data())) {
            Check(r, kSenseMediumError, kAscUnrecoveredReadError);
            return;
        }
        for (std::uint32_t i = 0; i < chunk && written < room; ++i) {
            const std::uint8_t* sector = scratch_.data() + static_cast<std::size_t>(i) * kRawSectorBytes;
            const DiscTrack* t = disc_->TrackAt(chunkLba + static_cast<std::int32_t>(i));
            if (raw) {
                put(sector, kRawSectorBytes);
            } else if (op != kReadCd) {
                // 2048-byte user data: after sync and header, and for mode 2 form 1 after the sub-header too.
                put(sector + (t->mode == TrackMode::Mode1Raw ? 16 : 24), kDataSectorBytes);
            } else if (t->IsAudio()) {
                if (readCdFields & 0xF8) put(sector, kRawSectorBytes);
                putErrorPointers();
            } else {
                DataLayout layout;
                LayoutFor(t->mode, readCdType, layout);
                const std::uint8_t headerCode = (readCdFields >> 5) & 0x03;
                if (readCdFields & 0x80) put(sector, 12);
                if (headerCode & 0x01) put(sector + 12, 4);
                if (headerCode & 0x02) put(sector + 16, layout.subheader);
                if (readCdFields & 0x10) put(sector + 16 + layout.subheader, layout.user);
                if (readCdFields & 0x08) put(sector + 16 + layout.subheader + layout.user, layout.edc);
                putErrorPointers();
            }
        }
        done += chunk;
    }
    r.residual = c.dataLength - static_cast<std::uint32_t>(written);
}

}  // namespace quorvel
