#pragma once
// The one record of every setting of the program (AppSettings), and the shared working state of the running
// program (AppSettings.Runtime), which is never stored. Which key fills which field, with which default, is the
// key table in SettingsKeys.cpp; LoadAllSettings and SaveAllSettings both walk it.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvel {

class EncoderProcess;

struct DriveSettings {
    QString Name;  // the drive's section: vendor, product and revision, trimmed, joined by blanks
    QString UseItLike;
    int ReadMode = 0;
    int ReadSecATime = 0;
    int JitterOverlap = 0;
    int ReadRetries = 0;
    int BiturboBufferSize = 0;
    int SpinUPCDROM = 0;
    bool ReadCDText = false;
    bool operator==(const DriveSettings&) const = default;
};

struct CDRipperSettings {
    int DrivesPresent = 0;
    bool CDAutoRefresh = false;
    int CDRefreshTimer = 0;
    QString CDSelected;
    int CurrentDrive = 0;  // run time only
    QString CDRIPOutPath;
    int CDRIPNameStyleIndex = 0;
    QString CDRIPNameStyleMask;
    bool CDRIPNameUseCustom = false;
    bool SimulateRIP = false;
    bool PeakAnalysis = false;  // run time only
    bool ResetOnError = false;
    bool NewDirAlbum = false;
    bool PreAllocateDiskSpace = false;
    bool UsePosting = false;
    bool ThreadAppart = false;
    // Entry i of the drive list is Drives[i - 1]; the drive layer sizes it to DrivesPresent.
    std::vector<DriveSettings> Drives;
    bool operator==(const CDRipperSettings&) const = default;
};

struct GeneralSettings {
    bool ShowSplash = false;
    bool PowerOff = false;
    int PowerOffMethod = 0;  // 0 power off, 1 suspend
    bool ReplaceSpace = false;
    QString LogFilePath;  // the three log fields are set by start-up and never stored
    int LogLevel = 0;
    int LogSizeLimit = 0;
    bool ScreenSaverTurnOff = false;
    bool CDInsertTurnOff = false;
    bool UseFlatControls = false;
    bool ViewStatusBar = false;
    bool ViewButtonBar = false;
    bool ViewTextInButtonBar = false;
    bool operator==(const GeneralSettings&) const = default;
};

// The 18-byte wave format of an audio compression format, as the codec describes it.
struct WaveFormatRecord {
    std::uint16_t FormatTag = 0;
    std::uint16_t Channels = 0;
    std::uint32_t SamplesPerSec = 0;
    std::uint32_t AvgBytesPerSec = 0;
    std::uint16_t BlockAlign = 0;
    std::uint16_t BitsPerSample = 0;
    std::uint16_t ExtraSize = 0;
    bool operator==(const WaveFormatRecord&) const = default;
};

struct ACMSettings {
    std::intptr_t DriverHandle = 0;  // run time
    int FormatTag = 0;               // run time
    WaveFormatRecord WaveFormat;     // run time
    QString FormatName;              // run time
    QString Codec;
    QString Format;
    QString Config;
    bool OnTheFly = false;
    QString Extension;
    int Quality = 0;
    bool operator==(const ACMSettings&) const = default;
};

struct L3EncSettings {
    QString Path;
    QString Version;  // run time
    int BitRate = 0;
    bool HQ = false;
    bool CRC = false;
    bool DownMix = false;
    bool HideConsole = false;
    bool operator==(const L3EncSettings&) const = default;
};

struct MP3EncSettings {
    QString Path;
    QString Version;  // run time
    int BitRate = 0;
    std::uint8_t HQ = 0;  // quality 0..9
    bool CRC = false;
    bool DownMix = false;
    bool HideConsole = false;
    bool NoISStereo = false;
    int Sampling = 0;  // 0: automatic
    bool operator==(const MP3EncSettings&) const = default;
};

struct BladeDLLSettings {
    int BitRate = 0;
    bool CRC = false;
    bool Private = false;
    bool Copyright = false;
    bool Original = false;
    int Sampling = 0;
    QString Pan;
    bool OnTheFly = false;
    bool operator==(const BladeDLLSettings&) const = default;
};

struct PsytelMP4Settings {
    QString Path;
    int AACBitRate = 0;
    int TVQBitRate = 0;
    QString EncodeType;  // "AAC raw" or "Twin VQ"
    bool HideConsole = false;
    bool operator==(const PsytelMP4Settings&) const = default;
};

struct MSAudioSettings {
    QString Version;  // run time
    int BitRate = 0;
    int Sampling = 0;
    QString Pan;
    bool OnTheFly = false;
    bool operator==(const MSAudioSettings&) const = default;
};

struct XingSettings {
    QString Version;  // run time
    int BitRate = 0;
    int Sampling = 0;
    QString Pan;
    bool VBR = false;
    int VBRLevel = 0;
    bool Original = false;
    bool Copyright = false;
    bool OnTheFly = false;
    bool operator==(const XingSettings&) const = default;
};

struct LameDLLSettings {
    int BitRate = 0;
    bool CRC = false;
    bool Private = false;
    bool Copyright = false;
    bool Original = false;
    int Sampling = 0;
    QString Pan;
    bool OnTheFly = false;
    bool VBR = false;
    int VBRLevel = 0;
    int Quality = 0;  // 0 normal, 1 low, 2 high
    int HigherBitRate = 0;
    int LowerBitRate = 0;
    bool operator==(const LameDLLSettings&) const = default;
};

