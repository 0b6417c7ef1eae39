// The animations' clock held still: while one lives, every animation stays at
// the frame it has reached, as on a phone too busy to draw the next one, so a
// test can tap while a layer comes in or goes out, at its very first frame,
// for as long as it needs. Once it goes, the animations run on from there.
// Delays (ui::Animation::after) keep their own time. advanceBy() moves the
// clock on by hand, as frames shown over that time would.
//
// HeldPaint holds a window's frames back instead: the machine so busy it has
// not drawn the window yet while the time goes by.
//
// secondTapOfDoubleTap() is the other half of that quickest finger.
#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace zt {

class HeldFrames : public QAnimationDriver
{
public:
    HeldFrames() { install(); }
    ~HeldFrames() override { uninstall(); }
    HeldFrames(const HeldFrames &) = delete;
    HeldFrames &operator=(const HeldFrames &) = delete;

    // Advances only when told: the animations' time stands where it was.
    qint64 elapsed() const override { return m_elapsed; }
    void advanceBy(int milliseconds)
    {
        m_elapsed += milliseconds;
        advance();
    }

private:
    qint64 m_elapsed = 0;
};

// While one lives, the window draws no frame: its requests to be drawn wait,
// as on a phone too busy to draw, unseen by anything that watches the window
// (they are held at the application's door). Once it goes, the window draws
// what it has.
class HeldPaint : public QObject
{
public:
    explicit HeldPaint(QWidget *window) : m_window(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~HeldPaint() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        // The request it held is the one the window waits on before asking again.
        if (m_window && m_held)
            QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
    HeldPaint(const HeldPaint &) = delete;
    HeldPaint &operator=(const HeldPaint &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest || !m_window
            || (watched != m_window && watched != m_window->windowHandle()))
            return false;
        m_held = true;
        return true;
    }

private:
    QPointer<QWidget> m_window;
    bool m_held = false;
};

// The second tap of a double tap on the window: 60 ms after the first by the
// event clock, however long the test waited between them, so Qt takes it as
// the double tap's second press, as a phone counts its taps.
inline void secondTapOfDoubleTap(QWindow *window, const QPoint &at)
{
    // A click leaves the clock a double-tap interval past its press.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval - 59;
    QTest::mouseClick(window, Qt::LeftButton, {}, at, 1);
}

} // namespace zt
