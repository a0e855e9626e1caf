/*
 * Sends the audio and tray commands to the selected drive and answers questions about disc, tracks
 * and position. One shared table of contents, filled by ReadTOC, serves the track and time
 * calculations, so these follow the last read and not the disc now in the drive. Public procedures
 * take the busy guard once, directly or through a helper, and do their work through unguarded
 * helpers. Skipping and seeking first ask the drive for its position, then start a new play
 * command.
 */
#include "cd/drives/Player.h"

#include <algorithm>
#include <array>

#include "cd/drives/AspiCommand.h"
#include "cd/drives/DriveLayer.h"
#include "cd/parse/TocAnswer.h"
#include "cd/scsi/Cdb.h"

namespace quorvel {

namespace {

// Room for the fullest table: 4 header bytes and 8 for each of 99 tracks and the lead-out make
// 804.
constexpr std::uint16_t kTocAllocation = 1024;
constexpr std::uint16_t kSubChannelAllocation = 36;

Toc& TheToc() {
    static Toc toc;
    return toc;
}

ScsiAddress AddressOf(const DriveRecord& d) { return {d.Adapter, d.Target, d.Lun}; }

// Takes the guard under the caller's name, so callers must not take it too: that would count as
// re-entry and be reported to the user.
bool SendToSelected(const QString& caller, const Cdb& command) {
    BusyScope busy(caller);
    const DriveRecord* drive = SelectedDrive();
    if (!drive) {
        SetLastDriveError(kErrorNoDriveSelected);
        return false;
    }
    return RunPostedCommand(AddressOf(*drive), command, DataDirection::None, {}).Ok();
}

EventHandle PositionEvent() {
    static const EventHandle event = CreateEvent();
    return event;
}

// Plays [start, end) of the disc on the selected drive; the helpers below use it without a busy guard of
// their own, inside the guard of their caller.
bool PlayUnguarded(PackedMSF start, PackedMSF end) {
    DriveRecord* drive = SelectedDrive();
    if (!drive) {
        SetLastDriveError(kErrorNoDriveSelected);
        return false;
    }
    const bool ok =
        RunPostedCommand(AddressOf(*drive), cdb::PlayAudioMsf(drive->Lun, start, end), DataDirection::None, {}).Ok();
    // The range is kept only when the drive accepted the command. ASPIRelativeSeek reads PlayEnd
    // back, so that a seek still stops where the earlier play would have.
    if (ok) {
        drive->PlayStart = start;
        drive->PlayEnd = end;
    }
    return ok;
}

bool PositionUnguarded(PlayPosition& position) {
    // Reset before anything can fail, so each early return leaves the status Failed and no old
    // position.
    position = PlayPosition{};
    const DriveRecord* drive = SelectedDrive();
    if (!drive) {
        SetLastDriveError(kErrorNoDriveSelected);
        return false;
    }
    std::array<std::uint8_t, kSubChannelAllocation> buffer{};
    const CommandStatus status =
        RunEventCommand(AddressOf(*drive), cdb::ReadSubChannelPosition(drive->Lun, kSubChannelAllocation),
                        DataDirection::In, buffer, PositionEvent());
    if (!status.Ok()) return false;
    const auto parsed = ParseSubChannelPosition(buffer);
    if (!parsed) return false;
    position = *parsed;
    return true;
}

// The pointer leads into the shared table and is good only until that table is cleared or
// replaced.
const TOCEntry* FirstTrack() { return TheToc().Tracks.empty() ? nullptr : &TheToc().Tracks.front(); }

// Searches by number because a table need not start at track 1; null when the number is not there.
const TOCEntry* TrackByNumber(int number) {
    for (const TOCEntry& e : TheToc().Tracks)
        if (e.TrackNumber == number) return &e;
    return nullptr;
}

bool PlayTrack(const TOCEntry& e) {
    // The end is the first frame after the track: a start at frame 15000 and a length of 20000
    // give an end of 35000.
    return PlayUnguarded(e.StartMSF, FramesToMSF(MSFToFrames(e.StartMSF) + e.LengthFrames));
}

}  // namespace

const Toc& CurrentToc() { return TheToc(); }
void ClearCurrentToc() { TheToc() = Toc{}; }

bool ReadTOC(DriveRecord& drive) {
    BusyScope busy(QStringLiteral("ReadTOC"));
    // Cleared before the first command, so the old disc's tracks are gone while the drive is still
    // being read and after any failure.
    ClearCurrentToc();
    std::array<std::uint8_t, kTocAllocation> buffer{};
    if (!RunPostedCommand(AddressOf(drive), cdb::ReadToc(drive.Lun, false, cdb::kTocFormatTracks, kTocAllocation),
                          DataDirection::In, buffer)
             .Ok())
        return false;
    auto toc = ParseTocLba(buffer);
    if (!toc) return false;
    // Wiped so that a short second answer cannot be completed by bytes left from the first one.
    buffer.fill(0);
    if (!RunPostedCommand(AddressOf(drive), cdb::ReadToc(drive.Lun, true, cdb::kTocFormatTracks, kTocAllocation),
                          DataDirection::In, buffer)
             .Ok())
        return false;
    if (!ApplyTocMsf(buffer, *toc)) return false;
    // The first read builds the table from block addresses and the second adds the MSF times. The
    // shared table is set only after both worked, so nobody sees a half-filled one.
    TheToc() = std::move(*toc);
    return true;
}

bool ASPIGetDiscProperties(DiscInfo& info) {
    BusyScope busy(QStringLiteral("ASPIGetDiscProperties"));
    if (!SelectedDrive()) {
        SetLastDriveError(kErrorNoDriveSelected);
        info = {};
        return false;
    }
    // Comes from the stored table without asking the drive. With an empty table the result is
    // still true and the info holds its defaults.
    info = TheToc().Disc;
    return true;
}

bool ASPIGetTrackProperties(int k, TOCEntry& entry) {
    BusyScope busy(QStringLiteral("ASPIGetTrackProperties"));
    entry = {};
    if (!SelectedDrive()) {
        SetLastDriveError(kErrorNoDriveSelected);
        return false;
    }
    const auto& tracks = TheToc().Tracks;
    if (tracks.empty()) {
        SetLastDriveError(kErrorNoDisc);
        return false;
    }
    if (k < 1 || k > static_cast<int>(tracks.size())) {
        SetLastDriveError(kErrorTrackOutOfRange);
        return false;
    }
    // k counts entries and is not the track number: k = 1 gives the first entry whatever its
    // TrackNumber.
    entry = tracks[static_cast<std::size_t>(k) - 1];
    return true;
}

bool ASPIPlayAudioMSF(PackedMSF start, PackedMSF end) {
    BusyScope busy(QStringLiteral("ASPIPlayAudioMSF"));
    return PlayUnguarded(start, end);
}

bool ASPIAudioPause(bool pause) {
    const DriveRecord* drive = SelectedDrive();
    // The command is built before the selection is checked, hence the stand-by unit 0; without a
    // drive SendToSelected sends nothing and sets the error. The flag of PauseResume means resume,
    // so `pause` is inverted.
    return SendToSelected(QStringLiteral("ASPIAudioPause"), cdb::PauseResume(drive ? drive->Lun : 0, !pause));
}

bool ASPIAudioStop() {
    const DriveRecord* drive = SelectedDrive();
    return SendToSelected(QStringLiteral("ASPIAudioStop"),
                          cdb::StartStopUnit(drive ? drive->Lun : 0, cdb::StartStop::Stop));
}

bool ASPIEject() {
    BusyScope busy(QStringLiteral("ASPIEject"));
    const DriveRecord* drive = SelectedDrive();
    if (!drive) {
        SetLastDriveError(kErrorNoDriveSelected);
        return false;
    }
    // A drive whose medium some program locked refuses to open its tray until removal is allowed again.
    RunPostedCommand(AddressOf(*drive), cdb::PreventAllowRemoval(drive->Lun, false), DataDirection::None, {});
    // The result of the unlock is ignored: the eject is tried even if the drive refused it, and
    // only the eject decides the return value.
    return RunPostedCommand(AddressOf(*drive), cdb::StartStopUnit(drive->Lun, cdb::StartStop::Eject),
                            DataDirection::None, {})
        .Ok();
}

bool ASPILoadTry() {
    const DriveRecord* drive = SelectedDrive();
    return SendToSelected(QStringLiteral("ASPILoadTry"),
                          cdb::StartStopUnit(drive ? drive->Lun : 0, cdb::StartStop::Load));
}

bool ASPIReadPositionMSF(PlayPosition& position) {
    BusyScope busy(QStringLiteral("ASPIReadPositionMSF"));
    return PositionUnguarded(position);
}

bool ASPIPositionReadable() {
    PlayPosition position;
    return ASPIReadPositionMSF(position);
}

bool ASPIReadPositionRemaining(PlayPosition& position, bool remaining) {
    BusyScope busy(QStringLiteral("ASPIReadPositionRemaining"));
    if (!PositionUnguarded(position)) return false;
    const TOCEntry* first = FirstTrack();
    // An idle drive reports track 0 and a cleared position, from which no time left can be worked
    // out. Example in frames: first track at 150, total 300000, position 1150 leave 299000.
    if (remaining && position.Track > 0 && first) {
        const std::int32_t left =
            TheToc().Disc.TotalFrames + MSFToFrames(first->StartMSF) - MSFToFrames(position.Position);
        position.Position = FramesToMSF(std::max(0, left));
    }
    return true;
}

bool ASPIReadTrackPosition(PlayPosition& position, bool remaining) {
    BusyScope busy(QStringLiteral("ASPIReadTrackPosition"));
    if (!PositionUnguarded(position)) return false;
    if (const TOCEntry* track = TrackByNumber(position.Track)) {
        // A position before the track's start counts as 0. With a start at 15000, a length of
        // 20000 and a position of 16500, 1500 frames have passed and 18500 remain.
        std::int32_t within = std::max(0, MSFToFrames(position.Position) - MSFToFrames(track->StartMSF));
        if (remaining) within = std::max(0, track->LengthFrames - within);
        position.Position = FramesToMSF(within);
    }
    return true;
}

bool ASPIPreviousTrack() {
    BusyScope busy(QStringLiteral("ASPIPreviousTrack"));
    PlayPosition position;
    if (!PositionUnguarded(position)) return false;
    // Before the lowest track nothing is found; the result is false and no play command is sent.
    const TOCEntry* target = TrackByNumber(position.Track - 1);
    return target && PlayTrack(*target);
}

bool ASPINextTrack() {
    BusyScope busy(QStringLiteral("ASPINextTrack"));
    PlayPosition position;
    if (!PositionUnguarded(position)) return false;
    // An idle drive reports track 0, so this starts track 1 when the table has it.
    const TOCEntry* target = TrackByNumber(position.Track + 1);
    return target && PlayTrack(*target);
}

bool ASPIRelativeSeek(std::int32_t frames) {
    BusyScope busy(QStringLiteral("ASPIRelativeSeek"));
    PlayPosition position;
    const DriveRecord* drive = SelectedDrive();
    const TOCEntry* first = FirstTrack();
    if (!drive || !first || !PositionUnguarded(position)) return false;
    const std::int32_t start = MSFToFrames(first->StartMSF);
    std::int32_t at = MSFToFrames(position.Position);
    // Going back stops at the start of the first track; going forward past the end of the disc
    // wraps to it. With a start at 150 and a total of 300000, 1000 - 900 gives 150, and 300100 +
    // 75 also gives 150.
    if (frames <= 0) {
        at = std::max(0, at + frames);
        if (at <= start) at = start;
    } else {
        at += frames;
        if (at >= start + TheToc().Disc.TotalFrames) at = start;
    }
    return PlayUnguarded(FramesToMSF(at), drive->PlayEnd);
}

}  // namespace quorvel
