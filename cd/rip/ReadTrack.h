#pragma once
// The main program's side of the native CDDA reader: completing the request for the drive, spinning the drive
// up, encoding on the fly, running the read synchronously or on the reader thread, and cleaning up.

#include <QString>

#include "KorvaneACM.h"
#include "audio/naming/TagInfo.h"

namespace quorvel {

// Where one read put its output. A rip writes under working names; the caller finishes the WAV file, the
// read itself finishes the encoder's.
struct RipOutput {
    QString WavPath;         // the WAV file's own name
    QString WavWorkingPath;  // what the reader writes (empty when nothing is written)
    bool OnTheFly = false;   // the encoder wrote the only output
    QString EncodedPath;     // the encoder's file, in place after a successful read
    ReportInfo Final{};      // the reader's last record (peak of the whole track)
    bool HaveFinal = false;
};

// True when the reader returned -1. `wavPath` is the WAV file's own name; on failure nothing of the read is
// left and any older file of that name stays. With `expectedDiscId`, a read only counts when the drive still
// holds that disc afterwards (a disc swapped during the read fails with kReadDiscChanged).
bool ASPIReadTrack(int trackNumber, CDDAReadRequest& request, const QString& wavPath, CDDAProgressCallback callback,
                   const TagInfo& tag, RipOutput& output, const QString& expectedDiscId = {});

// Reserves the WAV file's space (header included) at the request's output path: the file is made afresh
// with all its blocks taken, for the reader to fill in place. False, and no file left, when the disk cannot
// hold it.
bool PreSizeWavFile(const CDDAReadRequest& request);

void IgnoreProgress(ReportInfo* info);

// Forgets the drive spun up last (for tests).
void ForgetSpinUpForTesting();

}  // namespace quorvel
