/*
 * KorvaneACM: the suite's native audio and drive library.
 *
 * The one public header of libKorvaneACM.so. It holds the records that cross the library boundary and the
 * library's exports, grouped by family. The library is plain C at its boundary; no exception ever leaves it.
 *
 * Conventions that hold for every export below:
 *  - Records live only in memory: their fields keep the documented order and names, addresses and handles are
 *    pointer-sized, and the sizes follow from that. Nothing here is written to disk as a record.
 *  - Texts are zero-terminated UTF-8.
 *  - Boolean results are -1 for true and 0 for false (KORVANE_TRUE, KORVANE_FALSE).
 *  - Buffers that the library keeps or fills for the caller are allocated and freed with vbMalloc and vbFree.
 *  - Handles of events are manual-reset event handles of this library (eventfd based); 0 is "no event".
 */
#ifndef KORVANE_ACM_H
#define KORVANE_ACM_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KORVANE_API __attribute__((visibility("default")))

#define KORVANE_TRUE (-1)
#define KORVANE_FALSE 0

typedef intptr_t KorvaneEvent;

/* ======================================================================================================
 * ASPI request blocks and the SCSI gateway
 * ====================================================================================================== */

/* Command codes */
#define SC_HA_INQUIRY 0x00
#define SC_GET_DEV_TYPE 0x01
#define SC_EXEC_SCSI_CMD 0x02
#define SC_RESET_DEV 0x04

/* Status codes (SRB_Status and the gateway's results) */
#define SS_PENDING 0x00
#define SS_COMP 0x01
#define SS_ERR 0x04
#define SS_INVALID_HA 0x81
#define SS_NO_DEVICE 0x82
#define SS_NO_ADAPTERS 0xE8

/* Request flags */
#define SRB_POSTING 0x01
#define SRB_DIR_IN 0x08
#define SRB_DIR_OUT 0x10
#define SRB_EVENT_NOTIFY 0x40

/* Device types of SRB_GDEVBlock */
#define DTYPE_CDROM 5
#define DTYPE_UNKNOWN 31

/* Host adapter status of a command the transport gave up on (SRB_HaStat) */
#define HASTAT_OK 0x00
#define HASTAT_SEL_TO 0x11
#define HASTAT_TIMEOUT 0x09

/* Target status (SRB_TargStat) */
#define STATUS_GOOD 0x00
#define STATUS_CHKCOND 0x02

#define SENSE_LEN 14
#define SRB_SENSE_AREA 16
#define SRB_CDB_AREA 16

/* A posting routine: called by the transport, from its own thread, with the completed request block. */
typedef void (*ASPIPostProc)(void* request);

/* The header every request block begins with. */
typedef struct SRB_Header {
    uint8_t SRB_Cmd;
    uint8_t SRB_Status;
    uint8_t SRB_HaId;
    uint8_t SRB_Flags;
    uint32_t SRB_Hdr_Rsvd;
} SRB_Header;

typedef struct SRB_ExecSCSICmd {
    uint8_t SRB_Cmd;
    uint8_t SRB_Status;
    uint8_t SRB_HaId;
    uint8_t SRB_Flags;
    uint32_t SRB_Hdr_Rsvd;
    uint8_t SRB_Target;
    uint8_t SRB_Lun;
    uint16_t SRB_Rsvd1;
    uint32_t SRB_BufLen;
    void* SRB_BufPointer;
    uint8_t SRB_SenseLen;
    uint8_t SRB_CDBLen;
    uint8_t SRB_HaStat;
    uint8_t SRB_TargStat;
    /* The posting routine (SRB_POSTING) or the event handle (SRB_EVENT_NOTIFY). */
    void* SRB_PostProc;
    void* SRB_Rsvd2;
    uint8_t SRB_Rsvd3[16];
    uint8_t CDBByte[SRB_CDB_AREA];
    uint8_t SenseArea[SRB_SENSE_AREA];
} SRB_ExecSCSICmd;

typedef struct SRB_HAInquiry {
    uint8_t SRB_Cmd;
    uint8_t SRB_Status;
    uint8_t SRB_HaId;
    uint8_t SRB_Flags;
    uint32_t SRB_Hdr_Rsvd;
    uint8_t HA_Count;
    uint8_t HA_SCSI_ID;
    uint8_t HA_ManagerId[16];
    uint8_t HA_Identifier[16];
    /* 0-1 buffer alignment mask, 2 residual byte count support, 3 maximum targets, 4-7 maximum transfer. */
    uint8_t HA_Unique[16];
    uint16_t HA_Rsvd1;
} SRB_HAInquiry;

