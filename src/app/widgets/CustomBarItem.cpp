/*
 * Wraps a button so that it can be placed on a navigation item. The constructor builds either a
 * spacer and a bar item around the button, or a holder view with the button inside, and later
 * calls tell the two forms apart by which pointers are set. The parts are held by QPointer because
 * other objects may delete them first, so the accessors can return null.
 */
#include "app/widgets/CustomBarItem.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

CustomBarItem::CustomBarItem(int type, const QSizeF &size, QObject *parent) : QObject(parent), m_type(type)
{
    m_button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    m_button->setFrame(QRectF(QPointF(0, 0), size));
    // One form is built and the other's pointers stay null, which setItemWithNavigationItem relies
    // on to refuse a mismatch. A type outside the enum gets the side form.
    if (type != ItemTypeTitle) {
        m_fixBarItem = ui::BarButtonItem::fixedSpace(kFixedSpace, this);
        m_buttonItem = new ui::BarButtonItem(m_button.data(), this);
    } else {
        m_holder = new ui::View(QRectF(QPointF(0, 0), size));
        m_holder->addSubview(m_button.data());
    }
}

CustomBarItem::~CustomBarItem()
{
    // A title holder that was never installed has no other owner.
    if (m_holder && !m_titleInstalled && !m_holder->parent())
        delete m_holder.data();
}

CustomBarItem *CustomBarItem::itemWithTitle(const QString &title, const QColor &textColor, float fontSize, int itemType)
{
    const QSizeF size = itemType == ItemTypeTitle ? kTitleTextSize : kSideTextSize;
    auto *item = new CustomBarItem(itemType, size);
    ui::Button *button = item->contentBarItem();
    if (itemType == ItemTypeLeft)
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    else if (itemType == ItemTypeRight)
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    button->setTitleForState(title, ui::ControlState::Normal);
    button->setTitleColorForState(textColor, ui::ControlState::Normal);
    button->setTitleFont(ui::Font::systemFontOfSize(fontSize));
    return item;
}

CustomBarItem *CustomBarItem::itemWithImage(const QString &imageName, const QSizeF &size, int type)
{
    auto *item = new CustomBarItem(type, size);
    item->contentBarItem()->setImageForState(ui::Image::named(imageName), ui::ControlState::Normal);
    return item;
}

void CustomBarItem::addTarget(QObject *target, std::function<void()> action)
{
    // Calling an empty std::function throws, so one is not wired to the button.
    if (!m_button || !action)
        return;
    if (!target) {
        m_button->onTouchUpInside(std::move(action));
        return;
    }
    // The guard is tested at the tap, so an action that captures the target does not run once the
    // target is deleted.
    QPointer<QObject> guard(target);
    m_button->onTouchUpInside([guard, action = std::move(action)] {
        if (guard)
            action();
    });
}

void CustomBarItem::setOffset(float offset)
{
    // Replaces the width rather than adding to it: offset 5 gives -5 in place of the initial -10.
    if (m_fixBarItem)
        m_fixBarItem->setWidth(-offset);
}

// The itemType passed here decides the side, and m_type is neither read nor changed. A right item
// can therefore be installed on the left, and its text keeps the alignment it was made with.
void CustomBarItem::setItemWithNavigationItem(ui::NavigationItem *navigationItem, int itemType)
{
    if (!navigationItem)
        return;
    // A side item can only stand on a side and a title item only in the
    // middle; a mismatch installs nothing rather than something broken.
    switch (itemType) {
    case ItemTypeLeft:
    case ItemTypeRight:
        // Returning here also skips the change of parent below, so ownership stays as it was.
        if (!m_buttonItem)
            return;
        if (itemType == ItemTypeLeft)
            navigationItem->setLeftBarButtonItems(items());
        else
            navigationItem->setRightBarButtonItems(items());
        break;
    case ItemTypeTitle:
        if (!m_holder)
            return;
        navigationItem->setTitleView(m_holder.data());
        // From here on the destructor leaves the holder alone.
        m_titleInstalled = true;
        break;
    default:
        return;
    }
    // The navigation item keeps what it shows, and this item with it.
    if (!parent())
        setParent(navigationItem);
}

void CustomBarItem::setTitleViewSize(const QSizeF &size)
{
    const QRectF frame(QPointF(0, 0), size);
    if (m_holder)
        m_holder->setFrame(frame);
    // A side item has no holder, so for it only the button is resized.
    if (m_button)
        m_button->setFrame(frame);
}

ui::Button *CustomBarItem::contentBarItem() const
{
    return m_button.data();
}

ui::BarButtonItem *CustomBarItem::fixBarItem() const
{
    return m_fixBarItem.data();
}

QList<ui::BarButtonItem *> CustomBarItem::items() const
{
    QList<ui::BarButtonItem *> list;
    if (m_fixBarItem)
        list.append(m_fixBarItem.data());
    if (m_buttonItem)
        list.append(m_buttonItem.data());
    return list;
}

ui::View *CustomBarItem::titleHolder() const
{
    return m_holder.data();
}
