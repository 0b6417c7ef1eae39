// Animations with the durations the app gives, all of which tests can set to
// zero (ZELVARA_ANIMATIONS=0 in the environment, or setEnabled(false)); then
// every animation ends and every delay elapses on the next event-loop turn.
#pragma once

#include <QByteArray>
#include <QVariant>

#include <functional>

class QObject;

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

    // Stops target's running animations of property where they are; their
    // finished callbacks do not run.
    static void stop(QObject *target, const QByteArray &property);

    // Runs action after a delay, unless context is gone by then.
    static void after(int milliseconds, QObject *context, std::function<void()> action);
};

} // namespace ui
