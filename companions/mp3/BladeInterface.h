/*
 * The stream interface of the suite's block encoder libraries: "BladeEnc.DLL" (bladeenc.so, CBR MP3),
 * "lame_enc.dll" (lame_enc.so, MP3 with VBR and its header) and "Vorb_enc.dll" (vorb_enc.so, Ogg Vorbis).
 * The native library loads them by name and resolves these entry points; nothing else is shared.
 *
 * Contracts that hold for every library:
 *  - PCM handed in is signed 16-bit little-endian, channels interleaved. A sample count counts the samples of
 *    all channels, so a stereo frame is two samples.
 *  - beInitStream answers how many samples one beEncodeChunk takes and how large an output buffer must be.
 *    beEncodeChunk and beDeinitStream never write more than that size; bytes the encoder has produced beyond it
 *    wait inside the stream for the next call.
 *  - Every function answers BLADE_OK or one of the BLADE_ERR_ codes and never raises.
 *  - A stream lives from beInitStream to beCloseStream; beDeinitStream finishes the data and may be followed
 *    only by beWriteVBRHeader and beCloseStream.
 */
#ifndef QUORVEL_BLADE_INTERFACE_H
#define QUORVEL_BLADE_INTERFACE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BLADE_EXPORT __attribute__((visibility("default")))

/* Results */
#define BLADE_OK 0
#define BLADE_ERR_INVALID_FORMAT 1            /* a configuration kind this library does not take */
#define BLADE_ERR_INVALID_FORMAT_PARAMETERS 2 /* rate, mode, bit rate or quality refused */
#define BLADE_ERR_NO_MORE_HANDLES 3
#define BLADE_ERR_INVALID_HANDLE 4
#define BLADE_ERR_BUFFER_TOO_SMALL 5 /* the finished stream does not fit the output buffer */
#define BLADE_ERR_ENCODER 6          /* the codec library refused the data */
#define BLADE_ERR_WRITE 7            /* the VBR header could not be written */

/* Configuration kinds */
#define BLADE_CONFIG_MP3 0
#define BLADE_CONFIG_LAME 256
#define BLADE_CONFIG_VORBIS 512

/* Channel modes (MP3 and LAME kinds). Mono takes one channel of PCM, every other mode two. */
#define BLADE_MODE_STEREO 0
#define BLADE_MODE_JOINT_STEREO 1
#define BLADE_MODE_DUAL_CHANNEL 2
#define BLADE_MODE_MONO 3

/* Quality presets of the LAME kind */
#define BLADE_PRESET_NORMAL 0
#define BLADE_PRESET_LOW 1
#define BLADE_PRESET_HIGH 2
#define BLADE_PRESET_BEST 3

#define BLADE_LAME_STRUCT_VERSION 1
#define BLADE_CONFIG_SIZE 331
#define BLADE_HOME_PAGE_SIZE 257

#pragma pack(push, 1)

/* Kind 0: constant bit rate MP3. */
typedef struct BladeMp3Config {
    uint32_t SampleRate;
    uint8_t Mode;
    uint16_t Bitrate; /* kbit/s */
    int32_t Private;
    int32_t CRC;
    int32_t Copyright;
    int32_t Original;
} BladeMp3Config;

/* Kind 256: MP3 with variable bit rate and quality presets. */
typedef struct BladeLameConfig {
    uint32_t StructVersion; /* BLADE_LAME_STRUCT_VERSION */
    uint32_t StructSize;    /* BLADE_CONFIG_SIZE */
    uint32_t SampleRate;
    uint32_t ResampleRate; /* 0: the stream's rate is the input's */
    int32_t Mode;
    uint32_t Bitrate;    /* kbit/s; the lowest with VBR */
    uint32_t MaxBitrate; /* kbit/s, VBR only; 0 lets the encoder choose */
    int32_t Preset;
    uint32_t MpegVersion; /* 1 or 2, 0 unknown: informative, the rate decides */
    uint32_t PsyModel;
    uint32_t Emphasis;
    /* Inverted on this kind: 0 sets the frames' private bit, nonzero leaves it clear. The native library has
     * always handed the flag over negated, so the library takes it back the same way. */
    int32_t Private;
    int32_t CRC;
    int32_t Copyright;
    int32_t Original;
    int32_t WriteVBRHeader;
    int32_t EnableVBR;
    int32_t VBRQuality; /* 0 best .. 9 smallest */
} BladeLameConfig;

/* Kind 512: Ogg Vorbis. Texts are UTF-8 or 0 and become the stream's TITLE, ALBUM and ARTIST comments. */
typedef struct BladeVorbisConfig {
    uint32_t Reserved0;
    uint32_t Channels;
    uint32_t SampleRate;
    const char* Title;
    const char* Reserved1;
    const char* Album;
    const char* Artist;
    uint32_t Reserved2[6];
    int32_t Quality; /* 1 the best .. 10 the smallest */
} BladeVorbisConfig;

typedef struct BladeConfig {
    uint32_t Kind;
    union {
        BladeMp3Config Mp3;
        BladeLameConfig Lame;
        BladeVorbisConfig Vorbis;
        uint8_t Area[BLADE_CONFIG_SIZE - 4];
    } Format;
} BladeConfig;

/* The library's version: interface (DLL) version, engine version, release date, home page. */
typedef struct BladeVersionRecord {
    uint8_t DLLMajorVersion;
    uint8_t DLLMinorVersion;
    uint8_t MajorVersion;
    uint8_t MinorVersion;
    uint8_t Day;
    uint8_t Month;
    uint16_t Year;
    char HomePage[BLADE_HOME_PAGE_SIZE];
} BladeVersionRecord;

#pragma pack(pop)

typedef uintptr_t BladeStream;

BLADE_EXPORT uint32_t beInitStream(BladeConfig* config, uint32_t* samplesPerChunk, uint32_t* outputBufferSize,
                                   BladeStream* stream);
/* Encodes `samples` samples (fewer than a chunk only for the last call). */
BLADE_EXPORT uint32_t beEncodeChunk(BladeStream stream, uint32_t samples, const int16_t* pcm, uint8_t* output,
                                    uint32_t* outputBytes);
/* Drains the encoder: the stream's last bytes. */
BLADE_EXPORT uint32_t beDeinitStream(BladeStream stream, uint8_t* output, uint32_t* outputBytes);
BLADE_EXPORT uint32_t beCloseStream(BladeStream stream);
BLADE_EXPORT void beVersion(BladeVersionRecord* version);
/* lame_enc only: writes the VBR header frame of the stream most recently finished by beDeinitStream into the
 * start of the file at `path`, which holds that stream's bytes. */
BLADE_EXPORT uint32_t beWriteVBRHeader(const char* path);
/* Which library really does the encoding, with its version: "... (libmp3lame 3.100)". */
BLADE_EXPORT const char* beDescription(void);

typedef uint32_t (*BladeInitStreamProc)(BladeConfig*, uint32_t*, uint32_t*, BladeStream*);
typedef uint32_t (*BladeEncodeChunkProc)(BladeStream, uint32_t, const int16_t*, uint8_t*, uint32_t*);
typedef uint32_t (*BladeDeinitStreamProc)(BladeStream, uint8_t*, uint32_t*);
typedef uint32_t (*BladeCloseStreamProc)(BladeStream);
typedef void (*BladeVersionProc)(BladeVersionRecord*);
typedef uint32_t (*BladeWriteVBRHeaderProc)(const char*);

#ifdef __cplusplus
}
#endif

#endif /* QUORVEL_BLADE_INTERFACE_H */
