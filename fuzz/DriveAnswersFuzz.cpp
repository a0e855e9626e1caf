// Drive answers and cue sheets: the bytes are given to every answer parser (inquiry, sub-channel position,
// capabilities page, table of contents in both forms, CD-Text) and, as a file beside a BIN of zero sectors,
// to the image drive's cue sheet reader. A parser may refuse; none may read past the answer or crash.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "CueSheet.h"
#include "DiscImage.h"
#include "cd/cdtext/CdTextAlbum.h"
#include "cd/parse/DriveAnswers.h"
#include "cd/parse/TocAnswer.h"
#include "fuzz/FuzzSupport.h"

namespace quorvel {
namespace {

// Enough sectors for a few short tracks; a sheet that asks for more is refused as too long for its file.
constexpr std::size_t kBinSectors = 64;
constexpr std::size_t kRawSector = 2352;
constexpr std::uint8_t kCapabilitiesPage = 0x2A;
constexpr int kMaxTracks = 99;

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

void ParseAnswers(std::span<const std::uint8_t> bytes) {
    ParseInquiry(bytes);
    ParseSubChannelPosition(bytes);
    ParseCapabilities(bytes, true);
    ParseCapabilities(bytes, false);
    const auto page = ModePage6(bytes, kCapabilitiesPage);
    Check(page.empty() || (page.data() >= bytes.data() && page.data() + page.size() <= bytes.data() + bytes.size()));

    auto toc = ParseTocLba(bytes);
    if (toc) {
        Check(toc->Disc.TrackCount >= 1 && toc->Disc.TrackCount <= kMaxTracks);
        Check(toc->Tracks.size() == toc->Disc.TrackCount);
        for (const TOCEntry& track : toc->Tracks) Check(track.LengthFrames >= 0);
        ApplyTocMsf(bytes, *toc);
    }
    const int tracks = toc ? toc->Disc.TrackCount : (bytes.empty() ? 0 : bytes[0] % (kMaxTracks + 1));
    const CdTextAlbum album = DecodeCdText(bytes, tracks);
    Check(album.Titles.size() == static_cast<std::size_t>(tracks) + 1 && album.Artists.size() == album.Titles.size());
}

void ReadCueSheet(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const CueParseResult parsed = ParseCueSheet(text);
    if (parsed.ok) Check(!parsed.sheet.tracks.empty() && parsed.sheet.tracks.size() <= kMaxCueTracks);

    const QString path = fuzz::WriteInput(QStringLiteral("disc.cue"), bytes);
    std::string error;
    const auto disc = DiscImage::Open(path.toStdString(), &error);
    if (!disc) return;
    Check(!disc->Tracks().empty());
    // The packs the image drive answers with must read back with the drive layer's own decoder.
    const auto& packs = disc->CdTextPacks();
    std::vector<std::uint8_t> answer(4 + packs.size());
    const std::size_t length = packs.size() + 2;
    answer[0] = static_cast<std::uint8_t>(length >> 8);
    answer[1] = static_cast<std::uint8_t>(length);
    std::copy(packs.begin(), packs.end(), answer.begin() + 4);
    DecodeCdText(answer, static_cast<int>(disc->Tracks().size()));
    std::vector<std::uint8_t> sector(kRawSector);
    for (const DiscTrack& track : disc->Tracks()) disc->ReadRaw(track.start, 1, sector.data());
}

}  // namespace
}  // namespace quorvel

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    quorvel::fuzz::StartHarness(argc, argv);
    const std::vector<std::uint8_t> zeros(quorvel::kBinSectors * quorvel::kRawSector, 0);
    quorvel::fuzz::WriteInput(QStringLiteral("disc.bin"), zeros);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    quorvel::ParseAnswers(bytes);
    quorvel::ReadCueSheet(bytes);
    return 0;
}
