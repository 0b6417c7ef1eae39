/*
 * Drops a card of buttons over the key window, on a clear overlay as large as the window itself. A
 * new menu first dismisses the one recorded in shown(), so two are never recorded at once. A
 * tapped button goes through pressItemAtIndex() and a press beside the card through
 * mousePressEvent(); both end in dismissMenu(), which hides the menu, schedules its deletion and
 * clears the record.
 */
#include "platform/ui/PopupMenu.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

#include <QMouseEvent>
#include <QPointer>

namespace ui {

namespace {

Font &titleFont()
{
    static Font font = Font::systemFontOfSize(16);
    return font;
}

// The guarded pointer turns null by itself if the menu is destroyed without dismissMenu().
QPointer<PopupMenu> &shown()
{
    static QPointer<PopupMenu> menu;
    return menu;
}

constexpr qreal kMargin = 5;

} // namespace

PopupMenu *PopupMenu::showMenuInView(const QRectF &anchor, const QList<PopupMenuItem> &items)
{
    Window *window = Application::sharedApplication()->keyWindow();
    if (!window || items.isEmpty())
        return nullptr;
    if (shown())
        shown()->dismissMenu();
    auto *menu = new PopupMenu(anchor, items, nullptr);
    // Covers the whole window, so that presses beside the card land on the menu and can close it.
    menu->setFrame(window->bounds());
    window->addOverlay(menu);
    menu->show();
    shown() = menu;
    return menu;
}

void PopupMenu::setTitleFont(const Font &font)
{
    titleFont() = font;
}

PopupMenu *PopupMenu::current()
{
    return shown();
}

PopupMenu::PopupMenu(const QRectF &anchor, const QList<PopupMenuItem> &items, QWidget *parent)
    : View(parent), m_items(items)
{
    Window *window = Application::sharedApplication()->keyWindow();
    const qreal screenWidth = window ? window->bounds().width() : kItemWidth;
    // Centred under the anchor, but never past the screen's edges.
    const qreal x = std::clamp(anchor.center().x() - kItemWidth / 2, kMargin, screenWidth - kItemWidth - kMargin);
    // The card starts at the anchor's bottom edge and grows 44 points an item: three items make
    // 132.
    m_card = new View(QRectF(x, anchor.bottom(), kItemWidth, kItemHeight * items.size()), this);
    m_card->setBackgroundColor(Qt::white);
    m_card->setCornerRadius(4);
    m_card->setClipsToBounds(true);
    m_card->setBorderWidth(0.5);
    m_card->setBorderColor(QColor(0, 0, 0, 40));
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new Button(QRectF(0, kItemHeight * i, kItemWidth, kItemHeight), m_card);
        b->setImageForState(items.at(i).image);
        b->setTitleForState(items.at(i).title);
        b->setTitleColorForState(QColor(Qt::black));
        b->setTitleFont(titleFont());
        b->setTitleEdgeInsets({0, 10, 0, 0});
        b->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
        b->setContentEdgeInsets({0, 12, 0, 0});
        b->onTouchUpInside([this, i] { pressItemAtIndex(i); });
        m_buttons << b;
    }
}

void PopupMenu::pressItemAtIndex(int index)
{
    // Copied first, so the action outlives whatever happens to the menu. An index out of range
    // gives an empty action, and the menu just closes.
    const std::function<void()> action = m_items.value(index).action;
    dismissMenu();
    if (action)
        action();
}

// Deletion is deferred because the call can come from the menu's own button or mouse handler.
void PopupMenu::dismissMenu()
{
    hide();
    deleteLater();
    // A menu dismissed late must not clear the record of a newer one.
    if (shown() == this)
        shown() = nullptr;
}

void PopupMenu::mousePressEvent(QMouseEvent *event)
{
    if (!m_card->geometry().contains(event->position().toPoint()))
        dismissMenu();
}

} // namespace ui
