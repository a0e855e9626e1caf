#include "shell/options/EncoderPresence.h"

#include "KorvaneACM.h"
#include "companions/av/WmaWriterInterface.h"
#include "os/Module.h"

namespace quorvel {
namespace {

constexpr char kWmaLibrary[] = "wmaudsdk.dll";
constexpr char kXingLibrary[] = "xingmp3.dll";

// The writer library stays loaded once found: the page asks it about every bit rate it offers.
WMAudioCheckOutputFormatProc WmaCheck() {
    static const WMAudioCheckOutputFormatProc check = [] {
        void* module = LoadModule(kWmaLibrary);
        return module ? reinterpret_cast<WMAudioCheckOutputFormatProc>(ModuleSymbol(module, "WMAudioCheckOutputFormat"))
                      : nullptr;
    }();
    return check;
}

std::string LibraryPath(const char* name) { return LibraryFolder() + "/" + ModuleFileName(name); }

}  // namespace

bool ValidatePlugIn(const QString& name) {
    if (name == QLatin1String("MSAudio"))
        return Korvane_TestPlugIn(LibraryPath(kWmaLibrary).c_str(), KORVANE_TEST_EXPORTS_WRITER) != 0;
    if (name == QLatin1String("Xing"))
        return Korvane_TestPlugIn(LibraryPath(kXingLibrary).c_str(), KORVANE_TEST_XING_SERVER) != 0;
    return false;
}

bool WmaCanEncode(int bitRate, int sampleRate, int channels) {
    const WMAudioCheckOutputFormatProc check = WmaCheck();
    return check && check(bitRate, sampleRate, channels) == WMAUDIO_OK;
}

}  // namespace quorvel
