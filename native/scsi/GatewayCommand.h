#pragma once
// One command held by the gateway: the library's copy of the caller's request block and data buffer.
//
// Each send gets a fresh command, so a transport that completes an abandoned command late writes into that
// command's own block and buffer, never into the next command's and never into freed memory. A command is
// released only once the transport is done with it.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "KorvaneACM.h"

namespace korvane {

struct GatewayCommand {
    // What the transport receives and fills. Kept first and aligned like a request block of the caller's.
    alignas(std::max_align_t) std::uint8_t block[SRB_AREA_SIZE] = {};
    std::unique_ptr<std::uint8_t[]> data;
    std::uint32_t dataLength = 0;  // the length that was sent: nothing is ever copied back beyond it
    // How the caller asked to be told of completion; the transport tells the gateway instead.
    std::uint8_t callerFlags = 0;
    void* callerPost = nullptr;
    bool completed = false;
    bool abandoned = false;  // the caller gave up on it: its completion is swallowed and it is released
};

// Where the posting routine or event handle lies in a block of this command code.
std::size_t PostProcOffset(std::uint8_t command);

}  // namespace korvane
