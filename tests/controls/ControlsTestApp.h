/*
 * Builds the QApplication on first use and supplies the light and dark palettes. TestPalette asks
 * the application's style for its base colours, so ControlsTestApp has to be called before it.
 */
#pragma once
// One application per test binary, on the offscreen platform, with a fixed style so pixels are comparable.

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

inline QApplication& ControlsTestApp() {
    // QApplication keeps references to these arguments, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "controls-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // The platform is chosen while the application is constructed, so this must come first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The Fusion palette, or its dark counterpart.
inline QPalette TestPalette(bool dark) {
    QPalette palette = QApplication::style()->standardPalette();
    if (!dark) return palette;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    // The edge shades all differ (90, 72, 45, 30, 10), so a pixel check can tell them apart.
    palette.setColor(QPalette::Light, QColor(90, 90, 90));
    palette.setColor(QPalette::Midlight, QColor(72, 72, 72));
    palette.setColor(QPalette::Dark, QColor(30, 30, 30));
    palette.setColor(QPalette::Mid, QColor(45, 45, 45));
    palette.setColor(QPalette::Shadow, QColor(10, 10, 10));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}
