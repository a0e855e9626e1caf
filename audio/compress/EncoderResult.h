#pragma once
// The answer of every in-process encoder, and the text the driver shows for it.

#include <QString>

namespace quorvel {

enum EncoderResultCode : int {
    kEncoderOk = 0,
    kEncoderInvalidFormat = 1,
    kEncoderInvalidFormat2 = 2,
    kEncoderHandles = 3,
    kEncoderHandles2 = 4,
    kEncoderInitFailed = 100,
    kEncoderFormatNotSupported = 101,
    kEncoderProcessingFailed = 102,
    kEncoderUserAbort = 103,
    // The output had no room: a full disk, a quota or a file-size limit. Told as a rip tells it.
    kEncoderOutputFull = 104,
};

// The text id of a result's message; 0 for success and for a stop (which is only logged).
int EncoderResultTextId(int code);

}  // namespace quorvel
