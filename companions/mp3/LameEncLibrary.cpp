// lame_enc.so: MP3 at constant or variable bit rate, with the VBR header.
#include "BladeInterface.h"
#include "Mp3BladeStreams.h"

using namespace quorvel::mp3;

extern "C" {

// The Full flavour makes the LAME configuration kind, and with it VBR, available here.
uint32_t beInitStream(BladeConfig* config, uint32_t* samplesPerChunk, uint32_t* outputBufferSize, BladeStream* stream) {
    return InitMp3Stream(BladeFlavour::Full, config, samplesPerChunk, outputBufferSize, stream);
}
uint32_t beEncodeChunk(BladeStream stream, uint32_t samples, const int16_t* pcm, uint8_t* output,
                       uint32_t* outputBytes) {
    return Mp3Streams().EncodeChunk(stream, samples, pcm, output, outputBytes);
}
// Ends the encoding and delivers the last bytes, but keeps the handle: beWriteVBRHeader still
// needs the encoder.
uint32_t beDeinitStream(BladeStream stream, uint8_t* output, uint32_t* outputBytes) {
    return Mp3Streams().Finish(stream, output, outputBytes);
}
uint32_t beCloseStream(BladeStream stream) { return Mp3Streams().Close(stream); }
void beVersion(BladeVersionRecord* version) { Mp3Version(version); }
// Takes no handle and works on the stream finished last, so call it after beDeinitStream and
// before beCloseStream.
uint32_t beWriteVBRHeader(const char* path) { return WriteVbrHeader(path); }
const char* beDescription(void) { return Mp3Description(); }

}  // extern "C"
