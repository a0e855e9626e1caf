#include "shell/supportmail/MailSettings.h"
#include "foundation/FileChecks.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

namespace quorvel {

namespace {

constexpr qint64 kMaxPrefsBytes = 8 * 1024 * 1024;

QString AddressFromEnvironment() {
    QString value = qEnvironmentVariable("EMAIL").trimmed();
    // "Name <address>" gives the address.
    const qsizetype open = value.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = value.lastIndexOf(QLatin1Char('>'));
    if (open >= 0 && close > open) value = value.mid(open + 1, close - open - 1).trimmed();
    return value.contains(QLatin1Char('@')) ? value : QString();
}

// The folder of Thunderbird's default profile: the installation's default, else the profile marked default,
// else the first one.
QString ThunderbirdProfile() {
    const QString base = QDir::homePath() + QStringLiteral("/.thunderbird");
    const QString list = base + QStringLiteral("/profiles.ini");
    if (!QFile::exists(list)) return {};
    QSettings ini(list, QSettings::IniFormat);
    QString chosen;
    QString first;
    for (const QString& group : ini.childGroups()) {
        ini.beginGroup(group);
        if (group.startsWith(QLatin1String("Install")) && chosen.isEmpty()) {
            chosen = ini.value(QStringLiteral("Default")).toString();
        } else if (group.startsWith(QLatin1String("Profile"))) {
            const QString path = ini.value(QStringLiteral("Path")).toString();
            const bool relative = ini.value(QStringLiteral("IsRelative"), 1).toInt() != 0;
            const QString full = relative ? base + QLatin1Char('/') + path : path;
            if (first.isEmpty()) first = full;
            if (ini.value(QStringLiteral("Default")).toInt() == 1 && chosen.isEmpty()) chosen = full;
        }
        ini.endGroup();
    }
    if (!chosen.isEmpty() && QDir::isRelativePath(chosen)) chosen = base + QLatin1Char('/') + chosen;
    return chosen.isEmpty() ? first : chosen;
}

QString ReadPrefs(const QString& profile) {
    QFile file;
    if (profile.isEmpty() || !OpenRegularFile(file, profile + QStringLiteral("/prefs.js"))) return {};
    return QString::fromUtf8(file.read(kMaxPrefsBytes));
}

QString PrefValue(const QString& prefs, const QString& name) {
    const QRegularExpression pattern(
        QStringLiteral("user_pref\\(\"%1\",\\s*\"([^\"]*)\"\\)").arg(QRegularExpression::escape(name)));
    return pattern.match(prefs).captured(1);
}

}  // namespace

QString MailSettingFromPrefs(MailSetting kind, const QString& prefs) {
    if (kind == MailSetting::FromAddress) {
        static const QRegularExpression address(
            QStringLiteral("user_pref\\(\"mail\\.identity\\.[^\"]+\\.useremail\",\\s*\"([^\"]*)\"\\)"));
        for (auto it = address.globalMatch(prefs); it.hasNext();) {
            const QString value = it.next().captured(1).trimmed();
            if (value.contains(QLatin1Char('@'))) return value;
        }
        return {};
    }
    const QString server = PrefValue(prefs, QStringLiteral("mail.smtp.defaultserver"));
    if (!server.isEmpty()) {
        const QString host = PrefValue(prefs, QStringLiteral("mail.smtpserver.%1.hostname").arg(server)).trimmed();
        if (!host.isEmpty()) return host;
    }
    static const QRegularExpression anyHost(
        QStringLiteral("user_pref\\(\"mail\\.smtpserver\\.[^\"]+\\.hostname\",\\s*\"([^\"]+)\"\\)"));
    return anyHost.match(prefs).captured(1).trimmed();
}

QString FindMailSetting(MailSetting kind, int sources) {
    if ((sources & kMailFromEnvironment) && kind == MailSetting::FromAddress) {
        const QString address = AddressFromEnvironment();
        if (!address.isEmpty()) return address;
    }
    if (sources & kMailFromThunderbird) {
        const QString value = MailSettingFromPrefs(kind, ReadPrefs(ThunderbirdProfile()));
        if (!value.isEmpty()) return value;
    }
    return {};
}

}  // namespace quorvel
