/*
 * The Audio Compression Manager library (msacm32.so): its drivers, their format tags and formats, and
 * conversion streams from 16-bit PCM into a driver's format. Shared with the code that loads the library.
 *
 * Drivers: PCM, IMA ADPCM, MS ADPCM, A-law, µ-law (encoded by libavcodec) and MPEG Layer-3 (format tag 85,
 * encoded by libmp3lame). Every codec driver lists PCM as its first format tag and its own as the second.
 *
 * Records live in memory only: fields keep their order and names, sizes follow the platform. Each record's
 * cbStruct is set by the caller to the size it passes. Wave formats cross as byte areas: the 18-byte record
 * followed by cbSize extra bytes. Texts are zero-terminated UTF-8. Every call returns MMSYSERR_NOERROR (0)
 * or one of the error codes below. Conversions are synchronous: a header is done when the call returns.
 */
#ifndef QUORVEL_ACM_INTERFACE_H
#define QUORVEL_ACM_INTERFACE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NOMEM 7
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11
#define ACMERR_NOTPOSSIBLE 512
#define ACMERR_BUSY 513
#define ACMERR_UNPREPARED 514

/* Driver ids and handles: small numbers, 0 is none. Driver ids fit 32 bits. */
typedef uintptr_t HACMDRIVERID;
typedef uintptr_t HACMDRIVER;
typedef uintptr_t HACMSTREAM;

#define ACMDRIVERDETAILS_SHORTNAME_CHARS 32
#define ACMDRIVERDETAILS_LONGNAME_CHARS 128
#define ACMDRIVERDETAILS_COPYRIGHT_CHARS 80
#define ACMDRIVERDETAILS_LICENSING_CHARS 128
#define ACMDRIVERDETAILS_FEATURES_CHARS 512
#define ACMFORMATTAGDETAILS_FORMATTAG_CHARS 48
#define ACMFORMATDETAILS_FORMAT_CHARS 128

/* fdwSupport */
#define ACMDRIVERDETAILS_SUPPORTF_CODEC 0x00000001u
#define ACMDRIVERDETAILS_SUPPORTF_CONVERTER 0x00000002u
#define ACMDRIVERDETAILS_SUPPORTF_FILTER 0x00000004u
#define ACMDRIVERDETAILS_SUPPORTF_HARDWARE 0x00000008u
#define ACMDRIVERDETAILS_SUPPORTF_ASYNC 0x00000010u
#define ACMDRIVERDETAILS_SUPPORTF_DISABLED 0x80000000u

typedef struct ACMDRIVERDETAILSA {
    uint32_t cbStruct;
    uint32_t fccType; /* "audc" */
    uint32_t fccComp;
    uint16_t wMid;
    uint16_t wPid;
    uint32_t vdwACM;    /* version 0xMMmmbbbb */
    uint32_t vdwDriver; /* version 0xMMmmbbbb */
    uint32_t fdwSupport;
    uint32_t cFormatTags;
    uint32_t cFilterTags;
    uint32_t cDrivers;
    void* hicon;
    char szShortName[ACMDRIVERDETAILS_SHORTNAME_CHARS];
    char szLongName[ACMDRIVERDETAILS_LONGNAME_CHARS];
    char szCopyright[ACMDRIVERDETAILS_COPYRIGHT_CHARS];
    char szLicensing[ACMDRIVERDETAILS_LICENSING_CHARS];
    char szFeatures[ACMDRIVERDETAILS_FEATURES_CHARS];
} ACMDRIVERDETAILSA;

#define ACM_FORMATTAGDETAILSF_INDEX 0x00000000u
#define ACM_FORMATTAGDETAILSF_FORMATTAG 0x00000001u

typedef struct ACMFORMATTAGDETAILSA {
    uint32_t cbStruct;
    uint32_t dwFormatTagIndex;
    uint32_t dwFormatTag;
    uint32_t cbFormatSize; /* largest wave format area of the tag */
    uint32_t fdwSupport;
    uint32_t cStandardFormats;
    char szFormatTag[ACMFORMATTAGDETAILS_FORMATTAG_CHARS];
} ACMFORMATTAGDETAILSA;

#define ACM_FORMATDETAILSF_INDEX 0x00000000u
#define ACM_FORMATENUMF_WFORMATTAG 0x00010000u

typedef struct ACMFORMATDETAILSA {
    uint32_t cbStruct;
    uint32_t dwFormatIndex;
    uint32_t dwFormatTag;
    uint32_t fdwSupport;
    uint8_t* pwfx;  /* receives the wave format area */
    uint32_t cbwfx; /* size of the pwfx area */
    char szFormat[ACMFORMATDETAILS_FORMAT_CHARS];
} ACMFORMATDETAILSA;

