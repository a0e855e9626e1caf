#include "shell/supportmail/SettingsExport.h"

#include <QFileInfo>
#include <QStringList>

#include "foundation/SettingsStore.h"

namespace quorvel {

namespace {

constexpr char kUserRoot[] = "HKEY_CURRENT_USER";
const QString kLineBreak = QStringLiteral("\r\n");

QString ValueLine(const QString& key, const QString& value, bool withTypes) {
    return QLatin1Char('"') + key + QStringLiteral("\" = ") + (withTypes ? QStringLiteral("(String) ") : QString()) +
           QLatin1Char('"') + value + QLatin1Char('"') + kLineBreak;
}

}  // namespace

QString ExportRegistryKey(const QString& keyPath, bool fullNames, bool withTypes) {
    const qsizetype slash = keyPath.indexOf(QLatin1Char('\\'));
    if (slash <= 0) return {};
    const QString root = keyPath.left(slash).toUpper();
    QString area = keyPath.mid(slash + 1);
    while (area.endsWith(QLatin1Char('\\'))) area.chop(1);
    // Only the per-user root holds settings here, one file per application.
    if (root != QLatin1String(kUserRoot) || area.isEmpty() || area.contains(QLatin1Char('\\'))) return {};
    // The store's own view, so values this run has not saved yet are shown too.
    const SettingsListing listing = ListSettings(area);
    if (listing.isEmpty() && !QFileInfo(SettingsFilePath(area)).isFile()) return {};

    const QString top = QLatin1String(kUserRoot) + QLatin1Char('\\') + area;
    QString text = QLatin1Char('[') + (fullNames ? top : QString()) + QLatin1Char(']') + kLineBreak + kLineBreak;
    QStringList sections = listing.keys();
    sections.sort(Qt::CaseInsensitive);
    for (const QString& section : sections) {
        text += QLatin1Char('[') + (fullNames ? top + QLatin1Char('\\') + section : section) + QLatin1Char(']') +
                kLineBreak;
        const auto keys = listing.value(section);
        for (auto key = keys.begin(); key != keys.end(); ++key) text += ValueLine(key.key(), *key, withTypes);
        text += kLineBreak;
    }
    return text;
}

}  // namespace quorvel
