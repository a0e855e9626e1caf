#include "audio/files/OggVorbisFile.h"

#include <cmath>

#include "audio/files/FileAccess.h"
#include "audio/vorbis/OggPages.h"
#include "audio/vorbis/OggVorbisComments.h"
#include "os/ByteReader.h"

namespace quorvel {

namespace {
constexpr std::uint8_t kIdentificationPacket = 1;
}

bool cFileOggVorbis::IsOggVorbis(std::span<const std::uint8_t> firstBytes, std::span<const std::uint8_t>) {
    if (firstBytes.size() < 4 || std::string(firstBytes.begin(), firstBytes.begin() + 4) != "OggS") return false;
    rightExtension_ = QStringLiteral(".ogg");
    if (fileName_.isEmpty()) return true;
    ReadFileTAGProperties();
    return ReadStreamProperties();
}

bool cFileOggVorbis::ReadFileTAGProperties() {
    if (fileName_.isEmpty()) return false;
    auto tag = std::make_unique<TAG>();
    tag->ReadFromFile(fileName_, kNatureOgg);
    tag_ = std::move(tag);
    return true;
}

bool cFileOggVorbis::ReadStreamProperties() {
    AudioFileHandle file;
    if (!file.Open(fileName_, AudioFileHandle::Mode::Read)) return false;
    fileSize_ = file.Size();
    OggPacketReader packets(file);
    std::vector<std::uint8_t> packet;
    if (!packets.Next(packet) || packet.empty() || packet[0] != kIdentificationPacket) return false;
    ByteReader r(packet);
    r.U8();
    const bool vorbis = r.Text(6) == "vorbis" && r.U32LE() == 0;
    const std::uint8_t channels = r.U8();
    const std::uint32_t rate = r.U32LE();
    if (!vorbis || !r.Ok()) return false;
    if (channels > 0 && rate > 0 && rate <= INT32_MAX) {
        channels_ = channels;
        frequency_ = static_cast<std::int32_t>(rate);
    }
    const std::int64_t granule = LastOggGranule(file, packets.Serial());
    if (frequency_ > 0 && granule > 0) {
        length_ = static_cast<double>(granule) / frequency_;
        bitrate_ = static_cast<std::int32_t>(std::llround(static_cast<double>(fileSize_) / length_ * 8));
    }
    return true;
}

}  // namespace quorvel
