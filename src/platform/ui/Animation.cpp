#include "Animation.h"

#include "View.h"

#include <QObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>

namespace ui {

namespace {
int &enabledState()
{
    // -1: not read yet from the environment.
    static int state = -1;
    return state;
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
    if (!target)
        return;
    const int ms = duration(milliseconds);
    if (ms <= 0) {
        target->setProperty(property.constData(), endValue);
        if (finished)
            QTimer::singleShot(0, target, std::move(finished));
        return;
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

} // namespace ui
