#pragma once
// The main window as the windows below the shell see it. The main window is a QWidget that implements
// MainFormLink (and MainWindowImages for its image list); these helpers find those sides of it.

#include <QIcon>

class QWidget;

namespace quorvel {

// The main window's image list, by the indexes the program has always used for it.
class MainWindowImages {
public:
    virtual ~MainWindowImages() = default;
    virtual QIcon ImageListIcon(int index) const = 0;
};

// The installed main window as a widget; null when there is none or it is no widget.
QWidget* MainWindowWidget();
// Image `index` of the main window's image list; the application's icon when there is no such image.
QIcon MainWindowImage(int index);

}  // namespace quorvel
