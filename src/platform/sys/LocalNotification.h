// Local notifications as the phone schedules them: fire date, repeat
// interval, texts and user info; delivered once to a handler while the app
// runs, repeating ones then moving to their next occurrence.
#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QTimeZone>
#include <QVariantMap>

#include <functional>

class QTimer;

namespace sys {

enum class RepeatInterval { None, Day, Week };

struct LocalNotification
{
    QDateTime fireDate;
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    RepeatInterval repeatInterval = RepeatInterval::None;
    QString alertBody;
    QString alertAction;
    QString soundName;
    int applicationIconBadgeNumber = 0;
    QVariantMap userInfo;

    bool operator==(const LocalNotification &other) const;
};

class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    static NotificationCenter *instance();

    // A repeating notification whose date lies in the past next fires at its
    // next future occurrence; a one-off in the past is delivered at once (on
    // the next turn of the event loop).
    void schedule(const LocalNotification &notification);
    QList<LocalNotification> scheduled() const; // in the order scheduled, next fire dates
    // Removes the notifications equal to this one; a repeating one also
    // matches when its fire date is another occurrence of the same series.
    void cancel(const LocalNotification &notification);
    void cancelAll();

    // Where due notifications go (the app delegate).
    void setHandler(std::function<void(const LocalNotification &)> handler);

    // Delivers everything due at Clock::now(). Runs by itself on a timer and
    // whenever the test clock moves (on the next turn of the event loop).
    void deliverDue();

    // The moment a notification fires: its fire date's wall-clock time in its
    // time zone (absolute when it has none); invalid fire dates are due at once.
    static QDateTime effectiveFireDate(const LocalNotification &notification);

signals:
    void delivered(const sys::LocalNotification &notification);

private:
    explicit NotificationCenter(QObject *parent = nullptr);
    void rearm();

    QList<LocalNotification> m_scheduled;
    // Due and taken off the schedule, not yet handed to the handler; a cancel
    // from inside the handler also drops what is still waiting here.
    QList<LocalNotification> m_pending;
    bool m_delivering = false;
    std::function<void(const LocalNotification &)> m_handler;
    QTimer *m_timer;
};

} // namespace sys

Q_DECLARE_METATYPE(sys::LocalNotification)
