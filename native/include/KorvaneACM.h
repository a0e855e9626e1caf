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
#define SC_ABORT_SRB 0x03
#define SC_RESET_DEV 0x04

/* Status codes (SRB_Status and the gateway's results) */
#define SS_PENDING 0x00
#define SS_COMP 0x01
#define SS_ERR 0x04
#define SS_INVALID_HA 0x81
#define SS_NO_DEVICE 0x82
#define SS_INVALID_SRB 0xE0
#define SS_BUFFER_TOO_BIG 0xE6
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
#define HASTAT_DO_DU 0x12    /* a sector read brought fewer bytes than asked */
#define HASTAT_BUS_FREE 0x13 /* the transfer broke off */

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

/* Forgets an outstanding request: the common header, then the address of the block to abandon. */
typedef struct SRB_Abort {
    uint8_t SRB_Cmd;
    uint8_t SRB_Status;
    uint8_t SRB_HaId;
    uint8_t SRB_Flags;
    uint32_t SRB_Hdr_Rsvd;
    void* SRB_ToAbort;
} SRB_Abort;

/* Every request handed to the gateway or a transport occupies an area this large (shorter blocks are passed
 * zero-padded to it). */
#define SRB_AREA_SIZE sizeof(SRB_ExecSCSICmd)

/* The transport interface an ASPI manager offers ("wnaspi32.dll", found by name in the library folder). */
typedef uint32_t (*GetASPI32SupportInfoProc)(void);
typedef uint32_t (*SendASPI32CommandProc)(void* request);

/* Hands `request` (an SRB_AREA_SIZE area) with a library-owned copy of `data` (SRB_BufLen bytes; a length of 0
 * still gets a copy) to the bound transport: the pass-through below once it has found drives (whoever started
 * it), else the ASPI manager "wnaspi32.dll" when it loads, else the pass-through, which the gateway starts at
 * most once. `post` is written into the caller's SRB_PostProc
 * and the copy's address into its SRB_BufPointer. The caller is told of completion as its SRB_Flags ask
 * (SRB_POSTING: `post` is called with the library's block; SRB_EVENT_NOTIFY: the event `post` is set).
 * Returns the transport's status (normally SS_PENDING), or SS_ERR when no transport can be bound, the copy
 * cannot be made, or too many abandoned commands are still with the transport.
 *
 * One command at a time: send, wait for completion, Korvane_GetBuffer. A command that is given up (a new send,
 * or Korvane_GetBuffer before completion) keeps its own block and copy until the transport completes it; that
 * late completion is not passed on to the caller. */
KORVANE_API uint32_t Korvane_SendASPI32Command(void* request, void* data, void* post);
/* After completion: copies the data copy back into `data` (no more than both the length sent and the caller's
 * SRB_BufLen now), releases it, and copies the library's request block over `request`. Before completion it
 * copies nothing, marks `request` SS_PENDING and abandons the command. Without a command it does nothing. */
KORVANE_API void Korvane_GetBuffer(void* request, void* data);
/* Copies exactly `count` bytes from `source` to `destination`. */
KORVANE_API void Korvane_MAPBufferType(void* destination, const void* source, int32_t count);

/* ======================================================================================================
 * Pass-through emulation of the ASPI calls over Linux SG_IO (/dev/sr*)
 * ====================================================================================================== */

/* Each /dev/srN drive that answers INQUIRY is an ASPI device at (adapter, target, lun): the kernel's target and
 * lun, and an adapter number given to each distinct kernel host (and channel) densely from 0, in ascending
 * order, so a lone drive is always adapter 0. Drives are opened without waiting for a medium, read-write when
 * allowed and else read-only; an ordinary user of the cdrom group needs nothing more. */

