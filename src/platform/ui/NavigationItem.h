// What a screen shows in its navigation bar: a title or a title view, the
// items of the left and right sides, and whether the default back item is
// hidden. Items without a QObject parent are taken over by the navigation
// item; replaced ones are kept until it goes (a screen may swap items back).
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace ui {

class BarButtonItem;

class NavigationItem : public QObject
{
    Q_OBJECT
public:
    explicit NavigationItem(const QString &title = {}, QObject *parent = nullptr);
    ~NavigationItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    // A view shown in place of the title; owned by the item.
    QWidget *titleView() const;
    void setTitleView(QWidget *view);

    QList<BarButtonItem *> leftBarButtonItems() const;
    void setLeftBarButtonItems(const QList<BarButtonItem *> &items, bool animated = false);
    BarButtonItem *leftBarButtonItem() const;
    void setLeftBarButtonItem(BarButtonItem *item, bool animated = false);

    // The first right item stands at the right edge, the next to its left.
    QList<BarButtonItem *> rightBarButtonItems() const;
    void setRightBarButtonItems(const QList<BarButtonItem *> &items, bool animated = false);
    BarButtonItem *rightBarButtonItem() const;
    void setRightBarButtonItem(BarButtonItem *item, bool animated = false);

    // The item the next screen's default back button shows (its title).
    BarButtonItem *backBarButtonItem() const;
    void setBackBarButtonItem(BarButtonItem *item);

    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides, bool animated = false);

signals:
    void changed();

private:
    void adopt(BarButtonItem *item);
    QList<BarButtonItem *> alive(const QList<QPointer<BarButtonItem>> &items) const;

    QString m_title;
    QPointer<QWidget> m_titleView;
    QList<QPointer<QWidget>> m_ownedTitleViews;
    QList<QPointer<BarButtonItem>> m_left;
    QList<QPointer<BarButtonItem>> m_right;
    QPointer<BarButtonItem> m_backItem;
    bool m_hidesBackButton = false;
};

} // namespace ui
