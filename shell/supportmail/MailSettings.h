#pragma once
// The user's own mail settings, for the support report's sender and server fields: the EMAIL environment
// variable, then the default profile of Thunderbird.

#include <QString>

namespace quorvel {

enum class MailSetting { FromAddress, SmtpServer };

inline constexpr int kMailFromEnvironment = 1;
inline constexpr int kMailFromThunderbird = 2;
inline constexpr int kMailFromAll = kMailFromEnvironment | kMailFromThunderbird;

// The first non-empty answer of the sources named in `sources`, in the order above; empty when none has one.
QString FindMailSetting(MailSetting kind, int sources = kMailFromAll);

// The setting as a Thunderbird prefs.js text holds it: the first identity's address that holds an "@", or the
// default SMTP server's host name (else the first one's).
QString MailSettingFromPrefs(MailSetting kind, const QString& prefs);

}  // namespace quorvel
