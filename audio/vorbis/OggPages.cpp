/*
 * Cuts an Ogg file into pages and joins their segments into packets. ReadOggPage checks and
 * describes one page at a given offset; OggPacketReader steps from page to page with it and keeps
 * its place within the current page between calls, so Next must be called in sequence.
 * LastOggGranule works separately, scanning the tail of the file instead of walking from the
 * start.
 */
#include "audio/vorbis/OggPages.h"

#include <algorithm>
#include <cstring>

#include "audio/files/FileAccess.h"
#include "os/ByteReader.h"

namespace quorvel {

namespace {

// In Ogg this granule value marks a page on which no packet ends, so it gives no position.
constexpr std::int64_t kNoGranule = -1;
// A stream whose first pages never finish a packet is not worth walking to its end.
constexpr int kMaxPagesWalked = 1 << 20;

}  // namespace

bool ReadOggPage(const AudioFileHandle& file, std::int64_t offset, OggPage& page) {
    std::vector<std::uint8_t> header;
    if (!file.ReadAt(offset, kOggPageHeaderSize, header)) return false;
    ByteReader r(header);
    if (r.Text(4) != "OggS" || r.U8() != 0) return false;
    // From here on the page is overwritten, so after a false result its contents must not be used.
    page = OggPage{};
    page.Flags = r.U8();
    page.Granule = static_cast<std::int64_t>(r.U64LE());
    page.Serial = r.U32LE();
    r.U32LE();  // sequence number
    r.U32LE();  // checksum, not verified
    const std::uint8_t segments = r.U8();
    if (!file.ReadAt(offset + kOggPageHeaderSize, segments, page.Lacing)) return false;
    page.Offset = offset;
    page.BodyOffset = offset + kOggPageHeaderSize + segments;
    // The body length is the sum of the lacing values: 255, 255, 10 make 520 bytes.
    for (const std::uint8_t lace : page.Lacing) page.BodySize += lace;
    return page.End() <= file.Size();
}

OggPacketReader::OggPacketReader(const AudioFileHandle& file) : file_(file) {}

bool OggPacketReader::LoadPage() {
    // The count runs over the reader's whole life and includes pages of other streams.
    while (pagesRead_++ < kMaxPagesWalked) {
        OggPage page;
        if (!ReadOggPage(file_, nextPage_, page)) return false;
        // Moved on before the serial test, so a page of another stream is stepped over and not
        // read again.
        nextPage_ = page.End();
        if (!haveSerial_) {
            serial_ = page.Serial;
            haveSerial_ = true;
        }
        if (page.Serial != serial_) continue;
        page_ = std::move(page);
        segment_ = 0;
        bodyAt_ = page_.BodyOffset;
        havePage_ = true;
        return true;
    }
    return false;
}

// A packet ends at the first lacing value below 255. One of 520 bytes is laced 255, 255, 10, and
// one of exactly 510 bytes needs a closing 0.
bool OggPacketReader::Next(std::vector<std::uint8_t>& packet) {
    packet.clear();
    bool started = false;
    for (;;) {
        if (!havePage_ || segment_ >= page_.Lacing.size()) {
            if (!LoadPage()) return false;
            // A page that continues a packet we did not see the start of: drop that tail.
            if ((page_.Flags & kOggContinued) && !started) {
                while (segment_ < page_.Lacing.size()) {
                    const std::uint8_t lace = page_.Lacing[segment_++];
                    bodyAt_ += lace;
                    if (lace < 255) break;
                }
            }
            // Goes back to the test above, since the new page may have no segments or may have
            // been used up by the dropped tail.
            continue;
        }
        const std::uint8_t lace = page_.Lacing[segment_++];
        // Checked before the buffer grows, so damaged input cannot make it exceed the limit.
        if (static_cast<std::int64_t>(packet.size()) + lace > kMaxOggPacket) return false;
        const std::size_t at = packet.size();
        packet.resize(at + lace);
        if (lace > 0 && !file_.ReadInto(bodyAt_, std::span(packet).subspan(at))) return false;
        bodyAt_ += lace;
        started = true;
        if (lace < 255) return true;
    }
}

std::int64_t LastOggGranule(const AudioFileHandle& file, std::uint32_t serial) {
    const std::int64_t length = file.Size();
    const std::int64_t from = std::max<std::int64_t>(0, length - kOggLastPageSearch);
    const auto bytes = file.ReadUpTo(from, static_cast<std::size_t>(length - from));
    std::int64_t granule = -1;
    for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
        if (std::memcmp(&bytes[at], "OggS", 4) != 0) continue;
        OggPage page;
        // The four letters can also occur by chance inside a body; if the page check fails, the
        // scan goes on one byte further.
        if (!ReadOggPage(file, from + static_cast<std::int64_t>(at), page)) continue;
        if (page.Serial == serial && page.Granule != kNoGranule) granule = page.Granule;
        // Jumps to the page's end; the 1 taken off is given back by the loop's own increment.
        at = static_cast<std::size_t>(page.End() - from) - 1;
    }
    return granule;
}

}  // namespace quorvel
