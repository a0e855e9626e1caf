/*
 * Holds the fixed choices behind the options pages as tables that are built on the first call and
 * then shared by const reference. A bit rate is addressed by its position, which also numbers its
 * button, so inserting or reordering rates means checking DefaultIndex and FallbackIndex again.
 * The drop-down tables name their default by text instead, and that text has to be one of the
 * entries. The encoder tabs are addressed by position too, and EncoderTabOfSoftware turns a
 * software name into that position.
 */
#include "shell/options/OptionTables.h"

namespace quorvel {

// An unlisted stored rate selects nothing here (-1), while a rate the version does not allow falls
// back to index 2, 128000.
const BitrateList& L3EncBitrates() {
    static const BitrateList list{
        "OptCompL3EncBits", {256000, 192000, 128000, 112000, 96000, 64000, 56000, 32000, 24000, 16000, 8000}, -1, 2};
    return list;
}

// The fallback is index 3, 128000; there is no default for an unlisted rate.
const BitrateList& MP3EncBitrates() {
    static const BitrateList list{"OptCompMP3EncBits",
                                  {256000, 192000, 160000, 128000, 112000, 96000, 64000, 56000, 48000, 40000, 32000,
                                   24000, 20000, 18000, 16000, 8000},
                                  -1,
                                  3};
    return list;
}

// The two indexes differ: an unlisted rate becomes 320000 (index 0), a disallowed one 128000
// (index 5).
const BitrateList& BladeBitrates() {
    static const BitrateList list{
        "OptCompBladeDLLBits",
        {320000, 256000, 224000, 192000, 160000, 128000, 112000, 96000, 80000, 64000, 56000, 48000, 40000, 32000},
        0,
        5};
    return list;
}

const BitrateList& PsytelAACBitrates() {
    static const BitrateList list{
        "OptCompPsytelBitsAAC", {256000, 160000, 128000, 112000, 96000, 80000, 64000, 48000, 40000, 32000}, 0, 0};
    return list;
}

// Has no fallback; the Psytel page does not apply a version to this group.
const BitrateList& PsytelTVQBitrates() {
    static const BitrateList list{"OptCompPsytelBitsTVQ", {128000, 96000, 80000}, 0, -1};
    return list;
}

// Both indexes point at 128000, the second button.
const BitrateList& MSAudioBitrates() {
    static const BitrateList list{"OptCompMSAudioBits",
                                  {160000, 128000, 96000, 80000, 64000, 48000, 44000, 40000, 36000, 32000, 22000, 20000,
                                   16000, 12000, 10000, 8000, 6000, 5000},
                                  1,
                                  1};
    return list;
}

const BitrateList& XingBitrates() {
    static const BitrateList list{"OptCompXingBits",
                                  {320000, 256000, 224000, 192000, 160000, 128000, 112000, 96000, 80000, 64000, 56000,
                                   48000, 32000, 24000, 16000},
                                  5,
                                  5};
    return list;
}

// The rates are not fully sorted: 144000 stands at index 14, between 32000 and 24000. Sorting it
// into place would shift the button numbers after it and move index 5 from 128000 to 144000.
const BitrateList& LameBitrates() {
    static const BitrateList list{"OptCompLameDLLBits",
                                  {320000, 256000, 224000, 192000, 160000, 128000, 112000, 96000, 80000, 64000, 56000,
                                   48000, 40000, 32000, 144000, 24000, 16000, 8000},
                                  0,
                                  5};
    return list;
}

// Defines one accessor with its own static table. The default comes before the entries because the
// variable part of a macro's arguments has to be last.
#define QUORVEL_CHOICES(function, defaultEntry, ...)                 \
    const ChoiceTable& function() {                                  \
        static const ChoiceTable table{{__VA_ARGS__}, defaultEntry}; \
        return table;                                                \
    }

// The MSAudio and Xing tables have no "Auto", so a stored sample rate of 0 selects their default
// there.
QUORVEL_CHOICES(MP3EncSampleRates, "Auto", "Auto", "48000", "44100", "32000", "24000", "22050", "16000", "11025",
                "8000")
QUORVEL_CHOICES(BladeSampleRates, "Auto", "Auto", "48000", "44100", "32000")
QUORVEL_CHOICES(BladeModes, "Auto", "Auto", "Mono", "Stereo", "Dual")
QUORVEL_CHOICES(MSAudioSampleRates, "44100", "48000", "44100", "32000", "22050", "16000", "11025", "8000")
QUORVEL_CHOICES(MSAudioModes, "Stereo", "Mono", "Stereo")
QUORVEL_CHOICES(XingSampleRates, "44100", "48000", "44100", "32000", "24000", "22050", "16000")
QUORVEL_CHOICES(XingModes, "Stereo", "Stereo", "Joint Stereo", "Dual", "Mono")
QUORVEL_CHOICES(LameSampleRates, "Auto", "Auto", "48000", "44100", "32000", "24000", "22050", "16000")
QUORVEL_CHOICES(LameModes, "Auto", "Auto", "Mono", "Joint Stereo", "Stereo", "Dual")
QUORVEL_CHOICES(VorbisSampleRates, "Auto", "Auto", "11025", "22050", "44100")
QUORVEL_CHOICES(VorbisModes, "Auto", "Auto", "Mono", "Stereo")

#undef QUORVEL_CHOICES

const QStringList& ReadProfileChoices() {
    static const QStringList profiles{"ATAPI",    "DEC",     "GRUNDIG", "HP",      "IMS",     "KODAK",
                                      "MATSHITA", "MITSUMI", "NEC",     "PHILIPS", "PLASMON", "PLEXTOR",
                                      "RICOH",    "SONY",    "TEAC",    "TOSHIBA", "YAMAHA"};
    return profiles;
}

// The order is the tab index and agrees with the page names: the Psytel page is frmCompression(4)
// and the MSAudio page frmCompression(5). A tab moved here no longer matches its page.
const std::vector<EncoderTab>& EncoderTabs() {
    static const std::vector<EncoderTab> tabs{
        {"Windows", "Windows", "Windows Codecs", "Windows"},
        {"L3Enc", "L3Enc", "L3Enc", "L3Enc"},
        {"MP3Enc", "MP3Enc", "MP3Enc", "MP3Enc"},
        {"BladeDLL", "BladeDLL", "BladeEnc DLL", "BladeDLL"},
        {"Psytel MP4", "PsytelMP4", "Psytel MP4", "Psytel MP4"},
        {"MSAudio", "MSAudio", "MSAudio", "MSAudio"},
        {"XingMP3", "XingMP3", "XingMP3", "XingMP3"},
        {"LameDLL", "LameDLL", "LAME Ain't an MP3 Encoder", "LameDLL"},
        {"VorbisDLL", "VorbisDLL", "Ogg Vorbis The new audio revolution", "Ogg Vorbis"},
    };
    return tabs;
}

// Compares the whole SoftwareName, case included, and not the key: "Ogg Vorbis" gives 8, but
// "VorbisDLL" gives -1.
int EncoderTabOfSoftware(const QString& softwareName) {
    const std::vector<EncoderTab>& tabs = EncoderTabs();
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (softwareName == QLatin1String(tabs[i].SoftwareName)) return static_cast<int>(i);
    return -1;
}

}  // namespace quorvel
