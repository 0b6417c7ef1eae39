// A table cell whose content (`cellView`) slides left under the finger to
// uncover a menu of buttons (`menuView`) lying beneath it, and snaps open or
// closed when the finger lifts. The delegate hears when a menu is about to
// open, has opened and has closed, so a list can keep at most one open.
#pragma once

#include "platform/ui/DelegatePointer.h"
#include "platform/ui/TableViewCell.h"

#include <QList>
#include <QPointF>
#include <QPointer>

#include <functional>

class QMouseEvent;
class QPropertyAnimation;
class TableViewCellCustom;

class TableViewCellCustomDelegate
{
public:
    virtual ~TableViewCellCustomDelegate() = default;
    // A pan has begun on the cell.
    virtual void tableMenuWillShowInCell(TableViewCellCustom *) { }
    // The open animation has finished.
    virtual void tableMenuDidShowInCell(TableViewCellCustom *) { }
    // The close animation has finished.
    virtual void tableMenuDidHideInCell(TableViewCellCustom *) { }
    // For the adopter's own use; the cell never sends it.
    virtual void tableMenuHideActiveMenu(bool) { }
    // The cell's raw touches: positions in the cell, and the mouse event
    // behind them (null when the touches were cancelled by a gesture).
    virtual void tableViewCellTouchesBeganWithEvent(TableViewCellCustom *, const QList<QPointF> &, QMouseEvent *) { }
    virtual void tableViewCellTouchesCancelledWithEvent(TableViewCellCustom *, const QList<QPointF> &, QMouseEvent *) {
    }
    virtual void tableViewCellTouchesEndedWithEvent(TableViewCellCustom *, const QList<QPointF> &, QMouseEvent *) { }
    virtual void tableViewCellTouchesMovedWithEvent(TableViewCellCustom *, const QList<QPointF> &, QMouseEvent *) { }
};

class TableViewCellCustom : public ui::TableViewCell
{
    Q_OBJECT
public:
    // A pan over the cell as the gesture tracking reports it.
    struct PanGesture
    {
        enum class State { Began, Changed, Ended, Cancelled };
        State state = State::Began;
        QPointF location;    // the finger, in the content view
        QPointF translation; // since the finger went down
    };

    // The menu form: correctionWidth 30; with haveMenuView the cell follows
    // horizontal pans.
    TableViewCellCustom(ui::TableViewCellStyle style, const QString &reuseIdentifier, bool haveMenuView,
                        QWidget *parent = nullptr);
    // No pan, correctionWidth 0.
    TableViewCellCustom(ui::TableViewCellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~TableViewCellCustom() override;

    static constexpr int kAnimationMs = 200;
    // How far a leftward swipe must go to open a closed menu.
    static constexpr qreal kOpenDistance = 20;

    // The sliding content and the menu below it (both in the content view).
    ui::View *cellView() const { return m_cellView; }
    ui::View *menuView() const { return m_menuView; }

    // How far the content slides to open the menu; 0 or less: no swiping.
    qreal menuViewSlideWidth() const { return m_menuViewSlideWidth; }
    void setMenuViewSlideWidth(qreal width) { m_menuViewSlideWidth = width; }

    // Not owned; a QObject delegate is forgotten when it is destroyed.
    TableViewCellCustomDelegate *delegate() const;
    void setDelegate(TableViewCellCustomDelegate *delegate);

    bool haveMenuView() const { return m_haveMenuView; }
    qreal correctionWidth() const { return m_correctionWidth; }
    bool menuViewHidden() const { return m_menuViewHidden; }
    qreal startX() const { return m_startX; }
    qreal cellX() const { return m_cellX; }

    // Closes an open menu from outside (always animated), then calls the
    // handler; with hidden false or the menu closed nothing happens.
    void setMenuHiddenAnimatedCompletionHandler(bool hidden, bool animated, std::function<void()> handler = {});
    // Records the menu state; the menu view stays visible.
    void setMenuViewHidden(bool hidden);
    // Moves cellView to x, keeping its y and size.
    void initCellFrame(qreal x);
    // The moves during a pan and after it.
    void cellViewMoveToX(qreal x);
    void cellReset(qreal distance);
    void cellPanGes(const PanGesture &pan);
    // A pan may begin only when it goes more sideways than up or down.
    bool gestureRecognizerShouldBegin(const PanGesture &pan) const;

    // Neither highlights nor selects while the menu is open or opening (and
    // before its first close); the table selects through these too.
    void setHighlighted(bool highlighted, bool animated = false) override;
    void setSelected(bool selected, bool animated = false) override;

    // The raw touches: the standard cell's handling, then the delegate.
    virtual void touchesBeganWithEvent(const QList<QPointF> &touches, QMouseEvent *event);
    virtual void touchesCancelledWithEvent(const QList<QPointF> &touches, QMouseEvent *event);
    virtual void touchesEndedWithEvent(const QList<QPointF> &touches, QMouseEvent *event);
    virtual void touchesMovedWithEvent(const QList<QPointF> &touches, QMouseEvent *event);

private:
    void init(bool withPan);
    void openMenu();
    void closeMenu(std::function<void()> then = {});
    // Animates cellView to x; `completion` runs when it ends or is cut short.
    void animateCellViewToX(qreal x, std::function<void()> completion);
    void finishRunningMove();

    ui::View *m_cellView = nullptr;
    ui::View *m_menuView = nullptr;
    qreal m_menuViewSlideWidth = 0;
    ui::DelegatePointer<TableViewCellCustomDelegate> m_delegate;
    bool m_haveMenuView = false;
    qreal m_startX = 0;
    qreal m_cellX = 0;
    bool m_menuViewHidden = false;
    qreal m_correctionWidth = 0;

    QPointer<QPropertyAnimation> m_move;
    std::function<void()> m_moveCompletion;
};
