/*
 * Keeps the installed compress runner and contents refresh, with a windowless runner or no action
 * when none is set.
 */
#include "cd/rip/RipHooks.h"

#include <utility>

#include "audio/compress/CompressDriver.h"
#include "cd/pool/AudioPoolItem.h"

namespace quorvel {

namespace {

// Without a compression window the driver runs with no view.
class DirectCompressRunner : public CompressRunner {
public:
    bool RunCompressAudioItem(AudioPoolItem& item) override {
        // Qualified, since the bare name would find this method instead of the driver's function.
        return quorvel::RunCompressAudioItem(item.WavFileInfo, nullptr);
    }
    bool Running() const override { return false; }
    void SetSoftLoad(bool) override {}
    void Unload() override {}
};

// Not owned: an installed runner must stay alive until it is replaced or set to null.
CompressRunner* compressRunner = nullptr;
std::function<void()> tocRefresh;

}  // namespace

void SetCompressRunner(CompressRunner* runner) { compressRunner = runner; }
CompressRunner* CurrentCompressRunner() {
    static DirectCompressRunner direct;
    return compressRunner ? compressRunner : &direct;
}

void SetTocRefresh(std::function<void()> refresh) { tocRefresh = std::move(refresh); }

void RefreshTocAfterReset() {
    if (tocRefresh) tocRefresh();
}

}  // namespace quorvel
