#pragma once
// The Xing encoder's class server: its object is made through the class factory the server library hands
// out for the class's name. The library stays loaded while one of its objects lives.

#include <cstdint>

#include "XingInterface.h"

namespace korvane {

struct XingEncoderHandle {
    void* Module = nullptr;
    XingObject* Object = nullptr;
    const XingEncoderMethods* Methods() const { return static_cast<const XingEncoderMethods*>(Object->Methods); }
};

// Creates an encoder object: XING_S_OK, or the failure code of the step that failed.
XingResult CreateXingEncoder(XingEncoderHandle* handle);
// Releases the object and unloads the server library.
void ReleaseXingEncoder(XingEncoderHandle* handle);
// A fresh object can be made, reset, and says it is usable; it is released again.
bool XingServerUsable();

}  // namespace korvane
