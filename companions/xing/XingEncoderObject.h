#pragma once
// The encoder object of the Xing class server, over the shared MP3 wrapper.

#include <atomic>
#include <memory>
#include <vector>

#include "Mp3Stream.h"
#include "XingInterface.h"

namespace quorvel::xing {

struct EncoderObject {
    XingObject Header;  // first: the object's address is its interface address
    std::atomic<std::uint32_t> References{1};
    mp3::Mp3Settings Settings;
    int BytesPerSample = 2;
    int QualityLevel = 2;
    std::unique_ptr<mp3::Mp3Stream> Stream;
    std::vector<std::int16_t> Samples;
    std::vector<std::uint8_t> Output;
};

// A new object with one reference.
EncoderObject* NewEncoderObject();

// Objects and locks alive in the server.
std::atomic<int>& LiveCount();

bool SameId(const char* a, const char* b);

}  // namespace quorvel::xing