struct VorbisDLLSettings {
    int Sampling = 0;
    QString Pan;
    bool OnTheFly = false;
    int VBRLevel = 0;
    bool operator==(const VorbisDLLSettings&) const = default;
};

using GogoDLLSettings = LameDLLSettings;  // neither loaded nor saved

// The encoder in use during a compression (CurrentEncoderInfo) belongs to the compression code, not here.
struct CompressionSettings {
    ACMSettings ACM;
    L3EncSettings L3Enc;
    MP3EncSettings MP3Enc;
    BladeDLLSettings BladeDLL;
    PsytelMP4Settings PsytelMP4;
    MSAudioSettings MSAudio;
    XingSettings Xing;
    LameDLLSettings LameDLL;
    VorbisDLLSettings VorbisDLL;
    GogoDLLSettings Gogo;
    QString DestinationPath;
    QString UsingSoftware;
    bool DeleteAfterCompression = false;
    bool NewDirAlbum = false;
    bool operator==(const CompressionSettings&) const = default;
};

struct AutoTagSettings {
    bool ID3AutoShowWhenRIP = false;
    bool AutoTAG = false;
    std::array<QString, 5> ID3AutoTAG;
    std::array<bool, 5> ID3AutoAuto{};
    int ID3AutoStyle = 0;  // genre index, 255 none
    bool operator==(const AutoTagSettings&) const = default;
};

struct CDDBSettings {
    QString EMail;
    QString Server;
    int Port = 0;
    bool UseHTTP = false;
    int HTTPPort = 0;
    bool UseProxy = false;
    QString Proxy;
    int ProxyPort = 0;
    bool UseOtherCDPlayerINI = false;
    QString CDPlayerINI;
    QString LastMOD;
    bool AutomaticRequest = false;
    bool operator==(const CDDBSettings&) const = default;
};

struct DSPSettings {
    bool TrimSilenceBegin = false;
    bool TrimSilenceEnd = false;
    bool PreserveTime = false;
    bool Normalize = false;
    int NormalizePercent = 0;
    int NormalizeBigger = 0;
    int NormalizeLower = 0;
    bool operator==(const DSPSettings&) const = default;
};

// A rectangle of a window remembered while the program runs: left, top, width, height.
using WindowRect = std::array<int, 4>;

// The shared working state of the run. The audio pool lives with the pool code, the current encoder with the
// compression code.
struct RuntimeState {
    int LogFileNumber = 0;  // not 0 while the log is open; -1 once logging has stopped for this run
    std::int64_t JobStartTick = 0;
    std::int64_t JobEndTick = 0;
    float LastSpeedFactor = 0;
    QString CDPlayerIniPath;
    bool PowerOffAfterJob = false;
    int DriveCount = 0;
    std::array<QString, 6> NameMasks;
    int RipTrackState = 0;
    QString CompressTargetName;
    QString RipTargetName;
    std::intptr_t EncoderThread = 0;
    int CurrentTrackNumber = 0;
    int CurrentBitRate = 0;
    int CurrentSampleRate = 0;
    std::shared_ptr<EncoderProcess> ExternalProcess;  // a running command-line encoder
    std::int64_t ExternalProcessId = 0;
    int PollInterval = 0;
    bool ExternalEncoderActive = false;
    bool StopRip = false;
    bool StopCompress = false;
    bool StopNormalize = false;
    bool CompressWindowOpen = false;
    int TrayMode = 0;
    bool DriveNotReady = false;
    int LastAudioStatus = 0;
    int SeekStep = 0;
    int PositionDisplayMode = 0;
    std::array<int, 5> Priorities{};
    std::array<QString, 4> StatusTexts;
    std::array<QString, 3> ItemNames;
    WindowRect RipWindowRect{};
    WindowRect CompressWindowRect{};
    bool IsWindowsNT = false;
};

struct ProgramSettings {
    int ID3RenameStyle = 0;
    CDRipperSettings CD;
    bool CompressAudio = false;
    GeneralSettings General;
    CompressionSettings Compression;
    RuntimeState Runtime;
    AutoTagSettings AutoTag;
    CDDBSettings CDDB;
    DSPSettings DSP;
    std::array<int, 5> DefaultPriorities{};
    bool SimpleCheck = false;  // command-line switches, never stored
    bool UseStandardButtons = false;
    bool DebugCDText = false;
};

extern ProgramSettings AppSettings;
// The page shown at start ("ID3TAG", "CDRIPPER", "AUDIOPOOL"); read with the settings, owned by the main window.
extern QString ActiveModule;

// Fills AppSettings from the store, every key with its default; a stored value that cannot work gives the
// default instead.
void LoadAllSettings();
// Writes AppSettings to the store in one go.
void SaveAllSettings();
// Entry `index` (1-based) of AppSettings.CD.Drives from its own section, and back. An index outside the list
// throws ProgramError 9.
void LoadDriveSettings(int index);
void SaveDriveSettings(int index);

// The stored language index, or English (1) when it names no language of the `languageCount` there are now.
int ReadLanguageIndex(int languageCount);

}  // namespace quorvel
