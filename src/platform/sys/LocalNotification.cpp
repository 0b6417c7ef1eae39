#include "LocalNotification.h"

#include "Clock.h"

#include <QTimer>

#include <algorithm>

namespace sys {

namespace {

// Longest sleep of the delivery timer: it runs on the monotonic clock, so a
// changed wall clock or a suspended machine is noticed within this time.
constexpr qint64 kLongestWaitMs = 60 * 1000;

int stepDays(RepeatInterval interval)
{
    switch (interval) {
    case RepeatInterval::Day:
        return 1;
    case RepeatInterval::Week:
        return 7;
    case RepeatInterval::None:
        break;
    }
    return 0;
}

// Repeats follow the wall clock of the notification's time zone, so an 08:00
// reminder stays at 08:00 across a daylight-saving change.
QDateTime inRepeatZone(const LocalNotification &n)
{
    return n.timeZone.isValid() ? n.fireDate.toTimeZone(n.timeZone) : n.fireDate;
}

QDateTime inSpecOf(const QDateTime &value, const QDateTime &model)
{
    switch (model.timeSpec()) {
    case Qt::LocalTime:
        return value.toLocalTime();
    case Qt::UTC:
        return value.toUTC();
    case Qt::OffsetFromUTC:
        return value.toOffsetFromUtc(model.offsetFromUtc());
    case Qt::TimeZone:
        return value.toTimeZone(model.timeZone());
    }
    return value;
}

// Moves a repeating notification to its first occurrence after now (or at
// now when atNowCounts).
void moveToNextOccurrence(LocalNotification &n, const QDateTime &now, bool atNowCounts)
{
    const int step = stepDays(n.repeatInterval);
    if (!step || !n.fireDate.isValid())
        return;
    auto isPast = [&](const QDateTime &t) { return atNowCounts ? t < now : t <= now; };
    QDateTime next = inRepeatZone(n);
    if (!isPast(next))
        return;
    // Jump whole steps close to today first, so a date years back costs nothing.
    const qint64 days = next.date().daysTo(inSpecOf(now, next).date());
    if (days > step)
        next = next.addDays((days / step - 1) * step);
    while (isPast(next))
        next = next.addDays(step);
    n.fireDate = inSpecOf(next, n.fireDate);
}

bool sameSeries(const LocalNotification &a, const LocalNotification &b)
{
    const int step = stepDays(a.repeatInterval);
    if (!step || !a.fireDate.isValid() || !b.fireDate.isValid())
        return false;
    const QDateTime za = inRepeatZone(a);
    const QDateTime zb = b.fireDate.toTimeZone(za.timeZone());
    return za.time() == zb.time() && za.date().daysTo(zb.date()) % step == 0;
}

bool matches(const LocalNotification &stored, const LocalNotification &wanted)
{
    if (stored == wanted)
        return true;
    LocalNotification sameDate = wanted;
    sameDate.fireDate = stored.fireDate;
    return sameDate == stored && sameSeries(stored, wanted);
}

} // namespace

bool LocalNotification::operator==(const LocalNotification &other) const
{
    return fireDate == other.fireDate && timeZone == other.timeZone && repeatInterval == other.repeatInterval
           && alertBody == other.alertBody && alertAction == other.alertAction && soundName == other.soundName
           && applicationIconBadgeNumber == other.applicationIconBadgeNumber && userInfo == other.userInfo;
}

NotificationCenter *NotificationCenter::instance()
{
    // Never deleted, like the clock it listens to.
    static NotificationCenter *center = new NotificationCenter;
    return center;
}

NotificationCenter::NotificationCenter(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &NotificationCenter::deliverDue);
    connect(Clock::instance(), &Clock::changed, this, &NotificationCenter::rearm);
}

QDateTime NotificationCenter::effectiveFireDate(const LocalNotification &notification)
{
    return notification.fireDate;
}

void NotificationCenter::schedule(const LocalNotification &notification)
{
    LocalNotification n = notification;
    const QDateTime now = Clock::now();
    moveToNextOccurrence(n, now, true);
    m_scheduled.append(n);
    // Only the new item can bring the timer forward; a full re-arm per item
    // made scheduling dozens of reminders quadratic in time conversions.
    const qint64 wait = n.fireDate.isValid() ? std::max<qint64>(0, now.msecsTo(n.fireDate)) : 0;
    if (wait == 0) {
        m_timer->start(0); // due: next turn of the event loop
    } else if (!Clock::isFixed()) {
        const int capped = static_cast<int>(std::min<qint64>(wait, kLongestWaitMs));
        if (!m_timer->isActive() || m_timer->remainingTime() > capped)
            m_timer->start(capped);
    }
}

QList<LocalNotification> NotificationCenter::scheduled() const
{
    return m_scheduled;
}

void NotificationCenter::cancel(const LocalNotification &notification)
{
    auto match = [&](const LocalNotification &n) { return matches(n, notification); };
    m_scheduled.removeIf(match);
    m_pending.removeIf(match);
    rearm();
}

void NotificationCenter::cancelAll()
{
    m_scheduled.clear();
    m_pending.clear();
    rearm();
}

void NotificationCenter::setHandler(std::function<void(const LocalNotification &)> handler)
{
    m_handler = std::move(handler);
}

void NotificationCenter::deliverDue()
{
    if (m_delivering)
        return; // the running delivery looks again when it is done
    const QDateTime now = Clock::now();
    QList<LocalNotification> due;
    for (auto it = m_scheduled.begin(); it != m_scheduled.end();) {
        const bool isDue = !it->fireDate.isValid() || it->fireDate <= now;
        if (!isDue) {
            ++it;
            continue;
        }
        // Delivered once even when the clock jumped over several occurrences.
        due.append(*it);
        if (it->repeatInterval != RepeatInterval::None && it->fireDate.isValid()) {
            moveToNextOccurrence(*it, now, false);
            ++it;
        } else {
            it = m_scheduled.erase(it);
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const LocalNotification &a, const LocalNotification &b) {
        return a.fireDate.isValid() && b.fireDate.isValid() ? a.fireDate < b.fireDate
                                                            : !a.fireDate.isValid() && b.fireDate.isValid();
    });
    m_pending.append(due);

    m_delivering = true;
    while (!m_pending.isEmpty()) {
        const LocalNotification n = m_pending.takeFirst();
        if (m_handler)
            m_handler(n);
        emit delivered(n);
    }
    m_delivering = false;
    rearm();
}

void NotificationCenter::rearm()
{
    if (m_scheduled.isEmpty()) {
        m_timer->stop();
        return;
    }
    const QDateTime now = Clock::now();
    qint64 wait = kLongestWaitMs;
    for (const LocalNotification &n : std::as_const(m_scheduled))
        wait = std::min(wait, n.fireDate.isValid() ? now.msecsTo(n.fireDate) : 0);
    if (wait <= 0) {
        m_timer->start(0); // due: next turn of the event loop
    } else if (Clock::isFixed()) {
        m_timer->stop(); // a fixed clock only moves by Clock::changed
    } else {
        m_timer->start(static_cast<int>(wait));
    }
}

} // namespace sys
