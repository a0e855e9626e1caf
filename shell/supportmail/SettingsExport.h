#pragma once
// A text dump of a settings area, for the support report: one block per section, headed "[name]", a line
// `"key" = "value"` for each value and an empty line after each block.

#include <QString>

namespace quorvel {

// Dumps the area named by `keyPath` (a root name, a backslash and the application, as SettingsAreaKey gives
// it) with CR LF line breaks. With `fullNames` the headers carry the whole path, otherwise the part below the
// area (the area's own header is "[]"); with `withTypes` each value carries its type, "(String)". An invalid or
// unknown path gives an empty text.
QString ExportRegistryKey(const QString& keyPath, bool fullNames, bool withTypes);

}  // namespace quorvel
