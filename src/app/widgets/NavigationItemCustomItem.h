// The bar-item calls made on a navigation item: make a CustomBarItem and
// install it on the item in one step, returning it so the screen can add
// its action. The navigation item comes first:
// `[self.navigationItem setItemWithTitle:...]` is
// NavigationItemCustomItem::setItemWithTitle(navigationItem(), ...).
#pragma once

#include <QSizeF>
#include <QString>

class CustomBarItem;
class QColor;

namespace ui {
class NavigationItem;
}

class NavigationItemCustomItem
{
public:
    NavigationItemCustomItem() = delete;

    // A text item (CustomBarItem::itemWithTitle) installed with the same type.
    static CustomBarItem *setItemWithTitle(ui::NavigationItem *navigationItem, const QString &title,
                                           const QColor &titleColor, float fontSize, int itemType);
    // An image item (CustomBarItem::itemWithImage) installed with the same type.
    static CustomBarItem *setItemWithImage(ui::NavigationItem *navigationItem, const QString &imageName,
                                           const QSizeF &size, int itemType);
};
