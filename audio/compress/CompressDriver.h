#pragma once
// Compressing one WAV file of the audio pool: the encoder chosen in the options makes a complete output under
// a temporary name, which is tagged, dated, flushed and renamed into place; only then may the source go.

#include <QString>
#include <QStringList>

#include <functional>

#include "audio/compress/CompressProgress.h"
#include "audio/naming/TagInfo.h"
#include "audio/wav/WavLayout.h"

namespace quorvel {

// Compresses the item's file, the window already loaded. False when the batch must stop.
bool RunCompressAudioItem(const WavFileInfo& item, CompressView* form);
// The work itself. False when the item failed.
bool CompressAudioItem(CompressView* form, const WavFileInfo& item);

// Run after each item, when the rip window is loaded it is enabled again (the rip code installs it).
void SetAfterCompressHook(std::function<void()> hook);
// Asked once an item's output is in place and just before its source is erased (Delete After Compression):
// whoever keeps the job lets go of it first. False keeps the source. The audio pool installs it.
void SetBeforeSourceEraseHook(std::function<bool(const QString& source)> hook);

// True when the item's source is gone and the output it would give (the current encoder's, in the folder the
// options and `tag` name) is there: an earlier run compressed it and ended before its queue knew.
bool CompressedOutputExists(const WavFileInfo& item, const TagInfo& tag);

// The window's Cancel: asks the running item to stop and ends a command-line encoder, also one that runs
// behind the capture program. False when a process could not be told to end.
bool CancelCompression();

// A command-line template split into arguments (double quotes group words and are removed), then each
// placeholder %i %o %I %O replaced once: a file name holding blanks, quotes or "%o" stays one argument as it is.
QStringList BuildEncoderArguments(const QString& commandTemplate, const QString& source, const QString& output,
                                  const QString& quotedSource, const QString& quotedOutput);

}  // namespace quorvel
