#pragma once
// The handles and output queues behind the block encoder interface, shared by its libraries. A handle is a
// small number, never an address, so a stale or foreign handle is recognised and refused.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "BladeInterface.h"

namespace quorvel::blade {

// One codec stream behind a handle.
class StreamEncoder {
public:
    virtual ~StreamEncoder() = default;
    // `samples` counts the samples of all channels.
    virtual bool Encode(const std::int16_t* pcm, std::uint32_t samples, std::vector<std::uint8_t>& out) = 0;
    virtual bool Finish(std::vector<std::uint8_t>& out) = 0;
};

class StreamTable {
public:
    // Takes the encoder; the stream's calls never write more than `outputLimit` bytes. `first` is output that
    // goes out ahead of the first chunk's. 0 when the table is full.
    BladeStream Add(std::unique_ptr<StreamEncoder> encoder, std::uint32_t outputLimit,
                    std::vector<std::uint8_t> first = {});
    std::uint32_t EncodeChunk(BladeStream stream, std::uint32_t samples, const std::int16_t* pcm, std::uint8_t* output,
                              std::uint32_t* outputBytes);
    std::uint32_t Finish(BladeStream stream, std::uint8_t* output, std::uint32_t* outputBytes);
    std::uint32_t Close(BladeStream stream);
    // Runs `action` on the encoder of the stream most recently finished and not yet closed; false when there
    // is none.
    template <typename Action>
    bool WithLastFinished(Action action) {
        std::lock_guard lock(mutex_);
        auto it = streams_.find(lastFinished_);
        return it != streams_.end() && action(*it->second.Encoder);
    }

private:
    struct Entry {
        std::unique_ptr<StreamEncoder> Encoder;
        std::vector<std::uint8_t> Pending;
        std::uint32_t OutputLimit = 0;
        bool Finished = false;
    };
    static void Emit(Entry& entry, std::uint8_t* output, std::uint32_t* outputBytes);

    std::mutex mutex_;
    std::map<BladeStream, Entry> streams_;
    BladeStream next_ = 1;
    BladeStream lastFinished_ = 0;
};

// Fills a version record: the interface version is the suite's, the engine's is the codec library's. Minor
// numbers are shown with two digits, so a newer engine reports 99.
void FillVersion(BladeVersionRecord* record, int engineMajor, int engineMinor);

}  // namespace quorvel::blade
