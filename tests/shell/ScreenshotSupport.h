#pragma once
// What the picture programs share: a dark desktop palette, so windows are seen as a dark desktop shows them; a
// private home on a screen roomy enough at 200 %; and questions that are all answered No.

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QPalette>
#include <QTemporaryDir>

#include "foundation/UserQuestions.h"

namespace quorvel::testing {

inline QPalette DarkPalette() {
    QPalette p;
    const QColor window(0x2B, 0x2D, 0x31), base(0x1E, 0x1F, 0x22), text(0xE6, 0xE6, 0xE6);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x3A, 0x3C, 0x41));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x3F, 0x7F, 0xD0));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x7A, 0xB0, 0xF5));
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return p;
}

// The program's settings and state go below `home`; the offscreen screen is 2400 x 1600 unless a platform was
// chosen, so that menus open where they would on a desktop.
inline void UseScreenshotHome(const QTemporaryDir& home) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QFile screen(home.filePath(QStringLiteral("screen.json")));
        if (screen.open(QIODevice::WriteOnly))
            screen.write(R"({"screens":[{"name":"S","x":0,"y":0,"width":2400,"height":1600,"logicalDpi":96}]})");
        screen.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen.fileName()));
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
        qputenv(v, QFile::encodeName(home.filePath(QString::fromLatin1(v))));
}

class NoQuestions final : public UserQuestions {
public:
    Answer Ask(const QString&, const QString&, Buttons, MessageIcon) override { return Answer::No; }
    void ShowMessage(const QString&, const QString&, MessageIcon) override {}
};

}  // namespace quorvel::testing
