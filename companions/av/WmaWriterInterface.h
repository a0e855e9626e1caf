/*
 * The Windows Media Audio writer library (wmaudsdk.so): its one factory and the writer object it makes.
 * Shared with the code that loads the library; the library itself encodes through libavcodec (wmav2) and
 * writes the ASF container through libavformat.
 *
 * Contract of a writer: attributes and the input format may be set in any order before the output format;
 * setting the output format opens the encoder and is where an output the encoder cannot make is refused;
 * Write hands PCM of the input format; Flush finishes the file (it is on disk, complete, under its final name
 * when Flush returns 0). Release frees the writer; a writer released unflushed leaves no file behind.
 * Results are 0 on success or one of the negative codes below.
 */
#ifndef QUORVEL_WMA_WRITER_INTERFACE_H
#define QUORVEL_WMA_WRITER_INTERFACE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define WMAUDIO_OK 0
#define WMAUDIO_E_FAIL ((int32_t)0x80004005)
#define WMAUDIO_E_OUTOFMEMORY ((int32_t)0x8007000E)
#define WMAUDIO_E_INVALIDARG ((int32_t)0x80070057)
/* The encoder cannot make this bit rate, sample rate and channel count (below 24000 bit/s, for one). */
#define WMAUDIO_E_FORMAT_NOT_ENCODABLE ((int32_t)0x80040201)
/* A call out of order: output format before input format, write before the output format, after a flush. */
#define WMAUDIO_E_WRONG_STATE ((int32_t)0x80040202)
/* The file could not be created, written, finished or saved. */
#define WMAUDIO_E_WRITE ((int32_t)0x8007001D)

/* Attribute value types. */
#define WMAUDIO_TYPE_STRING 1

typedef struct WMAudioWriter WMAudioWriter;

typedef struct WMAudioWriterOperations {
    /* `name` and a WMAUDIO_TYPE_STRING `value` are zero-terminated UTF-16 texts; `bytes` counts the value's
     * bytes including the terminator. Known names: "Title", "Author", "Description", "WM/AlbumTitle",
     * "WM/Genre", "WM/Year"; other names are stored as they are. */
    int32_t (*SetAttribute)(WMAudioWriter* writer, const char16_t* name, int32_t type, const void* value,
                            uint32_t bytes);
    /* An 18-byte wave format record (PCM, 8 or 16 bits, one or two channels, any rate). */
    int32_t (*SetInputFormat)(WMAudioWriter* writer, const uint8_t* waveFormat);
    int32_t (*SetOutputFormat)(WMAudioWriter* writer, int32_t bitRate, int32_t sampleRate, int32_t channels);
    int32_t (*Write)(WMAudioWriter* writer, const void* pcm, uint32_t bytes);
    int32_t (*Flush)(WMAudioWriter* writer);
    void (*Release)(WMAudioWriter* writer);
    /* The text of the last failure, "" when none; valid until the next call on the writer. */
    const char* (*LastError)(WMAudioWriter* writer);
} WMAudioWriterOperations;

struct WMAudioWriter {
    const WMAudioWriterOperations* Operations;
};

/* Makes a writer for the file at `path` (zero-terminated UTF-16). The file appears only when it is flushed. */
typedef int32_t (*WMAudioCreateWriterProc)(const char16_t* path, WMAudioWriter** writer);

/* 0 when the encoder can make this output; WMAUDIO_E_FORMAT_NOT_ENCODABLE when it cannot. The options page
 * asks this for each bit rate, sample rate and channel count it offers. */
typedef int32_t (*WMAudioCheckOutputFormatProc)(int32_t bitRate, int32_t sampleRate, int32_t channels);

/* "Windows Media Audio writer 1.60.0 (wmav2 by libavcodec 59.37.100, ASF by libavformat 59.27.100)". */
typedef const char* (*WMAudioVersionTextProc)(void);

#ifdef __cplusplus
}
#endif

#endif /* QUORVEL_WMA_WRITER_INTERFACE_H */
