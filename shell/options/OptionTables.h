#pragma once
// The fixed lists of the options pages: the bit rates of each encoder page with their defaults, the sample-rate
// and channel-mode lists, the drive read profiles in the order the user picks them, and the encoder tabs.

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel {

// The bit rates of one page's choice, in the order shown, and which one is chosen when the stored rate is not
// listed (`DefaultIndex`) or the encoder's version does not allow the chosen one (`FallbackIndex`); -1: none.
struct BitrateList {
    const char* Name;  // the control name of the choice; its buttons are Name(0), Name(1), ...
    std::vector<int> Rates;
    int DefaultIndex = -1;
    int FallbackIndex = -1;
};

const BitrateList& L3EncBitrates();
const BitrateList& MP3EncBitrates();
const BitrateList& BladeBitrates();
const BitrateList& PsytelAACBitrates();
const BitrateList& PsytelTVQBitrates();
const BitrateList& MSAudioBitrates();
const BitrateList& XingBitrates();
const BitrateList& LameBitrates();

// A drop-down list of texts and the entry chosen when the stored value is not among them.
struct ChoiceTable {
    QStringList Entries;
    QString DefaultEntry;
};

// "Auto" stands for a sample rate of 0.
inline constexpr char kAutoEntry[] = "Auto";

const ChoiceTable& MP3EncSampleRates();
const ChoiceTable& BladeSampleRates();
const ChoiceTable& BladeModes();
const ChoiceTable& MSAudioSampleRates();
const ChoiceTable& MSAudioModes();
const ChoiceTable& XingSampleRates();
const ChoiceTable& XingModes();
const ChoiceTable& LameSampleRates();
const ChoiceTable& LameModes();
const ChoiceTable& VorbisSampleRates();
const ChoiceTable& VorbisModes();

// The drive read profiles as the "Use it like..." list offers them.
const QStringList& ReadProfileChoices();

// One tab of the encoder pages: its caption, key and tool tip, and the name the compression list uses for it.
struct EncoderTab {
    const char* Caption;
    const char* Key;
    const char* ToolTip;
    const char* SoftwareName;
};
const std::vector<EncoderTab>& EncoderTabs();
// The tab (0-based) of a name of the compression list; -1 for any other name.
int EncoderTabOfSoftware(const QString& softwareName);

}  // namespace quorvel
