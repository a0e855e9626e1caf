#pragma once
// The per-user settings store: one text value per application name, section and key. Each application name
// has one INI file in the settings folder. Reads and writes never fail towards the caller: a damaged file
// reads as far as it can be read, a missing key gives its default, and a file that cannot be written (or is
// marked read-only) keeps what it held while the values live on in memory for this run.

#include <QMap>
#include <QString>
#include <QVariant>

namespace quorvel {

// The title every caller passes, and the application name its values are kept under.
inline constexpr const char kProgramTitle[] = "Quorvel! Suite";
inline constexpr const char kStoreApplicationName[] = "Quorvel! Suite 99";

// Reads one value. The result follows the default's type: a text default gives the stored text; a Boolean
// default gives true for "True" or "1", false for "False" or "0", and an empty value for anything else; any
// other default gives the stored text, for the caller to convert.
QVariant ReadSetting(const QString& application, const QString& section, const QString& key,
                     const QVariant& defaultValue);
// Writes one value: a Boolean as "1" or "0", anything else as its text.
void WriteSetting(const QString& application, const QString& section, const QString& key, const QVariant& value);
// An application's settings as this run holds them, values not yet saved included: section -> key -> text.
using SettingsListing = QMap<QString, QMap<QString, QString>>;
SettingsListing ListSettings(const QString& application);
// Any value as a Boolean: a Boolean as it is; an integer when not zero; a text when it reads "True" or its
// leading number is not zero; everything else (the empty value included) false.
bool VariantToBool(const QVariant& value);

// The key under which an application's whole settings area lives, for DeleteRegistryKey.
QString SettingsAreaKey(const QString& application);
// Deletes a settings area: a root name, a backslash and the area's key. Only the per-user root holds settings
// here; a bare root, an unknown root or any other root does nothing.
void DeleteRegistryKey(const QString& path);

// The user's documents folder, else the home folder. The default output folder of rips and compressions.
QString GetPersonalFolder();
// The file that holds an application's settings.
QString SettingsFilePath(const QString& application);

// While one of these lives, writes collect in memory and reach the file once, when the last one ends.
class SettingsBatch {
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
};

// Forgets every value read so far, so the next read goes to the files again (for tests and after a reset).
void ForgetLoadedSettings();

}  // namespace quorvel
