/*
 * Casts the installed main form to the side that is wanted; a null form or a missing side gives
 * null or the application's icon.
 */
#include "foundation/ui/MainWindowUi.h"

#include <QApplication>
#include <QWidget>

#include "foundation/MainFormLink.h"

namespace quorvel {

QWidget* MainWindowWidget() { return dynamic_cast<QWidget*>(MainForm()); }

QIcon MainWindowImage(int index) {
    if (const auto* images = dynamic_cast<const MainWindowImages*>(MainForm())) {
        const QIcon icon = images->ImageListIcon(index);
        if (!icon.isNull()) return icon;
    }
    return QApplication::windowIcon();
}

}  // namespace quorvel
