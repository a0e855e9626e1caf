// Item lists for paths. On this system an item list is the path in its canonical form, in a block of the
// shared heap: the folder dialogs that take one know nothing else of it.
#include <cstdlib>
#include <cstring>

#include "KorvaneACM.h"

extern "C" {

KORVANE_API void* Shell_GetIDItemFromPath(const char* path) {
    if (!path || !*path) return nullptr;
    char* canonical = realpath(path, nullptr);
    if (!canonical) return nullptr;  // no such file or folder: nothing to name
    const std::size_t length = std::strlen(canonical);
    void* item = length < INT32_MAX ? vbMalloc(static_cast<int32_t>(length + 1)) : nullptr;
    if (item) std::memcpy(item, canonical, length + 1);
    std::free(canonical);
    return item;
}

KORVANE_API int32_t Shell_FreeIDItem(void* item) {
    vbFree(item);
    return KORVANE_TRUE;
}
}
