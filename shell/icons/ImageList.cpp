/*
 * Keeps icons in the order added and finds them by a linear key search, so the first of two equal
 * keys wins.
 */
#include "shell/icons/ImageList.h"

namespace quorvel {

void ImageList::Add(const QString& key, const QIcon& icon) {
    entries_.push_back({key, icon});
    lcdBase_ = -1;
}

int ImageList::IndexOf(const QString& key) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].key.compare(key, Qt::CaseInsensitive) == 0) return static_cast<int>(i) + 1;
    return 0;
}

QIcon ImageList::Icon(int index) const {
    if (index < 1 || index > Count()) return {};
    return entries_[static_cast<std::size_t>(index) - 1].icon;
}

QString ImageList::Key(int index) const {
    if (index < 1 || index > Count()) return {};
    return entries_[static_cast<std::size_t>(index) - 1].key;
}

int ImageList::LcdBase() const {
    // With "LCD_CERO" at index 5 the base is 4. Without it the result is -1, which also means "not
    // looked up", so later calls search again.
    if (lcdBase_ < 0) lcdBase_ = IndexOf(QStringLiteral("LCD_CERO")) - 1;
    return lcdBase_;
}

}  // namespace quorvel
