#pragma once
// Windows as the message layer sees them: a window is a small record whose procedure receives its messages,
// and its id is the record's address. Subclassing a window means replacing its procedure; because the id
// leads to the procedure slot directly, the native library and the program share windows without sharing a
// registry. A desktop event filter creates the records and translates toolkit events into the messages below.
//
// A window id is valid from CreateWindowRecord until DestroyWindowRecord. Destroying a window first sends it
// NcDestroy through its current procedure, so whoever subclassed it can let go before the id dies.

#include <cstdint>

namespace quorvel {

using WindowId = std::intptr_t;  // 0 is "no window"
using WindowProcedure = std::intptr_t (*)(WindowId window, std::uint32_t message, std::intptr_t wParam,
                                          std::intptr_t lParam);

// The messages the layer carries, with the numbers callers of the native library know them by.
namespace WindowMessage {
constexpr std::uint32_t Destroy = 0x0002;
constexpr std::uint32_t SetFocus = 0x0007;
constexpr std::uint32_t KillFocus = 0x0008;
constexpr std::uint32_t Paint = 0x000F;
constexpr std::uint32_t MouseActivate = 0x0021;
constexpr std::uint32_t NcDestroy = 0x0082;
constexpr std::uint32_t Command = 0x0111;
constexpr std::uint32_t Timer = 0x0113;
constexpr std::uint32_t MouseMove = 0x0200;
constexpr std::uint32_t LeftButtonDown = 0x0201;
constexpr std::uint32_t LeftButtonUp = 0x0202;
constexpr std::uint32_t RightButtonDown = 0x0204;
constexpr std::uint32_t RightButtonUp = 0x0205;
constexpr std::uint32_t MouseLeave = 0x02A3;
}  // namespace WindowMessage

// Notification codes carried in the high word of a Command message's wParam.
constexpr std::uint32_t kComboCloseUp = 8;

struct WindowRecord {
    std::uint32_t magic;
    WindowProcedure procedure;
    void* owner;  // what the creator attaches (the desktop side keeps its widget here)
};

// A new window with its own procedure. 0 when memory is short.
WindowId CreateWindowRecord(WindowProcedure procedure, void* owner);
// Sends NcDestroy through the current procedure, then releases the record.
void DestroyWindowRecord(WindowId window);
bool IsWindowRecord(WindowId window);
void* WindowOwner(WindowId window);

WindowProcedure GetWindowProcedure(WindowId window);
// Installs a new procedure and returns the one it replaces (null for an invalid window).
WindowProcedure SetWindowProcedure(WindowId window, WindowProcedure procedure);

// Runs the window's current procedure; 0 for an invalid window.
std::intptr_t SendWindowMessage(WindowId window, std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam);
// Runs a given procedure (a saved one); 0 when there is none.
std::intptr_t CallWindowProcedure(WindowProcedure procedure, WindowId window, std::uint32_t message,
                                  std::intptr_t wParam, std::intptr_t lParam);

constexpr std::intptr_t MakeLongParam(int low, int high) {
    return static_cast<std::intptr_t>(static_cast<std::uint32_t>((static_cast<std::uint32_t>(high) << 16) |
                                                                 (static_cast<std::uint32_t>(low) & 0xFFFF)));
}
constexpr int LowWord(std::intptr_t value) { return static_cast<std::int16_t>(value & 0xFFFF); }
constexpr int HighWord(std::intptr_t value) { return static_cast<std::int16_t>((value >> 16) & 0xFFFF); }

}  // namespace quorvel
