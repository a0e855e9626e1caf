// xingmp3.so: the class factory of the Xing encoder class and the server's exports.
#include <string>

#include "XingEncoderObject.h"
#include "os/QuorvelVersion.h"

using namespace quorvel::xing;

namespace {

// The factory is a single static object; its references only count locks on the server.
XingResult FactoryQueryInterface(XingObject* self, const char* id, void** object) {
    if (!object) return XING_E_POINTER;
    *object = nullptr;
    if (!SameId(id, XING_UNKNOWN_INTERFACE) && !SameId(id, XING_CLASS_FACTORY_INTERFACE)) return XING_E_NOINTERFACE;
    *object = self;
    return XING_S_OK;
}
// The factory is static and never freed, so both counts are constants and nothing is tracked here.
// What DllCanUnloadNow looks at is LiveCount, which LockServer moves.
uint32_t FactoryAddRef(XingObject*) { return 2; }
uint32_t FactoryRelease(XingObject*) { return 1; }

XingResult CreateInstance(XingObject*, XingObject* outer, const char* id, void** object) {
    if (!object) return XING_E_POINTER;
    *object = nullptr;
    if (outer) return XING_CLASS_E_NOAGGREGATION;
    EncoderObject* encoder = NewEncoderObject();
    if (!encoder) return XING_E_OUTOFMEMORY;
    auto* header = &encoder->Header;
    const auto* methods = static_cast<const XingEncoderMethods*>(header->Methods);
    // The new object already holds one reference. When QueryInterface succeeds the count goes 1,
    // 2, 1; when the id is refused no reference is added, so the Release below gives up the only
    // one. The header must not be used after that, which is why the result is kept first.
    const XingResult result = methods->QueryInterface(header, id, object);
    methods->Release(header);  // the caller's reference is the one QueryInterface added
    return result;
}

XingResult LockServer(XingObject*, int32_t lock) {
    // Any non-zero value adds a lock and zero takes one away, so a host must pair its calls to
    // bring the count back to 0.
    LiveCount() += lock ? 1 : -1;
    return XING_S_OK;
}

const XingClassFactoryMethods kFactoryMethods = {FactoryQueryInterface, FactoryAddRef, FactoryRelease, CreateInstance,
                                                 LockServer};
XingObject kFactory = {&kFactoryMethods};

}  // namespace

extern "C" {

XingResult DllGetClassObject(const char* classId, const char* interfaceId, void** object) {
    if (!object) return XING_E_POINTER;
    *object = nullptr;
    // The class is checked before the interface, so a wrong class answers
    // XING_CLASS_E_CLASSNOTAVAILABLE even if the interface is unknown too.
    if (!SameId(classId, XING_ENCODER_CLASS)) return XING_CLASS_E_CLASSNOTAVAILABLE;
    return FactoryQueryInterface(&kFactory, interfaceId, object);
}

XingResult DllCanUnloadNow(void) { return LiveCount() == 0 ? XING_S_OK : XING_S_FALSE; }

const char* XingServerDescription(void) {
    // Built once, at the first call; the static string keeps the returned pointer valid, and the
    // caller must not free it.
    static const std::string text = std::string(QUORVEL_PRODUCT_NAME " Xing MP3 encoder " QUORVEL_VERSION_TEXT " (") +
                                    quorvel::mp3::LibraryText() + ")";
    return text.c_str();
}

}  // extern "C"
