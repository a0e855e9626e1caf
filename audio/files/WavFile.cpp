#include "audio/files/WavFile.h"

#include "audio/files/FileAccess.h"
#include "os/ByteReader.h"

namespace quorvel {

namespace {
constexpr int kMinWavBytes = 20;
}

bool cFileWAV::IsWAV(std::span<const std::uint8_t> firstBytes, std::span<const std::uint8_t>) {
    if (firstBytes.size() < kMinWavBytes) return false;
    ByteReader r(firstBytes);
    const std::string riff = r.Text(4);
    r.U32LE();
    if (riff != "RIFF" || r.Text(4) != "WAVE") return false;
    rightExtension_ = QStringLiteral(".wav");
    if (fileName_.isEmpty()) return true;
    AudioFileHandle file;
    if (!file.Open(fileName_, AudioFileHandle::Mode::Read)) return false;
    fileSize_ = file.Size();
    const bool ok = ReadWavHeader(file, layout_);
    file.Close();
    if (!ok) return false;
    tag_ = std::make_unique<TAG>();
    tag_->ReadFromFile(fileName_, kNatureWav);
    return true;
}

double cFileWAV::LengthAsSeconds() const {
    if (layout_.FactSamples > 0 && layout_.SampleRate > 0)
        return static_cast<double>(layout_.FactSamples) / layout_.SampleRate;
    return layout_.BytesPerSecond > 0 ? static_cast<double>(DATALenght()) / layout_.BytesPerSecond : 0.0;
}

QString cFileWAV::FormatName() const {
    if (layout_.FormatTag == kWavFormatPcm) return QStringLiteral("PCM");
    if (layout_.FormatTag == kWavFormatMpeg) return QStringLiteral("MPEG");
    return QString::number(layout_.FormatTag);
}

}  // namespace quorvel