/* Scans the CD drives. Returns the number found, 0 when already initialised. */
KORVANE_API int32_t NTSCSIInit(void);
/* Closes every drive. -1 after closing, 0 when not initialised. Called when the library is unloaded. */
KORVANE_API int32_t NTSCSIDeInit(void);
/* SS_COMP in bits 8-15 and the adapter count in bits 0-7, or SS_NO_ADAPTERS << 8 with no drive. */
KORVANE_API uint32_t NTSCSIGetASPI32SupportInfo(void);
/* Answers SC_HA_INQUIRY (SS_COMP, or SS_INVALID_HA past the last adapter) and SC_GET_DEV_TYPE (SS_COMP, or
 * SS_NO_DEVICE) at once. SC_EXEC_SCSI_CMD runs to its end before the call returns SS_PENDING; the block then
 * holds SS_COMP, or SS_ERR with SRB_TargStat the drive's status (STATUS_CHKCOND with the sense data in
 * SenseArea, up to SRB_SenseLen bytes) or 4 when the command never reached the drive (the system refused it,
 * as it does vendor read commands for a user without raw I/O rights). A changed medium (unit attention) makes
 * the drive be opened afresh and the command sent once more. INQUIRY is answered from the data read at the
 * scan (up to 36 bytes). Completion is then posted (SRB_POSTING) or signalled (SRB_EVENT_NOTIFY). Anything
 * else: SS_ERR. */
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
#define CDDA_NO_MEMORY (-2)    /* a buffer, the write cache or the reader thread could not be had */
#define CDDA_CANNOT_OPEN (-3)  /* the WAV file could not be created */
#define CDDA_WRITE_FAILED (-4) /* a write, flush or close of the WAV file failed; burst modes: an encoder block */
#define CDDA_BAD_REQUEST (-5)  /* ReadMode not 0 to 3, or sizes, counts or a range that make no sense */
#define CDDA_BLOCK_LENGTH (-6) /* switching the drive to 2352-byte blocks failed */
#define CDDA_READ_FAILED (-7)  /* a read failed, timed out or came back short (modes 0, 2: after the retries) */
#define CDDA_ABORTED (-8)      /* the Abort cell was set */
#define CDDA_LOST_SYNC (-9)    /* jitter correction found no match more than 30 times in a row */
#define CDDA_TOO_SLOW (-10)    /* the speed watchdog fired */
#define CDDA_PLUGIN (-11)      /* the encoder plug-in failed: start, a block (modes 0, 2), EndEncode or DeInit */

typedef struct CDDAReadRequest {
    uint8_t ReadCommand;    /* SCSI read opcode: 0xBE READ CD, 0xA8 READ(12), 0xD8 (12-byte CDBs), else 10-byte */
    uint8_t SwapBytes;      /* 1: the drive delivers big-endian samples */
    uint8_t SetBlockLength; /* 1: switch the drive to 2352-byte blocks (and Density) for the read, then back */
    uint8_t Density;
    /* 1: OutputPath is a regular file the caller made (and may have reserved with posix_fallocate); the WAV
     * file is written into it from its start, where it lies, and cut to what was written. Nothing is renamed,
     * and the blocks of a reservation stay the file's. */
    uint8_t WriteInPlace;
    /* Mode 2: 1 = this read continues the last successful mode-2 read of the same drive, which ended at
     * StartSector (the next track of an album read track by track). Its first block is read from before
     * StartSector and matched against the audio that read ended with, so that the two files join with nothing
     * lost or repeated. When there is no such read, or no match within the usual attempts, the read starts as a
     * lone read does; Korvane_ReadCDDASectorsStartAnchor tells which. */
    uint8_t ContinueRun;
    uint8_t Reserved0[2];
    int32_t StartSector;    /* first logical block address */
    int32_t EndSector;      /* exclusive */
    int32_t SectorsPerRead; /* sectors per read command, 1 to CDDA_MAX_SECTORS_PER_READ */
    uint8_t ReadMode;
    uint8_t NoFile; /* 1: write no WAV file */
    uint8_t Adapter;
    uint8_t Target;
    uint8_t Lun;
    uint8_t SpeedWatchdog; /* 1: end with CDDA_TOO_SLOW when the speed collapses */
    uint8_t AnalysePeaks;  /* 1: gather per-channel peaks into PeakMax and PeakMin */
    uint8_t OnTheFly;      /* 1: feed every block to the plug-in of the settings argument */
    int32_t PeakMax[4];    /* written by the reader: zeroed at the start, per-channel maxima */
    int32_t PeakMin[4];
    /* Mode 2: reads may reach past EndSector up to this sector (exclusive), to complete the range's end when the
     * drive delivers its audio late; 0, or anything not past EndSector: EndSector. The main program names the end
     * of the audio track that follows, when one does. */
    int32_t ReadLimit;
    uint8_t Reserved1[28];
    char OutputPath[4096]; /* the WAV file, zero-terminated */
    uint8_t JitterOverlap; /* mode 2: sectors each read overlaps the audio already read */
    uint8_t ReadRetries;   /* modes 0 and 2: retries of a failed read */
    uint8_t Reserved2[2];
    int32_t BufferCount; /* mode 3: buffers in flight, 1 to CDDA_MAX_BUFFERS */
    int32_t UsePosting;  /* 1: completion through a posting routine, else through an event */
    /* Set by Korvane_ReadCDDASectorsThread: signalled after every block and once more when the read ends; the
     * caller resets it. Valid until the thread handle is closed. */
    KorvaneEvent ProgressEvent;
    uint8_t Reserved3[196];
} CDDAReadRequest;

#define CDDA_MAX_SECTORS_PER_READ 448
#define CDDA_MAX_BUFFERS 40

