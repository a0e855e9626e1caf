// One heap for both sides of the boundary: blocks allocated here may be released by the caller and back.
#include <cstdlib>

#include "KorvaneACM.h"

extern "C" {

KORVANE_API void* vbMalloc(int32_t size) {
    return size < 0 ? nullptr : std::malloc(size == 0 ? 1 : static_cast<std::size_t>(size));
}

KORVANE_API void* vbRealloc(void* block, int32_t size) {
    return size < 0 ? nullptr : std::realloc(block, size == 0 ? 1 : static_cast<std::size_t>(size));
}

KORVANE_API void vbFree(void* block) { std::free(block); }
}
