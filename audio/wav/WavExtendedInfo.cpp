/*
 * Stores key and value pairs as a block at the very end of a WAV file, behind the audio. The block
 * is a version entry, the pairs, and a trailer entry holding the block's own start, so a reader
 * begins at the file's last bytes and jumps back. Positions passed between the methods are 1-based
 * with 0 for "none", while file offsets are 0-based, hence the many steps of one. Writing first
 * checks that the sizes in the file leave the block outside the audio, then replaces an existing
 * block or appends a new one.
 */
#include "audio/wav/WavExtendedInfo.h"

#include <QByteArray>

#include "audio/files/FileAccess.h"
#include "audio/text/AnsiText.h"
#include "audio/wav/RiffChunks.h"
#include "foundation/Log.h"
#include "os/ByteReader.h"

namespace quorvel {

namespace {

constexpr char kVersionKey[] = "VERSION";
// Both keys are seven characters long, and the checks below compare with the literal 7; a key of
// another length would need those changed as well.
constexpr char kTrailerKey[] = "ATTINFO";
constexpr std::uint32_t kBlockVersion = 1;

// An entry is one length byte, the key, a four-byte little-endian value length and the value.
// "VERSION" with its four-byte value takes 1 + 7 + 4 + 4 = 16 bytes.
void PutEntry(std::vector<std::uint8_t>& out, const QByteArray& key, std::span<const std::uint8_t> value) {
    // The limit counts encoded bytes, not characters, and the length has to fit the single byte
    // written next.
    const auto keyLength = std::min<qsizetype>(key.size(), kMaxPairKeyBytes);
    out.push_back(static_cast<std::uint8_t>(keyLength));
    out.insert(out.end(), key.constData(), key.constData() + keyLength);
    std::uint8_t length[4];
    PutU32LE(length, static_cast<std::uint32_t>(value.size()));
    out.insert(out.end(), length, length + 4);
    out.insert(out.end(), value.begin(), value.end());
}

std::vector<std::uint8_t> U32Bytes(std::uint32_t value) {
    std::vector<std::uint8_t> out(4);
    PutU32LE(out.data(), value);
    return out;
}

// Compares the key and the value's length but not the number itself, so a block with another
// version number is accepted too.
bool IsVersionEntry(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    return r.U8() == 7 && r.Text(7) == kVersionKey && r.U32LE() == 4 && r.Ok();
}

void LogWriteFailure(const QString& what) {
    LogWrite(kLogProgram, QStringLiteral("FAIL AttachInfoToWav() Error: 0 Description: \"%1\"").arg(what), 1);
}

}  // namespace

// The start is the 0-based offset at which the block will be written; it must be right, because
// the trailer records it.
std::vector<std::uint8_t> BuildWavExtendedInfo(const AttachInfo& pairs, std::int64_t start) {
    std::vector<std::uint8_t> out;
    PutEntry(out, kVersionKey, U32Bytes(kBlockVersion));
    for (const auto& pair : pairs) {
        // An empty key would make ParseWavExtendedInfo refuse the whole block.
        if (pair.Value.isEmpty() || pair.Key.isEmpty()) continue;
        const QByteArray value = EncodeStoredText(pair.Value);
        PutEntry(out, EncodeStoredText(pair.Key),
                 {reinterpret_cast<const std::uint8_t*>(value.constData()), static_cast<std::size_t>(value.size())});
    }
    // A block at offset 1000 stores 1001.
    PutEntry(out, kTrailerKey, U32Bytes(static_cast<std::uint32_t>(start + 1)));
    return out;
}

// The first pair returned is the version entry. After a false result the list may hold the entries
// read before the damage.
bool ParseWavExtendedInfo(std::span<const std::uint8_t> block, AttachInfo& pairs) {
    pairs.clear();
    if (block.size() < kExtendedInfoVersionSize + kExtendedInfoTrailerSize) return false;
    if (!IsVersionEntry(block)) return false;
    // The trailer is cut off by size alone; LocateWavExtendedInfo has already checked its contents
    // when the block comes from a file.
    ByteReader r(block.first(block.size() - kExtendedInfoTrailerSize));
    while (!r.AtEnd()) {
        const std::uint8_t keyLength = r.U8();
        const auto key = r.Bytes(keyLength);
        const std::uint32_t valueLength = r.U32LE();
        // The reader refuses a length that runs past the entries, so nothing is allocated for it.
        const auto value = r.Bytes(valueLength);
        if (!r.Ok() || keyLength == 0) return false;
        AttachInfoPair pair;
        pair.Key = DecodeStoredText(key);
        // The version is four raw bytes, not text.
        pair.Value = pairs.empty() ? QString::fromLatin1(reinterpret_cast<const char*>(value.data()),
                                                         static_cast<qsizetype>(value.size()))
                                   : DecodeStoredText(value);
        pairs.push_back(std::move(pair));
    }
    return !pairs.empty();
}

// Gives the lowest offset at which a block may start, or 0 when the file is not RIFF WAVE.
std::int64_t WavAudioEnd(const AudioFileHandle& file) {
    const std::int64_t length = file.Size();
    std::vector<std::uint8_t> head;
    if (!file.ReadAt(0, kRiffHeaderSize, head)) return 0;
    ByteReader r(head);
    if (r.Text(4) != "RIFF") return 0;
    // The RIFF size leaves out the first eight bytes, so a stored 1036 means an end at 1044.
    const std::int64_t riffEnd = kChunkHeaderSize + static_cast<std::int64_t>(r.U32LE());
    if (r.Text(4) != "WAVE") return 0;
    // The pairs lie past the RIFF chunk; a RIFF size larger than the file (a stream that was never
    // finished) leaves no room for them.
    std::int64_t end = std::min(riffEnd, length);
    const RiffChunk data = FindRiffChunk(file, "data");
    // When the data chunk reaches beyond the RIFF size, the further end counts, but never more
    // than the file holds.
    if (data.Found) end = std::max(end, std::min(data.BodyOffset + data.Size, length));
    return end;
}

bool CanCarryWavExtendedInfo(const AudioFileHandle& file) {
    const std::int64_t length = file.Size();
    if (length < 0) return false;
    std::vector<std::uint8_t> head;
    // A file too short for the header, or one that is not RIFF WAVE, has no sizes that could
    // conflict with a block, so it passes.
    if (!file.ReadAt(0, kRiffHeaderSize, head)) return true;
    ByteReader r(head);
    if (r.Text(4) != "RIFF") return true;
    const std::int64_t riffEnd = kChunkHeaderSize + static_cast<std::int64_t>(r.U32LE());
    if (r.Text(4) != "WAVE") return true;
    // One byte more is the pad byte of an odd last chunk that its writer left out.
    if (riffEnd > length + 1) return false;
    const RiffChunk data = FindRiffChunk(file, "data");
    // A data size of 0 is how a stream's writer leaves it: players then take everything after for audio.
    return !data.Found || (data.Size > 0 && data.BodyOffset + data.Size <= length + 1);
}

std::int64_t LocateWavExtendedInfo(const AudioFileHandle& file, std::int64_t audioEnd) {
    const std::int64_t length = file.Size();
    if (length < kMinFileWithExtendedInfo) return 0;
    std::vector<std::uint8_t> trailer;
    if (!file.ReadAt(length - kExtendedInfoTrailerSize, kExtendedInfoTrailerSize, trailer)) return 0;
    ByteReader r(trailer);
    if (r.U8() != 7 || r.Text(7) != kTrailerKey || r.U32LE() != 4) return 0;
    const std::int64_t position = r.U32LE();
    const std::int64_t start = position - 1;
    // The position is only a number from the file: it must lie behind the audio and leave room for
    // a version entry and the trailer.
    if (start < audioEnd || start < 0 || start > length - kExtendedInfoTrailerSize - kExtendedInfoVersionSize) return 0;
    std::vector<std::uint8_t> version;
    // The second proof: a version entry has to stand where the trailer points, so stray bytes that
    // resemble a trailer are not enough.
    if (!file.ReadAt(start, kExtendedInfoVersionSize, version) || !IsVersionEntry(version)) return 0;
    return position;
}

std::int64_t LocateWavExtendedInfo(const AudioFileHandle& file) {
    return LocateWavExtendedInfo(file, WavAudioEnd(file));
}

bool ReadWavExtendedInfo(const AudioFileHandle& file, AttachInfo& pairs) {
    pairs.clear();
    const std::int64_t position = LocateWavExtendedInfo(file);
    if (position == 0) return false;
    std::vector<std::uint8_t> block;
    const std::int64_t start = position - 1;
    // Reads to the end of the file, so the block ends with the trailer, as the parser expects.
    if (!file.ReadAt(start, static_cast<std::size_t>(file.Size() - start), block)) return false;
    return ParseWavExtendedInfo(block, pairs);
}

bool WriteWavExtendedInfo(AudioFileHandle& file, const AttachInfo& pairs) {
    const std::int64_t length = file.Size();
    if (length < 0 || !CanCarryWavExtendedInfo(file)) return false;
    const std::int64_t position = LocateWavExtendedInfo(file);
    // An existing block is overwritten from its start. In a file of 5000 bytes with a block at
    // position 4001, 4000 bytes are kept and the new trailer stores 4001 again; without a block
    // all 5000 are kept.
    const std::int64_t keep = position > 0 ? position - 1 : length;
    return ReplaceFileTail(file, keep, BuildWavExtendedInfo(pairs, keep));
}

bool AttachInfoToWav(const QString& fileName, const AttachInfo& pairs) {
    AudioFileHandle file;
    if (!file.Open(fileName, AudioFileHandle::Mode::ReadWrite)) {
        LogWriteFailure(QStringLiteral("cannot open %1 for writing").arg(fileName));
        return false;
    }
    // WriteWavExtendedInfo makes the same test, but here it gives the log a precise reason.
    if (!CanCarryWavExtendedInfo(file)) {
        LogWriteFailure(
            QStringLiteral("%1 claims more audio than it holds, or no audio size at all; tag pairs after it would be "
                           "played")
                .arg(fileName));
        return false;
    }
    const bool written = WriteWavExtendedInfo(file, pairs);
    // Closed whether or not the write succeeded, and a failed close counts as a failed write.
    const bool closed = file.Close();
    if (!written || !closed) LogWriteFailure(QStringLiteral("cannot write the tag pairs of %1").arg(fileName));
    return written && closed;
}

bool ReadWavExtendedInfo(const QString& fileName, AttachInfo& pairs) {
    // Cleared before opening, so a file that cannot be opened leaves no old pairs behind.
    pairs.clear();
    AudioFileHandle file;
    if (!file.Open(fileName, AudioFileHandle::Mode::Read)) return false;
    return ReadWavExtendedInfo(file, pairs);
}

bool RemoveWavExtendedInfo(const QString& fileName) {
    AudioFileHandle file;
    if (!file.Open(fileName, AudioFileHandle::Mode::ReadWrite)) return false;
    const std::int64_t position = LocateWavExtendedInfo(file);
    // A file without a block already is as wanted, so this counts as success.
    if (position == 0) return true;
    const bool cut = ReplaceFileTail(file, position - 1, {});
    // Close stands first so that it also runs when the cut failed.
    return file.Close() && cut;
}

}  // namespace quorvel
