#pragma once
// The icons of the main window's owner-drawn pop-up menus: the menu control asks for an item's icon by the
// item's key and counts images from 0.

#include <QString>

namespace quorvel {

// Sets `iconIndex` to the 0-based place of the image keyed by the item's key (in upper case) in the program's
// image list; a key without an image leaves `iconIndex` as it was.
void CDMenuIconIndex(const QString& itemKey, int& iconIndex);
void LanguagesMenuIconIndex(const QString& itemKey, int& iconIndex);

}  // namespace quorvel
