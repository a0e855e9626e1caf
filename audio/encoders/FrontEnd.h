#pragma once
// The in-process encoders. Each is a description (which plug-in, how its settings are filled, which answer
// each failure gives); one block loop runs them all.

#include <QByteArray>
#include <QString>

#include <cstdint>

#include "KorvaneACM.h"
#include "audio/compress/CompressProgress.h"
#include "audio/compress/EncoderResult.h"
#include "audio/wav/WavLayout.h"

namespace quorvel {

// What a description fills in before the plug-in starts. The texts live here for as long as the plug-in
// holds their addresses.
struct EncodeJob {
    WavLayout Layout;
    EncoderSettings Settings{};
    EncoderOptions Options{};
    bool UseOptions = false;
    CompressProgress Progress;
    QByteArray OutputFile, Title, Artist, Album, Comment, Year, Genre;
    QString SourcePath;
};

struct FrontEndDescription {
    const char* DriverName;  // the encoder's name in the settings and the driver
    const char* IniterName;  // the plug-in family's initialiser
    const char* LogName;     // what the log lines call it; null: it logs nothing
    bool Only16Bit;          // the codec takes 16-bit sources only
    int MaxBlockBytes;       // a block is one second of the source, but never more than this (0: no limit)
    bool AnyNonZeroRefuses;  // a block answer other than 0 is a refusal (else only a negative one)
    bool StopEndsNormally;   // a stop finishes the file and answers 0 (the driver still sees the stop)
    // Answers of the failing stages.
    EncoderResultCode InitFailure, SetUpFailure, StartFailure, EndFailure, DeInitFailure;
    // Fills the settings and the stream information; a non-zero answer ends the call before the plug-in.
    EncoderResultCode (*Configure)(EncodeJob& job);
};

// Runs `description` over the source into `destination` (a temporary name the driver chose): the plug-in's
// calls and the blocks on a worker thread, progress, stop and priority on the calling (window) thread.
EncoderResultCode RunFrontEnd(const FrontEndDescription& description, const QString& source, const QString& destination,
                              CompressView* form);

// The six front-ends.
EncoderResultCode CompressWithACM(const QString& source, const QString& destination, CompressView* form);
EncoderResultCode CompressWithBlade(const QString& source, const QString& destination, CompressView* form);
EncoderResultCode CompressWithLame(const QString& source, const QString& destination, CompressView* form);
EncoderResultCode CompressWithVorbis(const QString& source, const QString& destination, CompressView* form);
EncoderResultCode CompressWithWMA(const QString& source, const QString& destination, CompressView* form);
EncoderResultCode CompressWithXing(const QString& source, const QString& destination, CompressView* form);

// The description of a driver-side encoder name; null for a command-line or unknown one.
const FrontEndDescription* FindFrontEnd(const QString& driverName);

}  // namespace quorvel
