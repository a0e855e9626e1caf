/*
 * The Xing MP3 encoder's class server (xingmp3.so in the library folder): its class factory, found by the
 * class's name, and the encoder interface.
 *
 * Objects are records whose first member points to their method table; every method takes the object first.
 * The first three methods of every interface are QueryInterface, AddRef and Release. Interfaces and classes
 * are named by their identifier texts. Methods answer a result code: XING_S_OK, XING_S_FALSE or a negative
 * failure code; none raises.
 */
#ifndef QUORVEL_XING_INTERFACE_H
#define QUORVEL_XING_INTERFACE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define XING_EXPORT __attribute__((visibility("default")))

typedef int32_t XingResult;

#define XING_S_OK 0
#define XING_S_FALSE 1
#define XING_E_NOTIMPL ((XingResult)0x80004001)
#define XING_E_NOINTERFACE ((XingResult)0x80004002)
#define XING_E_POINTER ((XingResult)0x80004003)
#define XING_E_FAIL ((XingResult)0x80004005)
#define XING_E_UNEXPECTED ((XingResult)0x8000FFFF)
#define XING_E_OUTOFMEMORY ((XingResult)0x8007000E)
#define XING_E_INVALIDARG ((XingResult)0x80070057)
#define XING_CLASS_E_NOAGGREGATION ((XingResult)0x80040110)
#define XING_CLASS_E_CLASSNOTAVAILABLE ((XingResult)0x80040111)
#define XING_FAILED(result) ((result) < 0)

#define XING_SERVER_LIBRARY "xingmp3.so"
#define XING_ENCODER_CLASS "{6C070D16-8613-11D2-B83E-00104B949D14}"
#define XING_ENCODER_INTERFACE "{6C070D15-8613-11D2-B83E-00104B949D14}"
#define XING_UNKNOWN_INTERFACE "{00000000-0000-0000-C000-000000000046}"
#define XING_CLASS_FACTORY_INTERFACE "{00000001-0000-0000-C000-000000000046}"

/* Every object: a pointer to its method table. */
typedef struct XingObject {
    const void* Methods;
} XingObject;

typedef struct XingUnknownMethods {
    XingResult (*QueryInterface)(XingObject* self, const char* interfaceId, void** object);
    uint32_t (*AddRef)(XingObject* self);
    uint32_t (*Release)(XingObject* self);
} XingUnknownMethods;

typedef struct XingClassFactoryMethods {
    XingResult (*QueryInterface)(XingObject* self, const char* interfaceId, void** object);
    uint32_t (*AddRef)(XingObject* self);
    uint32_t (*Release)(XingObject* self);
    /* `outer` must be 0: the encoder is not aggregated. */
    XingResult (*CreateInstance)(XingObject* self, XingObject* outer, const char* interfaceId, void** object);
    XingResult (*LockServer)(XingObject* self, int32_t lock);
} XingClassFactoryMethods;

/* The encoder. PCM is little-endian interleaved: signed 16-bit, or unsigned 8-bit when one byte a sample is
 * set. Configuration calls take effect at BeginStream. */
