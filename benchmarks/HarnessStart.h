#pragma once
// A harness starts as the program starts, with `drive` run once the program's own start has begun.

#include <QApplication>
#include <QTimer>

#include "shell/main/StartUp.h"

inline int RunProgramWith(int argc, char** argv, void (*drive)()) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setOrganizationDomain(QStringLiteral("quorvel.example"));
    QApplication::setQuitOnLastWindowClosed(false);
    QTimer::singleShot(0, drive);
    return quorvel::RunProgram({});
}
