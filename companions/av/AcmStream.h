#pragma once
// A conversion stream of the compression manager: PCM in, one driver's format out. Output the destination
// cannot take yet waits in the stream and comes first in the next call.

#include <cstdint>
#include <memory>
#include <vector>

#include "AcmCatalog.h"
#include "WaveFormat.h"

namespace quorvel::av {

class AcmStream {
public:
    virtual ~AcmStream() = default;

    // The most destination bytes `sourceBytes` of source can make in one call.
    virtual std::uint32_t MaxOutput(std::uint32_t sourceBytes) const = 0;

    // Converts what fits from `source` into `destination`; `end` encodes the rest, padding a last block,
    // and finishes the stream. Returns an MMSYSERR code.
    std::uint32_t Convert(const std::uint8_t* source, std::uint32_t sourceBytes, std::uint8_t* destination,
                          std::uint32_t destinationBytes, bool end, std::uint32_t& sourceUsed,
                          std::uint32_t& destinationUsed);

protected:
    explicit AcmStream(const WaveFormat& source) : sourceFrameBytes_(source.BlockAlign) {}

    // How many whole source frames to encode now, given `room` destination bytes; `end` asks for all.
    virtual std::uint32_t FramesToTake(std::uint32_t frames, std::uint32_t room, bool end) const = 0;
    // Encodes `frames` source frames into Pending(); `last` finishes the encoder afterwards.
    virtual bool Encode(const std::uint8_t* source, std::uint32_t frames, bool last) = 0;

    std::vector<std::uint8_t>& Pending() { return pending_; }
    std::uint32_t SourceFrameBytes() const { return sourceFrameBytes_; }

private:
    std::uint32_t Drain(std::uint8_t* destination, std::uint32_t room);

    std::uint32_t sourceFrameBytes_;
    std::vector<std::uint8_t> pending_;
    std::size_t pendingStart_ = 0;
    bool finished_ = false;
};

// MMSYSERR_NOERROR when `driver` converts `source` into `destination`; with `stream` non-null also makes the
// stream. `nonRealTime` asks for the encoder's better, slower quality where it has one.
std::uint32_t OpenAcmStream(const DriverEntry& driver, const std::uint8_t* source, const std::uint8_t* destination,
                            bool nonRealTime, std::unique_ptr<AcmStream>* stream);

}  // namespace quorvel::av
