// Audio files and their tags: the bytes become a file that is identified and read as an MPEG, WAV and Ogg
// Vorbis file, and the record parsers are given the bytes directly. Every reader may refuse; none may read
// past the end, allocate what the file claims, hang or crash.

#include <cstddef>
#include <cstdint>
#include <span>

#include "audio/files/AudioFile.h"
#include "audio/files/FileAccess.h"
#include "audio/id3v1/Id3v1Record.h"
#include "audio/lyrics3/Lyrics3Block.h"
#include "audio/mpeg/FrameHeader.h"
#include "audio/tag/Tag.h"
#include "audio/vorbis/OggVorbisComments.h"
#include "audio/wav/WavExtendedInfo.h"
#include "audio/wav/WavLayout.h"
#include "fuzz/FuzzSupport.h"

namespace quorvel {
namespace {

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

void ReadAsFile(std::span<const std::uint8_t> bytes) {
    const QString path = fuzz::WriteInput(QStringLiteral("input.bin"), bytes);
    const auto size = static_cast<std::int64_t>(bytes.size());

    cFile file;
    file.SetFullFileName(path);
    file.Identify();
    for (const std::int32_t nature : {kNatureMpeg, kNatureWav, kNatureOgg}) {
        TAG tag;
        tag.ReadFromFile(path, nature);
        // Every tag found lies inside the file.
        for (int row = 1; row <= tag.TAGsFound(); ++row) {
            const std::int64_t start = tag.TAGOffset(row, 1);
            Check(start >= 1 && start - 1 + tag.TAGOffset(row, 2) <= size);
        }
    }
    AttachInfo pairs;
    ReadWavExtendedInfo(path, pairs);

    AudioFileHandle handle;
    Check(handle.Open(path, AudioFileHandle::Mode::Read));
    WavLayout layout;
    if (ReadWavHeader(handle, layout)) Check(layout.DataStart >= 1 && layout.DataEnd <= size + 1);
    const std::int64_t frame = FindFirstFrame(handle);
    Check(frame < size);
    const std::int64_t lyrics = FindLyrics3Start(handle);
    Check(lyrics == -1 || (lyrics >= 1 && lyrics <= size));
    Check(LocateWavExtendedInfo(handle) <= size);
}

void ReadAsRecords(std::span<const std::uint8_t> bytes) {
    DecodeFrameHeader(bytes);
    const std::int32_t first = FindFirstFrame(bytes);
    Check(first < static_cast<std::int32_t>(bytes.size()));
    MP3FrameInfo info = DecodeFrameHeader(bytes);
    ParseXingHeader(bytes, info);
    ParseId3v1(bytes);
    ParseLyrics3Fields(bytes);
    TAG tag;
    ReadVorbisComment(bytes, tag);
    AttachInfo pairs;
    ParseWavExtendedInfo(bytes, pairs);
}

}  // namespace
}  // namespace quorvel

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    quorvel::fuzz::StartHarness(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    quorvel::ReadAsRecords(bytes);
    quorvel::ReadAsFile(bytes);
    return 0;
}
