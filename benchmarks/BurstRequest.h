#pragma once
// The request of a burst read with a write cache from sector 0, as the rip sends one for a track.

#include <cstdint>

#include "KorvaneACM.h"

inline CDDAReadRequest BurstRequest(std::int32_t endSector, int sectorsPerRead, int buffers) {
    CDDAReadRequest r{};
    r.ReadCommand = 0xBE;
    r.StartSector = 0;
    r.EndSector = endSector;
    r.SectorsPerRead = sectorsPerRead;
    r.ReadMode = CDDA_MODE_BURST_CACHE;
    r.BufferCount = buffers;
    return r;
}
