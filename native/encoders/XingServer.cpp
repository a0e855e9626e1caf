#include "XingServer.h"

#include "os/Module.h"

namespace korvane {

XingResult CreateXingEncoder(XingEncoderHandle* handle) {
    *handle = XingEncoderHandle{};
    void* module = quorvel::LoadModule(XING_SERVER_LIBRARY);
    if (!module) return XING_CLASS_E_CLASSNOTAVAILABLE;
    auto getClassObject = reinterpret_cast<XingGetClassObjectProc>(quorvel::ModuleSymbol(module, "DllGetClassObject"));
    if (!getClassObject) {
        quorvel::UnloadModule(module);
        return XING_CLASS_E_CLASSNOTAVAILABLE;
    }
    void* factory = nullptr;
    XingResult result = getClassObject(XING_ENCODER_CLASS, XING_CLASS_FACTORY_INTERFACE, &factory);
    if (XING_FAILED(result) || !factory) {
        quorvel::UnloadModule(module);
        return XING_FAILED(result) ? result : XING_E_FAIL;
    }
    auto* factoryObject = static_cast<XingObject*>(factory);
    const auto* factoryMethods = static_cast<const XingClassFactoryMethods*>(factoryObject->Methods);
    void* unknown = nullptr;
    result = factoryMethods->CreateInstance(factoryObject, nullptr, XING_UNKNOWN_INTERFACE, &unknown);
    factoryMethods->Release(factoryObject);
    if (XING_FAILED(result) || !unknown) {
        quorvel::UnloadModule(module);
        return XING_FAILED(result) ? result : XING_E_FAIL;
    }
    // An in-process object runs as soon as it exists; there is no separate step to start it.
    auto* unknownObject = static_cast<XingObject*>(unknown);
    const auto* unknownMethods = static_cast<const XingUnknownMethods*>(unknownObject->Methods);
    void* encoder = nullptr;
    result = unknownMethods->QueryInterface(unknownObject, XING_ENCODER_INTERFACE, &encoder);
    unknownMethods->Release(unknownObject);
    if (XING_FAILED(result) || !encoder) {
        quorvel::UnloadModule(module);
        return XING_FAILED(result) ? result : XING_E_FAIL;
    }
    handle->Module = module;
    handle->Object = static_cast<XingObject*>(encoder);
    return XING_S_OK;
}

void ReleaseXingEncoder(XingEncoderHandle* handle) {
    if (handle->Object) handle->Methods()->Release(handle->Object);
    quorvel::UnloadModule(handle->Module);
    *handle = XingEncoderHandle{};
}

bool XingServerUsable() {
    XingEncoderHandle handle;
    if (CreateXingEncoder(&handle) != XING_S_OK) return false;
    const bool usable = !XING_FAILED(handle.Methods()->ResetEncoder(handle.Object)) &&
                        handle.Methods()->QueryUsable(handle.Object, 0) == XING_S_OK;
    ReleaseXingEncoder(&handle);
    return usable;
}

}  // namespace korvane
