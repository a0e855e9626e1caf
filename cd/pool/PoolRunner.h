#pragma once
// Running the audio pool as a batch: every checked job in turn, CD jobs through the rip driver and file jobs
// through the compression driver, with the failure questions of a batch. Jobs know no widgets: the main window
// implements PoolRunnerHost; tests script it.

#include <QString>

#include "cd/pool/AudioPoolItem.h"

namespace quorvel {

class PoolRunnerHost {
public:
    virtual ~PoolRunnerHost() = default;
    virtual void SetMainFormEnabled(bool enabled) = 0;
    // The notice shown instead of a question when the batch is to end in a power-off: a "Cancel" button and a
    // 30-second countdown, on top of all windows. True when Cancel was pressed, false when the time ran out.
    virtual bool PowerOffNoticeCancelled(const QString& title, const QString& text) = 0;
};

void SetPoolRunnerHost(PoolRunnerHost* host);

// Runs the batch; true at its end.
bool ProcessAudioPool(AudioPool& pool);

}  // namespace quorvel
