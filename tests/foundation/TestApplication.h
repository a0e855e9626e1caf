#pragma once
// One application object for a whole test binary, on the offscreen platform unless the caller chose another.

#include <QApplication>

namespace quorvel::testing {

inline QApplication& TestApplication() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "quorvel-test";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);  // never deleted: it must outlive every static of the tests
    }();
    return *app;
}

}  // namespace quorvel::testing
