/*
 * Keeps the per-encoder capability rows as searchable text and answers questions about them.
 * InitBitrateTable has to run first; until then every row is empty, so all choices are disabled
 * and no combination is objected to. Both queries pick a row with SelectRow, which relies on
 * CompareVersions, and then look for the bit rate in that row's list. EnableBitrateOptions only
 * tests whether the rate is present, while CheckBitrateChoice also parses the entries behind it.
 * The builders and the parsers share one text format, so a change to it must be made in both.
 */
#include "audio/encoders/CapabilityTable.h"

#include <QStringList>

#include <initializer_list>

namespace quorvel {

namespace {

EncoderCapabilityTable table;

// A list in which every rate allows everything.
QString AnyList(std::initializer_list<int> rates) {
    // The leading comma gives the first rate a comma on both sides like the others, which the
    // lookups depend on: {128000, 96000} becomes ",128000,(),96000,(),".
    QString list = QStringLiteral(",");
    for (int rate : rates) list += QString::number(rate) + QStringLiteral(",(),");
    return list;
}

// A list with the same entries for each rate of a group.
struct RateGroup {
    std::initializer_list<int> Rates;
    const char* Entries;  // "44100-SM,22050-S"
};

// Repeats the group's entries for each of its rates: {64000, 48000} with "44100-SM" becomes
// ",64000,(44100-SM),48000,(44100-SM),".
QString GroupList(std::initializer_list<RateGroup> groups) {
    QString list = QStringLiteral(",");
    for (const RateGroup& group : groups)
        for (int rate : group.Rates)
            list += QString::number(rate) + QStringLiteral(",(") + QLatin1String(group.Entries) + QStringLiteral("),");
    return list;
}

// `row` counts from 1 to kRowsPerKind. Fill the rows of a kind without gaps and with rising
// thresholds: SelectRow stops at the first empty threshold and keeps the last one reached.
void SetRow(int kind, int row, const char* threshold, const QString& list) {
    table.Rows[static_cast<std::size_t>(kind)][static_cast<std::size_t>(row - 1)] = {QLatin1String(threshold), list};
}

// The numbers of a dotted version; a text without any gives none.
std::vector<long long> VersionNumbers(const QString& text) {
    // "1.00.0136" gives {1, 0, 136}. Reading a part stops at its first non-digit, so "50b" counts
    // as 50 and a part without leading digits as 0; only a blank text leaves the list empty.
    std::vector<long long> numbers;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return numbers;
    for (const QString& part : trimmed.split(QLatin1Char('.'))) {
        long long value = 0;
        for (QChar c : part) {
            if (!c.isDigit()) break;
            value = value * 10 + c.digitValue();
            if (value > 1'000'000'000) break;  // nobody numbers a release like that; keep it from overflowing
        }
        numbers.push_back(value);
    }
    return numbers;
}

// The row of `kind` that holds for `version`: the last whose threshold the version reaches; row 1 otherwise.
const CapabilityRow* SelectRow(int kind, const QString& version) {
    // A kind outside the table has no row; both callers test for null.
    if (kind < 0 || kind >= kEncoderKinds) return nullptr;
    const auto& rows = table.Rows[static_cast<std::size_t>(kind)];
    // Starting from row 1 covers versions below its threshold and blank ones: L3Enc "2.10" still
    // gets the "2.50" row. A kind that was never filled yields a row with an empty list.
    const CapabilityRow* chosen = &rows[0];
    for (const CapabilityRow& row : rows) {
        if (row.VersionThreshold.isEmpty()) break;
        if (CompareVersions(version, row.VersionThreshold) >= 0) chosen = &row;
    }
    return chosen;
}

// The entries of `bitRate` in the row's list; false when the list does not name it.
bool EntriesOf(const QString& list, int bitRate, QStringList& entries) {
    // The commas on both sides keep 8000 from matching inside 128000. Sample rates inside the
    // parentheses cannot match either, because a dash follows them.
    const QString key = QLatin1Char(',') + QString::number(bitRate) + QLatin1Char(',');
    const qsizetype at = list.indexOf(key);
    if (at < 0) return false;
    // The key ends with the comma after the rate, so this is the index of the opening parenthesis.
    const qsizetype open = at + key.size();
    if (open >= list.size() || list[open] != QLatin1Char('(')) return false;
    const qsizetype close = list.indexOf(QLatin1Char(')'), open);
    if (close < 0) return false;
    entries.clear();
    // Skipping empty parts turns "()" into no entries at all, which CheckBitrateChoice reads as no
    // restriction.
    for (const QString& entry : list.mid(open + 1, close - open - 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        entries << entry;
    return true;
}

// Runs ModeLetterName backwards by trying each letter. The whole name must match, ignoring case,
// so "Joint Stereo" gives "J" and not "S"; an unknown name gives an empty text.
QString ModeLetterOf(const QString& mode) {
    for (const char* letter : {"S", "M", "D", "J"})
        if (ModeLetterName(QLatin1String(letter)).compare(mode, Qt::CaseInsensitive) == 0) return QLatin1String(letter);
    return {};
}

// "44100-SM" accepts 44100 with Stereo or Mono. "48000-" has no letters and accepts any mode at
// 48000. Sample rate 0 skips the rate test, and an unknown mode name fails on an entry that has
// letters.
bool EntryMatches(const QString& entry, const QString& mode, int sampleRate) {
    const qsizetype dash = entry.indexOf(QLatin1Char('-'));
    const int rate = entry.left(dash < 0 ? entry.size() : dash).toInt();
    const QString letters = dash < 0 ? QString() : entry.mid(dash + 1).toUpper();
    if (sampleRate != 0 && rate != sampleRate) return false;
    if (letters.isEmpty() || mode.compare(QLatin1String("Auto"), Qt::CaseInsensitive) == 0) return true;
    const QString letter = ModeLetterOf(mode);
    return !letter.isEmpty() && letters.contains(letter);
}

}  // namespace

const EncoderCapabilityTable& BitrateTable() { return table; }

void InitBitrateTable() {
    // Starting from an empty table makes a repeated call give the same content; references handed
    // out by BitrateTable stay valid because the object is assigned in place.
    table = EncoderCapabilityTable{};
    const char* names[] = {"Windows", "L3Enc", "MP3Enc", "BladeDLL", "PsytelMP4AAC", "PsytelMP4TVQ", "MSAudio", "Xing"};
    for (int i = 0; i < 8; ++i) table.Names[static_cast<std::size_t>(i)] = QLatin1String(names[i]);

    // This row also serves versions below 2.50, although it lists 8000; PrepareL3Enc refuses that
    // rate for them separately.
    SetRow(kKindL3Enc, 1, "2.50", AnyList({256000, 128000, 112000, 96000, 64000, 56000, 32000, 24000, 16000, 8000}));
    SetRow(kKindL3Enc, 2, "2.70",
           AnyList({256000, 192000, 128000, 112000, 96000, 64000, 56000, 32000, 24000, 16000, 8000}));
    SetRow(kKindMP3Enc, 1, "3.00",
           AnyList({256000, 192000, 160000, 128000, 112000, 96000, 64000, 56000, 48000, 40000, 32000, 24000, 20000,
                    18000, 16000, 8000}));
    const QString blade = AnyList(
        {320000, 256000, 224000, 192000, 160000, 128000, 112000, 96000, 80000, 64000, 56000, 48000, 40000, 32000});
    SetRow(kKindBladeDLL, 1, "0.90", blade);
    SetRow(kKindPsytelAAC, 1, "0", AnyList({128000, 96000, 64000}));
    // A later row replaces the earlier one and does not add to it: 64000 is listed only in the
    // first row, so from 1.00.0136 on it is disabled.
    SetRow(kKindPsytelAAC, 2, "1.00.0136", AnyList({128000, 96000, 80000, 48000, 40000, 32000}));
    SetRow(kKindPsytelAAC, 3, "1.00.0198", AnyList({256000, 160000, 128000, 112000, 96000}));
    SetRow(kKindMSAudio, 1, "0",
           GroupList({{{160000, 128000}, "48000-S,44100-S"},
                      {{96000, 80000}, "44100-S"},
                      {{64000, 48000}, "44100-SM"},
                      {{44000, 40000, 36000}, "44100-SM,22050-S"},
                      {{32000}, "44100-SM,32000-SM,22050-S"},
                      {{22000}, "44100-SM,22050-S"},
                      {{20000}, "44100-M,22050-SM,16000-S,11025-S"},
                      {{16000}, "44100-M,22050-M,16000-SM,11025-S,8000-S"},
                      {{12000}, "22050-M,16000-M,8000-S"},
                      {{10000}, "22050-M,16000-M,11025-M"},
                      {{8000}, "16000-M,11025-M,8000-M"},
                      {{6000, 5000}, "8000-M"}}));
    SetRow(kKindXing, 1, "0",
           AnyList({320000, 256000, 224000, 192000, 160000, 128000, 112000, 96000, 80000, 64000, 56000, 48000, 40000,
                    32000, 24000, 16000}));
    SetRow(kKindLameDLL, 1, "0", blade);
    // The trailing dash without letters restricts the sample rate only. With version 3.93, 320000
    // at 22050 is refused, and the answer lists "48000-", "44100-" and "32000-".
    SetRow(kKindLameDLL, 2, "3.50",
           GroupList({{{320000, 256000, 224000, 192000, 160000}, "48000-,44100-,32000-"},
                      {{144000}, "24000-,22050-,16000-"},
                      {{128000, 112000, 96000, 80000, 64000, 56000, 48000, 40000, 32000},
                       "48000-,44100-,32000-,24000-,22050-,16000-"},
                      {{24000, 16000, 8000}, "24000-,22050-,16000-"}}));
}

// Parts are compared as numbers and not as decimals, so "2.5" is below "2.50" while "1.0.136"
// equals "1.00.0136". Two blank versions are equal.
int CompareVersions(const QString& a, const QString& b) {
    const std::vector<long long> x = VersionNumbers(a), y = VersionNumbers(b);
    if (x.empty() || y.empty()) return x.empty() == y.empty() ? 0 : (x.empty() ? -1 : 1);
    for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        const long long p = i < x.size() ? x[i] : 0, q = i < y.size() ? y[i] : 0;
        if (p != q) return p < q ? -1 : 1;
    }
    return 0;
}

bool EnableBitrateOptions(int kind, const QString& version, std::vector<BitrateChoice>& choices) {
    const CapabilityRow* row = SelectRow(kind, version);
    bool kept = true;
    for (BitrateChoice& choice : choices) {
        // "128000 Bps" is cut at the first blank and becomes 128000. A caption that does not start
        // with a plain number turns into 0, which no row lists, so the choice is disabled.
        const QString rate = QString::number(choice.Caption.section(QLatin1Char(' '), 0, 0).toLongLong());
        choice.Enabled = row && row->RateModeList.contains(QLatin1Char(',') + rate + QLatin1Char(','));
        // The loop goes on after unselecting, so the remaining choices are still updated. No
        // replacement is selected here; the false result tells the caller that the selection was
        // dropped.
        if (!choice.Enabled && choice.Selected) {
            choice.Selected = false;
            kept = false;
        }
    }
    return kept;
}

QString CheckBitrateChoice(int kind, const QString& version, int bitRate, const QString& mode, int sampleRate) {
    const CapabilityRow* row = SelectRow(kind, version);
    QStringList entries;
    // A bit rate missing from the row counts as no objection here; disabling such a rate is left
    // to EnableBitrateOptions.
    if (!row || !EntriesOf(row->RateModeList, bitRate, entries) || entries.isEmpty()) return {};
    for (const QString& entry : entries)
        if (EntryMatches(entry, mode, sampleRate)) return {};
    // For MSAudio at 20000 with Stereo and 44100 no entry fits, so the text lists "44100-M",
    // "22050-SM", "16000-S" and "11025-S".
    return entries.join(QStringLiteral("\r\n"));
}

// A new letter must also be added to the list in ModeLetterOf, which finds letters only by calling
// this.
QString ModeLetterName(const QString& letter) {
    const QString upper = letter.toUpper();
    if (upper == QLatin1String("S")) return QStringLiteral("Stereo");
    if (upper == QLatin1String("M")) return QStringLiteral("Mono");
    if (upper == QLatin1String("D")) return QStringLiteral("Dual");
    if (upper == QLatin1String("J")) return QStringLiteral("Joint Stereo");
    return {};
}

}  // namespace quorvel