/* The 64-byte progress record: sixteen 32-bit cells. */
typedef struct ReportInfo {
    int32_t ElapsedMs;
    int32_t SectorsRead;
    int32_t CurrentSpeed; /* hundredths of 1x (75 sectors a second), over the last window of over a second */
    int32_t AverageSpeed;
    int32_t Abort;   /* set nonzero by the caller to stop the read after its current block */
    int32_t Percent; /* SectorsRead x 10000 / sectors asked for; 10000 when a read succeeds */
    int32_t JitterResyncs;
    int32_t PeakLevel; /* largest absolute sample of channels 0 and 1 so far */
    int32_t ReadTimeMs;
    int32_t WriteTimeMs;
    int32_t WaitTimeMs;
    int32_t Reserved;
    int32_t LoadPercent;
    int32_t WaitPercent;
    int32_t MaxLoadPercent;
    int32_t FullLoadCount;
} ReportInfo;

/* Called on the reader's thread after every block; the callee may write Abort. */
typedef void (*CDDAProgressCallback)(ReportInfo* info);

struct EncoderSettings;

/* Reads [StartSector, EndSector) into the WAV file at OutputPath (unless NoFile) and/or the plug-in of `settings`
 * (when OnTheFly). The file holds exactly the sectors asked for: it is written under a temporary name beside
 * OutputPath and renamed over it at the end, so an older or pre-sized file there is replaced; with WriteInPlace
 * it is written into the file at OutputPath itself. A read that fails after the file was started leaves it with
 * a header true to the data written. One read at a time. The reader submits its own request blocks through the
 * transport the gateway bound. Returns a CDDA_ result. */
KORVANE_API int32_t Korvane_ReadCDDASectors(CDDAReadRequest* request, CDDAProgressCallback callback,
                                            struct EncoderSettings* settings);

/* Reader thread. Copies the request and the settings (with their texts), creates the request's ProgressEvent
 * and runs Korvane_ReadCDDASectors on a worker thread. Returns an opaque handle to the worker, 0 when no worker
 * could be started (Korvane_ReadCDDASectorsGetErrorCode then tells why). The handle must be closed. The
 * options block that the settings' Options may point to is not copied: it must live until the worker ends. */
KORVANE_API intptr_t Korvane_ReadCDDASectorsThread(CDDAReadRequest* request, void* ignored,
                                                   struct EncoderSettings* settings);
/* Waits at most `timeoutMs` (negative: for ever) for the worker to end: -1 when it has ended, 0 on time-out. */
KORVANE_API int32_t Korvane_WaitReaderThread(intptr_t thread, int32_t timeoutMs);
/* Waits for the worker to end, then releases it and its ProgressEvent. */
KORVANE_API void Korvane_CloseReaderThread(intptr_t thread);
/* -1 while a read runs: the caller's Abort is handed to the reader, the live record copied into `info`, and the
 * live MaxLoadPercent restarts from the caller's value. 0 otherwise, with `info` zeroed. */
KORVANE_API int32_t Korvane_ReadCDDASectorsGetInfo(ReportInfo* info);
/* The result of the last threaded read; CDDA_OK (-1) also while it runs. */
KORVANE_API int32_t Korvane_ReadCDDASectorsGetErrorCode(void);
/* The record as the last finished read (threaded or not) left it, final peak level included: -1, or 0 with
 * `info` zeroed while a read runs or before any has finished. */
KORVANE_API int32_t Korvane_ReadCDDASectorsGetFinalInfo(ReportInfo* info);

/* How the last read (threaded or not) began: */
#define CDDA_START_LONE 0       /* as a lone read: it was not asked to continue the one before */
#define CDDA_START_ANCHORED 1   /* joined to the end of the read before (ContinueRun) */
#define CDDA_START_UNANCHORED 2 /* asked to continue, but begun as a lone read: no match with the read before */
KORVANE_API int32_t Korvane_ReadCDDASectorsStartAnchor(void);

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

/* Finds a family's initialiser by its exact, case-sensitive name: "BladeDLL", "LameDLL", "VorbisDLL",
 * "XingMP3", "MSAudio", "Windows". 0 for any other name. */
KORVANE_API PlugInInitProc QuorvelGetPlugInIniter(const char* name);

#define KORVANE_TEST_EXPORTS_INITER 0 /* the library exports QuorvelGetPlugInIniter */
#define KORVANE_TEST_EXPORTS_WRITER 1 /* the library exports WMAudioCreateWriter */
#define KORVANE_TEST_XING_SERVER 2    /* the Xing encoder's class can be created and says it is usable */
/* -1 when `path` is usable as `kind` says, 0 when not (a library that cannot be loaded is not); -1 for any
 * other kind. A library loaded for the test is unloaded again. */
