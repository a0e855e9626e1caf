#pragma once
// Ogg pages and the packets they carry. Every page header, lacing table and body is checked against the
// file before it is read, and a packet may run over any number of pages (a comment header with cover art
// usually does) up to a named limit.

#include <cstdint>
#include <vector>

namespace quorvel {

class AudioFileHandle;

inline constexpr int kOggPageHeaderSize = 27;
inline constexpr std::uint8_t kOggContinued = 1;
inline constexpr std::uint8_t kOggFirstPage = 2;
// Bigger than any comment header with pictures we have met; a packet claimed to be larger is damage.
inline constexpr std::int64_t kMaxOggPacket = 64 << 20;
// The end of a stream is looked for in this many last bytes of the file.
inline constexpr std::int64_t kOggLastPageSearch = 65535;

struct OggPage {
    std::uint8_t Flags = 0;
    std::int64_t Granule = 0;
    std::uint32_t Serial = 0;
    std::vector<std::uint8_t> Lacing;
    std::int64_t Offset = 0;  // of "OggS"
    std::int64_t BodyOffset = 0;
    std::int64_t BodySize = 0;
    std::int64_t End() const { return BodyOffset + BodySize; }
};

// The page at `offset`; false unless it starts with "OggS" and lies whole inside the file.
bool ReadOggPage(const AudioFileHandle& file, std::int64_t offset, OggPage& page);

// The packets of the first logical stream of a file, in order.
class OggPacketReader {
public:
    explicit OggPacketReader(const AudioFileHandle& file);
    // The next whole packet; false at the end of the stream, at damage, or at a packet over the limit.
    bool Next(std::vector<std::uint8_t>& packet);
    std::uint32_t Serial() const { return serial_; }

private:
    bool LoadPage();

    const AudioFileHandle& file_;
    std::int64_t nextPage_ = 0;
    OggPage page_;
    std::size_t segment_ = 0;
    std::int64_t bodyAt_ = 0;
    bool havePage_ = false;
    bool haveSerial_ = false;
    std::uint32_t serial_ = 0;
    int pagesRead_ = 0;
};

// The granule position of the last page of stream `serial` within the file's last bytes; -1 when none can
// be read there.
std::int64_t LastOggGranule(const AudioFileHandle& file, std::uint32_t serial);

}  // namespace quorvel
