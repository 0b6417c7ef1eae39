#include "Animation.h"

#include "View.h"

#include <QObject>
#include <QPauseAnimation>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {
int &enabledState()
{
    // -1: not read yet from the environment.
    static int state = -1;
    return state;
}

// The window target is drawn in, when it is on screen to be drawn.
QWidget *shownWindow(const QWidget *target)
{
    QWidget *window = target ? target->window() : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

// Holds an animation, just started, where it starts until the turn after
// the window's next frame, then lets it run. A frame is the window handling
// a request to be drawn: whatever had changed is on screen once it has (a
// paint of this or that widget tells nothing: one covered is not drawn).
class HeldUntilNextFrame : public QObject
{
public:
    HeldUntilNextFrame(QAbstractAnimation *animation, QWidget *window) : QObject(animation), m_animation(animation)
    {
        animation->pause();
        window->installEventFilter(this);
        if (QWindow *handle = window->windowHandle())
            handle->installEventFilter(this);
        // Asked for, so a move that changes nothing on screen yet still gets one.
        window->update();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && !m_drawn) {
            m_drawn = true;
            QTimer::singleShot(0, this, [this] {
                if (m_animation->state() == QAbstractAnimation::Paused)
                    m_animation->resume();
                deleteLater();
            });
        }
        return false;
    }

private:
    QAbstractAnimation *m_animation; // its parent
    bool m_drawn = false;
};

// Starts the animation of animate(); none when it ended at once.
QPropertyAnimation *startAnimation(QObject *target, const QByteArray &property, const QVariant &endValue,
                                   int milliseconds, std::function<void()> finished)
{
    if (!target)
        return nullptr;
    const int ms = Animation::duration(milliseconds);
    if (ms <= 0) {
        target->setProperty(property.constData(), endValue);
        if (finished)
            QTimer::singleShot(0, target, std::move(finished));
        return nullptr;
    }
    auto *animation = new QPropertyAnimation(target, property, target);
    animation->setDuration(ms);
    animation->setEndValue(endValue);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    if (finished)
        QObject::connect(animation, &QPropertyAnimation::finished, target, std::move(finished));
    if (auto *view = qobject_cast<View *>(target); view && property == "alpha") {
        view->fadeStarted(animation, endValue.toReal());
        // Also sent while the view itself is being destroyed (its animations
        // are its children): by then it is no longer a View to tell.
        QObject::connect(animation, &QObject::destroyed, view, [target, animation] {
            if (auto *fading = qobject_cast<View *>(target))
                fading->fadeEnded(animation);
        });
    }
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

} // namespace

bool Animation::isEnabled()
{
    int &state = enabledState();
    if (state < 0)
        state = qEnvironmentVariable("ZELVARA_ANIMATIONS") == QLatin1String("0") ? 0 : 1;
    return state == 1;
}

void Animation::setEnabled(bool enabled)
{
    enabledState() = enabled ? 1 : 0;
}

int Animation::duration(int milliseconds)
{
    return isEnabled() ? milliseconds : 0;
}

void Animation::animate(QObject *target, const QByteArray &property, const QVariant &endValue, int milliseconds,
                        std::function<void()> finished)
{
    startAnimation(target, property, endValue, milliseconds, std::move(finished));
}

void Animation::animateFromFirstFrame(QWidget *target, const QByteArray &property, const QVariant &endValue,
                                      int milliseconds, std::function<void()> finished)
{
    QPropertyAnimation *animation = startAnimation(target, property, endValue, milliseconds, std::move(finished));
    if (QWidget *window = shownWindow(target); animation && window)
        new HeldUntilNextFrame(animation, window);
}

void Animation::stop(QObject *target, const QByteArray &property)
{
    if (!target)
        return;
    // animate() parents each animation to its target.
    const auto animations = target->findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly);
    for (QPropertyAnimation *animation : animations)
        if (animation->propertyName() == property)
            animation->stop();
    if (auto *view = qobject_cast<View *>(target); view && property == "alpha")
        view->fadeEnded(nullptr);
}

void Animation::after(int milliseconds, QObject *context, std::function<void()> action)
{
    QTimer::singleShot(duration(milliseconds), context, std::move(action));
}

void Animation::afterFirstFrame(int milliseconds, QWidget *context, std::function<void()> action)
{
    QWidget *window = shownWindow(context);
    const int ms = duration(milliseconds);
    if (!window || ms <= 0) {
        after(milliseconds, context, std::move(action));
        return;
    }
    // On the animations' clock, as the moves it stands for.
    auto *wait = new QPauseAnimation(ms, context);
    QObject::connect(wait, &QPauseAnimation::finished, context, std::move(action));
    wait->start(QAbstractAnimation::DeleteWhenStopped);
    new HeldUntilNextFrame(wait, window);
}

} // namespace ui
