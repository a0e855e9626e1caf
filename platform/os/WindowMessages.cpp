/*
 * Keeps windows as heap records and routes messages to whatever procedure a record holds at that
 * moment. The other functions reach a record through RecordOf, which turns an id back into a
 * pointer and checks its magic word. Sending looks the procedure up and hands it to
 * CallWindowProcedure, which a subclass can also call directly with the procedure it replaced.
 */
#include "os/WindowMessages.h"

#include <new>

namespace quorvel {

namespace {

constexpr std::uint32_t kLiveMagic = 0x574E4457;  // "WDNW"
constexpr std::uint32_t kDeadMagic = 0;

WindowRecord* RecordOf(WindowId window) {
    auto* record = reinterpret_cast<WindowRecord*>(window);
    return record && record->magic == kLiveMagic ? record : nullptr;
}

}  // namespace

WindowId CreateWindowRecord(WindowProcedure procedure, void* owner) {
    auto* record = new (std::nothrow) WindowRecord{kLiveMagic, procedure, owner};
    return reinterpret_cast<WindowId>(record);
}

void DestroyWindowRecord(WindowId window) {
    WindowRecord* record = RecordOf(window);
    if (!record) return;
    // This must come while the magic is still live: the procedure can then still read the owner or
    // put back an earlier procedure from inside the call.
    SendWindowMessage(window, WindowMessage::NcDestroy, 0, 0);
    record->magic = kDeadMagic;
    delete record;
}

bool IsWindowRecord(WindowId window) { return RecordOf(window) != nullptr; }

void* WindowOwner(WindowId window) {
    WindowRecord* record = RecordOf(window);
    return record ? record->owner : nullptr;
}

WindowProcedure GetWindowProcedure(WindowId window) {
    WindowRecord* record = RecordOf(window);
    return record ? record->procedure : nullptr;
}

WindowProcedure SetWindowProcedure(WindowId window, WindowProcedure procedure) {
    WindowRecord* record = RecordOf(window);
    if (!record) return nullptr;
    WindowProcedure previous = record->procedure;
    record->procedure = procedure;
    return previous;
}

std::intptr_t SendWindowMessage(WindowId window, std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) {
    // An invalid window yields a null procedure here, which CallWindowProcedure answers with 0.
    return CallWindowProcedure(GetWindowProcedure(window), window, message, wParam, lParam);
}

std::intptr_t CallWindowProcedure(WindowProcedure procedure, WindowId window, std::uint32_t message,
                                  std::intptr_t wParam, std::intptr_t lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

}  // namespace quorvel
