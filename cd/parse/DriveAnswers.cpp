/*
 * Decodes raw drive answers into records, touching no device and keeping no state. Each parser
 * checks the length first and then walks the bytes in order, so its skips must match the layout of
 * the answer. Both mode page readers share one step that finds the page behind the header and
 * block descriptors. An answer that is too short or holds another page gives an empty or invalid
 * result.
 */
#include "cd/parse/DriveAnswers.h"

#include <cmath>

#include "os/ByteReader.h"

namespace quorvel {

namespace {

constexpr std::size_t kInquiryBytes = 36;
constexpr std::uint8_t kTypeCdRom = 5;
constexpr std::size_t kSubChannelPositionBytes = 12;
constexpr std::size_t kModeHeader6 = 4;
constexpr std::size_t kModeHeader10 = 8;
constexpr std::size_t kCapabilitiesBytes = 22;  // up to the current write speed
// The top two bits of the code byte are flags: a page sent as AAh is still page 2Ah.
constexpr std::uint8_t kPageCodeMask = 0x3F;
constexpr std::uint8_t kCapabilitiesPage = 0x2A;

QString TrimmedText(ByteReader& r, std::size_t count, bool trimBlanks) {
    auto bytes = r.Bytes(count);
    // Cuts from the end only, so a NUL inside the text stays. Without `trimBlanks`, padding blanks
    // stay as well and stop the cutting.
    QByteArray text(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    while (!text.isEmpty() && (text.back() == '\0' || (trimBlanks && text.back() == ' '))) text.chop(1);
    return QString::fromLatin1(text);
}

bool Bit(std::uint8_t byte, int bit) { return (byte >> bit) & 1; }

// The start of the page after the mode header and block descriptors.
std::span<const std::uint8_t> PageAfterHeader(std::span<const std::uint8_t> answer, bool ten) {
    ByteReader r(answer);
    std::size_t descriptors = 0;
    std::size_t stated = 0;
    if (ten) {
        // The length field does not count itself, hence plus 2 here and plus 1 in the short form.
        stated = r.U16BE() + 2u;
        r.Skip(4);
        descriptors = r.U16BE();
    } else {
        stated = r.U8() + 1u;
        r.Skip(2);
        descriptors = r.U8();
    }
    if (!r.Ok()) return {};
    // The smaller of stated and received length counts, so unused buffer space is not taken for
    // page data. In the 6-byte form, a first byte of 35 and 8 descriptor bytes give a page from
    // byte 12 up to byte 36.
    const std::size_t end = std::min(stated, answer.size());
    const std::size_t start = (ten ? kModeHeader10 : kModeHeader6) + descriptors;
    if (start >= end) return {};
    return answer.subspan(start, end - start);
}

}  // namespace

std::optional<InquiryAnswer> ParseInquiry(std::span<const std::uint8_t> answer) {
    if (answer.size() < kInquiryBytes) return std::nullopt;
    ByteReader r(answer.first(kInquiryBytes));
    InquiryAnswer a;
    a.PeripheralByte = r.U8();
    // The low five bits are the device type; the upper three are ignored here but kept in
    // PeripheralByte.
    a.IsCDROM = (a.PeripheralByte & 0x1F) == kTypeCdRom;
    a.Removable = Bit(r.U8(), 7);
    // The reads add up to exactly 36 bytes: 1 + 1 + 5 + 1 + 8 + 16 + 4.
    r.Skip(5);
    const std::uint8_t flags = r.U8();
    a.BusWidth = Bit(flags, 6) ? 32 : Bit(flags, 5) ? 16 : 0;
    a.Vendor = TrimmedText(r, 8, false);
    a.Product = TrimmedText(r, 16, false);
    a.Revision = TrimmedText(r, 4, false);
    return a;
}

std::optional<PlayPosition> ParseSubChannelPosition(std::span<const std::uint8_t> answer) {
    if (answer.size() < kSubChannelPositionBytes) return std::nullopt;
    ByteReader r(answer);
    PlayPosition p;
    r.Skip(1);
    const std::uint8_t audio = r.U8();
    switch (audio) {
        case 0x11:  // playing
        case 0x13:  // play completed: still counts as playing
            p.Status = AudioState::Playing;
            break;
        case 0x12:
            p.Status = AudioState::Paused;
            break;
        // Any other status counts as idle and returns before the position bytes are read, so
        // track, index and time stay 0.
        default:
            p.Status = AudioState::Idle;
            return p;
    }
    r.Seek(6);
    p.Track = r.U8();
    p.Index = r.U8();
    r.Skip(1);
    p.Position.Minutes = r.U8();
    p.Position.Seconds = r.U8();
    p.Position.Frames = r.U8();
    if (!r.Ok()) return std::nullopt;
    return p;
}

std::int32_t KBsToX(std::int32_t kbs) {
    // Speed 1x is 176.4, written as 1764 tenths to keep the factor exact. 8467 gives 48; 441 is
    // exactly 2.5 and gives 2.
    return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(kbs) * 10.0 / 1764.0));
}

