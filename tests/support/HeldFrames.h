// The animations' clock held still: while one lives, every animation stays at
// the frame it has reached, as on a phone too busy to draw the next one, so a
// test can tap while a layer comes in or goes out, at its very first frame,
// for as long as it needs. Once it goes, the animations run on from there.
// Delays (ui::Animation::after) keep their own time.
//
// secondTapOfDoubleTap() is the other half of that quickest finger.
#pragma once

#include <QAnimationDriver>
#include <QPoint>
#include <QTest>
#include <QWindow>

namespace zt {

class HeldFrames : public QAnimationDriver
{
public:
    HeldFrames() { install(); }
    ~HeldFrames() override { uninstall(); }
    HeldFrames(const HeldFrames &) = delete;
    HeldFrames &operator=(const HeldFrames &) = delete;

    // Never advances: the animations' time stands where it was.
    qint64 elapsed() const override { return 0; }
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
