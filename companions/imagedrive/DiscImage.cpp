/*
 * Turns a cue sheet and its BIN file into a disc that can be read by sector address. Opening reads
 * the sheet, parses it, opens the BIN and lays the tracks end to end on one timeline of extents,
 * each backed either by file sectors or by silence. Track lookup and sector reads then work from
 * that layout and do not change it. Extents and tracks are appended in ascending order without
 * holes, and both lookups depend on this.
 */
#include "DiscImage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "CdText.h"
#include "Msf.h"

namespace quorvel {
namespace {

// The result is joined with "/" and the BIN name: "a.cue" gives ".", "/x/a.cue" gives "/x", and
// "/a.cue" keeps its slash and gives "/".
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

bool ReadWholeFile(const std::string& path, std::string& out, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    char chunk[16384];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The message is taken before close(), which may overwrite errno.
            error = std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(chunk, static_cast<std::size_t>(n));
        // Stopping just past the limit bounds memory for a huge file, while the text stays longer
        // than kMaxCueSheetBytes so that the excess remains visible.
        if (out.size() > kMaxCueSheetBytes) break;  // the parser names the fault
    }
    close(fd);
    return true;
}

}  // namespace

std::shared_ptr<DiscImage> DiscImage::Open(const std::string& cuePath, std::string* error) {
    auto fail = [&](int line, const std::string& what) {
        if (error) *error = cuePath + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what;
        return nullptr;
    };
    std::string text;
    std::string why;
    if (!ReadWholeFile(cuePath, text, why)) return fail(0, "cannot read the sheet: " + why);
    const CueParseResult parsed = ParseCueSheet(text);
    if (!parsed.ok) return fail(parsed.errorLine, parsed.error);

    const CueSheet& sheet = parsed.sheet;
    const std::string binPath = sheet.binFile.front() == '/' ? sheet.binFile : FolderOf(cuePath) + "/" + sheet.binFile;
    std::shared_ptr<DiscImage> disc(new DiscImage);
    // The descriptor belongs to the disc from here on, so each later failure return closes it
    // through the destructor.
    disc->fd_ = open(binPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (disc->fd_ < 0) return fail(sheet.fileLine, "cannot open " + binPath + ": " + std::strerror(errno));
    struct stat st {};
    if (fstat(disc->fd_, &st) != 0) return fail(sheet.fileLine, "cannot stat " + binPath + ": " + std::strerror(errno));
    // Rounds up so that a partial last sector counts: 2353 bytes make 2 sectors, and ReadRaw fills
    // the missing bytes with zeros.
    const std::int64_t sectors = (static_cast<std::int64_t>(st.st_size) + kRawSectorBytes - 1) / kRawSectorBytes;
    int line = 0;
    if (!disc->Build(sheet, sectors, &line, &why)) return fail(line, why);
    return disc;
}

DiscImage::~DiscImage() {
    if (fd_ >= 0) close(fd_);
}

// Places the tracks by moving a cursor along the disc. Example with 5000 file sectors, track 1 at
// index 0 and track 2 at INDEX 01 1000 with a pregap of 150: the extents are {0, 1000, 0}, {1000,
// 150, -1} and {1150, 4000, 1000}, so track 2 has region start 1000, start 1150 and end 5150. A
// stored or added gap shifts the start, not the region start.
bool DiscImage::Build(const CueSheet& sheet, std::int64_t fileSectors, int* errorLine, std::string* error) {
    title_ = sheet.title;
    performer_ = sheet.performer;
    std::int32_t cursor = 0;
    for (std::size_t k = 0; k < sheet.tracks.size(); ++k) {
        const CueTrack& t = sheet.tracks[k];
        // The file is one timeline: whatever lies before track 1's index (a hidden pregap) belongs to it.
        const std::int64_t fileStart = k == 0 ? 0 : (t.index0 >= 0 ? t.index0 : t.index1);
        std::int64_t fileEnd = fileSectors;
        if (k + 1 < sheet.tracks.size()) {
            const CueTrack& next = sheet.tracks[k + 1];
            fileEnd = next.index0 >= 0 ? next.index0 : next.index1;
        }
        if (t.index1 >= fileSectors) {
            *errorLine = t.index1Line;
            *error = "INDEX 01 lies beyond the end of " + sheet.binFile;
            return false;
        }
        if (fileEnd <= t.index1) {
            *errorLine = t.line;
            *error = "TRACK " + std::to_string(t.number) + " is empty";
            return false;
        }
        // The sum is made in 64 bits and checked before the narrowing casts below, so cursor stays
        // within kMaxDiscSectors.
        if (cursor + static_cast<std::int64_t>(t.pregap) + (fileEnd - fileStart) + t.postgap > kMaxDiscSectors) {
            *errorLine = t.line;
            *error = "the disc is longer than 99 minutes";
            return false;
        }
        DiscTrack track;
        track.number = t.number;
        track.mode = t.mode;
        track.control = t.control;
        track.title = t.title;
        track.performer = t.performer;
        track.regionStart = cursor;
        if (t.pregap > 0) {
            extents_.push_back({cursor, t.pregap, -1});
            cursor += t.pregap;
        }
        extents_.push_back({cursor, static_cast<std::int32_t>(fileEnd - fileStart), fileStart});
        track.start = cursor + static_cast<std::int32_t>(t.index1 - fileStart);
        cursor += static_cast<std::int32_t>(fileEnd - fileStart);
        if (t.postgap > 0) {
            extents_.push_back({cursor, t.postgap, -1});
            cursor += t.postgap;
        }
        track.end = cursor;
        tracks_.push_back(std::move(track));
    }
    leadOut_ = cursor;
    // Comes last because it is handed the disc itself, whose texts and tracks must be in place by
    // then.
    cdText_ = BuildCdTextPacks(*this);
    return true;
}

// The first track ending after lba is the right one because regions touch each other; a sector in
// a pregap therefore belongs to the track that follows the gap.
const DiscTrack* DiscImage::TrackAt(std::int32_t lba) const {
    if (lba < 0 || lba >= leadOut_) return nullptr;
    for (const auto& t : tracks_)
        if (lba < t.end) return &t;
    return nullptr;
}

bool DiscImage::ReadRaw(std::int32_t lba, std::uint32_t count, std::uint8_t* out) const {
    // Widened to 64 bits so that a large count cannot wrap round and pass.
    if (lba < 0 || static_cast<std::int64_t>(lba) + count > leadOut_) return false;
    // Finds the first extent that starts after lba, then steps back one. With extents at 0, 1000
    // and 1150, lba 1100 finds 1150 and steps back to 1000.
    auto it = std::upper_bound(extents_.begin(), extents_.end(), lba,
                               [](std::int32_t v, const Extent& e) { return v < e.lba; });
    --it;  // extents start at 0 and cover the disc, so one starts at or before lba
    while (count > 0) {
        const std::int32_t into = lba - it->lba;
        // One pass stays within one extent; a longer read goes on at the start of the next.
        const std::uint32_t take = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(it->count - into));
        const std::size_t bytes = static_cast<std::size_t>(take) * kRawSectorBytes;
        if (it->fileSector < 0) {
            std::memset(out, 0, bytes);
        } else {
            off_t offset = static_cast<off_t>((it->fileSector + into) * kRawSectorBytes);
            std::size_t done = 0;
            while (done < bytes) {
                // pread takes its own offset and leaves the descriptor's position alone, so
                // concurrent readers do not disturb each other.
                const ssize_t n = pread(fd_, out + done, bytes - done, offset + static_cast<off_t>(done));
                if (n < 0 && errno == EINTR) continue;
                // Sectors copied before the error stay in out, so its contents are incomplete when
                // this returns false.
                if (n < 0) return false;
                if (n == 0) {  // a short last sector or a file cut short: the rest is silence
                    std::memset(out + done, 0, bytes - done);
                    break;
                }
                done += static_cast<std::size_t>(n);
            }
        }
        out += bytes;
        lba += static_cast<std::int32_t>(take);
        count -= take;
        ++it;
    }
    return true;
}

}  // namespace quorvel