MMCCapabilities ParseCapabilities(std::span<const std::uint8_t> answer, bool ten) {
    MMCCapabilities c;
    const auto page = PageAfterHeader(answer, ten);
    // Only the first page behind the descriptors is looked at.
    if (page.size() < kCapabilitiesBytes || (page[0] & kPageCodeMask) != kCapabilitiesPage) return c;
    ByteReader r(page);
    // Skips the page code and length, so the names b2 to b7 match the byte offsets within the
    // page.
    r.Skip(2);
    const std::uint8_t b2 = r.U8(), b3 = r.U8(), b4 = r.U8(), b5 = r.U8(), b6 = r.U8(), b7 = r.U8();
    c.ReadCDR = Bit(b2, 0), c.ReadCDRW = Bit(b2, 1), c.ReadMethod2 = Bit(b2, 2);
    c.WriteCDR = Bit(b3, 0), c.WriteCDRW = Bit(b3, 1), c.SimulateWrites = Bit(b3, 2);
    c.PlayAudio = Bit(b4, 0), c.AudioVideoStream = Bit(b4, 1), c.DigitalPort1 = Bit(b4, 2), c.DigitalPort2 = Bit(b4, 3),
    c.ReadMode2Form1 = Bit(b4, 4), c.ReadMode2Form2 = Bit(b4, 5), c.ReadMultisession = Bit(b4, 6);
    c.DAE = Bit(b5, 0), c.DAEAccurate = Bit(b5, 1), c.ReadRW = Bit(b5, 2), c.RWErrorFree = Bit(b5, 3),
    c.ReadC2Pointers = Bit(b5, 4), c.ReadISRC = Bit(b5, 5), c.ReadUPC = Bit(b5, 6), c.ReadBarCode = Bit(b5, 7);
    c.CanLock = Bit(b6, 0), c.MediaLocked = Bit(b6, 1), c.HardwareLock = Bit(b6, 2), c.CanEject = Bit(b6, 3);
    // The top three bits hold a number, not flags: 29h gives 1.
    c.LoadingMechanism = b6 >> 5;
    c.SeparateVolume = Bit(b7, 0), c.SeparateMute = Bit(b7, 1), c.DiscPresent = Bit(b7, 2),
    c.SlotSelection = Bit(b7, 3);
    c.MaxReadKBs = r.U16BE();
    c.VolumeLevels = r.U16BE();
    c.BufferKB = r.U16BE();
    c.CurrentReadKBs = r.U16BE();
    // Steps over bytes 16 and 17; the two write speeds then end at byte 22, the minimum size
    // checked above.
    r.Skip(2);
    c.MaxWriteKBs = r.U16BE();
    c.CurrentWriteKBs = r.U16BE();
    if (!r.Ok()) return {};
    c.MaxReadX = KBsToX(c.MaxReadKBs);
    c.CurrentReadX = KBsToX(c.CurrentReadKBs);
    c.MaxWriteX = KBsToX(c.MaxWriteKBs);
    c.CurrentWriteX = KBsToX(c.CurrentWriteKBs);
    c.IsATAPI = ten;
    c.Valid = true;
    return c;
}

std::span<const std::uint8_t> ModePage6(std::span<const std::uint8_t> answer, std::uint8_t page) {
    const auto at = PageAfterHeader(answer, false);
    // Three bytes are the code, the length and at least one byte of content. The result is a view
    // into the caller's buffer and runs to the end of the answer, so it can include pages that
    // follow.
    if (at.size() < 3 || (at[0] & kPageCodeMask) != page) return {};
    return at;
}

}  // namespace quorvel
