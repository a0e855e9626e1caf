#pragma once
// A private home for a program started by a test: its settings, state, data and runtime folders inside a
// temporary folder, for the child (the environment given back) and for this process (so that it reads and
// writes the same settings), on the Qt platform asked for.

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace quorvel::testing {

inline QProcessEnvironment PrivateHomeEnvironment(const QTemporaryDir& home, const QString& platform) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home.filePath(QString::fromLatin1(v));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QString::fromLatin1(v), folder);
        qputenv(v, QFile::encodeName(folder));
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    return env;
}

}  // namespace quorvel::testing
