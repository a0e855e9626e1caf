/*
 * Both menus share one lookup in the standard image list.
 */
#include "shell/icons/MenuIcons.h"

#include "shell/icons/ImageList.h"

namespace quorvel {

namespace {

void MenuIconIndex(const QString& itemKey, int& iconIndex) {
    const int index = StandardImageList().IndexOf(itemKey.toUpper());
    // Index 0 means no match; otherwise the 1-based index drops by one, so 1 becomes 0.
    if (index > 0) iconIndex = index - 1;
}

}  // namespace

void CDMenuIconIndex(const QString& itemKey, int& iconIndex) { MenuIconIndex(itemKey, iconIndex); }

void LanguagesMenuIconIndex(const QString& itemKey, int& iconIndex) { MenuIconIndex(itemKey, iconIndex); }

}  // namespace quorvel
