// Mode pages: the block descriptor (density and block length), read error recovery (01h), CD audio control
// (0Eh) and the capabilities page (2Ah).

#include "ImageDrive.h"
#include "Mmc.h"
#include "Msf.h"

namespace quorvel {

using namespace mmc;

namespace {

constexpr std::uint8_t kPageErrorRecovery = 0x01;
constexpr std::uint8_t kPageAudioControl = 0x0E;
constexpr std::uint8_t kPageCapabilities = 0x2A;
constexpr std::uint8_t kPageAll = 0x3F;
constexpr int kControlCurrent = 0;
constexpr int kControlChangeable = 1;
constexpr int kControlSaved = 3;
constexpr std::size_t kBlockDescriptorBytes = 8;
// Upper bound on the parameter list that ModeSelect accepts.
constexpr std::size_t kMaxModeParameterBytes = 512;

}  // namespace

// Appends one page to out, or returns false and leaves out untouched for an unknown code. When
// changeable values are asked for, the page carries a mask instead of values: set bits mark what
// ModeSelect will store.
bool ImageDrive::ModePage(std::uint8_t code, int control, std::vector<std::uint8_t>& out) const {
    const bool changeable = control == kControlChangeable;
    if (code == kPageErrorRecovery) {
        // The second byte of a page counts the bytes after it, here 12 - 2 = 10; the other pages
        // follow the same rule.
        std::uint8_t p[12] = {0x01, 10};
        p[3] = changeable ? 0xFF : retryCount_;
        out.insert(out.end(), p, p + sizeof p);
        return true;
    }
    if (code == kPageAudioControl) {
        std::uint8_t p[16] = {0x0E, 14};
        p[2] = changeable ? 0x00 : 0x04;  // plays complete at once (IMMED)
        for (int i = 0; i < 8; ++i) p[8 + i] = changeable ? 0xFF : ports_[i];
        out.insert(out.end(), p, p + sizeof p);
        return true;
    }
    if (code == kPageCapabilities) {
        std::uint8_t p[22] = {0x2A, 20};
        // The changeable form stays zero after its two header bytes, which matches ModeSelect
        // refusing this page.
        if (!changeable) {
            p[2] = 0x07;  // reads CD-R, CD-RW, method 2
            p[4] = 0x71;  // plays audio; mode 2 form 1 and 2; multisession
            p[5] = 0x03;  // CD-DA commands, and accurately
            // Gives 29h with the tray unlocked and 2Bh while removal is prevented.
            p[6] = static_cast<std::uint8_t>(0x20 | 0x08 | 0x01 | (preventRemoval_ ? 0x02 : 0));  // tray, eject, lock
            p[7] = 0x03;  // separate volume and mute per channel
            PutU16BE(p + 8, SpeedToKBs(kImageDriveMaxSpeed));
            PutU16BE(p + 10, 256);   // volume levels
            PutU16BE(p + 12, 2048);  // buffer, KB
            // The speed last chosen by SetSpeed, or the maximum until then.
            PutU16BE(p + 14, readSpeedKBs_);
        }
        out.insert(out.end(), p, p + sizeof p);
        return true;
    }
    return false;
}

// Builds header, optional block descriptor and pages in that order. The header is filled last
// because its length field needs the final size. No disc is needed.
void ImageDrive::ModeSense(const ScsiCommand& c, ScsiResult& r, bool ten) {
    const bool noDescriptor = c.cdb[1] & 0x08;
    const int control = c.cdb[2] >> 6;
    const std::uint8_t page = c.cdb[2] & 0x3F;
    if (control == kControlSaved) {
        Check(r, kSenseIllegalRequest, kAscSavingNotSupported);
        return;
    }
    std::vector<std::uint8_t> pages;
    if (page == kPageAll) {
        // The codes are all known, so the results need no check. The three pages add 12 + 16 + 22
        // = 50 bytes.
        for (std::uint8_t p : {kPageErrorRecovery, kPageAudioControl, kPageCapabilities}) ModePage(p, control, pages);
    } else if (!ModePage(page, control, pages)) {
        Check(r, kSenseIllegalRequest, kAscInvalidFieldInCdb);
        return;
    }
    const std::size_t header = ten ? 8 : 4;
    const std::size_t descriptor = noDescriptor ? 0 : kBlockDescriptorBytes;
    // The vector starts zeroed, so header and descriptor bytes not set below read as zero.
    std::vector<std::uint8_t> a(header + descriptor);
    if (descriptor) {
        std::uint8_t* d = a.data() + header;
        d[0] = control == kControlChangeable ? 0xFF : density_;
        // The length is a 24-bit field, so its mask is three FF bytes.
        const std::uint32_t length = control == kControlChangeable ? 0xFFFFFF : blockLength_;
        d[5] = static_cast<std::uint8_t>(length >> 16);
        d[6] = static_cast<std::uint8_t>(length >> 8);
        d[7] = static_cast<std::uint8_t>(length);
    }
    a.insert(a.end(), pages.begin(), pages.end());
    if (ten) {
        // The length field does not count itself. All pages with a descriptor make 8 + 8 + 50 = 66
        // bytes and a value of 64; the short form has 62 bytes and a value of 61.
        PutU16BE(a.data(), static_cast<std::uint16_t>(a.size() - 2));
        PutU16BE(a.data() + 6, static_cast<std::uint16_t>(descriptor));
    } else {
        a[0] = static_cast<std::uint8_t>(a.size() - 1);
        a[3] = static_cast<std::uint8_t>(descriptor);
    }
    // The lengths in the header describe the full answer, whatever allocation length the host
    // gave.
    AnswerData(c, r, a.data(), a.size(), ten ? CdbField(c, 7, 2) : c.cdb[4]);
}

// Reads header, optional descriptor and pages into local copies, then stores them together at the
// end.
void ImageDrive::ModeSelect(const ScsiCommand& c, ScsiResult& r, bool ten) {
    const std::size_t length = ten ? CdbField(c, 7, 2) : c.cdb[4];
    const std::size_t header = ten ? 8 : 4;
    // An empty parameter list is a success that changes nothing.
    if (length == 0) return;
    // The list must be at least as long as the header, since the header is then skipped without a
    // further check.
    if (c.direction != ScsiDirection::Out || c.data == nullptr || c.dataLength < length ||
        length > kMaxModeParameterBytes || length < header) {
        Check(r, kSenseIllegalRequest, kAscParameterListLength);
        return;
    }
    ByteReader in(c.data, length);
    in.Skip(header - 2);
    // The descriptor length sits at the end of the header: bytes 6 and 7 in the long form, byte 3
    // alone in the short one, where the comma expression skips byte 2 first.
    const std::size_t descriptor = ten ? in.U16BE() : (in.Skip(1), in.U8());
    if (descriptor != 0 && descriptor != kBlockDescriptorBytes) {
        Check(r, kSenseIllegalRequest, kAscInvalidFieldInParameters);
        return;
    }
    // Everything is checked before anything changes: a refused list leaves the drive as it was.
    std::uint8_t density = density_;
    std::uint32_t blockLength = blockLength_;
    if (descriptor) {
        ByteReader d = in.Sub(kBlockDescriptorBytes);
        density = d.U8();
        // Passes over the block count and a reserved byte to reach the 24-bit block length; 00 09
        // 30h is 2352.
        d.Skip(4);
        blockLength = d.U24BE();
        if (!d.Ok() || (blockLength != kDataSectorBytes && blockLength != kRawSectorBytes)) {
            Check(r, kSenseIllegalRequest, kAscInvalidFieldInParameters);
            return;
        }
    }
    std::uint8_t retry = retryCount_;
    std::uint8_t ports[8];
    // Starting from the current values lets a list that omits a page leave those settings alone.
    // If a page comes twice, the later one wins.
    std::copy(ports_, ports_ + 8, ports);
    while (in.Ok() && !in.AtEnd()) {
        // The top two bits are flags and not part of the page code.
        const std::uint8_t code = in.U8() & 0x3F;
        const std::uint8_t pageLength = in.U8();
        ByteReader page = in.Sub(pageLength);
        // A page that claims more bytes than the list holds leaves the loop and is refused below
        // as a list length error, not as a bad field.
        if (!in.Ok()) break;
        // Two bytes are enough to reach the retry count, the second byte after the page header.
        if (code == kPageErrorRecovery && pageLength >= 2) {
            page.Skip(1);
            retry = page.U8();
        } else if (code == kPageAudioControl && pageLength >= 14) {
            // Six bytes after the page header lie the port settings, at page byte 8; with their 8
            // bytes this needs the 14 tested above.
            page.Skip(6);
            for (auto& p : ports) p = page.U8();
        } else {
            // Reached by unknown pages, by the read-only capabilities page and by known pages that
            // are too short.
            Check(r, kSenseIllegalRequest, kAscInvalidFieldInParameters);
            return;
        }
    }
    if (!in.Ok()) {
        Check(r, kSenseIllegalRequest, kAscParameterListLength);
        return;
    }
    density_ = density;
    blockLength_ = blockLength;
    retryCount_ = retry;
    std::copy(ports, ports + 8, ports_);
}

}  // namespace quorvel
