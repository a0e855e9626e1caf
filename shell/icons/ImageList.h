#pragma once
// An image list as the main window's owner-drawn pieces know it: images with a key each, addressed by key or by
// a 1-based index. The indexes are part of the program's behaviour (the tray and the lamps use fixed numbers),
// so images are only ever appended.

#include <QIcon>
#include <QString>
#include <vector>

namespace quorvel {

class ImageList {
public:
    void Add(const QString& key, const QIcon& icon);
    int Count() const { return static_cast<int>(entries_.size()); }
    // The 1-based index of the image with `key`, compared without regard to case; 0 when none has it.
    int IndexOf(const QString& key) const;
    // The image at a 1-based index; a null icon outside 1..Count().
    QIcon Icon(int index) const;
    QString Key(int index) const;
    // The index of the image before "LCD_CERO", where the run of LCD characters starts; looked up once.
    int LcdBase() const;

private:
    struct Entry {
        QString key;
        QIcon icon;
    };
    std::vector<Entry> entries_;
    mutable int lcdBase_ = -1;
};

// The program's own image list, built once from its artwork.
const ImageList& StandardImageList();

}  // namespace quorvel