typedef struct SRB_GDEVBlock {
    uint8_t SRB_Cmd;
    uint8_t SRB_Status;
    uint8_t SRB_HaId;
    uint8_t SRB_Flags;
    uint32_t SRB_Hdr_Rsvd;
    uint8_t SRB_Target;
    uint8_t SRB_Lun;
    uint8_t SRB_DeviceType;
    uint8_t SRB_Rsvd1;
} SRB_GDEVBlock;

typedef struct SRB_BusDeviceReset {
    uint8_t SRB_Cmd;
    uint8_t SRB_Status;
    uint8_t SRB_HaId;
    uint8_t SRB_Flags;
    uint32_t SRB_Hdr_Rsvd;
    uint8_t SRB_Target;
    uint8_t SRB_Lun;
    uint8_t SRB_Rsvd1[12];
    uint8_t SRB_HaStat;
    uint8_t SRB_TargStat;
    void* SRB_PostProc;
    void* SRB_Rsvd2;
    uint8_t SRB_Rsvd3[16];
    uint8_t CDBByte[SRB_CDB_AREA];
} SRB_BusDeviceReset;

/* Every request handed to the gateway or a transport occupies an area this large (shorter blocks are passed
 * zero-padded to it). */
#define SRB_AREA_SIZE sizeof(SRB_ExecSCSICmd)

/* The transport interface an ASPI manager offers ("wnaspi32.dll", found by name in the library folder). */
typedef uint32_t (*GetASPI32SupportInfoProc)(void);
typedef uint32_t (*SendASPI32CommandProc)(void* request);

/* Hands `request` (an SRB_AREA_SIZE area) with a library-owned copy of `data` to the bound transport.
 * Returns the transport's status (normally SS_PENDING), or SS_ERR when no transport can be bound. */
KORVANE_API uint32_t Korvane_SendASPI32Command(void* request, void* data, void* post);
/* After completion: copies the data copy back into `data` and the library's request block over `request`. */
KORVANE_API void Korvane_GetBuffer(void* request, void* data);
/* Copies exactly `count` bytes from `source` to `destination`. */
KORVANE_API void Korvane_MAPBufferType(void* destination, const void* source, int32_t count);

/* ======================================================================================================
 * Pass-through emulation of the ASPI calls over Linux SG_IO (/dev/sr*)
 * ====================================================================================================== */

/* Scans the CD drives. Returns the number found, 0 when already initialised. */
KORVANE_API int32_t NTSCSIInit(void);
/* Closes every drive. -1 after closing, 0 when not initialised. */
KORVANE_API int32_t NTSCSIDeInit(void);
/* SS_COMP in bits 8-15 and the adapter count in bits 0-7, or SS_NO_ADAPTERS << 8 with no drive. */
KORVANE_API uint32_t NTSCSIGetASPI32SupportInfo(void);
KORVANE_API uint32_t NTSCSISendASPI32Command(void* request);
/* Nonzero while the emulation is the transport. */
KORVANE_API int32_t IsUsingNTSCSI(void);

/* ======================================================================================================
 * CDDA reader
 * ====================================================================================================== */

/* Read modes */
#define CDDA_MODE_SIMPLE 0
#define CDDA_MODE_BURST 1
#define CDDA_MODE_JITTER 2
#define CDDA_MODE_BURST_CACHE 3

/* Results of Korvane_ReadCDDASectors and Korvane_ReadCDDASectorsGetErrorCode */
#define CDDA_OK (-1)

typedef struct CDDAReadRequest {
    uint8_t ReadCommand;
    uint8_t SwapBytes;
    uint8_t SetBlockLength;
    uint8_t Density;
    uint8_t Reserved0[4];
    int32_t StartSector;
    int32_t EndSector; /* exclusive */
    int32_t SectorsPerRead;
    uint8_t ReadMode;
    uint8_t NoFile;
    uint8_t Adapter;
    uint8_t Target;
    uint8_t Lun;
    uint8_t SpeedWatchdog;
    uint8_t AnalysePeaks;
    uint8_t OnTheFly;
    int32_t PeakMax[4];
    int32_t PeakMin[4];
    uint8_t Reserved1[32];
    char OutputPath[4096];
    uint8_t JitterOverlap;
    uint8_t ReadRetries;
    uint8_t Reserved2[2];
    int32_t BufferCount;
    int32_t UsePosting;
    KorvaneEvent ProgressEvent;
    uint8_t Reserved3[196];
} CDDAReadRequest;

/* The 64-byte progress record: sixteen 32-bit cells. */
typedef struct ReportInfo {
    int32_t ElapsedMs;
    int32_t SectorsRead;
    int32_t CurrentSpeed;
    int32_t AverageSpeed;
    int32_t Abort;
    int32_t Percent;
    int32_t JitterResyncs;
    int32_t PeakLevel;
    int32_t ReadTimeMs;
    int32_t WriteTimeMs;
    int32_t WaitTimeMs;
    int32_t Reserved;
    int32_t LoadPercent;
    int32_t WaitPercent;
    int32_t MaxLoadPercent;
    int32_t FullLoadCount;
} ReportInfo;

