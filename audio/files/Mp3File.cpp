/*
 * Recognises an MPEG audio stream, reads its properties and works out where the audio begins and
 * ends. IsMP3 does the work: it steps over a leading ID3v2 tag, decodes the first frame, looks for
 * a Xing header and takes trailing tags off the end. The length and bit rate methods only
 * calculate from what it stored, so it has to succeed first. Stream positions count from 1, and
 * the end is one past the last audio byte.
 */
#include "audio/files/Mp3File.h"

#include <cmath>

#include "audio/files/FileAccess.h"
#include "audio/mpeg/Id3v2Skip.h"
#include "foundation/TextUtils.h"

namespace quorvel {

std::int32_t cFileMP3::MP3SearchForMP3Start(std::span<const std::uint8_t> buffer) const {
    return FindFirstFrame(buffer, kMp3SearchCandidates);
}

bool cFileMP3::IsMP3(std::span<const std::uint8_t> firstBytes, std::span<const std::uint8_t>) {
    if (firstBytes.size() <= 3) return false;
    AudioFileHandle file;
    if (!fileName_.isEmpty() && !file.Open(fileName_, AudioFileHandle::Mode::Read)) return false;

    // Step over a leading ID3v2 tag: with cover art the first frame lies far beyond the bytes offered.
    std::int64_t base = 0;
    std::vector<std::uint8_t> behindTag;
    std::span<const std::uint8_t> search = firstBytes;
    if (const std::int64_t tagSize = Id3v2TagSize(firstBytes); tagSize > 0) {
        // From here on the search bytes begin behind the tag, so base has to be added to positions
        // found in them.
        base = tagSize;
        if (file.IsOpen()) {
            behindTag = file.ReadUpTo(tagSize, kIdentifyBytes);
            search = behindTag;
        } else if (static_cast<std::size_t>(tagSize) < firstBytes.size()) {
            search = firstBytes.subspan(static_cast<std::size_t>(tagSize));
        } else {
            return false;
        }
    }
    const std::int32_t at = MP3SearchForMP3Start(search);
    if (at < 0) return false;
    // With a tag of 4096 bytes and a frame directly behind it, at is 0 and the stream starts at
    // 4097.
    streamStart_ = base + at + 1;
    const auto frame = search.subspan(static_cast<std::size_t>(at));
    info_ = DecodeFrameHeader(frame);
    MP3FrameInfo xing = info_;
    if (ParseXingHeader(frame, xing)) {
        // The Xing frame carries no audio; the stream's own properties are those of the next frame.
        isVbr_ = true;
        // FrameLength does not include the header, so both are added to reach the next frame.
        const std::size_t next = static_cast<std::size_t>(kFrameHeaderSize + info_.FrameLength);
        MP3FrameInfo following = next < frame.size() ? DecodeFrameHeader(frame.subspan(next)) : MP3FrameInfo{};
        // If no next frame can be decoded from the bytes at hand, the Xing frame's own properties
        // serve instead.
        if (following.SampleRate == 0) following = info_;
        following.IsVBR = true;
        following.XingFrames = xing.XingFrames;
        following.XingScale = xing.XingScale;
        following.XingTOC = xing.XingTOC;
        // Frames times samples per frame, divided by the sample rate: 1000 frames of 1152 samples
        // at 44100 Hz last 26122 ms.
        following.XingDurationMs = static_cast<std::int32_t>(std::llround(
            static_cast<double>(xing.XingFrames) * SamplesPerFrame(following) / following.SampleRate * 1000.0));
        following.XingApplied = 1;
        info_ = following;
    }
    rightExtension_ = QStringLiteral(".mp") + QString::number(info_.Layer);
    // Without a file name only the bytes offered are judged; size, tag and stream end are not
    // determined.
    if (!file.IsOpen()) return true;

    fileSize_ = file.Size();
    streamEnd_ = fileSize_ + 1;
    file.Close();
    tag_ = std::make_unique<TAG>();
    tag_->ReadFromFile(fileName_, kNatureMpeg);
    // The tags at the end are no audio: an ID3v1 record, and a Lyrics3 block before it.
    for (bool moved = true; moved;) {
        // Goes round again after each cut, because a block listed earlier may touch the end only
        // once the one behind it is gone.
        moved = false;
        for (int row = 1; row <= tag_->TAGsFound(); ++row) {
            const std::int64_t start = tag_->TAGOffset(row, 1);
            // In a 5000-byte file the end is 5001; a 128-byte tag starting at 4873 reaches exactly
            // that, so the end moves to 4873. The second condition keeps the end behind the
            // stream's start.
            if (start + tag_->TAGOffset(row, 2) == streamEnd_ && start > streamStart_) {
                streamEnd_ = start;
                moved = true;
            }
        }
    }
    info_.StreamStart = streamStart_;
    info_.StreamEnd = streamEnd_;
    return true;
}

std::int32_t cFileMP3::Bitrate() const {
    if (!isVbr_) return info_.Bitrate;
    const double seconds = LengthAsSeconds();
    // The average over the whole stream: bytes divided by seconds, times 8.
    return seconds > 0 ? static_cast<std::int32_t>(std::llround((streamEnd_ - streamStart_) / seconds * 8)) : 0;
}

double cFileMP3::LengthAsSeconds() const {
    if (isVbr_) return info_.XingDurationMs / 1000.0;
    return info_.Bitrate > 0 ? static_cast<double>(streamEnd_ - streamStart_) / info_.Bitrate * 8 : 0.0;
}

std::int64_t cFileMP3::LengthAsFrames() const {
    if (isVbr_) return info_.XingFrames;
    const std::int64_t frame = info_.FrameLength + kFrameHeaderSize;
    // A frame length of 0 leaves only the header size and gives 0 frames instead of a meaningless
    // count.
    return frame > kFrameHeaderSize ? std::llround(static_cast<double>(streamEnd_ - streamStart_) / frame) : 0;
}

// Fractions of a second are cut off, not rounded.
QString cFileMP3::LengthAsString() const { return SecondsToText(static_cast<std::int64_t>(LengthAsSeconds())); }

}  // namespace quorvel
