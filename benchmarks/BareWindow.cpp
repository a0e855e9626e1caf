// The yardstick of the start-up figure: the least a Qt program does to put a main window on the screen. It
// says "exposed" on its output once the window system shows the window.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWindow>
#include <cstdio>

namespace {

// Expose events go to the window system's window, not to the widget.
class ExposeWatch final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose && !told_ && static_cast<QWindow*>(watched)->isExposed()) {
            told_ = true;
            if (std::puts("exposed") < 0 || std::fflush(stdout) != 0) QCoreApplication::exit(1);
        }
        return false;
    }

private:
    bool told_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(800, 600);
    ExposeWatch watch;
    window.winId();  // makes the window system's window, to watch before it is shown
    window.windowHandle()->installEventFilter(&watch);
    window.show();
    return QApplication::exec();
}