typedef void (*CDDAProgressCallback)(ReportInfo* info);

struct EncoderSettings;

KORVANE_API int32_t Korvane_ReadCDDASectors(CDDAReadRequest* request, CDDAProgressCallback callback,
                                            struct EncoderSettings* settings);

/* Reader thread. Returns a thread handle (0 on failure). */
KORVANE_API intptr_t Korvane_ReadCDDASectorsThread(CDDAReadRequest* request, void* ignored,
                                                   struct EncoderSettings* settings);
/* -1 while a read runs (the live record is copied into `info`), 0 otherwise (`info` is zeroed). */
KORVANE_API int32_t Korvane_ReadCDDASectorsGetInfo(ReportInfo* info);
KORVANE_API int32_t Korvane_ReadCDDASectorsGetErrorCode(void);

/* ======================================================================================================
 * Encoder plug-in contract
 * ====================================================================================================== */

#define KORVANE_E_FAIL ((int32_t)0x80004005)
#define KORVANE_E_OUTOFMEMORY ((int32_t)0x8007000E)

/* WAVEFORMATEX followed by its extra bytes, as a byte area: read and written by offset. */
#define WAVEFORMAT_AREA 276

typedef struct EncoderSettings {
    void* PlugInInit;
    void* EncoderLibrary;
    void* CreateWriterProc;
    void* Writer;
    const char* OutputFile;
    int32_t Bitrate;
    int32_t OutputRate;
    int32_t OutputChannels;
    const char* Title;
    const char* Artist;
    const char* Album;
    const char* Comment;
    const char* Year;
    const char* Genre;
    int32_t InputRate;
    int32_t InputBits;
    int32_t InputChannels;
    /* Address of an EncoderOptions (Blade, LAME, Xing); for ACM the value 1 asks for a non-real-time stream. */
    intptr_t Options;
    /* 0 stereo, 1 joint stereo, 2 dual channel, 3 mono; for ACM 1 asks for a RIFF/WAVE header. */
    int32_t ChannelMode;
    int32_t Reserved0;
    int32_t Preset;
    int32_t Reserved1;
    int32_t VBRQuality;
    int32_t ACMDriver;
    uint8_t InputFormat[WAVEFORMAT_AREA];
    uint8_t OutputFormat[WAVEFORMAT_AREA];
} EncoderSettings;

typedef struct EncoderOptions {
    int32_t Private;
    int32_t CRC;
    int32_t Copyright;
    int32_t Original;
    int32_t MaxBitrate;
    uint8_t Reserved[200];
} EncoderOptions;

/* The instance slot holds the address of the plug-in's own copy of the settings. */
typedef EncoderSettings* PlugInInstance;

typedef int32_t (*PlugInSetUpProc)(PlugInInstance* slot, EncoderSettings* settings);
typedef int32_t (*PlugInStartEncodeProc)(PlugInInstance* slot, EncoderSettings* settings);
typedef int32_t (*PlugInEncodeBlockProc)(PlugInInstance* slot, const void* pcm, int32_t bytes,
                                         EncoderSettings* settings);
typedef int32_t (*PlugInEndEncodeProc)(PlugInInstance* slot, EncoderSettings* settings);
typedef int32_t (*PlugInDeInitProc)(PlugInInstance* slot, EncoderSettings* settings);

typedef struct PlugInOperations {
    void* Reserved;
    PlugInSetUpProc SetUp;
    PlugInStartEncodeProc StartEncode;
    PlugInEncodeBlockProc EncodeBlock;
    PlugInEndEncodeProc EndEncode;
    PlugInDeInitProc DeInit;
} PlugInOperations;

typedef int32_t (*PlugInInitProc)(PlugInOperations* operations, PlugInInstance* slot, EncoderSettings* settings);

/* (encoder plug-in families: declared below by the encoder section) */

/* ======================================================================================================
 * PCM buffer operations
 * ====================================================================================================== */

/* (declared by the PCM section) */

/* ======================================================================================================
 * Window message hooks
 * ====================================================================================================== */

/* (declared by the hooks section) */

/* ======================================================================================================
 * Small host services
 * ====================================================================================================== */

KORVANE_API void* vbMalloc(int32_t size);
KORVANE_API void* vbRealloc(void* block, int32_t size);
KORVANE_API void vbFree(void* block);

#ifdef __cplusplus
}
#endif

#endif /* KORVANE_ACM_H */
