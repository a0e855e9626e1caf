/*
 * Turns a disc's titles and performers into a CD-Text block. BuildCdTextPacks gathers the texts
 * per pack type, AddTexts cuts them into payloads, and PackStream numbers and seals each pack with
 * its CRC. All types go through one PackStream, because the sequence number runs on across them.
 * The size information must come last, since it states how many packs went before it.
 */
#include "CdText.h"

#include <array>

#include "DiscImage.h"

namespace quorvel {
namespace {

// On false, out may hold the characters decoded so far, so the caller must not use it.
bool DecodeUtf8(const std::string& s, std::u32string& out) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The leading byte tells how many bytes follow: 110xxxxx one, 1110xxxx two, 11110xxx
        // three. Other bytes from 0x80 up cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) return false;
        // The mask drops the length bits. For C3 A9, extra is 1, the mask is 0x1F, and 3 << 6 |
        // 0x29 gives 0xE9.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

struct PackStream {
    std::vector<std::uint8_t> packs;
    std::size_t count = 0;

    void Emit(std::uint8_t type, std::uint8_t track, std::uint8_t charPos, const std::uint8_t* payload) {
        // Stops at 256 packs, so the sequence number never wraps in its byte.
        if (count >= kMaxCdTextTextPacks + 3) return;
        std::array<std::uint8_t, kCdTextPackBytes> p{};
        p[0] = type;
        p[1] = track;
        p[2] = static_cast<std::uint8_t>(count);
        p[3] = static_cast<std::uint8_t>(charPos < 15 ? charPos : 15);  // block 0, single-byte text
        for (std::size_t i = 0; i < kCdTextPayloadBytes; ++i) p[4 + i] = payload[i];
        // The CRC covers the header too, so the first 16 bytes must be final by now.
        const std::uint16_t crc = CdTextCrc(p.data());
        p[16] = static_cast<std::uint8_t>(crc >> 8);
        p[17] = static_cast<std::uint8_t>(crc);
        packs.insert(packs.end(), p.begin(), p.end());
        ++count;
    }
};

// Lays the texts of one pack type end to end, each with its terminating zero, cut into 12-byte payloads.
// A pack carries the track number and character position of the text its first byte belongs to.
std::size_t AddTexts(PackStream& out, std::uint8_t type, const std::vector<std::pair<int, std::string>>& texts) {
    // For {0, "Album"} and {1, "First song"}, the first pack holds "Album", a zero and "First "
    // under track 0, position 0. The second starts at "song", so it carries track 1, position 6,
    // and seven zeros of padding. The result is 2.
    std::size_t before = out.count;
    std::uint8_t payload[kCdTextPayloadBytes] = {};
    std::size_t used = 0;
    std::uint8_t track = 0;
    std::size_t charPos = 0;
    for (const auto& [number, text] : texts) {
        const std::string bytes = ToLatin1(text);
        // Runs one step past the text to add its zero. An empty text thus still takes one byte,
        // which keeps the later texts matched to their tracks.
        for (std::size_t i = 0; i <= bytes.size(); ++i) {
            if (used == 0) {
                track = static_cast<std::uint8_t>(number);
                charPos = i;
            }
            payload[used++] = i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
            if (used == kCdTextPayloadBytes) {
                // Packs over the limit are dropped here and not counted, so the size information
                // matches what was emitted.
                if (out.count < kMaxCdTextTextPacks) out.Emit(type, track, static_cast<std::uint8_t>(charPos), payload);
                used = 0;
            }
        }
    }
    if (used > 0 && out.count < kMaxCdTextTextPacks) {
        for (std::size_t i = used; i < kCdTextPayloadBytes; ++i) payload[i] = 0;
        out.Emit(type, track, static_cast<std::uint8_t>(charPos), payload);
    }
    return out.count - before;
}

}  // namespace

std::uint16_t CdTextCrc(const std::uint8_t* pack) {
    std::uint16_t crc = 0;
    for (int i = 0; i < 16; ++i) {
        // Each byte enters at the top of the register and is shifted out highest bit first.
        crc ^= static_cast<std::uint16_t>(pack[i] << 8);
        for (int b = 0; b < 8; ++b) crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return static_cast<std::uint16_t>(~crc);
}

std::string ToLatin1(const std::string& text) {
    std::u32string cps;
    if (!DecodeUtf8(text, cps)) return text;
    std::string out;
    for (char32_t cp : cps) out.push_back(cp < 0x100 ? static_cast<char>(cp) : '?');
    return out;
}

std::vector<std::uint8_t> BuildCdTextPacks(const DiscImage& disc) {
    const auto& tracks = disc.Tracks();
    if (tracks.empty()) return {};
    // Entry 0 stands for the disc as a whole; the tracks follow under their own numbers.
    std::vector<std::pair<int, std::string>> titles{{0, disc.Title()}};
    std::vector<std::pair<int, std::string>> performers{{0, disc.Performer()}};
    bool anyTitle = !disc.Title().empty();
    bool anyPerformer = !disc.Performer().empty();
    for (const auto& t : tracks) {
        titles.emplace_back(t.number, t.title);
        performers.emplace_back(t.number, t.performer);
        anyTitle = anyTitle || !t.title.empty();
        anyPerformer = anyPerformer || !t.performer.empty();
    }
    if (!anyTitle && !anyPerformer) return {};

    PackStream out;
    std::size_t perType[16] = {};
    // The low four bits of the type pick the slot: 0x80 counts in slot 0, 0x8F in slot 15.
    if (anyTitle) perType[kCdTextTitle & 0x0F] = AddTexts(out, kCdTextTitle, titles);
    if (anyPerformer) perType[kCdTextPerformer & 0x0F] = AddTexts(out, kCdTextPerformer, performers);

    // Size information: three packs whose 36 payload bytes describe the block.
    perType[kCdTextSizeInfo & 0x0F] = 3;
    std::uint8_t info[36] = {};
    info[0] = 0x00;  // ISO 8859-1
    info[1] = static_cast<std::uint8_t>(tracks.front().number);
    info[2] = static_cast<std::uint8_t>(tracks.back().number);
    for (int i = 0; i < 16; ++i) info[4 + i] = static_cast<std::uint8_t>(perType[i]);
    // With five text packs, numbered 0 to 4, the size packs are 5, 6 and 7, and this byte is 5 + 2
    // = 7.
    info[20] = static_cast<std::uint8_t>(out.count + 2);  // last sequence number of block 0
    info[28] = 0x09;                                      // English
    // In these packs the track byte holds the pack's place, 0 to 2, instead of a track number.
    for (int k = 0; k < 3; ++k) out.Emit(kCdTextSizeInfo, static_cast<std::uint8_t>(k), 0, info + 12 * k);
    return out.packs;
}

}  // namespace quorvel
