#pragma once
// Text written in LCD characters, as the CD ripper page's position and track displays show it.

#include <QString>

class QPixmap;

namespace quorvel {

class ImageList;

// Clears `picture` to black and paints `text` from the LCD images of `images`, starting at (x, y) in the
// picture's units: each character 10 wide and 16 high from 6 units into its image, the colon 6 wide from 10
// units in with the next character 3 units after it. Characters without an image (lower case too) leave their place
// empty.
void DrawLCDText(int x, int y, const QString& text, QPixmap& picture, const ImageList& images);

// The image-list offset of a character from the LCD base, or 0 for a character that has no image.
int LcdCharacterOffset(QChar c);

}  // namespace quorvel
