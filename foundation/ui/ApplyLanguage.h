#pragma once
// Relabelling a window from the text ids its widgets carry. A widget keeps the id of its caption in the
// dynamic property "tag" (a number, or a text whose leading number counts); a tool tip, a toolbar button's
// tip and a menu item's text hold their id as their own text until the first relabelling. A tab keeps its
// caption id in its tab data, a list's column header in its item data (Qt::UserRole).

#include <QFont>

class QWidget;

namespace quorvel {

inline constexpr char kTextTagProperty[] = "tag";

// Relabels the form and every widget, menu and toolbar action in it, gives them the font's family (the
// desktop's own font when `font` is null), and restyles its owner-drawn buttons. Errors of one widget do
// not keep the others from being relabelled.
void ApplyLanguage(QWidget* form, const QFont* font = nullptr);

// The leading decimal number of a text, as ids are read from tags and tips; 0 when it has none.
int LeadingTextId(const QString& text);

}  // namespace quorvel
