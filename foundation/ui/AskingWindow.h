#pragma once
// Which window a question or a message belongs to. The code below the windows asks through UserQuestions and
// knows no window; the box that shows the question is owned by, and centred on, the window the user is dealing
// with. A window that asks from a callback of its own (a network reply, a timer) names itself for that time.

class QWidget;

namespace quorvel {

// While one stands, `window` owns the boxes (unless another window named itself later, or it is hidden).
class AskingWindow {
public:
    explicit AskingWindow(QWidget* window);
    ~AskingWindow();
    AskingWindow(const AskingWindow&) = delete;
    AskingWindow& operator=(const AskingWindow&) = delete;
};

// The owner of the next box: the window that named itself last and is still shown; else the modal dialog in
// front; else the active window of the program; else the main window (null when there is none).
QWidget* CurrentAskingWindow();

}  // namespace quorvel
