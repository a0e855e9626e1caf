#include "shell/supportmail/SettingsExport.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include "foundation/SettingsStore.h"

namespace quorvel {

namespace {

constexpr char kUserRoot[] = "HKEY_CURRENT_USER";
const QString kLineBreak = QStringLiteral("\r\n");

// The settings store keeps its own separators escaped inside section and key names.
QString UnescapeName(QString name) {
    name.replace(QStringLiteral("%2F"), QStringLiteral("/"));
    name.replace(QStringLiteral("%5C"), QStringLiteral("\\"));
    name.replace(QStringLiteral("%25"), QStringLiteral("%"));
    return name;
}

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
    const QString file = SettingsFilePath(area);
    if (!QFileInfo(file).isFile()) return {};

    const QString top = QLatin1String(kUserRoot) + QLatin1Char('\\') + area;
    QString text = QLatin1Char('[') + (fullNames ? top : QString()) + QLatin1Char(']') + kLineBreak + kLineBreak;
    QSettings ini(file, QSettings::IniFormat);
    QStringList sections = ini.childGroups();
    sections.sort(Qt::CaseInsensitive);
    for (const QString& section : sections) {
        const QString name = UnescapeName(section);
        text += QLatin1Char('[') + (fullNames ? top + QLatin1Char('\\') + name : name) + QLatin1Char(']') + kLineBreak;
        ini.beginGroup(section);
        for (const QString& key : ini.childKeys()) {
            const QVariant value = ini.value(key);
            const QString shown = value.typeId() == QMetaType::QStringList
                                      ? value.toStringList().join(QStringLiteral(", "))
                                      : value.toString();
            text += ValueLine(UnescapeName(key), shown, withTypes);
        }
        ini.endGroup();
        text += kLineBreak;
    }
    return text;
}

}  // namespace quorvel
