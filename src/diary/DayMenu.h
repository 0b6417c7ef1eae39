// The drop-down title of the diary day: a title button that opens the list
// "今天", "昨天", "前天" under the navigation bar and reports the pick.
#pragma once

#include "platform/ui/View.h"

#include <QPointer>
#include <QStringList>

#include <functional>

namespace ui {
class Button;
}

class DayMenu : public ui::View
{
    Q_OBJECT
public:
    // The items are shown in `host` (the screen's view) when opened.
    DayMenu(const QRectF &frame, const QString &title, const QStringList &items, ui::View *host);

    void setDidSelectItemAtIndex(std::function<void(int)> action) { m_didSelect = std::move(action); }

    QStringList items() const { return m_items; }
    // The item shown in the title.
    int selectedIndex() const { return m_selected; }
    QString titleText() const;
    bool isOpen() const { return !m_list.isNull(); }

    void open();
    void close();
    // As a tap on item `index` of the open list.
    void selectItemAtIndex(int index);

private:
    void toggle();

    QStringList m_items;
    int m_selected = 0;
    QPointer<ui::Button> m_titleButton;
    QPointer<ui::View> m_host;
    QPointer<ui::View> m_list;
    std::function<void(int)> m_didSelect;
};