/* acmStreamOpen flags */
#define ACM_STREAMOPENF_QUERY 0x00000001u
#define ACM_STREAMOPENF_ASYNC 0x00000002u
#define ACM_STREAMOPENF_NONREALTIME 0x00000004u
/* acmStreamSize flags */
#define ACM_STREAMSIZEF_SOURCE 0x00000000u
#define ACM_STREAMSIZEF_DESTINATION 0x00000001u
/* acmStreamConvert flags */
#define ACM_STREAMCONVERTF_BLOCKALIGN 0x00000004u
#define ACM_STREAMCONVERTF_START 0x00000010u
#define ACM_STREAMCONVERTF_END 0x00000020u

#define ACMSTREAMHEADER_STATUSF_DONE 0x00010000u
#define ACMSTREAMHEADER_STATUSF_PREPARED 0x00020000u
#define ACMSTREAMHEADER_STATUSF_INQUEUE 0x00100000u

typedef struct ACMSTREAMHEADER {
    uint32_t cbStruct;
    uint32_t fdwStatus;
    uintptr_t dwUser;
    uint8_t* pbSrc;
    uint32_t cbSrcLength;
    uint32_t cbSrcLengthUsed;
    uintptr_t dwSrcUser;
    uint8_t* pbDst;
    uint32_t cbDstLength;
    uint32_t cbDstLengthUsed;
    uintptr_t dwDstUser;
    uintptr_t dwReservedDriver[10];
} ACMSTREAMHEADER;

/* Enumeration callbacks: return nonzero to go on. */
typedef int32_t (*ACMDRIVERENUMCB)(HACMDRIVERID driverId, uintptr_t instance, uint32_t support);
typedef int32_t (*ACMFORMATENUMCBA)(HACMDRIVERID driverId, ACMFORMATDETAILSA* details, uintptr_t instance,
                                    uint32_t support);

/* The library's exports, by name, with these types. */
typedef uint32_t (*acmDriverEnumProc)(ACMDRIVERENUMCB callback, uintptr_t instance, uint32_t flags);
typedef uint32_t (*acmDriverDetailsAProc)(HACMDRIVERID driverId, ACMDRIVERDETAILSA* details, uint32_t flags);
typedef uint32_t (*acmDriverOpenProc)(HACMDRIVER* driver, HACMDRIVERID driverId, uint32_t flags);
typedef uint32_t (*acmDriverCloseProc)(HACMDRIVER driver, uint32_t flags);
typedef uint32_t (*acmFormatTagDetailsAProc)(HACMDRIVER driver, ACMFORMATTAGDETAILSA* details, uint32_t flags);
typedef uint32_t (*acmFormatDetailsAProc)(HACMDRIVER driver, ACMFORMATDETAILSA* details, uint32_t flags);
/* Enumerates the formats of `driver` (every driver when 0); with ACM_FORMATENUMF_WFORMATTAG only those of
 * details->dwFormatTag. The details record and its pwfx area are filled for each call of the callback. */
typedef uint32_t (*acmFormatEnumAProc)(HACMDRIVER driver, ACMFORMATDETAILSA* details, ACMFORMATENUMCBA callback,
                                       uintptr_t instance, uint32_t flags);
/* From PCM (`source`) into one of the driver's formats (`destination`); `filter`, `callback` must be null. */
typedef uint32_t (*acmStreamOpenProc)(HACMSTREAM* stream, HACMDRIVER driver, const uint8_t* source,
                                      const uint8_t* destination, const void* filter, uintptr_t callback,
                                      uintptr_t instance, uint32_t flags);
/* With ACM_STREAMSIZEF_SOURCE: the most destination bytes `input` source bytes can make. */
typedef uint32_t (*acmStreamSizeProc)(HACMSTREAM stream, uint32_t input, uint32_t* output, uint32_t flags);
typedef uint32_t (*acmStreamPrepareHeaderProc)(HACMSTREAM stream, ACMSTREAMHEADER* header, uint32_t flags);
/* Converts what fits: with BLOCKALIGN only whole blocks of the destination format are made and the rest of
 * the source stays unused (cbSrcLengthUsed); with END everything is converted and the stream is finished. */
typedef uint32_t (*acmStreamConvertProc)(HACMSTREAM stream, ACMSTREAMHEADER* header, uint32_t flags);
typedef uint32_t (*acmStreamUnprepareHeaderProc)(HACMSTREAM stream, ACMSTREAMHEADER* header, uint32_t flags);
typedef uint32_t (*acmStreamCloseProc)(HACMSTREAM stream, uint32_t flags);

#ifdef __cplusplus
}
#endif

#endif /* QUORVEL_ACM_INTERFACE_H */
