// Animations with the durations the app gives, all of which tests can set to
// zero (ZELVARA_ANIMATIONS=0 in the environment, or setEnabled(false)); then
// every animation ends and every delay elapses on the next event-loop turn.
#pragma once

#include <QByteArray>
#include <QVariant>

#include <functional>

class QObject;
class QWidget;

namespace ui {

class Animation
{
public:
    static bool isEnabled();
    static void setEnabled(bool enabled);

    // The duration to use for a nominal one in milliseconds (0 when disabled).
    static int duration(int milliseconds);

    // Animates target's property to endValue; finished runs afterwards (also
    // when disabled, on the next turn). Returns at once.
    static void animate(QObject *target, const QByteArray &property, const QVariant &endValue, int milliseconds,
                        std::function<void()> finished = {});

    // As animate(), for a move she must see before its time counts: it stands
    // at its start until the first frame drawn in the target's window from
    // now on (a busy phone may draw that frame late), and runs from there.
    // Stopped meanwhile, it never starts.
    static void animateFromFirstFrame(QWidget *target, const QByteArray &property, const QVariant &endValue,
                                      int milliseconds, std::function<void()> finished = {});

    // Stops target's running animations of property where they are; their
    // finished callbacks do not run.
    static void stop(QObject *target, const QByteArray &property);

    // Runs action after a delay, unless context is gone by then.
    static void after(int milliseconds, QObject *context, std::function<void()> action);
    // As after(), for the wait of a move without a picture that moves: on the
    // animations' clock, counted from the first frame drawn in context's
    // window from now on.
    static void afterFirstFrame(int milliseconds, QWidget *context, std::function<void()> action);
};

} // namespace ui
