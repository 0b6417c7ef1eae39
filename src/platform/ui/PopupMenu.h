// A small menu that drops from a point on screen (a bar button): a white
// rounded list of items, each an optional image and a title, over a clear
// layer that closes the menu when tapped outside it.
#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <functional>

namespace ui {

class Button;

struct PopupMenuItem
{
    QString title;
    Image image;
    std::function<void()> action;
};

class PopupMenu : public View
{
    Q_OBJECT
public:
    static constexpr qreal kItemHeight = 44;
    static constexpr qreal kItemWidth = 150;

    // Shows the items over the key window, under `anchor` (key-window
    // points), kept on screen. The menu deletes itself when closed.
    static PopupMenu *showMenuInView(const QRectF &anchor, const QList<PopupMenuItem> &items);
    // The items' title font for menus shown from then on.
    static void setTitleFont(const Font &font);

    // The menu now shown, if any (tests, screenshots).
    static PopupMenu *current();
    QList<Button *> itemButtons() const { return m_buttons; }
    // Taps item `index`: the menu closes, then the item's action runs.
    void pressItemAtIndex(int index);
    void dismissMenu();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    PopupMenu(const QRectF &anchor, const QList<PopupMenuItem> &items, QWidget *parent);

    QList<PopupMenuItem> m_items;
    QList<Button *> m_buttons;
    View *m_card = nullptr;
};

} // namespace ui
