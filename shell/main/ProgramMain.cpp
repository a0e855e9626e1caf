/*
 * Names the Qt application and returns RunProgram's result as the exit code.
 */
#include <QApplication>

#include "shell/main/StartUp.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setOrganizationDomain(QStringLiteral("quorvel.example"));
    // Closing the last window must not end the event loop by itself.
    QApplication::setQuitOnLastWindowClosed(false);
    return quorvel::RunProgram(QApplication::arguments().mid(1));
}
