#pragma once
// An MPEG audio file: the properties of its stream (behind a leading ID3v2 tag, before the tags at its end)
// and its ID3v1/Lyrics3 tag.

#include "audio/files/AudioFormatObject.h"
#include "audio/mpeg/FrameHeader.h"

namespace quorvel {

inline constexpr int kMp3SearchCandidates = 30;

class cFileMP3 : public AudioFormatObject {
public:
    const char* ClassName() const override { return "cFileMP3"; }

    bool IsMP3(std::span<const std::uint8_t> firstBytes, std::span<const std::uint8_t> lastBytes);
    // The 0-based offset of the first frame in `buffer`, -1 when none.
    std::int32_t MP3SearchForMP3Start(std::span<const std::uint8_t> buffer) const;

    std::int32_t Frequency() const { return info_.SampleRate; }
    std::int32_t StereoMode() const { return info_.ChannelMode; }
    std::int32_t Channels() const { return info_.ChannelMode == 3 ? 1 : 2; }
    bool IsVBR() const { return isVbr_; }
    std::int64_t StreamLength() const { return 0; }
    bool HaveCRC() const { return !info_.NoCRC; }
    std::int32_t Emphasis() const { return info_.Emphasis; }
    bool IsPrivate() const { return info_.PrivateBit; }
    bool IsOriginal() const { return info_.IsOriginal; }
    bool HaveCopyright() const { return info_.HaveCopyright; }
    std::int32_t Layer() const { return info_.Layer; }
    double MPEG() const { return info_.IsMPEG25 ? 2.5 : info_.MPEGVersion; }
    std::int32_t Bitrate() const;
    double LengthAsSeconds() const;
    std::int64_t LengthAsFrames() const;
    QString LengthAsString() const;
    std::int64_t StreamStart() const { return streamStart_; }  // 1-based
    std::int64_t StreamEnd() const { return streamEnd_; }      // 1-based, just past the audio
    const MP3FrameInfo& FrameInfo() const { return info_; }

private:
    MP3FrameInfo info_;
    bool isVbr_ = false;
    std::int64_t streamStart_ = 0;
    std::int64_t streamEnd_ = 0;
};

}  // namespace quorvel
