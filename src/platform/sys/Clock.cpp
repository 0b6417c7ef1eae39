#include "Clock.h"

namespace sys {

namespace {

QDateTime &fixedNow()
{
    static QDateTime fixed; // invalid while the real clock runs
    return fixed;
}

} // namespace

Clock *Clock::instance()
{
    // Never deleted: objects that listen to it may outlive static destruction.
    static Clock *clock = new Clock;
    return clock;
}

QDateTime Clock::now()
{
    const QDateTime &fixed = fixedNow();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

void Clock::setNow(const QDateTime &now)
{
    fixedNow() = now.isValid() ? now.toLocalTime() : QDateTime::currentDateTime();
    emit instance()->changed();
}

void Clock::advance(qint64 seconds)
{
    QDateTime &fixed = fixedNow();
    if (!fixed.isValid())
        fixed = QDateTime::currentDateTime();
    fixed = fixed.addSecs(seconds);
    emit instance()->changed();
}

void Clock::reset()
{
    if (!fixedNow().isValid())
        return;
    fixedNow() = QDateTime();
    emit instance()->changed();
}

bool Clock::isFixed()
{
    return fixedNow().isValid();
}

} // namespace sys
