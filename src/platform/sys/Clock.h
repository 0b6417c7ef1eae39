// The one source of "now" for the whole app, settable by tests.
#pragma once

#include <QDateTime>
#include <QObject>

namespace sys {

class Clock : public QObject
{
    Q_OBJECT
public:
    static Clock *instance();

    // Local time now: the real clock, or the time a test fixed.
    static QDateTime now();
    // The calendar day of now().
    static QDate today();
    // Fixes "now" (it stays there until advanced or reset). Advancing the
    // real clock first fixes it at the current moment.
    static void setNow(const QDateTime &now);
    static void advance(qint64 seconds);
    static void reset();
    static bool isFixed();

signals:
    // The fixed time moved (set, advanced or reset).
    void changed();

private:
    using QObject::QObject;
};

} // namespace sys
