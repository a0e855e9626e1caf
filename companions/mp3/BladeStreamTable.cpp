/*
 * Keeps encoder streams under numeric handles and carries their output to the caller. An encoder
 * appends to its entry's Pending queue, and Emit moves at most OutputLimit bytes from there into
 * the caller's buffer; the rest waits for the next call. A stream goes through Add, its
 * EncodeChunk calls, one Finish and then Close. One mutex guards the table and stays locked during
 * encoding, so calls on different streams run one after another.
 */
#include "BladeStreamTable.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "os/QuorvelVersion.h"

namespace quorvel::blade {

namespace {

// The release these libraries belong to.
constexpr std::uint8_t kReleaseDay = 1;
constexpr std::uint8_t kReleaseMonth = 6;
constexpr std::uint16_t kReleaseYear = 2025;
constexpr std::size_t kMaxStreams = 64;

}  // namespace

BladeStream StreamTable::Add(std::unique_ptr<StreamEncoder> encoder, std::uint32_t outputLimit,
                             std::vector<std::uint8_t> first) {
    std::lock_guard lock(mutex_);
    // Finished streams count towards the limit until Close removes them. On refusal the encoder is
    // destroyed with the parameter that owns it.
    if (streams_.size() >= kMaxStreams) return 0;
    // Ids start at 1, which leaves 0 free to mean a full table here and no stream in
    // lastFinished_.
    const BladeStream id = next_++;
    Entry& entry = streams_[id];
    entry.Encoder = std::move(encoder);
    entry.OutputLimit = outputLimit;
    entry.Pending = std::move(first);
    return id;
}

void StreamTable::Emit(Entry& entry, std::uint8_t* output, std::uint32_t* outputBytes) {
    // With a limit of 18432 and 20000 bytes pending, 18432 go out and 1568 stay queued in order.
    const std::size_t n = std::min<std::size_t>(entry.Pending.size(), entry.OutputLimit);
    if (n > 0) std::memcpy(output, entry.Pending.data(), n);
    entry.Pending.erase(entry.Pending.begin(), entry.Pending.begin() + static_cast<std::ptrdiff_t>(n));
    *outputBytes = static_cast<std::uint32_t>(n);
}

std::uint32_t StreamTable::EncodeChunk(BladeStream stream, std::uint32_t samples, const std::int16_t* pcm,
                                       std::uint8_t* output, std::uint32_t* outputBytes) {
    if (!outputBytes || !output || (samples > 0 && !pcm)) return BLADE_ERR_INVALID_FORMAT_PARAMETERS;
    *outputBytes = 0;
    std::lock_guard lock(mutex_);
    auto it = streams_.find(stream);
    if (it == streams_.end() || it->second.Finished) return BLADE_ERR_INVALID_HANDLE;
    try {
        if (!it->second.Encoder->Encode(pcm, samples, it->second.Pending)) return BLADE_ERR_ENCODER;
    } catch (const std::bad_alloc&) {
        return BLADE_ERR_ENCODER;
    }
    Emit(it->second, output, outputBytes);
    return BLADE_OK;
}

std::uint32_t StreamTable::Finish(BladeStream stream, std::uint8_t* output, std::uint32_t* outputBytes) {
    if (!outputBytes || !output) return BLADE_ERR_INVALID_FORMAT_PARAMETERS;
    *outputBytes = 0;
    std::lock_guard lock(mutex_);
    auto it = streams_.find(stream);
    if (it == streams_.end() || it->second.Finished) return BLADE_ERR_INVALID_HANDLE;
    Entry& entry = it->second;
    // Set before draining, so even after a failure the stream accepts nothing but Close.
    entry.Finished = true;
    try {
        if (!entry.Encoder->Finish(entry.Pending)) return BLADE_ERR_ENCODER;
    } catch (const std::bad_alloc&) {
        return BLADE_ERR_ENCODER;
    }
    if (entry.Pending.size() > entry.OutputLimit) return BLADE_ERR_BUFFER_TOO_SMALL;
    Emit(entry, output, outputBytes);
    // Recorded only once the tail has been handed over, so WithLastFinished does not pick a stream
    // whose Finish failed.
    lastFinished_ = stream;
    return BLADE_OK;
}

std::uint32_t StreamTable::Close(BladeStream stream) {
    std::lock_guard lock(mutex_);
    if (streams_.erase(stream) == 0) return BLADE_ERR_INVALID_HANDLE;
    if (lastFinished_ == stream) lastFinished_ = 0;
    return BLADE_OK;
}

void FillVersion(BladeVersionRecord* record, int engineMajor, int engineMinor) {
    if (!record) return;
    std::memset(record, 0, sizeof *record);
    record->DLLMajorVersion = QUORVEL_VERSION_MAJOR;
    record->DLLMinorVersion = QUORVEL_VERSION_MINOR;
    record->MajorVersion = static_cast<std::uint8_t>(std::clamp(engineMajor, 0, 99));
    record->MinorVersion = static_cast<std::uint8_t>(std::clamp(engineMinor, 0, 99));
    record->Day = kReleaseDay;
    record->Month = kReleaseMonth;
    record->Year = kReleaseYear;
    // Copying one byte less than the field holds keeps the last zero from the memset as
    // terminator.
    std::strncpy(record->HomePage, QUORVEL_WEB_ADDRESS, sizeof record->HomePage - 1);
}

}  // namespace quorvel::blade
