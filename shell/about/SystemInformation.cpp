#include "shell/about/SystemInformation.h"

#include <QProcess>
#include <QStandardPaths>

namespace quorvel {

namespace {

// The desktops' programs that show the machine's hardware and system, most specific first.
constexpr const char* kPrograms[] = {"kinfocenter", "hardinfo2", "hardinfo", "xfce4-about", "mate-system-monitor"};

}  // namespace

QString FindSystemInformationProgram() {
    for (const char* name : kPrograms) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty()) return path;
    }
    return {};
}

bool StartSystemInformation() {
    const QString program = FindSystemInformationProgram();
    return !program.isEmpty() && QProcess::startDetached(program, {});
}

}  // namespace quorvel
