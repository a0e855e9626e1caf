#include "audio/mpeg/Id3v2Skip.h"

namespace quorvel {

std::int64_t Id3v2TagSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kId3v2HeaderSize) return 0;
    if (bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3') return 0;
    if (bytes[3] == 0xFF || bytes[4] == 0xFF) return 0;
    std::int64_t size = 0;
    // The size is "synchsafe": seven bits per byte, the top bit always clear.
    for (int i = 6; i < 10; ++i) {
        if (bytes[static_cast<std::size_t>(i)] & 0x80) return 0;
        size = (size << 7) | bytes[static_cast<std::size_t>(i)];
    }
    const bool footer = (bytes[5] & 0x10) != 0;
    return kId3v2HeaderSize + size + (footer ? kId3v2HeaderSize : 0);
}

}  // namespace quorvel
