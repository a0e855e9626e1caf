#include "audio/wav/SilenceTrim.h"

#include <KorvaneACM.h>

#include <algorithm>
#include <vector>

#include "audio/files/FileAccess.h"
#include "audio/wav/RiffChunks.h"
#include "audio/wav/WavLayout.h"
#include "foundation/FileChecks.h"
#include "foundation/Log.h"
#include "foundation/ProgramSettings.h"
#include "os/ByteReader.h"

namespace quorvel {

namespace {

std::uint8_t SilentByte(int bitsPerSample) { return bitsPerSample <= 8 ? 0x80 : 0x00; }

std::vector<std::uint8_t> ChunkHeader(const char* id, std::int64_t size) {
    std::vector<std::uint8_t> out(kChunkHeaderSize);
    std::copy(id, id + 4, out.begin());
    PutU32LE(out.data() + 4, static_cast<std::uint32_t>(size));
    return out;
}

// Bytes of silence from the start of [begin, end), whole frames only; -1 when the file cannot be read.
std::int64_t LeadingSilence(const AudioFileHandle& file, std::int64_t begin, std::int64_t end, std::int64_t frame,
                            std::uint8_t silent) {
    std::vector<std::uint8_t> block;
    for (std::int64_t at = begin; at < end;) {
        const auto count = static_cast<std::size_t>(std::min(end - at, kTrimBlockFrames * frame));
        if (!file.ReadAt(at, count, block)) return -1;
        const std::int64_t index =
            SeekDifferentChar(block.data(), static_cast<std::int64_t>(count), silent, SEEK_FROM_START);
        if (index >= 0) return (at - begin + index) / frame * frame;
        at += static_cast<std::int64_t>(count);
    }
    return (end - begin) / frame * frame;
}

// Bytes of silence before `end`, whole frames only: the frame holding the last sound stays.
std::int64_t TrailingSilence(const AudioFileHandle& file, std::int64_t begin, std::int64_t end, std::int64_t frame,
                             std::uint8_t silent) {
    std::vector<std::uint8_t> block;
    for (std::int64_t stop = end; stop > begin;) {
        const std::int64_t count = std::min(stop - begin, kTrimBlockFrames * frame);
        const std::int64_t at = stop - count;
        if (!file.ReadAt(at, static_cast<std::size_t>(count), block)) return -1;
        const std::int64_t index = SeekDifferentChar(block.data(), count, silent, SEEK_FROM_END);
        if (index >= 0) return (end - (at + index + 1)) / frame * frame;
        stop = at;
    }
    return (end - begin) / frame * frame;
}

}  // namespace

bool TrimSilence(AudioFileHandle& file, std::int32_t flags, WavLayout& layout, float& startSecondsCut,
                 float& endSecondsCut) {
    startSecondsCut = 0;
    endSecondsCut = 0;
    if (layout.FormatTag != kWavFormatPcm || layout.BitsPerSample <= 0 || layout.Channels <= 0) return false;
    const std::int64_t frame = (layout.BitsPerSample + 7) / 8 * static_cast<std::int64_t>(layout.Channels);
    const std::uint8_t silent = SilentByte(layout.BitsPerSample);
    // 0-based offsets of the data.
    const std::int64_t begin = layout.DataStart - 1;
    const std::int64_t end = layout.DataEnd - 1;
    if (begin < 0 || end < begin) return false;

    std::int64_t cutStart = 0;
    if (flags & kTrimStart) {
        cutStart = LeadingSilence(file, begin, end, frame, silent);
        if (cutStart < 0) return false;
        // The new data header must start on an even offset, as chunks do.
        if (cutStart % 2 != 0) cutStart = frame % 2 != 0 ? cutStart - frame : 0;
        if (cutStart <= kMinTrimBytes) cutStart = 0;
    }
    std::int64_t cutEnd = 0;
    if (flags & kTrimEnd) {
        // The end scan covers all the start left, so silence after a short cut start is still found.
        cutEnd = TrailingSilence(file, begin + cutStart, end, frame, silent);
        if (cutEnd < 0) return false;
        // The "PAD " chunk must follow the data with no pad byte between.
        if ((end - begin - cutStart - cutEnd) % 2 != 0) cutEnd = frame % 2 != 0 ? cutEnd - frame : 0;
        if (cutEnd <= kMinTrimBytes) cutEnd = 0;
    }

    // Nothing to cut: the headers stay byte for byte as they were.
    if (cutStart == 0 && cutEnd == 0) return true;
    const std::int64_t oldHeader = begin - kChunkHeaderSize;
    const std::int64_t newHeader = oldHeader + cutStart;
    const std::int64_t newEnd = end - cutEnd;
    const std::int64_t newSize = newEnd - (begin + cutStart);
    // Each write leaves a file that reads correctly: the new headers go inside the old data first, and the
    // old data header is replaced last.
    if (cutEnd > 0 && !file.WriteAt(newEnd, ChunkHeader("PAD ", cutEnd - kChunkHeaderSize))) return false;
    if (!file.WriteAt(newHeader, ChunkHeader("data", newSize))) return false;
    if (cutStart > 0 && !file.WriteAt(oldHeader, ChunkHeader("PAD ", cutStart - kChunkHeaderSize))) return false;
    if (!file.Sync()) return false;

    layout.DataChunkPos = newHeader + 1;
    layout.DataStart = begin + cutStart + 1;
    layout.DataEnd = newEnd + 1;
    if (layout.BytesPerSecond > 0) {
        startSecondsCut = static_cast<float>(cutStart) / static_cast<float>(layout.BytesPerSecond);
        endSecondsCut = static_cast<float>(cutEnd) / static_cast<float>(layout.BytesPerSecond);
    }
    return true;
}

bool RemoveWavSilences(const QString& path, std::int32_t flags, float& startSecondsCut, float& endSecondsCut) {
    startSecondsCut = 0;
    endSecondsCut = 0;
    const auto fail = [] {
        LogWrite(kLogProgram, QStringLiteral("FAIL trying to remove wav silences."), 1);
        return false;
    };
    AudioFileHandle file;
    if (!FileExists(path) || !file.Open(path, AudioFileHandle::Mode::ReadWrite)) return fail();
    WavLayout layout;
    // A file that is no PCM WAV is left as it is; that is no failure.
    if (ReadWavHeader(file, layout) && layout.FormatTag == kWavFormatPcm &&
        !TrimSilence(file, flags, layout, startSecondsCut, endSecondsCut))
        return fail();
    if (!file.Close()) return fail();
    return true;
}

void RemoveSilencesPerOptions(const QString& path) {
    const auto& dsp = AppSettings.DSP;
    if (!dsp.TrimSilenceBegin && !dsp.TrimSilenceEnd) return;
    const std::int32_t flags = (dsp.TrimSilenceBegin ? kTrimStart : 0) | (dsp.TrimSilenceEnd ? kTrimEnd : 0);
    QDateTime date;
    if (dsp.PreserveTime) date = GetFileDate(path);
    float start = 0, end = 0;
    RemoveWavSilences(path, flags, start, end);
    if (date.isValid()) SetFileDate(path, date);
}

}  // namespace quorvel
