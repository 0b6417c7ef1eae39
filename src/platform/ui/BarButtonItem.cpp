/*
 * Keeps the state of one bar item and runs its action. Setters for what shows emit changed(), so a
 * listener can update its display; they do so even for an equal value, except setCustomView. A tap
 * reaches the action through trigger(), which filters out disabled items and spaces.
 */
#include "BarButtonItem.h"

#include <QWidget>

namespace ui {

namespace {

QString systemTitle(BarButtonItem::SystemItem item)
{
    switch (item) {
    case BarButtonItem::SystemItem::Done:
        return QStringLiteral("完成");
    case BarButtonItem::SystemItem::Cancel:
        return QStringLiteral("取消");
    case BarButtonItem::SystemItem::Edit:
        return QStringLiteral("编辑");
    case BarButtonItem::SystemItem::Save:
        return QStringLiteral("存储");
    case BarButtonItem::SystemItem::Add:
        return QStringLiteral("+");
    case BarButtonItem::SystemItem::FlexibleSpace:
    case BarButtonItem::SystemItem::FixedSpace:
        // Spaces have no text and fall through to the empty title.
        break;
    }
    return {};
}

} // namespace

BarButtonItem::BarButtonItem(QWidget *customView, QObject *parent) : QObject(parent)
{
    setCustomView(customView);
}

BarButtonItem::BarButtonItem(const QString &title, Style style, std::function<void()> action, QObject *parent)
    : QObject(parent), m_title(title), m_style(style), m_action(std::move(action))
{ }

BarButtonItem::BarButtonItem(SystemItem systemItem, std::function<void()> action, QObject *parent)
    : QObject(parent), m_title(systemTitle(systemItem)), m_action(std::move(action))
{
    // A flexible space sets both flags, because isFlexibleSpace() tests both; a fixed one sets
    // only m_space.
    m_space = systemItem == SystemItem::FixedSpace || systemItem == SystemItem::FlexibleSpace;
    m_flexible = systemItem == SystemItem::FlexibleSpace;
    if (systemItem == SystemItem::Done)
        m_style = Style::Done;
}

BarButtonItem::~BarButtonItem() = default;

BarButtonItem *BarButtonItem::fixedSpace(qreal width, QObject *parent)
{
    auto *item = new BarButtonItem(SystemItem::FixedSpace, {}, parent);
    // Written directly rather than through setWidth(): nothing can be connected to the new item
    // yet, so changed() would reach nobody.
    item->m_width = width;
    return item;
}

QWidget *BarButtonItem::customView() const
{
    return m_customView;
}

void BarButtonItem::setCustomView(QWidget *view)
{
    // Setting the view already held must not replace it, since replacing deletes the old view.
    if (m_customView == view)
        return;
    m_customView.reset(view);
    emit changed();
}

void BarButtonItem::setWidth(qreal width)
{
    m_width = width;
    emit changed();
}

void BarButtonItem::setTitle(const QString &title)
{
    m_title = title;
    emit changed();
}

void BarButtonItem::setStyle(Style style)
{
    m_style = style;
    emit changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // A custom view handles its own input, so the m_enabled test in trigger() would not stop it;
    // the widget itself has to be disabled.
    if (m_customView)
        m_customView->setEnabled(enabled);
    emit changed();
}

void BarButtonItem::setTintColor(const QColor &color)
{
    m_tintColor = color;
    emit changed();
}

void BarButtonItem::trigger()
{
    if (!m_enabled || m_space)
        return;
    // A copy: the action may replace the item's action or delete the item.
    auto action = m_action;
    // An item may have no action, and calling an empty std::function throws.
    if (action)
        action();
}

} // namespace ui