typedef struct XingEncoderMethods {
    XingResult (*QueryInterface)(XingObject* self, const char* interfaceId, void** object);
    uint32_t (*AddRef)(XingObject* self);
    uint32_t (*Release)(XingObject* self);
    /* The automation part of the interface: no type information is offered (XING_E_NOTIMPL). */
    XingResult (*GetTypeInfoCount)(XingObject* self, uint32_t* count);
    XingResult (*GetTypeInfo)(XingObject* self, uint32_t index, uint32_t locale, void** info);
    XingResult (*GetIDsOfNames)(XingObject* self, const void* interfaceId, void* names, uint32_t count, uint32_t locale,
                                int32_t* ids);
    XingResult (*Invoke)(XingObject* self, int32_t id, const void* interfaceId, uint32_t locale, uint16_t flags,
                         void* parameters, void* result, void* exception, uint32_t* argumentError);

    /* 1 */ XingResult (*ResetEncoder)(XingObject* self); /* every setting back to its default, no stream */
    /* 2 */ XingResult (*SetChannelMode)(XingObject* self, int32_t mode); /* 0 stereo, 1 joint, 2 dual, 3 mono */
    /* 3 */ XingResult (*Unused03)(XingObject* self);
    /* 4 */ XingResult (*Unused04)(XingObject* self);
    /* 5 */ XingResult (*SetInputSampleRate)(XingObject* self, int32_t rate);
    /* 6 */ XingResult (*SetEncodeQuality)(XingObject* self, int32_t level); /* 0 fastest .. 4 best */
    /* 7 */ XingResult (*Unused07)(XingObject* self);
    /* 8 */ XingResult (*Unused08)(XingObject* self);
    /* 9 */ XingResult (*SetInputFormatTag)(XingObject* self, int32_t tag); /* 1: PCM, the only one */
    /* 10: starts the stream; `blockBytes` receives the input bytes one EncodeBlock call takes. The title is
     * not written into the stream: tags are the suite's business. */
    XingResult (*BeginStream)(XingObject* self, const char* title, int32_t* blockBytes);
    /* 11 */ XingResult (*SetInputBytesPerSample)(XingObject* self, int32_t bytes); /* 1 or 2 */
    /* 12: encodes up to one block; `inputBytes` in: bytes given, out: bytes taken (whole frames).
     * `output` holds at least 10 block sizes. */
    XingResult (*EncodeBlock)(XingObject* self, const uint8_t* input, uint8_t* output, int32_t* inputBytes,
                              int32_t* outputBytes);
    /* 13: drains the encoder; `output` holds at least 10 block sizes. */
    XingResult (*FinishStream)(XingObject* self, uint8_t* output, int32_t* outputBytes);
    /* 14 */ XingResult (*SetInputChannels)(XingObject* self, int32_t channels); /* 1 or 2 */
    /* 15 */ XingResult (*Unused15)(XingObject* self);
    /* 16 */ XingResult (*Unused16)(XingObject* self);
    /* 17 */ XingResult (*Unused17)(XingObject* self);
    /* 18 */ XingResult (*Unused18)(XingObject* self);
    /* 19 */ XingResult (*Unused19)(XingObject* self);
    /* 20 */ XingResult (*Unused20)(XingObject* self);
    /* 21 */ XingResult (*Unused21)(XingObject* self);
    /* 22 */ XingResult (*Unused22)(XingObject* self);
    /* 23 */ XingResult (*Unused23)(XingObject* self);
    /* 24 */ XingResult (*Unused24)(XingObject* self);
    /* 25 */ XingResult (*Unused25)(XingObject* self);
    /* 26 */ XingResult (*Unused26)(XingObject* self);
    /* 27: XING_S_OK when this encoder can be used, XING_S_FALSE when not. `reserved` is 0. */
    XingResult (*QueryUsable)(XingObject* self, int32_t reserved);
    /* 28 */ XingResult (*SetBitReservoir)(XingObject* self, int32_t enabled);
    /* 29 */ XingResult (*SetCopyright)(XingObject* self, int32_t copyright);
    /* 30 */ XingResult (*SetVbrQuality)(XingObject* self, int32_t quality); /* 10 smallest .. 100 best */
    /* 31 */ XingResult (*SetVbr)(XingObject* self, int32_t enabled, int32_t reserved);
    /* 32: writes the VBR header of the finished stream into the start of the file at `path`. */
    XingResult (*WriteVbrHeader)(XingObject* self, const char* path);
    /* 33 */ XingResult (*SetOriginal)(XingObject* self, int32_t original);
    /* 34 */ XingResult (*SetBitrateKbps)(XingObject* self, int32_t kbps); /* with VBR the lowest */
    /* 35 */ XingResult (*SetOutputSampleRate)(XingObject* self, int32_t rate);
    /* 36 */ XingResult (*Unused36)(XingObject* self);
    /* 37 */ XingResult (*SetEmphasis)(XingObject* self, int32_t emphasis); /* 0: none, the only one */
} XingEncoderMethods;

/* The class factory of `classId`, as interface `interfaceId`. */
XING_EXPORT XingResult DllGetClassObject(const char* classId, const char* interfaceId, void** object);
/* XING_S_OK when no object or lock is alive. */
XING_EXPORT XingResult DllCanUnloadNow(void);
/* Which library really does the encoding, with its version. */
XING_EXPORT const char* XingServerDescription(void);

typedef XingResult (*XingGetClassObjectProc)(const char*, const char*, void**);

#ifdef __cplusplus
}
#endif

#endif /* QUORVEL_XING_INTERFACE_H */
