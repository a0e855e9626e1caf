/*
 * Finds where the format and the audio of a RIFF WAVE file lie and condenses that into a summary.
 * ReadWavHeader checks the RIFF header, walks the chunks up to the data chunk while ReadFormat
 * fills the format fields, and looks for the tag block last. ReadWavFileInfo opens the file,
 * asking the user about a retry, and narrows the layout it gets. Their flags are opposite: true
 * means success from ReadWavHeader but failure from ReadWavFileInfo.
 */
#include "audio/wav/WavLayout.h"

#include <cmath>
#include <limits>

#include "audio/files/FileAccess.h"
#include "audio/wav/RiffChunks.h"
#include "audio/wav/WavExtendedInfo.h"
#include "foundation/FileChecks.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "os/ByteReader.h"

namespace quorvel {

namespace {

constexpr int kTextErrorAccessingFile = 1242;

bool ReadFormat(const AudioFileHandle& file, const RiffChunk& chunk, WavLayout& layout) {
    if (chunk.Size < kFmtFieldsSize) return false;
    std::vector<std::uint8_t> body;
    // Two bytes beyond the required 14 are tried first, because PCM keeps its bits per sample
    // there; the shorter read serves a file that ends before them.
    if (!file.ReadAt(chunk.BodyOffset, kFmtFieldsSize + 2, body) &&
        !file.ReadAt(chunk.BodyOffset, kFmtFieldsSize, body))
        return false;
    ByteReader r(body);
    layout.FmtChunkPos = chunk.HeaderOffset + 1;
    layout.FormatTag = r.U16LE();
    layout.Channels = r.U16LE();
    // Unsigned in the file but signed in the layout: 4294967295 is held to 2147483647 rather than
    // turning negative.
    layout.SampleRate = static_cast<std::int32_t>(std::min<std::uint32_t>(r.U32LE(), INT32_MAX));
    layout.BytesPerSecond = static_cast<std::int32_t>(std::min<std::uint32_t>(r.U32LE(), INT32_MAX));
    layout.BlockAlign = r.U16LE();
    if (layout.FormatTag == kWavFormatPcm && chunk.Size >= kFmtFieldsSize + 2) layout.BitsPerSample = r.U16LE();
    return true;
}

}  // namespace

bool ReadWavHeader(const AudioFileHandle& file, WavLayout& layout) {
    layout = WavLayout{};
    const std::int64_t length = file.Size();
    std::vector<std::uint8_t> head;
    if (!file.ReadAt(0, kRiffHeaderSize, head)) return false;
    ByteReader r(head);
    if (r.Text(4) != "RIFF") return false;
    const std::int64_t riffSize = r.U32LE();
    if (r.Text(4) != "WAVE") return false;
    layout.FormTypePos = 9;
    // The 1-based position just past the RIFF chunk: a size field of 1036 gives 8 + 1 + 1036 =
    // 1045.
    layout.RiffLimitPos = kChunkHeaderSize + 1 + riffSize;

    bool haveFormat = false;
    bool badFormat = false;
    WalkRiffChunks(file, [&](const RiffChunk& chunk) {
        if (chunk.Id == "fmt ") {
            haveFormat = ReadFormat(file, chunk, layout);
            badFormat = !haveFormat;
        } else if (chunk.Id == "fact" && chunk.Size >= 4) {
            const auto count = file.ReadUpTo(chunk.BodyOffset, 4);
            if (count.size() == 4) layout.FactSamples = ByteReader(count).U32LE();
        } else if (chunk.Id == "data") {
            // A body at offset 44 with 1000 bytes gives DataStart 45 and DataEnd 1045, so their
            // difference is the byte count; if the file has only 544 bytes, DataEnd is 545.
            layout.DataChunkPos = chunk.HeaderOffset + 1;
            layout.DataStart = chunk.BodyOffset + 1;
            // A data size beyond the file (a cut-off copy, or a stream whose writer never came back to fix
            // its header) is held to what the file has.
            layout.DataEnd = std::min(chunk.BodyOffset + chunk.Size, length) + 1;
            // The walk ends at the first data chunk, so a file whose format chunk comes later is
            // refused below.
            return false;
        }
        return !badFormat;
    });
    if (!haveFormat || layout.DataChunkPos == 0) return false;
    // ReadWavFileInfo divides by BytesPerSecond and relies on this check.
    if (layout.Channels == 0 || layout.SampleRate == 0 || layout.BytesPerSecond == 0) return false;
    layout.ExtendedInfoPos = LocateWavExtendedInfo(file);
    return true;
}

bool ReadWavFileInfo(const QString& path, WavFileInfo& info) {
    AudioFileHandle file;
    for (;;) {
        if (FileExists(path) && file.Open(path, AudioFileHandle::Mode::Read)) break;
        const Answer answer =
            CurrentUserQuestions().Ask(QString(), GetText(kTextErrorAccessingFile) + QStringLiteral("\n\n") + path,
                                       Buttons::RetryCancel, MessageIcon::Warning);
        // Giving up leaves the caller's record untouched, as does a header that cannot be read.
        if (answer != Answer::Retry) return true;
    }
    WavLayout layout;
    if (!ReadWavHeader(file, layout)) return true;
    // The summary's fields are signed 16-bit; a value that does not fit, such as format tag 65534,
    // is stored as 0.
    const auto fits16 = [](std::int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; };
    info = WavFileInfo{};
    info.Path = path;
    info.FormatTag = fits16(layout.FormatTag) ? static_cast<std::int16_t>(layout.FormatTag) : 0;
    info.Channels = fits16(layout.Channels) ? static_cast<std::int16_t>(layout.Channels) : 0;
    info.SampleRate = layout.SampleRate;
    info.BytesPerSecond = layout.BytesPerSecond;
    info.BlockAlign = fits16(layout.BlockAlign) ? static_cast<std::int16_t>(layout.BlockAlign) : 0;
    info.FileSize = file.Size();
    info.DataSize = layout.DataEnd - layout.DataStart;
    info.DurationMs =
        static_cast<std::int32_t>(std::llround(static_cast<double>(info.DataSize) / layout.BytesPerSecond * 1000.0));
    return false;
}

}  // namespace quorvel
