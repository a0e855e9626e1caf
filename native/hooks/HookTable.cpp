#include "hooks/HookTable.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace korvane::hooks {

namespace {

// Entries are plain values: the array is grown with calloc and memcpy, and zero bytes are an empty entry.
static_assert(std::is_trivially_copyable_v<HookEntry>);

template <typename T>
T* GrowArray(T* old, int32_t oldCount, int32_t newCount) {
    auto* grown = static_cast<T*>(std::calloc(static_cast<std::size_t>(newCount), sizeof(T)));
    if (grown && old) std::memcpy(grown, old, static_cast<std::size_t>(oldCount) * sizeof(T));
    return grown;
}

}  // namespace

HookEntry HookTable::At(int32_t index) const {
    if (index < 0 || index >= used_) return {};
    return entries_[index];
}

void HookTable::Set(int32_t index, const HookEntry& entry) {
    if (index < 0 || index >= used_) return;
    entries_[index] = entry;
}

void HookTable::Clear(int32_t index) { Set(index, HookEntry{}); }

bool HookTable::Grow(int32_t count) {
    const int32_t capacity = (count + kGrowthStep - 1) / kGrowthStep * kGrowthStep;
    // A failure leaves the table as it was.
    auto* entries = GrowArray(entries_, used_, capacity);
    if (!entries) return false;
    std::free(entries_);
    entries_ = entries;
    capacity_ = capacity;
    return true;
}

bool HookTable::Append(const HookEntry& entry) {
    if (used_ == std::numeric_limits<int32_t>::max() - kGrowthStep) return false;
    if (used_ >= capacity_ && !Grow(used_ + 1)) return false;
    ++used_;
    Set(used_ - 1, entry);
    return true;
}

void HookTable::MoveTo(HookTable& other) {
    other.Release();
    other.entries_ = entries_;
    other.used_ = used_;
    other.capacity_ = capacity_;
    other.live_ = live_;
    entries_ = nullptr;
    used_ = capacity_ = live_ = 0;
}

void HookTable::Release() {
    std::free(entries_);
    entries_ = nullptr;
    used_ = capacity_ = live_ = 0;
}

HookTable& Table() {
    // Never destroyed: the library's unload routine empties it, and a static destructor running after that
    // (or before a late message) must not find freed arrays.
    static HookTable* table = new HookTable;
    return *table;
}

}  // namespace korvane::hooks
