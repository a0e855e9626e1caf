#include "shell/options/EncoderPresence.h"

#include "companions/av/WmaWriterInterface.h"
#include "os/Module.h"

namespace quorvel {
namespace {

constexpr char kWmaLibrary[] = "wmaudsdk.dll";

// The writer library stays loaded once found: the page asks it about every bit rate it offers.
WMAudioCheckOutputFormatProc WmaCheck() {
    static const WMAudioCheckOutputFormatProc check = [] {
        void* module = LoadModule(kWmaLibrary);
        return module ? reinterpret_cast<WMAudioCheckOutputFormatProc>(ModuleSymbol(module, "WMAudioCheckOutputFormat"))
                      : nullptr;
    }();
    return check;
}

}  // namespace

bool WmaCanEncode(int bitRate, int sampleRate, int channels) {
    const WMAudioCheckOutputFormatProc check = WmaCheck();
    return check && check(bitRate, sampleRate, channels) == WMAUDIO_OK;
}

}  // namespace quorvel
