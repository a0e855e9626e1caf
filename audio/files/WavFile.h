#pragma once
// A WAV file as the tag editor and the properties window see it.

#include "audio/files/AudioFormatObject.h"
#include "audio/wav/WavLayout.h"

namespace quorvel {

class cFileWAV : public AudioFormatObject {
public:
    const char* ClassName() const override { return "cFileWAV"; }

    // Accepts a RIFF WAVE file. With a file name the header is read from the file and the tag pairs with it.
    bool IsWAV(std::span<const std::uint8_t> firstBytes, std::span<const std::uint8_t> lastBytes);

    std::int64_t DATAStart() const { return layout_.DataStart; }
    std::int64_t DATALenght() const { return layout_.DataEnd - layout_.DataStart; }
    double LengthAsSeconds() const;
    std::int32_t Channels() const { return layout_.Channels; }
    std::int32_t Frequency() const { return layout_.SampleRate; }
    std::int32_t BitsPerSample() const { return layout_.BitsPerSample; }
    std::int32_t FormatCode() const { return layout_.FormatTag; }
    QString FormatName() const;
    const WavLayout& Layout() const { return layout_; }

private:
    WavLayout layout_;
};

}  // namespace quorvel
