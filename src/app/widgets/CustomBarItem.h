// One button for a navigation bar: on the left, on the right or as the title.
// A side item is a fixed space (starting at -10 points, so the button sits
// closer to the screen edge than the bar's margin) followed by a bar item
// whose custom view is the button; a title item is a plain holder view of
// the button's size with the button in it.
//
//     CustomBarItem *save = NavigationItemCustomItem::setItemWithTitle(
//         navigationItem(), "保存", Qt::white, 15, CustomBarItem::ItemTypeRight);
//     save->addTarget(this, [this] { saveProfile(); });
//
// Lifetime: a maker's item has no parent; installing it on a navigation item
// makes the navigation item its parent (and owner of the bar items and the
// title holder). An item that is never installed belongs to the caller.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <functional>

class QColor;
class QWidget;

namespace ui {
class BarButtonItem;
class Button;
class NavigationItem;
class View;
} // namespace ui

class CustomBarItem : public QObject
{
    Q_OBJECT
public:
    // Where the item stands (a 32-bit number in the bar-item calls).
    enum ItemType : int { ItemTypeLeft = 0, ItemTypeTitle = 1, ItemTypeRight = 2 };

    static constexpr qreal kFixedSpace = -10;
    static inline const QSizeF kSideTextSize = QSizeF(60, 30);
    static inline const QSizeF kTitleTextSize = QSizeF(160, 30);

    // initCustomItemWithType:andSize: the button at (0, 0, size); a side
    // item (any type but the title) also gets the fixed space and the list
    // [space, button item], a title item the list [holder with the button].
    CustomBarItem(int type, const QSizeF &size, QObject *parent = nullptr);
    ~CustomBarItem() override;

    // A text item: 160 x 30 as a title, 60 x 30 on the sides; the text is
    // aligned left on the left side, right on the right side, centred as a
    // title; the system font of fontSize.
    static CustomBarItem *itemWithTitle(const QString &title, const QColor &textColor, float fontSize, int itemType);
    // An image item: a button of that size showing the named picture.
    static CustomBarItem *itemWithImage(const QString &imageName, const QSizeF &size, int type);

    // addTarget:selector:event: a touch-up inside the button runs the action
    // while the target lives (a null target: always).
    void addTarget(QObject *target, std::function<void()> action);

    // Fixed space = -offset (5 moves the button 5 points toward the edge);
    // a title item has no space and ignores it.
    void setOffset(float offset);

    // Installs the item on a navigation item: the left items (type 0), the
    // right items (type 2) or the title view (type 1), replacing what was
    // there; any other type installs nothing.
    void setItemWithNavigationItem(ui::NavigationItem *navigationItem, int itemType);

    // The title holder and the button both get the frame (0, 0, size).
    void setTitleViewSize(const QSizeF &size);

    int itemType() const { return m_type; }
    ui::Button *contentBarItem() const;
    ui::BarButtonItem *fixBarItem() const;
    // For a side item: the space and the button's bar item; for a title
    // item: empty (the holder is titleHolder()).
    QList<ui::BarButtonItem *> items() const;
    ui::View *titleHolder() const;

private:
    int m_type = ItemTypeLeft;
    QPointer<ui::Button> m_button;
    QPointer<ui::BarButtonItem> m_fixBarItem;
    QPointer<ui::BarButtonItem> m_buttonItem;
    QPointer<ui::View> m_holder;
    bool m_titleInstalled = false;
};
