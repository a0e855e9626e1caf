#include "hooks/HookTable.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace korvane::hooks {

namespace {

template <typename T>
T* GrowArray(T* old, int32_t oldCount, int32_t newCount) {
    auto* grown = static_cast<T*>(std::calloc(static_cast<std::size_t>(newCount), sizeof(T)));
    if (grown && old) std::memcpy(grown, old, static_cast<std::size_t>(oldCount) * sizeof(T));
    return grown;
}

}  // namespace

HookEntry HookTable::At(int32_t index) const {
    if (index < 0 || index >= used_) return {};
    return {windows_[index], messages_[index], callbacks_[index], flags_[index], extras_[index], saved_[index]};
}

void HookTable::Set(int32_t index, const HookEntry& entry) {
    if (index < 0 || index >= used_) return;
    windows_[index] = entry.window;
    messages_[index] = entry.message;
    callbacks_[index] = entry.callback;
    flags_[index] = entry.flags;
    extras_[index] = entry.extra;
    saved_[index] = entry.saved;
}

void HookTable::Clear(int32_t index) { Set(index, HookEntry{}); }

bool HookTable::Grow(int32_t count) {
    const int32_t capacity = (count + kGrowthStep - 1) / kGrowthStep * kGrowthStep;
    // All six arrays grow together or none does, so a failure leaves the table as it was.
    auto* windows = GrowArray(windows_, used_, capacity);
    auto* messages = GrowArray(messages_, used_, capacity);
    auto* callbacks = GrowArray(callbacks_, used_, capacity);
    auto* flags = GrowArray(flags_, used_, capacity);
    auto* extras = GrowArray(extras_, used_, capacity);
    auto* saved = GrowArray(saved_, used_, capacity);
    if (!windows || !messages || !callbacks || !flags || !extras || !saved) {
        std::free(windows);
        std::free(messages);
        std::free(callbacks);
        std::free(flags);
        std::free(extras);
        std::free(saved);
        return false;
    }
    std::free(windows_);
    std::free(messages_);
    std::free(callbacks_);
    std::free(flags_);
    std::free(extras_);
    std::free(saved_);
    windows_ = windows;
    messages_ = messages;
    callbacks_ = callbacks;
    flags_ = flags;
    extras_ = extras;
    saved_ = saved;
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
    other.windows_ = windows_;
    other.messages_ = messages_;
    other.callbacks_ = callbacks_;
    other.flags_ = flags_;
    other.extras_ = extras_;
    other.saved_ = saved_;
    other.used_ = used_;
    other.capacity_ = capacity_;
    other.live_ = live_;
    windows_ = nullptr;
    messages_ = nullptr;
    callbacks_ = nullptr;
    flags_ = nullptr;
    extras_ = nullptr;
    saved_ = nullptr;
    used_ = capacity_ = live_ = 0;
}

void HookTable::Release() {
    std::free(windows_);
    std::free(messages_);
    std::free(callbacks_);
    std::free(flags_);
    std::free(extras_);
    std::free(saved_);
    windows_ = nullptr;
    messages_ = nullptr;
    callbacks_ = nullptr;
    flags_ = nullptr;
    extras_ = nullptr;
    saved_ = nullptr;
    used_ = capacity_ = live_ = 0;
}

HookTable& Table() {
    // Never destroyed: the library's unload routine empties it, and a static destructor running after that
    // (or before a late message) must not find freed arrays.
    static HookTable* table = new HookTable;
    return *table;
}

}  // namespace korvane::hooks
