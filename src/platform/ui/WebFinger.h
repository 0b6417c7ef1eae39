// The kit's finger on a web page: the presses, moves and releases the kit
// knows (a mouse's left button on a desktop, a touch on a phone) reach the
// engine's page as touch, so the page scrolls, flings and taps as on a
// phone. A press that moved past the kit's slop without scrolling ends as a
// cancelled touch, never a tap; the mouse itself never reaches the page (no
// drag selects text, no hover).
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

class QMouseEvent;
class QPointingDevice;
class QWidget;

namespace ui {

class WebFinger : public QObject
{
public:
    // Watches `engineView` and the widget it draws the page in (made when
    // its first page loads). `enabled` says whether the page takes the
    // finger now, `scrolls` whether a drag may scroll it (if not, a press
    // that moved past the slop is cancelled); `tapped` hears each tap the
    // page is given.
    WebFinger(QWidget *engineView, std::function<bool()> enabled, std::function<bool()> scrolls,
              std::function<void()> tapped);

    // Ends the touch under way, if any, as cancelled: the page is about to
    // go with the finger still on it. What is left of that press (its moves,
    // its release) reaches the page no more.
    void cancel();

    // The touch screen the page's touches come from.
    static const QPointingDevice *device();

    // Past this a press that moved is a scroll for the page itself.
    static constexpr qreal kScrollDistance = 24;
    // The engine's own slop, which it never scrolls by.
    static constexpr qreal kEngineSlop = 15;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *child);
    bool touch(QWidget *target, QMouseEvent *mouse);
    void send(QWidget *target, int type, int state, QPointF local, QPointF global, quint64 timestamp);

    QPointer<QWidget> m_engineView;
    std::function<bool()> m_enabled;
    std::function<bool()> m_scrolls;
    std::function<void()> m_tapped;
    QPointer<QWidget> m_target;
    // A press whose touch was cancelled, until its release.
    bool m_cancelled = false;
    quint64 m_lastAt = 0;
    QPointF m_pressGlobal;
    qreal m_farthest = 0;
    // How far ahead of the finger its touch is sent (the engine's slop).
    QPointF m_ahead;
};

} // namespace ui
