/*
 * Holds what a screen puts in its navigation bar and announces edits through changed(). Setters
 * store the value first and emit afterwards, so a listener that reads back through the getters
 * sees the new state. Bar items pass through adopt(), which settles ownership and forwards their
 * own changes. Views and items are held by QPointer, so one deleted elsewhere reads as null
 * instead of dangling.
 */
#include "NavigationItem.h"

#include "BarButtonItem.h"

#include <QWidget>

namespace ui {

NavigationItem::NavigationItem(const QString &title, QObject *parent) : QObject(parent), m_title(title) { }

// Replaced title views are still in the list and go here too; one already destroyed with its bar
// has become null, and deleting null does nothing.
NavigationItem::~NavigationItem()
{
    // Title views are widgets parented into a bar, not to this item, so they are deleted here.
    for (const QPointer<QWidget> &view : m_ownedTitleViews)
        delete view.data();
}

void NavigationItem::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit changed();
}

QWidget *NavigationItem::titleView() const
{
    return m_titleView;
}

BarButtonItem *NavigationItem::backBarButtonItem() const
{
    return m_backItem;
}

void NavigationItem::setTitleView(QWidget *view)
{
    if (m_titleView == view)
        return;
    m_titleView = view;
    if (view && !m_ownedTitleViews.contains(view))
        m_ownedTitleViews.append(view);
    // Drops entries whose widget has since been deleted, so repeated swaps don't pile up dead
    // pointers.
    m_ownedTitleViews.removeAll(nullptr);
    emit changed();
}

void NavigationItem::adopt(BarButtonItem *item)
{
    if (!item)
        return;
    // An item that already has a parent keeps it, so its lifetime stays with that parent. The
    // unique connection lets the same item be set again without doubling the signal.
    if (!item->parent())
        item->setParent(this);
    // Re-emit so the bar lays out again when an item changes.
    connect(item, &BarButtonItem::changed, this, &NavigationItem::changed, Qt::UniqueConnection);
}

// Keeps the order and skips deleted items: of three items with the second deleted, the first and
// third are returned.
QList<BarButtonItem *> NavigationItem::alive(const QList<QPointer<BarButtonItem>> &items) const
{
    QList<BarButtonItem *> list;
    for (const QPointer<BarButtonItem> &item : items)
        if (item)
            list.append(item);
    return list;
}

QList<BarButtonItem *> NavigationItem::leftBarButtonItems() const
{
    return alive(m_left);
}

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem *> &items, bool)
{
    m_left.clear();
    for (BarButtonItem *item : items) {
        if (!item)
            continue;
        adopt(item);
        m_left.append(item);
    }
    // Emitted once after the whole list is rebuilt, and even if the items are the same as before.
    emit changed();
}

BarButtonItem *NavigationItem::leftBarButtonItem() const
{
    const auto list = leftBarButtonItems();
    return list.isEmpty() ? nullptr : list.first();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem *item, bool animated)
{
    // Null becomes an empty list, which clears the side.
    setLeftBarButtonItems(item ? QList<BarButtonItem *>{item} : QList<BarButtonItem *>{}, animated);
}

QList<BarButtonItem *> NavigationItem::rightBarButtonItems() const
{
    return alive(m_right);
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem *> &items, bool)
{
    m_right.clear();
    for (BarButtonItem *item : items) {
        if (!item)
            continue;
        adopt(item);
        m_right.append(item);
    }
    emit changed();
}

BarButtonItem *NavigationItem::rightBarButtonItem() const
{
    const auto list = rightBarButtonItems();
    return list.isEmpty() ? nullptr : list.first();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem *item, bool animated)
{
    setRightBarButtonItems(item ? QList<BarButtonItem *>{item} : QList<BarButtonItem *>{}, animated);
}

void NavigationItem::setBackBarButtonItem(BarButtonItem *item)
{
    // Null passes through adopt() untouched, so setting null clears the back item.
    adopt(item);
    m_backItem = item;
    emit changed();
}

void NavigationItem::setHidesBackButton(bool hides, bool)
{
    if (m_hidesBackButton == hides)
        return;
    m_hidesBackButton = hides;
    emit changed();
}

} // namespace ui
