/*
 * Shows the selected item as a title button and, on a tap, lays a list of buttons over the host
 * view. The list exists only while the menu is open, so the pointer to it doubles as the open
 * flag. A pick closes the list, updates the title and then calls the handler with the index.
 */
#include "diary/DayMenu.h"

#include "app/util/Function.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"

namespace {

constexpr qreal kItemHeight = 40;
constexpr qreal kListWidth = 120;

} // namespace

DayMenu::DayMenu(const QRectF &frame, const QString &title, const QStringList &items, ui::View *host)
    : ui::View(frame), m_items(items), m_host(host)
{
    setBackgroundColor(Qt::transparent);
    // indexOf gives -1 for a title that is not among the items; index 0 is then selected.
    m_selected = std::max(0, int(items.indexOf(title)));
    auto *button = new ui::Button(QRectF(QPointF(0, 0), frame.size()), this);
    button->setTitleFont(ui::Font::boldSystemFontOfSize(18));
    button->setTitleColorForState(Qt::white);
    button->onTouchUpInside([this] { toggle(); });
    m_titleButton = button;
    m_titleButton->setTitleForState(titleText());
}

QString DayMenu::titleText() const
{
    return m_items.value(m_selected) + QStringLiteral(" ▾");
}

void DayMenu::toggle()
{
    if (isOpen())
        close();
    else
        open();
}

void DayMenu::open()
{
    if (isOpen() || !m_host)
        return;
    // Centres the list: in a host 320 wide it starts at x = (320 - 120) / 2 = 100.
    const qreal x = (m_host->frame().width() - kListWidth) / 2;
    auto *list = new ui::View(QRectF(x, 0, kListWidth, kItemHeight * m_items.size()), m_host);
    list->setBackgroundColor(Qt::white);
    list->setBorderWidth(ui::View::hairline());
    list->setBorderColor(Function::getColorForLine());
    list->setCornerRadius(4);
    list->setClipsToBounds(true);
    for (int i = 0; i < m_items.size(); ++i) {
        auto *item = new ui::Button(QRectF(0, i * kItemHeight, kListWidth, kItemHeight), list);
        item->setTitleForState(m_items.at(i));
        item->setTitleFont(ui::Font::systemFontOfSize(15));
        item->setTitleColorForState(i == m_selected ? Function::getColorForTitle1() : Function::getColorForTitle2());
        item->onTouchUpInside([this, i] { selectItemAtIndex(i); });
    }
    list->show();
    list->raise();
    m_list = list;
}

void DayMenu::close()
{
    // Deletion is deferred because a pick gets here from the handler of a button inside this very
    // list.
    if (m_list)
        m_list->deleteLater();
    // Cleared by hand, as the pointer would stay set until the deferred deletion runs and isOpen
    // would still say true.
    m_list.clear();
}

void DayMenu::selectItemAtIndex(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    close();
    m_selected = index;
    if (m_titleButton)
        m_titleButton->setTitleForState(titleText());
    if (m_didSelect)
        m_didSelect(index);
}
