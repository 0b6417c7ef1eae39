// One item of a navigation bar side: a custom view (a screen's own button),
// a text button with an action, a system button ("取消", "完成" ...), or a
// fixed space whose width may be negative (moving the next item toward the
// screen edge). The item owns its custom view.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

#include "platform/Owned.h"
#include <QString>

#include <functional>

class QWidget;

namespace ui {

class BarButtonItem : public QObject
{
    Q_OBJECT
public:
    enum class Style { Plain, Bordered, Done };
    enum class SystemItem { Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace };

    explicit BarButtonItem(QWidget *customView, QObject *parent = nullptr);
    BarButtonItem(const QString &title, Style style, std::function<void()> action, QObject *parent = nullptr);
    explicit BarButtonItem(SystemItem systemItem, std::function<void()> action = {}, QObject *parent = nullptr);
    ~BarButtonItem() override;

    static BarButtonItem *fixedSpace(qreal width, QObject *parent = nullptr);

    bool isSpace() const { return m_space; }
    bool isFlexibleSpace() const { return m_space && m_flexible; }
    bool isCustom() const { return !m_customView.isNull(); }

    QWidget *customView() const;
    // Takes ownership of the new view (the old one is deleted).
    void setCustomView(QWidget *view);

    // A space's width (may be negative); for other items 0 means "natural".
    qreal width() const { return m_width; }
    void setWidth(qreal width);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    Style style() const { return m_style; }
    void setStyle(Style style);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Text colour of a text item; invalid means the bar's tint colour.
    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // What a tap on a text or system item does (nothing when disabled).
    void trigger();

signals:
    void changed();

private:
    platform::Owned<QWidget> m_customView;
    QString m_title;
    Style m_style = Style::Plain;
    qreal m_width = 0;
    bool m_space = false;
    bool m_flexible = false;
    bool m_enabled = true;
    QColor m_tintColor;
    int m_tag = 0;
    std::function<void()> m_action;
};

} // namespace ui
