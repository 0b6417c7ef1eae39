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
    // next future occurrence; a one-off in the past is delivered at once.
    void schedule(const LocalNotification &notification);
    QList<LocalNotification> scheduled() const; // in the order scheduled, next fire dates
    void cancel(const LocalNotification &notification);
    void cancelAll();

    // Where due notifications go (the app delegate).
    void setHandler(std::function<void(const LocalNotification &)> handler);

    // Delivers everything due at Clock::now(). Runs by itself on a timer and
    // whenever the test clock moves.
    void deliverDue();

signals:
    void delivered(const sys::LocalNotification &notification);

private:
    explicit NotificationCenter(QObject *parent = nullptr);
    void rearm();

    QList<LocalNotification> m_scheduled;
    std::function<void(const LocalNotification &)> m_handler;
    QTimer *m_timer;
};

} // namespace sys
