/*
 * Turns the raw bytes of READ TOC answers into a Toc in two steps. ParseTocLba builds the table
 * from the LBA answer, taking each length from the distance to the next start. ApplyTocMsf then
 * adds the minute, second and frame starts from a second answer, so it needs a table that already
 * holds the same tracks. Both begin with ReadHeader, which settles how many descriptors may be
 * read before the loops touch them.
 */
#include "cd/parse/TocAnswer.h"

#include <algorithm>
#include <limits>

#include "os/ByteReader.h"

namespace quorvel {

namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kDescriptorBytes = 8;
constexpr std::size_t kLengthFieldBytes = 2;  // the data length does not count its own two bytes

struct Header {
    std::uint8_t first = 0;
    std::uint8_t last = 0;
    std::size_t descriptors = 0;  // complete descriptors inside the stated and the received length
};

std::optional<Header> ReadHeader(ByteReader& r) {
    // One track gives a stated length of 18: with the two length bytes 20, less the 4 header bytes
    // 16, so two descriptors, the track and the lead-out.
    const std::size_t stated = r.U16BE() + kLengthFieldBytes;
    Header h;
    h.first = r.U8();
    h.last = r.U8();
    if (!r.Ok()) return std::nullopt;
    const std::size_t usable = std::min(stated, r.Size());
    // Without the test, a usable length under 4 would wrap around in the unsigned subtraction and
    // promise a huge number of descriptors.
    h.descriptors = usable < kHeaderBytes ? 0 : (usable - kHeaderBytes) / kDescriptorBytes;
    if (h.first < 1 || h.last < h.first || h.last > kMaxTracks) return std::nullopt;
    // Every track and the lead-out must be there.
    if (h.descriptors < static_cast<std::size_t>(h.last - h.first + 2)) return std::nullopt;
    return h;
}

}  // namespace

std::optional<Toc> ParseTocLba(std::span<const std::uint8_t> answer) {
    ByteReader r(answer);
    const auto header = ReadHeader(r);
    if (!header) return std::nullopt;
    const int count = header->last - header->first + 1;
    Toc toc;
    toc.Disc.FirstTrack = header->first;
    toc.Disc.TrackCount = static_cast<std::uint8_t>(count);
    std::vector<std::int32_t> starts;
    // Runs count + 1 times, because the lead-out follows the tracks as one more descriptor.
    for (int k = 0; k <= count; ++k) {
        ByteReader d = r.Sub(kDescriptorBytes);
        d.Skip(1);
        const std::uint8_t adrControl = d.U8();
        const std::uint8_t number = d.U8();
        d.Skip(1);
        const auto start = static_cast<std::int32_t>(d.U32BE());
        if (!d.Ok()) return std::nullopt;
        // Starts must rise strictly, so no track comes out with a zero or negative length.
        if (!starts.empty() && start <= starts.back()) return std::nullopt;
        // Lengths are differences of addresses; a table spanning more than a signed address can count is a
        // garbled answer, not a disc.
        if (!starts.empty() && std::int64_t{start} - starts.front() > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        starts.push_back(start);
        if (k == count) break;  // the lead-out descriptor
        TOCEntry e;
        e.TrackNumber = number;
        e.StartLBA = Lba{start};
        e.ADR = adrControl >> 4;
        e.FourChannel = adrControl & 0x08;
        e.IsData = (adrControl & 0x04) ? 1 : 0;
        e.CopyPermitted = adrControl & 0x02;
        e.PreEmphasis = adrControl & 0x01;
        toc.Tracks.push_back(e);
    }
    for (int k = 0; k < count; ++k) {
        TOCEntry& e = toc.Tracks[static_cast<std::size_t>(k)];
        // The lead-out makes starts one longer than Tracks, so k + 1 exists for the last track
        // too. Starts 0, 15000 and lead-out 40000 give lengths 15000 and 25000.
        e.LengthFrames = starts[static_cast<std::size_t>(k) + 1] - starts[static_cast<std::size_t>(k)];
        // A change between audio and data marks a session boundary (CD-Extra, mixed-mode discs).
        if (k >= 1 && e.IsData != toc.Tracks[static_cast<std::size_t>(k) - 1].IsData) {
            // The gap comes off the earlier track, whose length the previous pass has set: 200000
            // frames become 188600, and a track shorter than the gap becomes 0.
            TOCEntry& before = toc.Tracks[static_cast<std::size_t>(k) - 1];
            before.LengthFrames = std::max(0, before.LengthFrames - kSessionGapFrames);
        }
    }
    toc.Disc.LeadOut = Lba{starts.back()};
    // Measured from the first track to the lead-out with session gaps included, so it can exceed
    // the sum of the track lengths.
    toc.Disc.TotalFrames = starts.back() - starts.front();
    return toc;
}

bool ApplyTocMsf(std::span<const std::uint8_t> answer, Toc& toc) {
    ByteReader r(answer);
    const auto header = ReadHeader(r);
    if (!header || header->first != toc.Disc.FirstTrack ||
        header->last - header->first + 1 != static_cast<int>(toc.Tracks.size()))
        return false;
    // Collected apart from the table, so a bad descriptor near the end returns false with toc
    // untouched.
    std::vector<PackedMSF> starts;
    for (std::size_t k = 0; k < toc.Tracks.size(); ++k) {
        ByteReader d = r.Sub(kDescriptorBytes);
        d.Skip(5);
        PackedMSF msf;
        msf.Minutes = d.U8();
        msf.Seconds = d.U8();
        msf.Frames = d.U8();
        if (!d.Ok() || msf.Seconds >= 60 || msf.Frames >= kFramesPerSecond) return false;
        starts.push_back(msf);
    }
    for (std::size_t k = 0; k < starts.size(); ++k) toc.Tracks[k].StartMSF = starts[k];
    return true;
}

}  // namespace quorvel
