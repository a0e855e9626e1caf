/*
 * Describes the stored settings as rows, each with section, key, type, default, limits and a
 * function that finds its field, and converts single values between a row and the store. Small
 * builders make the rows, two functions gather them into the program table and the drive table,
 * and each table is built once, on first use. Loading and saving walk the tables in row order, so
 * moving a row changes when it is handled. Reading replaces a number it cannot use with the row's
 * default; writing does not look at the limits.
 */
#include "foundation/SettingsKeys.h"

#include <cmath>

#include "foundation/FileSearch.h"
#include "foundation/Paths.h"
#include "foundation/SettingsStore.h"

namespace quorvel {

namespace {

using Field = std::function<FieldRef(ProgramSettings&)>;

QVariant Constant(const QVariant& v) { return v; }

// Copies the default into the row, so the same value comes back at each read. The limits stay as a
// new SettingKey has them.
SettingKey Make(const char* section, const QString& key, SettingType type, const QVariant& def, Field field,
                KeyUse use = KeyUse::LoadAndSave) {
    SettingKey k;
    k.section = QLatin1String(section);
    k.key = key;
    k.type = type;
    k.defaultValue = [def] { return Constant(def); };
    k.field = std::move(field);
    k.use = use;
    return k;
}

SettingKey Bool(const char* s, const QString& k, bool def, Field f, KeyUse use = KeyUse::LoadAndSave) {
    return Make(s, k, SettingType::Boolean, def, std::move(f), use);
}
SettingKey Long(const char* s, const QString& k, int def, Field f, KeyUse use = KeyUse::LoadAndSave) {
    return Make(s, k, SettingType::Long, def, std::move(f), use);
}
// Narrows the row to the signed 16-bit range although the field is an int, so a stored 40000 gives
// the default.
SettingKey Integer(const char* s, const QString& k, int def, Field f, KeyUse use = KeyUse::LoadAndSave) {
    SettingKey key = Make(s, k, SettingType::Integer, def, std::move(f), use);
    key.minimum = -32768;
    key.maximum = 32767;
    return key;
}
SettingKey Text(const char* s, const QString& k, const QString& def, Field f, KeyUse use = KeyUse::LoadAndSave) {
    return Make(s, k, SettingType::Text, def, std::move(f), use);
}
// The limits reject, they do not clamp: with 1 to 100 and a default of 99, a stored 0 or 101 reads
// as 99. They replace limits set earlier, such as those of Integer.
SettingKey Ranged(SettingKey key, double minimum, double maximum) {
    key.minimum = minimum;
    key.maximum = maximum;
    return key;
}
// The function runs at each read, so a folder is looked up when it is needed and not when the
// table is built. The default given to the inner builder is dropped.
SettingKey Computed(SettingKey key, std::function<QVariant()> def) {
    key.defaultValue = std::move(def);
    return key;
}

// Gives a function from a settings record to a pointer to one of its members. The row itself holds
// no address, so it works for whichever record is passed, and the member's type picks the kind of
// FieldRef.
#define F(member) [](ProgramSettings& s) -> FieldRef { return &s.member; }

// The same path that AlbumDatabasePath gives when no other database is chosen.
QString DefaultAlbumDatabase() { return JoinPath(GetWindowsFolder(), QStringLiteral("CDPlayer.INI")); }

// Rows stand in load and save order. Two of them set off extra work in ProgramSettings.cpp by
// their key name: "Compress Audio" has the start page read first, and "Drives Present" has the
// drive records saved. A pair of section and key should occur once, as FindSettingKey stops at the
// first match.
std::vector<SettingKey> BuildProgramKeys() {
    std::vector<SettingKey> t;
    // "ID3"
    t.push_back(Integer("ID3", "ID3 Rename Style", 0, F(ID3RenameStyle)));
    t.push_back(Bool("ID3", "AutoTAG", true, F(AutoTag.AutoTAG)));
    // The lambda outlives the loop, so it must take i by value. The keys run from ID3AutoAuto0 to
    // ID3AutoAuto4, one for each element of the array.
    for (int i = 0; i < 5; ++i)
        t.push_back(Bool("ID3", QStringLiteral("ID3AutoAuto%1").arg(i), true, [i](ProgramSettings& s) -> FieldRef {
            return &s.AutoTag.ID3AutoAuto[static_cast<size_t>(i)];
        }));
    for (int i = 0; i < 5; ++i)
        t.push_back(Text("ID3", QStringLiteral("ID3AutoTAG%1").arg(i), {}, [i](ProgramSettings& s) -> FieldRef {
            return &s.AutoTag.ID3AutoTAG[static_cast<size_t>(i)];
        }));
    // 255 means no genre, and an unusable value such as 300 becomes 255 too.
    t.push_back(Ranged(Integer("ID3", "ID3AutoStyle", 255, F(AutoTag.ID3AutoStyle)), 0, 255));
    t.push_back(Bool("ID3", "ID3AutoShowWhenRIP", true, F(AutoTag.ID3AutoShowWhenRIP)));
    // "DSP"
    t.push_back(Bool("DSP", "TrimSilenceBegin", false, F(DSP.TrimSilenceBegin)));
    t.push_back(Bool("DSP", "TrimSilenceEnd", false, F(DSP.TrimSilenceEnd)));
    t.push_back(Bool("DSP", "PreserveTime", true, F(DSP.PreserveTime)));
    t.push_back(Bool("DSP", "Normalize", false, F(DSP.Normalize)));
    // A level of 0 % would silence the file.
    t.push_back(Ranged(Long("DSP", "NormalizePercent", 99, F(DSP.NormalizePercent)), 1, 100));
    // Unlike the level above, 0 is accepted here and in the next row.
    t.push_back(Ranged(Long("DSP", "NormalizeBigger", 99, F(DSP.NormalizeBigger)), 0, 100));
    t.push_back(Ranged(Long("DSP", "NormalizeLower", 99, F(DSP.NormalizeLower)), 0, 100));
    // "CD"
    t.push_back(Text("CD", "CD Selected", {}, F(CD.CDSelected)));
    // The personal folder applies only while the store has no path; the empty text passed to the
    // builder is never used.
    t.push_back(Computed(Text("CD", "CDRIP Out Path", {}, F(CD.CDRIPOutPath)), [] { return GetPersonalFolder(); }));
    // The index chooses one of the six predefined name masks.
    t.push_back(Ranged(Integer("CD", "CDRIP Name Style Index", 0, F(CD.CDRIPNameStyleIndex)), 0, 5));
    t.push_back(Text("CD", "CDRIP Name Style Mask", QStringLiteral("%t-%a-%s"), F(CD.CDRIPNameStyleMask)));
    t.push_back(Bool("CD", "CDRIP Name Use Custom", false, F(CD.CDRIPNameUseCustom)));
    t.push_back(Bool("CD", "CDAutoRefresh", true, F(CD.CDAutoRefresh)));
    // The poll timer's interval in milliseconds; 0 would stop the timer for good.
    t.push_back(Ranged(Long("CD", "CDRefreshTimer", 200, F(CD.CDRefreshTimer)), 1, 2147483647.0));
    t.push_back(Bool("CD", "SimulateRIP", false, F(CD.SimulateRIP)));
    t.push_back(Bool("CD", "ResetOnError", false, F(CD.ResetOnError)));
    // The Compression section has a key of the same name, so only the section tells the two apart.
    t.push_back(Bool("CD", "NewDirAlbum", false, F(CD.NewDirAlbum)));
    t.push_back(Bool("CD", "PreAllocateDiskSpace", false, F(CD.PreAllocateDiskSpace)));
    // SaveAllSettings passes over this row and the next, so it does not write their values back.
    t.push_back(Bool("CD", "UsePosting", false, F(CD.UsePosting), KeyUse::LoadOnly));
    t.push_back(Bool("CD", "ThreadAppart", true, F(CD.ThreadAppart), KeyUse::LoadOnly));
    // Loading skips this row and leaves the count in the record as it is. On saving, the row also
    // starts the saving of the drive sections.
    t.push_back(Long("CD", "Drives Present", 0, F(CD.DrivesPresent), KeyUse::SaveOnly));
    // "Compression"
    t.push_back(Computed(Text("Compression", "Destination Path", {}, F(Compression.DestinationPath)),
                         [] { return GetPersonalFolder(); }));
    // LameDLL is also what loading falls back to when BladeDLL is chosen but its library file is
    // absent.
    t.push_back(Text("Compression", "Using Software", QStringLiteral("LameDLL"), F(Compression.UsingSoftware)));
    t.push_back(Bool("Compression", "Delete After Compression", true, F(Compression.DeleteAfterCompression)));
    t.push_back(Bool("Compression", "NewDirAlbum", false, F(Compression.NewDirAlbum)));
    // Encoder sections
    t.push_back(Text("Windows ACM", "Codec", {}, F(Compression.ACM.Codec)));
    t.push_back(Text("Windows ACM", "Format", {}, F(Compression.ACM.Format)));
    t.push_back(Text("Windows ACM", "Config", {}, F(Compression.ACM.Config)));
    t.push_back(Text("Windows ACM", "Extension", {}, F(Compression.ACM.Extension)));
    t.push_back(Bool("Windows ACM", "OnTheFly", false, F(Compression.ACM.OnTheFly)));
    // The driver handle, format tag, wave format and format name of ACM have no row, so neither
    // loading nor saving touches them.
    t.push_back(Long("Windows ACM", "Quality", 1, F(Compression.ACM.Quality)));

    t.push_back(Text("L3Enc", "Path", {}, F(Compression.L3Enc.Path)));
    t.push_back(Long("L3Enc", "BitRate", 128000, F(Compression.L3Enc.BitRate)));
    t.push_back(Bool("L3Enc", "CRC", false, F(Compression.L3Enc.CRC)));
    t.push_back(Bool("L3Enc", "DownMix", false, F(Compression.L3Enc.DownMix)));
    t.push_back(Bool("L3Enc", "Hide Console", false, F(Compression.L3Enc.HideConsole)));
    // A yes or no here, while the MP3Enc key of the same name is a number from 0 to 9.
    t.push_back(Bool("L3Enc", "HQ", true, F(Compression.L3Enc.HQ)));

    t.push_back(Text("MP3Enc", "Path", {}, F(Compression.MP3Enc.Path)));
    t.push_back(Long("MP3Enc", "BitRate", 128000, F(Compression.MP3Enc.BitRate)));
    t.push_back(Bool("MP3Enc", "CRC", false, F(Compression.MP3Enc.CRC)));
    t.push_back(Bool("MP3Enc", "DownMix", false, F(Compression.MP3Enc.DownMix)));
    t.push_back(Bool("MP3Enc", "Hide Console", false, F(Compression.MP3Enc.HideConsole)));
    t.push_back(Bool("MP3Enc", "NoISStereo", false, F(Compression.MP3Enc.NoISStereo)));
    {
        // Make is called directly because no builder exists for Byte. The field is a std::uint8_t,
        // and the limits below keep it within 0 to 9: a stored 10 gives 5, and 6.5 is rounded to
        // 6.
        SettingKey hq = Make("MP3Enc", "HQ", SettingType::Byte, 5, F(Compression.MP3Enc.HQ));
        t.push_back(Ranged(hq, 0, 9));
    }
    t.push_back(Long("MP3Enc", "Sampling", 0, F(Compression.MP3Enc.Sampling)));

    t.push_back(Long("BladeDLL", "BitRate", 128000, F(Compression.BladeDLL.BitRate)));
    t.push_back(Bool("BladeDLL", "CRC", false, F(Compression.BladeDLL.CRC)));
    t.push_back(Bool("BladeDLL", "OnTheFly", false, F(Compression.BladeDLL.OnTheFly)));
    t.push_back(Bool("BladeDLL", "Copyright", false, F(Compression.BladeDLL.Copyright)));
    t.push_back(Bool("BladeDLL", "Original", false, F(Compression.BladeDLL.Original)));
    t.push_back(Bool("BladeDLL", "Private", false, F(Compression.BladeDLL.Private)));
    t.push_back(Text("BladeDLL", "Pan", QStringLiteral("Stereo"), F(Compression.BladeDLL.Pan)));
    t.push_back(Long("BladeDLL", "Sampling", 44100, F(Compression.BladeDLL.Sampling)));

    t.push_back(Text("PsytelMP4", "Path", {}, F(Compression.PsytelMP4.Path)));
    t.push_back(Text("PsytelMP4", "EncodeType", QStringLiteral("AAC raw"), F(Compression.PsytelMP4.EncodeType)));
    t.push_back(Long("PsytelMP4", "AACBitRate", 64000, F(Compression.PsytelMP4.AACBitRate)));
    t.push_back(Long("PsytelMP4", "TVQBitRate", 64000, F(Compression.PsytelMP4.TVQBitRate)));
    // Spelled without a blank, unlike "Hide Console" in L3Enc and MP3Enc. The spelling ties a row
    // to its stored value, so evening it out would lose what users have saved.
    t.push_back(Bool("PsytelMP4", "HideConsole", true, F(Compression.PsytelMP4.HideConsole)));

    t.push_back(Long("MSAudio", "BitRate", 128000, F(Compression.MSAudio.BitRate)));
    t.push_back(Bool("MSAudio", "OnTheFly", false, F(Compression.MSAudio.OnTheFly)));
    t.push_back(Text("MSAudio", "Pan", QStringLiteral("Stereo"), F(Compression.MSAudio.Pan)));
    t.push_back(Long("MSAudio", "Sampling", 44100, F(Compression.MSAudio.Sampling)));

    t.push_back(Long("Xing", "BitRate", 128000, F(Compression.Xing.BitRate)));
    t.push_back(Bool("Xing", "OnTheFly", false, F(Compression.Xing.OnTheFly)));
    t.push_back(Bool("Xing", "Original", false, F(Compression.Xing.Original)));
    t.push_back(Bool("Xing", "VBR", false, F(Compression.Xing.VBR)));
    t.push_back(Bool("Xing", "Copyright", false, F(Compression.Xing.Copyright)));
    t.push_back(Text("Xing", "Pan", QStringLiteral("Stereo"), F(Compression.Xing.Pan)));
    t.push_back(Long("Xing", "Sampling", 44100, F(Compression.Xing.Sampling)));
    t.push_back(Long("Xing", "VBRLevel", 9, F(Compression.Xing.VBRLevel)));

    t.push_back(Long("LameDLL", "BitRate", 128000, F(Compression.LameDLL.BitRate)));
    t.push_back(Bool("LameDLL", "CRC", false, F(Compression.LameDLL.CRC)));
    t.push_back(Bool("LameDLL", "OnTheFly", false, F(Compression.LameDLL.OnTheFly)));
    t.push_back(Bool("LameDLL", "Copyright", false, F(Compression.LameDLL.Copyright)));
    t.push_back(Bool("LameDLL", "Original", false, F(Compression.LameDLL.Original)));
    t.push_back(Bool("LameDLL", "Private", false, F(Compression.LameDLL.Private)));
    t.push_back(Bool("LameDLL", "VBR", false, F(Compression.LameDLL.VBR)));
    t.push_back(Text("LameDLL", "Pan", QStringLiteral("Stereo"), F(Compression.LameDLL.Pan)));
    t.push_back(Long("LameDLL", "Sampling", 44100, F(Compression.LameDLL.Sampling)));
    t.push_back(Long("LameDLL", "VBRLevel", 9, F(Compression.LameDLL.VBRLevel)));
    // 0 is normal, 1 low and 2 high, so a stored 3 gives normal.
    t.push_back(Ranged(Long("LameDLL", "Quality", 0, F(Compression.LameDLL.Quality)), 0, 2));
    t.push_back(Long("LameDLL", "HigherBitRate", 192000, F(Compression.LameDLL.HigherBitRate)));
    t.push_back(Long("LameDLL", "LowerBitRate", 96000, F(Compression.LameDLL.LowerBitRate)));

    t.push_back(Text("VorbisDLL", "Pan", QStringLiteral("Stereo"), F(Compression.VorbisDLL.Pan)));
    t.push_back(Long("VorbisDLL", "Sampling", 44100, F(Compression.VorbisDLL.Sampling)));
    t.push_back(Long("VorbisDLL", "VBRLevel", 5, F(Compression.VorbisDLL.VBRLevel)));
    t.push_back(Bool("VorbisDLL", "OnTheFly", false, F(Compression.VorbisDLL.OnTheFly)));
    // "CDDB"
    t.push_back(Text("CDDB", "E-Mail", {}, F(CDDB.EMail)));
    // Loading also puts this default in place of the old web host, finding the row by section and
    // key.
    t.push_back(Text("CDDB", "Server", QStringLiteral("gnudb.gnudb.org"), F(CDDB.Server)));
    // Port numbers end at 65535, and 0 names no port to connect to. A stored 0 or 70000 gives 888.
    t.push_back(Ranged(Long("CDDB", "Port", 888, F(CDDB.Port)), 1, 65535));
    t.push_back(Text("CDDB", "LastMOD", {}, F(CDDB.LastMOD)));
    t.push_back(Bool("CDDB", "Use HTTP", true, F(CDDB.UseHTTP)));
    t.push_back(Ranged(Long("CDDB", "HTTP Port", 80, F(CDDB.HTTPPort)), 1, 65535));
    t.push_back(Bool("CDDB", "Use Proxy", false, F(CDDB.UseProxy)));
    t.push_back(Text("CDDB", "Proxy", QStringLiteral("192.168.0.1"), F(CDDB.Proxy)));
    t.push_back(Ranged(Long("CDDB", "Proxy Port", 8080, F(CDDB.ProxyPort)), 1, 65535));
    t.push_back(Bool("CDDB", "Use Other CDPlayerINI", false, F(CDDB.UseOtherCDPlayerINI)));
    // Loading applies the same path once more when the value it read is empty.
    t.push_back(Computed(Text("CDDB", "CDPlayerINI", {}, F(CDDB.CDPlayerINI)), [] { return DefaultAlbumDatabase(); }));
    t.push_back(Bool("CDDB", "AutomaticRequest", false, F(CDDB.AutomaticRequest)));
    // "Settings": the loader reads the page and "Compress Audio"; the rest belongs to start-up and the window.
    t.push_back(Text("Settings", "ActiveModule", QStringLiteral("ID3TAG"), nullptr, KeyUse::Owner));
    t.push_back(Bool("Settings", "Compress Audio", true, F(CompressAudio)));
    t.push_back(Text("Settings", "CurrentVersion", QStringLiteral("0"), nullptr, KeyUse::Owner));
    // The number of languages is not known here, so ReadLanguageIndex does the range check.
    t.push_back(Integer("Settings", "Language", 0, nullptr, KeyUse::Owner));
    // The first pair is spelled out to give the list its element type; the others are converted to
    // it.
    for (const auto& [key, def] : {std::pair{"MainLeft", 1000},
                                   {"MainTop", 1000},
                                   {"MainWidth", 11000},
                                   {"MainHeight", 8000},
                                   {"SplitterH", 4000},
                                   {"SplitterV", 3000}})
        t.push_back(Make("Settings", QLatin1String(key), SettingType::Single, def, nullptr, KeyUse::Owner));
    // "General"
    t.push_back(Bool("General", "Show Splash", true, F(General.ShowSplash), KeyUse::SaveOnly));
    t.push_back(Bool("General", "PowerOff", false, F(General.PowerOff)));
    // Only the two methods that SystemPowerAction accepts get through. A stored 2 gives 1,
    // suspend.
    t.push_back(Ranged(Long("General", "PowerOff Method", 1, F(General.PowerOffMethod)), 0, 1));
    t.push_back(Bool("General", "Replace Space", false, F(General.ReplaceSpace)));
    t.push_back(Bool("General", "ScreenSaverTurnOff", false, F(General.ScreenSaverTurnOff)));
    t.push_back(Bool("General", "CDInsertTurnOff", false, F(General.CDInsertTurnOff)));
    t.push_back(Bool("General", "UseFlatControls", false, F(General.UseFlatControls), KeyUse::LoadOnly));
    t.push_back(Bool("General", "ViewButtonBar", true, F(General.ViewButtonBar)));
    t.push_back(Bool("General", "ViewStatusBar", true, F(General.ViewStatusBar)));
    t.push_back(Bool("General", "ViewTextInButtonBar", false, F(General.ViewTextInButtonBar)));
    // SaveAllSettings writes this one itself, with the program folder, after its loop.
    t.push_back(Text("General", "Root", {}, nullptr, KeyUse::Owner));
    // "Volatile": the AutoPlay values start-up saves and restores.
    t.push_back(Bool("Volatile", "DataPendingNoDrive", false, nullptr, KeyUse::Owner));
    t.push_back(Long("Volatile", "NoDriveTypeAutoRun", 149, nullptr, KeyUse::Owner));
    t.push_back(Bool("Volatile", "DataPendingCommand", false, nullptr, KeyUse::Owner));
    t.push_back(Text("Volatile", "OldPlayCommand", QStringLiteral("&play"), nullptr, KeyUse::Owner));
    return t;
}

#undef F
// The counterpart of F for drive records.
#define D(member) [](DriveSettings& d) -> FieldRef { return &d.member; }

// The section stays empty because it is the drive's name, passed in at each read and write. The
// program field is empty too, so these rows must go through driveField and not through LoadKey or
// SaveKey.
SettingKey DriveKey(const char* key, SettingType type, const QVariant& def, std::function<FieldRef(DriveSettings&)> f) {
    SettingKey k = Make("", QLatin1String(key), type, def, nullptr);
    k.driveField = std::move(f);
    return k;
}

std::vector<SettingKey> BuildDriveKeys() {
    std::vector<SettingKey> t;
    // The upper limit is the largest int, so the rounded number fits the field. A negative one
    // gives the default.
    t.push_back(Ranged(DriveKey("ReadMode", SettingType::Long, 1, D(ReadMode)), 0, 2147483647.0));
    // The empty default matters: LoadDriveSettings takes an empty text as no choice and keeps the
    // profile already in the record.
    t.push_back(DriveKey("UseItLike", SettingType::Text, QString(), D(UseItLike)));
    t.push_back(Ranged(DriveKey("SpinUPCDROM", SettingType::Long, 0, D(SpinUPCDROM)), 0, 2147483647.0));
    t.push_back(Ranged(DriveKey("JitterOverlap", SettingType::Long, 4, D(JitterOverlap)), 0, 2147483647.0));
    // A read of no sectors never moves forward.
    t.push_back(Ranged(DriveKey("ReadSecATime", SettingType::Long, 26, D(ReadSecATime)), 1, 2147483647.0));
    t.push_back(Ranged(DriveKey("ReadRetries", SettingType::Long, 10, D(ReadRetries)), 0, 2147483647.0));
    t.push_back(Ranged(DriveKey("BiturboBufferSize", SettingType::Long, 0, D(BiturboBufferSize)), 0, 2147483647.0));
    t.push_back(DriveKey("ReadCDText", SettingType::Boolean, false, D(ReadCDText)));
    return t;
}

#undef D

}  // namespace

// The static is built at the first call, once even when threads race for it. The table is not
// changed afterwards, so pointers to its rows stay valid while the program runs.
const std::vector<SettingKey>& ProgramKeys() {
    static const std::vector<SettingKey> keys = BuildProgramKeys();
    return keys;
}

const std::vector<SettingKey>& DriveKeys() {
    static const std::vector<SettingKey> keys = BuildDriveKeys();
    return keys;
}

// Looks through the program rows only and matches case exactly. ProgramSettings.cpp uses the
// result without a null test, so the rows it names must stay in the table.
const SettingKey* FindSettingKey(const QString& section, const QString& key) {
    for (const SettingKey& k : ProgramKeys())
        if (k.section == section && k.key == key) return &k;
    return nullptr;
}

// A section that is passed in wins over the row's own. Drive rows have none, so their caller must
// pass one. Booleans and texts return early and know no limits; the other types go through the
// number checks below.
QVariant ReadTableSetting(const SettingKey& key, const QString& section) {
    const QString where = section.isEmpty() ? key.section : section;
    const QVariant def = key.defaultValue();
    const QString app = QString::fromLatin1(kProgramTitle);
    switch (key.type) {
        case SettingType::Boolean:
            return VariantToBool(ReadSetting(app, where, key.key, def.toBool()));
        case SettingType::Text:
            return ReadSetting(app, where, key.key, def.toString()).toString();
        default:
            break;
    }
    bool ok = false;
    // The number is parsed from text whatever type the store hands back. Blanks at the ends are
    // dropped, and the decimal sign is a point in any locale.
    const double number = ReadSetting(app, where, key.key, def).toString().trimmed().toDouble(&ok);
    // Texts such as "nan" and "inf" parse as numbers, hence the test for finite. The limits apply
    // before rounding: with 1 to 100, 99.6 becomes 100, but 100.4 and 0.6 give the default.
    if (!ok || !std::isfinite(number) || number < key.minimum || number > key.maximum) return def;
    if (key.type == SettingType::Single) return static_cast<float>(number);
    // So 2.5 gives 2 and 3.5 gives 4.
    const double whole = std::nearbyint(number);  // halves to the even neighbour, as the store's reader rounds
    // Assign later narrows this to std::uint8_t, where 256 would wrap to 0.
    if (key.type == SettingType::Byte) return (whole < 0 || whole > 255) ? def : QVariant(static_cast<int>(whole));
    return static_cast<int>(whole);
}

// The limits are not checked here: a NormalizePercent of 0 is stored as 0 and comes back as 99 at
// the next load.
void WriteTableSetting(const SettingKey& key, const QVariant& value, const QString& section) {
    const QString where = section.isEmpty() ? key.section : section;
    const QString app = QString::fromLatin1(kProgramTitle);
    switch (key.type) {
        case SettingType::Boolean:
            WriteSetting(app, where, key.key, VariantToBool(value));
            break;
        case SettingType::Single:
            // Six significant digits are kept, so 12345.678 is stored as 12345.7.
            WriteSetting(app, where, key.key, QString::number(value.toDouble()));
            break;
        case SettingType::Text:
            WriteSetting(app, where, key.key, value.toString());
            break;
        default:
            // Byte, Integer and Long rows end up here and are stored as decimal text, which the
            // reader parses back.
            WriteSetting(app, where, key.key, QString::number(value.toLongLong()));
            break;
    }
}

}  // namespace quorvel
