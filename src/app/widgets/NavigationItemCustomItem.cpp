#include "app/widgets/NavigationItemCustomItem.h"

#include "app/widgets/CustomBarItem.h"

#include "platform/ui/NavigationItem.h"

#include <QColor>

namespace {

// Even an item that installed nothing (an unknown type) is kept by the
// navigation item, so the caller never has to free it.
CustomBarItem *install(CustomBarItem *item, ui::NavigationItem *navigationItem, int itemType)
{
    item->setItemWithNavigationItem(navigationItem, itemType);
    if (!item->parent() && navigationItem)
        item->setParent(navigationItem);
    return item;
}

} // namespace

CustomBarItem *NavigationItemCustomItem::setItemWithTitle(ui::NavigationItem *navigationItem, const QString &title,
                                                          const QColor &titleColor, float fontSize, int itemType)
{
    return install(CustomBarItem::itemWithTitle(title, titleColor, fontSize, itemType), navigationItem, itemType);
}

CustomBarItem *NavigationItemCustomItem::setItemWithImage(ui::NavigationItem *navigationItem, const QString &imageName,
                                                          const QSizeF &size, int itemType)
{
    return install(CustomBarItem::itemWithImage(imageName, size, itemType), navigationItem, itemType);
}
