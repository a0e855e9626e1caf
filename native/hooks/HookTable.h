#pragma once
// The hook table: one array of entries. An entry whose window is 0 is a hole and is reused. The array grows in
// steps of 100 entries; new entries are zero.

#include <cstdint>

#include "KorvaneACM.h"
#include "os/WindowMessages.h"

namespace korvane::hooks {

constexpr int32_t kGrowthStep = 100;

struct HookEntry {
    intptr_t window = 0;
    uint32_t message = 0;
    MessageHookCallback callback = nullptr;
    int32_t flags = 0;
    intptr_t extra = 0;
    quorvel::WindowProcedure saved = nullptr;
};

class HookTable {
public:
    HookTable() = default;
    ~HookTable() { Release(); }
    HookTable(const HookTable&) = delete;
    HookTable& operator=(const HookTable&) = delete;

    int32_t Used() const { return used_; }
    int32_t Capacity() const { return capacity_; }
    int32_t Live() const { return live_; }

    HookEntry At(int32_t index) const;
    void Set(int32_t index, const HookEntry& entry);
    void Clear(int32_t index);
    // Makes room for one more entry at the high-water mark. False when memory is short (nothing changes).
    bool Append(const HookEntry& entry);
    void AddLive(int32_t delta) { live_ += delta; }
    // Hands the whole table over (for releasing it while its entries are told) and leaves this one empty.
    void MoveTo(HookTable& other);
    void Release();

private:
    bool Grow(int32_t count);

    HookEntry* entries_ = nullptr;
    int32_t used_ = 0;
    int32_t capacity_ = 0;
    int32_t live_ = 0;
};

// The library's one table.
HookTable& Table();

}  // namespace korvane::hooks