KORVANE_API int32_t Korvane_TestPlugIn(const char* path, int32_t kind);

/* The shared start: empties the input accumulator of the Blade, LAME, Vorbis and ACM families and starts a
 * new stream of the rate converter. 0. */
KORVANE_API int32_t BladeAudioStartEncode(PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t LameAudioStartEncode(PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t VorbisAudioStartEncode(PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t ACMAudioStartEncode(PlugInInstance* slot, EncoderSettings* settings);

/* The shared de-initialiser: releases the instance the slot holds, if any, and empties the slot. 0. */
KORVANE_API int32_t BladePlugInDeInit(PlugInOperations* operations, PlugInInstance* slot);
KORVANE_API int32_t LamePlugInDeInit(PlugInOperations* operations, PlugInInstance* slot);
KORVANE_API int32_t VorbisPlugInDeInit(PlugInOperations* operations, PlugInInstance* slot);
KORVANE_API int32_t XingPlugInDeInit(PlugInOperations* operations, PlugInInstance* slot);
KORVANE_API int32_t ACMPlugInDeInit(PlugInOperations* operations, PlugInInstance* slot);

/* ------------------------------------------------------------------------------------------------------
 * Blade, LAME and Ogg Vorbis: the block encoder libraries "BladeEnc.DLL", "lame_enc.dll", "Vorb_enc.dll"
 *
 * One encoding among the Blade, LAME, Vorbis and ACM families runs at a time: they share the output file, the
 * encoder stream, the input accumulator and the PCM formats. SetUp takes 8- or 16-bit PCM of one or two
 * channels and converts it to the 16-bit output channels and rate; other input is E_FAIL. The output file is
 * written under a temporary name and appears under its own name only once DeInit has finished it.
 * ------------------------------------------------------------------------------------------------------ */

#define KORVANE_VERSION_LIBRARY_MISSING 4 /* the library or one of its entry points is missing */
#define KORVANE_HOME_PAGE_SIZE 514

typedef struct EncoderVersion {
    uint8_t DLLMajorVersion; /* the library's interface version */
    uint8_t DLLMinorVersion;
    uint8_t MajorVersion; /* the encoder engine's version */
    uint8_t MinorVersion;
    uint8_t Day; /* release date */
    uint8_t Month;
    uint16_t Year;
    char HomePage[KORVANE_HOME_PAGE_SIZE];
} EncoderVersion;

/* Bind the family's library (loaded once) and fill `version`: 0, or KORVANE_VERSION_LIBRARY_MISSING. */
KORVANE_API int32_t BladeVersion(EncoderVersion* version);
KORVANE_API int32_t LameVersion(EncoderVersion* version);
KORVANE_API int32_t VorbisVersion(EncoderVersion* version);

KORVANE_API int32_t BladePlugInInit(PlugInOperations* operations, PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t BladeAudioSetUp(PlugInInstance* slot, EncoderSettings* settings);
/* Bytes written to the file by this call (whole chunks only; the rest waits), or E_FAIL / E_OUTOFMEMORY.
 * A byte count of 0 or less flushes the partial chunk. */
KORVANE_API int32_t BladeAudioEncodeBlock(PlugInInstance* slot, const void* pcm, int32_t bytes,
                                          EncoderSettings* settings);
KORVANE_API int32_t BladeAudioEndEncode(PlugInInstance* slot, EncoderSettings* settings);
/* Flushes, finishes the stream, closes the file and releases the instance, whatever fails on the way. */
KORVANE_API int32_t BladeAudioDeInit(PlugInInstance* slot, EncoderSettings* settings);

KORVANE_API int32_t LamePlugInInit(PlugInOperations* operations, PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t LameAudioSetUp(PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t LameAudioEncodeBlock(PlugInInstance* slot, const void* pcm, int32_t bytes,
                                         EncoderSettings* settings);
KORVANE_API int32_t LameAudioEndEncode(PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t LameAudioDeInit(PlugInInstance* slot, EncoderSettings* settings);
/* Writes the VBR header of the stream LAME finished last into the file at `path`. E_FAIL without the entry
 * point, else the library's result (0 on success). */
KORVANE_API int32_t LameWriteVBRHeader(const char* path);

KORVANE_API int32_t VorbisPlugInInit(PlugInOperations* operations, PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t VorbisAudioSetUp(PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t VorbisAudioEncodeBlock(PlugInInstance* slot, const void* pcm, int32_t bytes,
                                           EncoderSettings* settings);
KORVANE_API int32_t VorbisAudioEndEncode(PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t VorbisAudioDeInit(PlugInInstance* slot, EncoderSettings* settings);

/* Blade's stream functions passed straight to "BladeEnc.DLL" (the configuration record is the library's).
 * The finish is passed only after a chunk was encoded (0 otherwise); the close also unloads the library. */
KORVANE_API uint32_t BladeInitStream(void* config, uint32_t* samplesPerChunk, uint32_t* outputBufferSize,
                                     uintptr_t* stream);
KORVANE_API uint32_t BladeEncodeChunk(uintptr_t stream, uint32_t samples, const int16_t* pcm, uint8_t* output,
                                      uint32_t* outputBytes);
KORVANE_API uint32_t BladeDeInitStream(uintptr_t stream, uint8_t* output, uint32_t* outputBytes);
KORVANE_API uint32_t BladeCloseStream(uintptr_t stream);

/* ------------------------------------------------------------------------------------------------------
 * Xing: the MP3 encoder's class server
 *
 * Its own encoding beside the shared one: its own encoder object, file and accumulator. SetUp takes 8- or
 * 16-bit PCM of one or two channels. DeInit finishes the stream, closes the file, releases the encoder object
 * and the instance; XingPlugInDeInit after it does nothing further.
 * ------------------------------------------------------------------------------------------------------ */

KORVANE_API int32_t XingPlugInInit(PlugInOperations* operations, PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t XingAudioSetUp(PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t XingAudioStartEncode(PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t XingAudioEncodeBlock(PlugInInstance* slot, const void* pcm, int32_t bytes,
                                         EncoderSettings* settings);
KORVANE_API int32_t XingAudioEndEncode(PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t XingAudioDeInit(PlugInInstance* slot, EncoderSettings* settings);

/* ------------------------------------------------------------------------------------------------------
 * GOGO: "gogo.dll" passed through
 *
 * The library is looked for in the library folder, then at the path in the environment variable
 * QUORVEL_GOGO_LIBRARY (where the user installed it). Each call passes its arguments to the library's
 * function of the same name and returns its result. Without a loaded library every call returns
 * KORVANE_GOGO_NOT_LOADED; MPGE_initializeWork, which loads it, also writes why to the standard error stream.
 * ------------------------------------------------------------------------------------------------------ */

#define KORVANE_GOGO_NOT_LOADED 0xFFFFFFFFu

/* Loads and checks the library, then its own initialisation. */
KORVANE_API uint32_t MPGE_initializeWork(void);
KORVANE_API uint32_t MPGE_setConfigure(uint32_t mode, uintptr_t value1, uintptr_t value2);
KORVANE_API uint32_t MPGE_getConfigure(uint32_t mode, void* value);
KORVANE_API uint32_t MPGE_detectConfigure(void);
KORVANE_API uint32_t MPGE_processFrame(void);
KORVANE_API uint32_t MPGE_closeCoder(void);
/* Unloads the library when the library's own call answers 0. */
KORVANE_API uint32_t MPGE_endCoder(void);
KORVANE_API uint32_t MPGE_getVersion(uint32_t* version, char* text);
KORVANE_API uint32_t MPGE_getUnitStates(uint32_t* units);

/* ------------------------------------------------------------------------------------------------------
 * ACM: the compression manager "msacm32.dll" and its conversion streams
 *
 * The access exports list the manager's drivers; the plug-in converts 16-bit PCM into one driver's format
 * and writes it headerless or as a RIFF/WAVE file. It shares the encoder state of the Blade, LAME and Vorbis
 * families (one encoding among the four at a time). SetUp takes 8- or 16-bit PCM of one or two channels;
 * other input is E_FAIL. The output file appears under its own name only once DeInit has finished it.
 * ------------------------------------------------------------------------------------------------------ */

/* The manager's records, defined by its interface header. */
struct ACMDRIVERDETAILSA;
struct ACMFORMATDETAILSA;
typedef int32_t (*KorvaneACMFormatEnumCallback)(uintptr_t driverId, struct ACMFORMATDETAILSA* details,
                                                uintptr_t instance, uint32_t support);

#define KORVANE_ACM_DRIVER_LIMIT 100 /* drivers beyond this many are not listed */

/* Binds the manager and lists its drivers once: -1 (now or before), 0 when it is missing or incomplete. */
KORVANE_API int32_t KorvaneACM_Init(void);
/* Drivers listed; 0 before a successful KorvaneACM_Init. */
KORVANE_API int32_t KorvaneACM_GetDriversCounter(void);
/* The driver id of list entry `index` (from 0); 0 when not initialised or `index` is out of range. */
KORVANE_API int32_t KorvaneACM_GetDriverHandle(int32_t index);
/* Fills `details` (its cbStruct set first) for `driverId`. -1 on success, 0 on failure; the manager's result
 * becomes the last error either way. */
KORVANE_API int32_t KorvaneACM_GetDriverInfo(int32_t driverId, struct ACMDRIVERDETAILSA* details);
/* The manager's last result (0 none). */
KORVANE_API uint32_t KorvaneACM_GetLastError(void);
/* Passes its arguments to the manager's acmFormatEnumA; MMSYSERR_ERROR (1) without the manager. */
KORVANE_API uint32_t KorvaneACM_acmFormatEnum(uintptr_t driver, struct ACMFORMATDETAILSA* details,
                                              KorvaneACMFormatEnumCallback callback, uintptr_t instance,
                                              uint32_t flags);

/* "Windows". Settings: ACMDriver the driver id; InputFormat the stream's PCM source (16 bits, the output
 * rate and channels), OutputFormat the driver's format and its extra bytes; Options 1 a non-real-time
 * stream; ChannelMode 1 a RIFF/WAVE header ("fact" chunk for a compressed format). */
KORVANE_API int32_t ACMPlugInInit(PlugInOperations* operations, PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t ACMAudioSetUp(PlugInInstance* slot, EncoderSettings* settings);
/* Bytes written to the file by this call, or E_FAIL / E_OUTOFMEMORY. A byte count of 0 or less is the final
 * flush. */
KORVANE_API int32_t ACMAudioEncodeBlock(PlugInInstance* slot, const void* pcm, int32_t bytes,
                                        EncoderSettings* settings);
KORVANE_API int32_t ACMAudioEndEncode(PlugInInstance* slot, EncoderSettings* settings);
/* Flushes, closes the stream, completes the header, finishes the file and releases the instance, whatever
 * fails on the way (E_FAIL then). */
KORVANE_API int32_t ACMAudioDeInit(PlugInInstance* slot, EncoderSettings* settings);

/* ------------------------------------------------------------------------------------------------------
 * WMA: the Windows Media Audio writer "wmaudsdk.dll"
 *
 * Its own encoding beside the shared one: the writer object lives in the instance (EncoderSettings.Writer).
 * The initialiser loads the library and writes its module and factory into the caller's settings. SetUp
 * takes 8- or 16-bit PCM of one or two channels; an output the writer cannot encode (below 24000 bit/s, for
 * one) is refused there with its code. The file appears complete under its own name at EndEncode; DeInit
 * finishes it if EndEncode did not run, releases the writer, unloads the library and releases the instance.
 * ------------------------------------------------------------------------------------------------------ */

KORVANE_API int32_t WMAPlugInInit(PlugInOperations* operations, PlugInInstance* slot, EncoderSettings* settings);
/* The writer's result: 0, or its negative code. */
KORVANE_API int32_t WMAAudioSetUp(PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t WMAAudioStartEncode(PlugInInstance* slot, EncoderSettings* settings);
/* 0 when the writer took the block, else its negative code. */
KORVANE_API int32_t WMAAudioEncodeBlock(PlugInInstance* slot, const void* pcm, int32_t bytes,
                                        EncoderSettings* settings);
/* Finishes the file: 0, or the writer's code. */
KORVANE_API int32_t WMAAudioEndEncode(PlugInInstance* slot, EncoderSettings* settings);
KORVANE_API int32_t WMAAudioDeInit(PlugInInstance* slot, EncoderSettings* settings);
/* Releases nothing; 0. */
KORVANE_API int32_t WMAPlugInDeInit(PlugInOperations* operations, PlugInInstance* slot);
/* Sets one text attribute of `writer` (EncoderSettings.Writer) as SetUp does: the writer's result. */
KORVANE_API int32_t Korvane_SetWMAString(void* writer, const char* name, const char* value);

/* ======================================================================================================
 * PCM buffer operations
 * ====================================================================================================== */

/* Formats are WAVEFORMATEX areas, read by offset (little-endian): channels at byte 2 (16-bit), samples per second
 * at byte 4 (32-bit), bits per sample at byte 14 (16-bit). Samples are little-endian; 16-, 24- and 32-bit samples
 * are signed, 8-bit samples are unsigned around 128 as in WAV files. Byte counts that do not fill a whole frame
 * leave the partial frame out. Every routine returns 0 (and writes nothing) for a format it does not handle. */

/* Changes the channel count at the same sample width. Fewer destination channels: every source frame becomes
 * the average of its channels (rounded toward zero), written into each destination channel. More or the same:
 * the first source channel is written into each destination channel. Returns the bytes written. */
KORVANE_API int32_t Korvane_StereoResampleBuffer(const void* source, void* destination, int32_t sourceBytes,
                                                 const void* sourceFormat, const void* destinationFormat);
/* Widens 8-bit samples to the destination width (16, 24 or 32 bits), channels kept. Other source widths, or a
 * destination narrower than the source, write nothing and return 0. Returns the bytes written. */
KORVANE_API int32_t Korvane_BitsResampleBuffer(const void* source, void* destination, int32_t sourceBytes,
                                               const void* sourceFormat, const void* destinationFormat);
/* Converts the sample rate of 16-bit audio (channels kept), one block after another of the same stream: linear
 * interpolation when the rate ratio is whole, else 4-point (cubic) interpolation, results saturated. The
 * stream's position and its last frames are kept between calls, so the output does not depend on how the
 * stream is cut into blocks; the stream's last two source frames stay held back. `reset` nonzero starts a new
 * stream and returns 0. One stream at a time for the whole library. Returns the bytes written. The
 * destination must have room for sourceBytes x destination rate / source rate bytes plus one frame. */
KORVANE_API int32_t Korvane_ResampleBuffer(const void* source, void* destination, int32_t sourceBytes,
                                           const void* sourceFormat, const void* destinationFormat, int32_t reset);
/* Nearest-frame rate conversion of 8-, 16-, 24- or 32-bit frames (frames repeated or dropped), each call on
 * its own. Returns the bytes written: floor(source frames x destination rate / source rate) frames. */
KORVANE_API int32_t Korvane_XResampleBuffer(const void* source, void* destination, int32_t sourceBytes,
                                            const void* sourceFormat, const void* destinationFormat);

#define SEEK_FROM_START 0
#define SEEK_FROM_END 1
/* The index of the first (SEEK_FROM_START) or last (SEEK_FROM_END) byte that differs from `value`; -1 when every
 * byte equals it, or for another mode. */
KORVANE_API int64_t SeekDifferentChar(const void* data, int64_t length, uint8_t value, int32_t mode);

/* Raises cells[c] to the largest and lowers cells[4 + c] to the smallest sample of channel c (1 to 4 channels)
 * over `frames` frames of 8- or 16-bit audio; 8-bit samples count as b - 128. Zero the cells first: results
 * accumulate over calls. 0, or -1 (nothing changed) for another width or channel count. */
KORVANE_API int32_t Korvane_AnalizeAudioData(const void* data, int32_t bits, int32_t channels, int32_t frames,
                                             int32_t cells[8]);
/* Multiplies every 8- or 16-bit sample by `gain` in place, truncated toward zero and saturated to the sample's
 * range. -1, or 0 (nothing changed) for another width. */
KORVANE_API int32_t Korvane_NormalizeAudioData(void* data, int32_t bits, int32_t channels, int32_t frames, float gain);
/* Transforms n stereo 16-bit frames (n a power of two), reduced to their mono average (left + right) / 2, into
 * n complex values in `output` (2n floats: real, imaginary, ...). A negative `sign` computes the inverse
 * transform; every value is then multiplied by `scale`. 0, or -1 (nothing written) for an n that is not a
 * power of two. */
KORVANE_API int32_t Korvane_FFT(const void* frames, float* output, int32_t n, int32_t sign, float scale);

/* ======================================================================================================
 * Window message hooks
 * ====================================================================================================== */

/* A window is a window id of the suite's message layer (pointer-sized, 0 is none): a record whose
 * procedure receives the window's messages. Hooking a window replaces that procedure with the library's own,
 * which runs the hooks around the one it replaced; removing a window's last hook puts the old one back. When
 * a hooked window is destroyed its hooks are removed (each callback is told phase 255) before the id dies.
 * Messages and hooks belong to the user-interface thread; nothing here is locked. */

#define KORVANE_HOOK_BEFORE 1 /* flags bit 0: call before the window's procedure */
#define KORVANE_HOOK_AFTER 2  /* flags bit 1: call after it */

#define KORVANE_PHASE_BEFORE 1
#define KORVANE_PHASE_AFTER 2
#define KORVANE_PHASE_REMOVED 255 /* the hook is being removed; wParam and lParam are 0 */

/* A hook callback. In phase 1 a nonzero result replaces the window procedure's call; in phase 2 the result is
 * the message's result. A callback may hook and unhook (itself included) while it runs. */
typedef int32_t (*MessageHookCallback)(intptr_t window, uint32_t message, intptr_t wParam, intptr_t lParam,
                                       int32_t phase, intptr_t extra);

/* Adds a hook of `window` for `message`. `extra` is handed back to the callback untouched. 0, or 1 when the
 * tables cannot grow (nothing changes then). */
KORVANE_API int32_t Korvane_HookMsg(intptr_t window, uint32_t message, MessageHookCallback callback, int32_t flags,
                                    intptr_t extra);
/* Removes every hook of `window` for `message`, telling each callback phase 255. 0. */
KORVANE_API int32_t Korvane_UnHookMsg(intptr_t window, uint32_t message);
/* Removes every hook of `window`, telling each callback phase 255. 0. */
KORVANE_API int32_t Korvane_UnHookAllHWNDMsg(intptr_t window);
/* Removes every hook of every window (phase 255 is told only when `notify` is nonzero) and releases the
 * tables. 0. */
KORVANE_API int32_t Korvane_UnHookAllMsg(int32_t notify);
/* The extra value of the window's first hook; 0 when it has none. */
KORVANE_API intptr_t Korvane_GetHookExtraInfoForHWND(intptr_t window);

/* ======================================================================================================
 * Small host services
 * ====================================================================================================== */

/* One heap shared by the library and its caller: a block from either side may be released by the other.
 * vbMalloc and vbRealloc return 0 when the size is negative or the heap is exhausted; a size of 0 still gives a
 * block. vbFree (0) does nothing. */
KORVANE_API void* vbMalloc(int32_t size);
KORVANE_API void* vbRealloc(void* block, int32_t size);
KORVANE_API void vbFree(void* block);

/* The 52-byte fixed version record of a file: thirteen 32-bit words. FileVersionMS holds major << 16 | minor,
 * FileVersionLS patch << 16 | build; the product version likewise. */
typedef struct KorvaneFileVersion {
    uint32_t Signature; /* 0xFEEF04BD */
    uint32_t StrucVersion;
    uint32_t FileVersionMS;
    uint32_t FileVersionLS;
    uint32_t ProductVersionMS;
    uint32_t ProductVersionLS;
    uint32_t FileFlagsMask;
    uint32_t FileFlags;
    uint32_t FileOS;
    uint32_t FileType; /* 1 program, 2 library */
    uint32_t FileSubtype;
    uint32_t FileDateMS;
    uint32_t FileDateLS;
} KorvaneFileVersion;

/* Copies the version record that the file at `path` carries into `record`. Only the suite's own modules carry
 * one; for any other file, or one that cannot be read, `record` is left as it was. At most 40000 bytes of
 * version data are read. */
KORVANE_API void Korvane_GetFileVersion(const char* path, KorvaneFileVersion* record);

/* An item list naming an existing file or folder, for the folder dialogs; 0 when the path names nothing. The
 * list is opaque to the caller and released with Shell_FreeIDItem, which returns -1. */
KORVANE_API void* Shell_GetIDItemFromPath(const char* path);
KORVANE_API int32_t Shell_FreeIDItem(void* item);

/* Converts the zero-terminated `source` into UTF-16 in `destination`, which has room for `maximum` units.
 * `source` is read as UTF-8 when it is valid UTF-8, else as Windows-1252. Returns the number of units written,
 * the terminating zero included; 0 (nothing written) when they do not fit. */
KORVANE_API int32_t Korvane_CharToUnicode(uint16_t* destination, const char* source, int32_t maximum);

/* The fields of an MPEG audio frame header, each in a 16-bit cell. */
typedef struct MPEGHeaderFields {
    uint16_t Layer;                /* 4 - the layer bits: 1, 2 or 3 */
    uint16_t Reserved;             /* never written */
    uint16_t IsMPEG25;             /* 1 when the version bit at header bit 20 is clear */
    uint16_t LowSamplingFrequency; /* 1 for MPEG-2 and MPEG 2.5, 0 for MPEG-1 */
    uint16_t BitrateIndex;         /* bits 15-12 */
    uint16_t Copyright;            /* bit 3 */
    uint16_t Original;             /* bit 2 */
    uint16_t Emphasis;             /* bits 1-0 */
    uint16_t ProtectionBit;        /* bit 16; 1 = no CRC */
    uint16_t SampleRateIndex;      /* see below */
    uint16_t Padding;              /* bit 9 */
    uint16_t PrivateBit;           /* bit 8 */
    uint16_t ChannelMode;          /* bits 7-6 */
    uint16_t ModeExtension;        /* bits 5-4 */
} MPEGHeaderFields;

/* SampleRateIndex is the sample-rate bits (11-10) plus 0 for MPEG-1, 3 for MPEG-2 and 6 for MPEG 2.5, so that
 * indexes 0-8 stand for 44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000 and 8000 Hz. */
#define MPEG_RATE_INDEX_MPEG25 6

/* Splits `header` (the four header bytes, the first one most significant) into `fields`. */
KORVANE_API void Korvane_MP3InternalInfo(uint32_t header, MPEGHeaderFields* fields);

/* The first offset a, start <= a < end - 1, where byte a is FFh and byte a + 1 has its top three bits set;
 * -1 when there is none. No byte at or past `end` is read. */
KORVANE_API int32_t Korvane_SearchMP3HDR(const uint8_t* buffer, int32_t start, int32_t end);

#ifdef __cplusplus
}
#endif

#endif /* KORVANE_ACM_H */
