/*
 * Moves values between the settings store and AppSettings by walking the key tables. Each row
 * yields a typed pointer into the record, which Assign fills on loading and Value reads on saving.
 * After the walk, loading corrects a few fields and derives the run-time ones. Drive records are
 * handled one by one and must already be in the list with their names, because the name is the
 * store section.
 */
#include "foundation/ProgramSettings.h"

#include "foundation/ErrorReport.h"
#include "foundation/FileChecks.h"
#include "foundation/FileSearch.h"
#include "foundation/Paths.h"
#include "foundation/Priorities.h"
#include "foundation/ProgramFolders.h"
#include "foundation/SettingsKeys.h"
#include "foundation/SettingsStore.h"
#include "os/Module.h"

namespace quorvel {

ProgramSettings AppSettings;
QString ActiveModule;

namespace {

// The host name of the service's web site, which older versions stored as the CDDB server.
constexpr char kOldCddbServer[] = "www.gnudb.org";
constexpr int kEnglishLanguage = 1;

// A null pointer or an empty reference matches no branch and leaves the record alone.
void Assign(const FieldRef& field, const QVariant& value) {
    if (auto* b = std::get_if<bool*>(&field); b && *b)
        **b = value.toBool();
    else if (auto* i = std::get_if<int*>(&field); i && *i)
        **i = value.toInt();
    else if (auto* f = std::get_if<float*>(&field); f && *f)
        **f = value.toFloat();
    else if (auto* y = std::get_if<std::uint8_t*>(&field); y && *y)
        **y = static_cast<std::uint8_t>(value.toInt());
    else if (auto* t = std::get_if<QString*>(&field); t && *t)
        **t = value.toString();
}

// Dereferences without a test, so the field must not be null. A byte goes out as an int.
QVariant Value(const FieldRef& field) {
    return std::visit(
        [](auto f) -> QVariant {
            if constexpr (std::is_same_v<decltype(f), std::monostate>)
                return {};
            else if constexpr (std::is_same_v<decltype(f), std::uint8_t*>)
                return static_cast<int>(*f);
            else
                return QVariant::fromValue(*f);
        },
        field);
}

bool IsNull(const FieldRef& field) {
    return std::visit(
        [](auto f) {
            if constexpr (std::is_same_v<decltype(f), std::monostate>)
                return true;
            else
                return f == nullptr;
        },
        field);
}

// Must not be given an Owner row: its field function is empty, and calling that throws.
void LoadKey(const SettingKey& key, ProgramSettings& settings) {
    const FieldRef field = key.field(settings);
    if (!IsNull(field)) Assign(field, ReadTableSetting(key));
}

void SaveKey(const SettingKey& key, ProgramSettings& settings) {
    const FieldRef field = key.field(settings);
    if (!IsNull(field)) WriteTableSetting(key, Value(field));
}

QString AlbumDatabasePath(const ProgramSettings& s) {
    return s.CDDB.UseOtherCDPlayerINI ? s.CDDB.CDPlayerINI
                                      : JoinPath(GetWindowsFolder(), QStringLiteral("CDPlayer.INI"));
}

// With two drives, 1 and 2 give elements 0 and 1, while 0 and 3 throw.
DriveSettings& DriveEntry(int index) {
    auto& drives = AppSettings.CD.Drives;
    if (index < 1 || static_cast<size_t>(index) > drives.size())
        throw ProgramError(9, QStringLiteral("Subscript out of range"), QStringLiteral("DriveSettings"));
    return drives[static_cast<size_t>(index - 1)];
}

}  // namespace

void LoadAllSettings() {
    ProgramSettings& s = AppSettings;
    // Priority 0 gives position 4. The last two of the five entries are not touched.
    for (int i = 0; i < 3; ++i) s.DefaultPriorities[static_cast<size_t>(i)] = PriorityToListIndex(0);
    for (const SettingKey& key : ProgramKeys()) {
        if (key.use == KeyUse::SaveOnly || key.use == KeyUse::Owner) continue;
        if (key.section == QLatin1String("Settings") && key.key == QLatin1String("Compress Audio")) {
            // The page comes first, as it always has.
            ActiveModule = ReadTableSetting(*FindSettingKey(QStringLiteral("Settings"), QStringLiteral("ActiveModule")))
                               .toString();
        }
        LoadKey(key, s);
    }
    // Has to come before the next line, which may copy this path into Runtime.
    if (s.CDDB.CDPlayerINI.isEmpty()) s.CDDB.CDPlayerINI = JoinPath(GetWindowsFolder(), QStringLiteral("CDPlayer.INI"));
    s.Runtime.CDPlayerIniPath = AlbumDatabasePath(s);
    s.Runtime.Priorities = s.DefaultPriorities;
    if (s.Compression.UsingSoftware == QLatin1String("BladeDLL") &&
        !FileExists(JoinPath(ProgramLibraryFolder(), QString::fromStdString(ModuleFileName("bladeenc.dll")))))
        s.Compression.UsingSoftware = QStringLiteral("LameDLL");
    // The replacement is the row's own default, so the server name is kept in one place, the key
    // table.
    if (s.CDDB.Server.compare(QLatin1String(kOldCddbServer), Qt::CaseInsensitive) == 0)
        s.CDDB.Server = FindSettingKey(QStringLiteral("CDDB"), QStringLiteral("Server"))->defaultValue().toString();
    // No row holds this field, so each load turns it on again.
    s.CD.PeakAnalysis = true;
}

void SaveAllSettings() {
    SettingsBatch batch;
    ProgramSettings& s = AppSettings;
    for (const SettingKey& key : ProgramKeys()) {
        if (key.use == KeyUse::LoadOnly || key.use == KeyUse::Owner) continue;
        SaveKey(key, s);
        // The drives are saved when this row comes by. The list needs at least DrivesPresent
        // entries, or SaveDriveSettings throws.
        if (key.key == QLatin1String("Drives Present"))
            for (int i = 1; i <= s.CD.DrivesPresent; ++i) SaveDriveSettings(i);
    }
    // Worked out again, as the CDDB fields may have changed since loading.
    s.Runtime.CDPlayerIniPath = AlbumDatabasePath(s);
    // The loop skips Root as an Owner row, so it is written here.
    WriteTableSetting(*FindSettingKey(QStringLiteral("General"), QStringLiteral("Root")), ProgramFolder());
}

// The drive's Name must be set before the call, since it selects the section to read.
void LoadDriveSettings(int index) {
    DriveSettings& drive = DriveEntry(index);
    for (const SettingKey& key : DriveKeys()) {
        const QVariant value = ReadTableSetting(key, drive.Name);
        // An empty read profile keeps the one the drive layer chose.
        if (key.key == QLatin1String("UseItLike") && value.toString().isEmpty()) continue;
        Assign(key.driveField(drive), value);
    }
}

void SaveDriveSettings(int index) {
    DriveSettings& drive = DriveEntry(index);
    SettingsBatch batch;
    for (const SettingKey& key : DriveKeys()) WriteTableSetting(key, Value(key.driveField(drive)), drive.Name);
}

// With five languages, 0 to 4 are kept, while 5 or -1 gives 1. A count of 0 gives 1 as well.
int ReadLanguageIndex(int languageCount) {
    const int index = ReadTableSetting(*FindSettingKey(QStringLiteral("Settings"), QStringLiteral("Language"))).toInt();
    return (index >= 0 && index < languageCount) ? index : kEnglishLanguage;
}

}  // namespace quorvel
