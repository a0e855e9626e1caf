// The search for the first or last byte that is not a given value, used to find where silence ends.
#include "KorvaneACM.h"

extern "C" KORVANE_API int64_t SeekDifferentChar(const void* data, int64_t length, uint8_t value, int32_t mode) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!bytes || length <= 0) return -1;
    if (mode == SEEK_FROM_START) {
        for (int64_t i = 0; i < length; ++i)
            if (bytes[i] != value) return i;
    } else if (mode == SEEK_FROM_END) {
        for (int64_t i = length - 1; i >= 0; --i)
            if (bytes[i] != value) return i;
    }
    return -1;
}
