// The date operations of Function.
#include "app/util/Function.h"

#include "app/util/DateHelper.h"
#include "platform/sys/Clock.h"

// A text with a T is cut to its first 19 characters, the length of a date and time down to the
// second: "2015-03-04T10:20:30.123+08:00" becomes "2015-03-04 10:20:30". Text without a T goes to
// the parser unchanged.
QDateTime Function::dateWithJsonString(const QString &text)
{
    if (text.isNull())
        return QDateTime();
    QString normalized = text;
    if (normalized.contains(QLatin1Char('T'), Qt::CaseInsensitive)) {
        // Fractions of a second and offsets follow the seconds; server times
        // are local times, so both are dropped.
        normalized.truncate(19);
        normalized.replace(QLatin1Char('T'), QLatin1Char(' '));
    }
    return DateHelper::dateFromString(normalized);
}

// The 0 for an invalid date lies outside the weekday range, so callers can tell the two apart.
int Function::getWeek(const QDateTime &date)
{
    if (!date.isValid())
        return 0;
    return date.toLocalTime().date().dayOfWeek(); // Monday 1 ... Sunday 7
}

QDateTime Function::timeCalibrationWithTime(const QDateTime &date)
{
    if (!date.isValid())
        return QDateTime();
    // The offset is the one in force on that date, not today's. At UTC+8, 10:00 moves to 18:00.
    return date.addSecs(date.toLocalTime().offsetFromUtc());
}

QString Function::getTimeIntervalWithDate(const QDateTime &date)
{
    // A post without a readable date shows nothing rather than "刚刚".
    if (!date.isValid())
        return QString();
    qint64 s = (sys::Clock::now().toMSecsSinceEpoch() - date.toMSecsSinceEpoch()) / 1000;
    // A date in the future counts as this moment.
    if (s < 0)
        s = 0;
    if (s <= 14)
        return QStringLiteral("刚刚");
    // Each limit is one second short of the next unit, so the whole-number division can't give 0:
    // 59 stays in seconds, 60 gives 1 minute and 3599 gives 59.
    if (s <= 59)
        return stringWithFormat("%ld%s", long(s), "秒前");
    if (s <= 3599)
        return stringWithFormat("%ld%s", long(s / 60), "分钟前");
    if (s <= 86399)
        return stringWithFormat("%ld%s", long(s / 3600), "小时前");
    if (s <= 604799)
        return stringWithFormat("%ld%s", long(s / 86400), "天前");
    if (s <= 2419199)
        return stringWithFormat("%ld%s", long(s / 604800), "周前");
    return DateHelper::stringWithFormat(date, DateHelper::dateFormatString());
}

// The start day itself is day 1, so a start yesterday gives "2".
QString Function::getDayIntervalWithDate(const QDateTime &startDate)
{
    if (!startDate.isValid())
        return QStringLiteral("1");
    // Whole days between the two local midnights.
    const qint64 days = startDate.toLocalTime().date().daysTo(sys::Clock::now().date());
    if (days < 0)
        return QStringLiteral("1");
    return stringWithFormat("%ld", long(days + 1));
}

int Function::getDayIntervalWithMinDate(const QDateTime &minDate, const QDateTime &maxDate)
{
    if (!minDate.isValid() || !maxDate.isValid())
        return 0;
    // Calendar days count, not spans of 24 hours: 23:59 to 00:01 the next day is 1.
    const qint64 days = minDate.toLocalTime().date().daysTo(maxDate.toLocalTime().date());
    return days < 0 ? 0 : int(days);
}

int Function::getTimeWithNow()
{
    return intValue(DateHelper::stringWithFormat(sys::Clock::now(), QStringLiteral("HHmmssSSS")));
}

int Function::getAgeWithBirthday(const QDateTime &birthday)
{
    const QString yyyy = QStringLiteral("yyyy");
    // Only the calendar years are subtracted; month and day play no part.
    return intValue(DateHelper::stringWithFormat(sys::Clock::now(), yyyy))
           - intValue(DateHelper::stringWithFormat(birthday, yyyy));
}
