#pragma once
// Ending the program from outside (a signal, the session ending) must not wait for a user who is not there.
// The boxes that wait for an answer are closed as their Cancel would close them (or their only button, when
// they have one), and every box asked for afterwards is answered the same way without being shown.

#include <QMessageBox>

namespace quorvel {

// Closes every open box and makes every later one answer at once. Runs on the window thread; the boxes'
// callers go on when their waits come round.
void CloseBoxesForShutdown();
// True once the program is being ended from outside.
bool ShutdownClosesBoxes();

// The answer a box with these buttons gives when nobody is there: Cancel, else No, else Ignore, else OK,
// else the first button offered.
QMessageBox::StandardButton ShutdownAnswer(QMessageBox::StandardButtons offered);

}  // namespace quorvel
