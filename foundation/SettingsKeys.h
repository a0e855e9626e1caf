#pragma once
// The key table: every stored setting once, with its section, key, type, default and what it fills. Loading
// and saving both walk it, so a key cannot be read under one name and written under another.

#include <QString>
#include <QVariant>
#include <functional>
#include <variant>
#include <vector>

#include "foundation/ProgramSettings.h"

namespace quorvel {

enum class SettingType { Boolean, Integer, Long, Single, Byte, Text };

// Which of the two walks a key takes part in. Keys that belong to start-up or the main window are in the table
// for their defaults, and are read and written by their owners through ReadTableSetting/WriteTableSetting.
enum class KeyUse { LoadAndSave, LoadOnly, SaveOnly, Owner };

using FieldRef = std::variant<std::monostate, bool*, int*, float*, std::uint8_t*, QString*>;

struct SettingKey {
    QString section;
    QString key;
    SettingType type;
    std::function<QVariant()> defaultValue;
    std::function<FieldRef(ProgramSettings&)> field;     // empty for owner and drive keys
    std::function<FieldRef(DriveSettings&)> driveField;  // drive keys only
    KeyUse use = KeyUse::LoadAndSave;
    // A stored number outside [minimum, maximum] cannot work and gives the default.
    double minimum = -2147483648.0;
    double maximum = 2147483647.0;
};

// Every program key, in the order the loader reads them.
const std::vector<SettingKey>& ProgramKeys();
// The keys of one drive's section, in the order the saver writes them. Their section is the drive's name.
const std::vector<SettingKey>& DriveKeys();
// The entry for section and key, or null.
const SettingKey* FindSettingKey(const QString& section, const QString& key);

// Reads one key of the table with its default, converted to its type; a value that cannot work gives the
// default. `section` stands in for the key's own (a drive's name).
QVariant ReadTableSetting(const SettingKey& key, const QString& section = {});
void WriteTableSetting(const SettingKey& key, const QVariant& value, const QString& section = {});

}  // namespace quorvel
