/*
 * Turns an encoder's result code into the id of the text shown for it, with paired codes sharing
 * one text and 0 standing for nothing to show.
 */
#include "audio/compress/EncoderResult.h"

namespace quorvel {

int EncoderResultTextId(int code) {
    switch (code) {
        case kEncoderInvalidFormat:
        case kEncoderInvalidFormat2:
            return 1206;
        case kEncoderHandles:
        case kEncoderHandles2:
            return 1207;
        case kEncoderInitFailed:
            return 1205;
        case kEncoderFormatNotSupported:
            return 1203;
        case kEncoderProcessingFailed:
            return 1204;
        case kEncoderOutputFull:
            return 1539;
        default:
            return 0;
    }
}

}  // namespace quorvel
