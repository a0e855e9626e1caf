// A stand-in for "gogo.dll" that only the tests load: each entry point records its call and answers a value
// derived from its arguments, so a test sees that arguments and results pass through unchanged. Built without
// MPGE_getUnitStates as the incomplete library.
#include <cstdint>
#include <cstring>

#define GOGO_DOUBLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Calls {
    uint32_t InitializeWork, SetConfigure, GetConfigure, DetectConfigure, ProcessFrame, CloseCoder, EndCoder,
        GetVersion, GetUnitStates;
    uint32_t LastMode;
    uintptr_t LastValue1, LastValue2;
};
Calls gCalls;
// The end call answers this once, then 0, so a test can see that a refused end keeps the library loaded.
uint32_t gEndAnswer = 0;

}  // namespace

GOGO_DOUBLE_EXPORT const Calls* GogoDoubleCalls() { return &gCalls; }
GOGO_DOUBLE_EXPORT void GogoDoubleAnswerEnd(uint32_t answer) { gEndAnswer = answer; }

GOGO_DOUBLE_EXPORT uint32_t MPGE_initializeWork() { return ++gCalls.InitializeWork, 0; }
GOGO_DOUBLE_EXPORT uint32_t MPGE_setConfigure(uint32_t mode, uintptr_t value1, uintptr_t value2) {
    ++gCalls.SetConfigure;
    gCalls.LastMode = mode;
    gCalls.LastValue1 = value1;
    gCalls.LastValue2 = value2;
    return mode + 1000;
}
GOGO_DOUBLE_EXPORT uint32_t MPGE_getConfigure(uint32_t mode, void* value) {
    ++gCalls.GetConfigure;
    if (value) std::memcpy(value, &mode, sizeof mode);
    return 0;
}
GOGO_DOUBLE_EXPORT uint32_t MPGE_detectConfigure() { return ++gCalls.DetectConfigure, 0; }
GOGO_DOUBLE_EXPORT uint32_t MPGE_processFrame() { return ++gCalls.ProcessFrame, 2; }
GOGO_DOUBLE_EXPORT uint32_t MPGE_closeCoder() { return ++gCalls.CloseCoder, 0; }
GOGO_DOUBLE_EXPORT uint32_t MPGE_endCoder() {
    ++gCalls.EndCoder;
    const uint32_t answer = gEndAnswer;
    gEndAnswer = 0;
    return answer;
}
GOGO_DOUBLE_EXPORT uint32_t MPGE_getVersion(uint32_t* version, char* text) {
    ++gCalls.GetVersion;
    if (version) *version = 299;
    static constexpr char kVersionText[] = "test double";
    if (text) std::memcpy(text, kVersionText, sizeof kVersionText);
    return 0;
}
#ifndef GOGO_DOUBLE_INCOMPLETE
GOGO_DOUBLE_EXPORT uint32_t MPGE_getUnitStates(uint32_t* units) {
    ++gCalls.GetUnitStates;
    if (units) *units = 7;
    return 0;
}
#endif
