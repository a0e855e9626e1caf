// The table of contents (formats 0, 1, 2 and CD-Text), the sub-channel position and audio play.

#include "ImageDrive.h"
#include "Mmc.h"
#include "Msf.h"

namespace quorvel {

using namespace mmc;

namespace {

constexpr std::uint8_t kTocFormatTracks = 0;
constexpr std::uint8_t kTocFormatSession = 1;
constexpr std::uint8_t kTocFormatFull = 2;
constexpr std::uint8_t kTocFormatCdText = 5;
constexpr std::uint8_t kLeadOutTrack = 0xAA;
constexpr std::uint8_t kAdrPosition = 0x10;  // ADR 1: the Q channel carries positions

// Both forms append four bytes, so the layout around an address does not depend on the MSF bit.
// LBA 0 becomes 0, 0, 2, 0 as MSF, because LbaToMsf adds the 150 lead-in frames.
void PutAddress(std::vector<std::uint8_t>& a, std::int32_t lba, bool msf) {
    if (msf) {
        const Msf m = LbaToMsf(lba);
        a.insert(a.end(), {0, m.minutes, m.seconds, m.frames});
    } else {
        std::uint8_t b[4];
        PutU32BE(b, static_cast<std::uint32_t>(lba));
        a.insert(a.end(), b, b + 4);
    }
}

// A relative position counts from INDEX 01; inside the pregap it counts down, shown as its distance.
void PutRelative(std::vector<std::uint8_t>& a, std::int32_t frames, bool msf) {
    if (msf) {
        // A distance takes no 150-frame offset, so LbaToMsf cannot be used here. 100 frames before
        // INDEX 01 reads 0:01:25, while the block form keeps the sign and sends -100 in two's
        // complement.
        const std::int32_t f = frames < 0 ? -frames : frames;
        a.insert(a.end(), {0, static_cast<std::uint8_t>(f / 4500), static_cast<std::uint8_t>((f / 75) % 60),
                           static_cast<std::uint8_t>(f % 75)});
    } else {
        PutAddress(a, frames, false);
    }
}

// The length does not count its own two bytes, so this must run after the last append. For one
// track in format 0 there are 2 + 2 + 8 + 8 = 20 bytes, and the field says 18.
void PutLength(std::vector<std::uint8_t>& a) { PutU16BE(a.data(), static_cast<std::uint16_t>(a.size() - 2)); }

}  // namespace

void ImageDrive::ReadToc(const ScsiCommand& c, ScsiResult& r) {
    if (!NeedMedium(r)) return;
    const bool msf = c.cdb[1] & 0x02;
    std::uint8_t format = c.cdb[2] & 0x0F;
    // Older ATAPI hosts put the format in the top bits of the control byte.
    if (format == 0 && (c.cdb[9] >> 6) != 0) format = c.cdb[9] >> 6;
    const std::uint8_t from = c.cdb[6];
    const auto& tracks = disc_->Tracks();
    const DiscTrack& first = tracks.front();
    const DiscTrack& last = tracks.back();
    // The two zeros hold the place of the length that PutLength fills in at the end.
    std::vector<std::uint8_t> a = {0, 0};

    if (format == kTocFormatTracks) {
        // Asking from 0 lists every track. Asking from 0xAA skips them all in the loop below and
        // leaves the lead-out entry alone.
        if (from > last.number && from != kLeadOutTrack) {
            Check(r, kSenseIllegalRequest, kAscInvalidFieldInCdb);
            return;
        }
        // These two numbers describe the whole disc, even when the starting track leaves some
        // entries out.
        a.push_back(static_cast<std::uint8_t>(first.number));
        a.push_back(static_cast<std::uint8_t>(last.number));
        for (const auto& t : tracks) {
            if (t.number < from) continue;
            a.insert(a.end(),
                     {0, static_cast<std::uint8_t>(kAdrPosition | t.control), static_cast<std::uint8_t>(t.number), 0});
            PutAddress(a, t.start, msf);
        }
        a.insert(a.end(), {0, static_cast<std::uint8_t>(kAdrPosition | last.control), kLeadOutTrack, 0});
        PutAddress(a, disc_->LeadOut(), msf);
    } else if (format == kTocFormatSession) {
        // The image is presented as a single session, so first and last session are both 1 and the
        // entry points at the first track.
        a.insert(a.end(), {1, 1, 0, static_cast<std::uint8_t>(kAdrPosition | first.control),
                           static_cast<std::uint8_t>(first.number), 0});
        PutAddress(a, first.start, msf);
    } else if (format == kTocFormatFull) {
        a.insert(a.end(), {1, 1});
        bool extended = false;
        // One Mode2Raw track is enough to make the A0 entry report disc type 0x20, CD-ROM XA.
        for (const auto& t : tracks) extended = extended || t.mode == TrackMode::Mode2Raw;
        auto point = [&](std::uint8_t control, std::uint8_t pointNumber, std::uint8_t pm, std::uint8_t ps,
                         std::uint8_t pf) {
            // Each full-TOC entry is 11 bytes. Its address is minute, second and frame whatever
            // the MSF bit says, so this branch does not use PutAddress.
            a.insert(a.end(),
                     {1, static_cast<std::uint8_t>(kAdrPosition | control), 0, pointNumber, 0, 0, 0, 0, pm, ps, pf});
        };
        // A0 and A1 carry the first and last track number where other entries have minutes. A2
        // carries the lead-out time.
        point(first.control, 0xA0, static_cast<std::uint8_t>(first.number), extended ? 0x20 : 0x00, 0);
        point(last.control, 0xA1, static_cast<std::uint8_t>(last.number), 0, 0);
        const Msf out = LbaToMsf(disc_->LeadOut());
        point(last.control, 0xA2, out.minutes, out.seconds, out.frames);
        for (const auto& t : tracks) {
            const Msf m = LbaToMsf(t.start);
            point(t.control, static_cast<std::uint8_t>(t.number), m.minutes, m.seconds, m.frames);
        }
    } else if (format == kTocFormatCdText && !disc_->CdTextPacks().empty()) {
        const auto& packs = disc_->CdTextPacks();
        // Two reserved bytes complete the four-byte header, then the packs follow unchanged. A
        // disc without packs ends in the error branch below.
        a.insert(a.end(), {0, 0});
        a.insert(a.end(), packs.begin(), packs.end());
    } else {
        Check(r, kSenseIllegalRequest, kAscInvalidFieldInCdb);
        return;
    }
    // The length states the full size even if the host allowed less room. A host can therefore
    // read just the header first and then ask again with enough space.
    PutLength(a);
    AnswerData(c, r, a.data(), a.size(), CdbField(c, 7, 2));
}

// No timer drives playback: the position is worked out from the clock whenever it is asked for,
// and only here does Playing turn into Completed. Starting at 1000, 2000 ms later gives 1000 +
// 2000 * 75 / 1000 = 1150. The end is exclusive, so a finished play rests on end - 1.
std::int32_t ImageDrive::Position() {
    if (play_.status == AudioStatus::Playing) {
        const std::int64_t elapsed = clock_() - play_.sinceMs;
        // A clock that steps backwards counts as no time elapsed, so the position cannot fall
        // before the start.
        const std::int64_t at = play_.from + (elapsed > 0 ? elapsed * kFramesPerSecond / 1000 : 0);
        if (at >= play_.end) {
            play_.status = AudioStatus::Completed;
            play_.position = play_.end - 1;
        } else {
            play_.position = static_cast<std::int32_t>(at);
        }
    }
    return play_.position;
}

void ImageDrive::StopPlay() {
    // This must come before the status changes: once the status is not Playing, Position no longer
    // advances, and the place where play stopped would be lost.
    Position();
    play_.status = AudioStatus::None;
}

// Plays from `from` up to but not including `end`. The checks all come before play_ is replaced,
// so a refused or empty request leaves a running play as it was.
void ImageDrive::PlayAudio(ScsiResult& r, std::int32_t from, std::int32_t end) {
    if (from == end) return;  // nothing to play is not an error
    if (from > end) {
        Check(r, kSenseIllegalRequest, kAscInvalidFieldInCdb);
        return;
    }
    const DiscTrack* track = disc_->TrackAt(from);
    if (!track || end > disc_->LeadOut()) {
        Check(r, kSenseIllegalRequest, kAscLbaOutOfRange);
        return;
    }
    if (!track->IsAudio()) {
        Check(r, kSenseIllegalRequest, kAscIllegalModeForTrack);
        return;
    }
    play_ = PlayState{AudioStatus::Playing, from, from, end, clock_()};
}

void ImageDrive::PauseResume(const ScsiCommand& c, ScsiResult& r) {
    if (!NeedMedium(r)) return;
    const bool resume = c.cdb[8] & 0x01;
    // Brings the state up to date first. A play that has meanwhile run out is then Completed and
    // cannot be paused, and a pause holds the current position.
    Position();
    if (resume && play_.status == AudioStatus::Paused) {
        play_.status = AudioStatus::Playing;
        // Counting starts afresh from the held position and the present time; otherwise the time
        // spent paused would be added to the position.
        play_.from = play_.position;
        play_.sinceMs = clock_();
    } else if (!resume && play_.status == AudioStatus::Playing) {
        play_.status = AudioStatus::Paused;
    } else if (play_.status != (resume ? AudioStatus::Playing : AudioStatus::Paused)) {
        // Pausing while paused or resuming while playing is accepted without effect. The error is
        // left for when there is no play to act on.
        Check(r, kSenseIllegalRequest, kAscCommandSequenceError);
    }
}

void ImageDrive::ReadSubChannel(const ScsiCommand& c, ScsiResult& r) {
    if (!NeedMedium(r)) return;
    const bool msf = c.cdb[1] & 0x02;
    const bool subQ = c.cdb[2] & 0x40;
    const std::uint8_t format = c.cdb[3];
    // The format matters only if Q data is wanted; without it the answer is just the four-byte
    // header.
    if (subQ && (format < 1 || format > 3)) {
        Check(r, kSenseIllegalRequest, kAscInvalidFieldInCdb);
        return;
    }
    const std::int32_t at = Position();
    // Position may just have changed the status, so it is read afterwards. The copy lets this
    // answer still say Completed after the reset below.
    const AudioStatus status = play_.status;
    // "Completed" is told once; after that the drive has no play to speak of.
    if (status == AudioStatus::Completed) play_.status = AudioStatus::None;
    std::vector<std::uint8_t> a = {0, static_cast<std::uint8_t>(status), 0, 0};
    if (subQ) {
        const DiscTrack* track = disc_->TrackAt(at);
        if (!track) track = &disc_->Tracks().front();
        if (format == 1) {
            // The last byte is the index: 0 while the position lies before the track's start, in
            // its pregap, and 1 from the start onwards.
            a.insert(a.end(),
                     {0x01, static_cast<std::uint8_t>(kAdrPosition | track->control),
                      static_cast<std::uint8_t>(track->number), static_cast<std::uint8_t>(at < track->start ? 0 : 1)});
            PutAddress(a, at, msf);
            PutRelative(a, at - track->start, msf);
        } else {
            // No catalogue number or ISRC is recorded on an image: the valid bit stays clear.
            a.insert(a.end(), {format, static_cast<std::uint8_t>(format == 3 ? kAdrPosition | track->control : 0),
                               static_cast<std::uint8_t>(format == 3 ? track->number : 0), 0});
            // Sixteen zero bytes bring the answer to 4 + 4 + 16 = 24 bytes, so the length below
            // becomes 20.
            a.resize(a.size() + 16, 0);
        }
    }
    PutU16BE(a.data() + 2, static_cast<std::uint16_t>(a.size() - 4));
    AnswerData(c, r, a.data(), a.size(), CdbField(c, 7, 2));
}

}  // namespace quorvel
