// The app's date functions: fixed-pattern parsing and formatting, the
// Chinese "days ago" texts, weekday and week bounds, midnight of a day, an
// age text and the English display texts of a date.
//
// Patterns are the phone platform's (Unicode) date patterns: "yyyy-MM-dd",
// "HH:mm", "yyyy-MM-dd HH:mm:ss", "MM月dd日", "HHmmssSSS", "EEEE h:mm a" ...
// They are read and written in the Gregorian calendar with English names,
// whatever the user's locale, in the device's time zone (local time). "Now"
// is sys::Clock::now(). A missing date is an invalid QDateTime: parsing a text
// that does not match gives one, formatting one gives the empty text.
//
// Operations on a date value take the date as their first argument:
// `[date stringWithFormat:@"HH:mm"]` is DateHelper::stringWithFormat(date, "HH:mm").
#pragma once

#include <QDateTime>
#include <QString>

class DateHelper
{
public:
    DateHelper() = delete;

    // Fixed patterns.
    static QString dateFormatString();      // "yyyy-MM-dd"
    static QString timeFormatString();      // "HH:mm:ss"
    static QString timestampFormatString(); // "yyyy-MM-dd HH:mm:ss"
    static QString dbFormatString();        // same as timestampFormatString()

    // Reads the whole text with the pattern (dbFormatString() when none is
    // given); invalid when it does not match. Fields the pattern lacks take
    // the platform's defaults (1 January 2000, midnight).
    static QDateTime dateFromString(const QString &text);
    static QDateTime dateFromString(const QString &text, const QString &format);
    static QString stringFromDate(const QDateTime &date);
    static QString stringFromDate(const QDateTime &date, const QString &format);

    // Age text of a "yyyy-MM-dd" birthday: whole years to now plus one (the
    // year of birth counts as the first). Empty when the text is no date.
    static QString age(const QString &birthday);

    // "at 3:05 PM" today, "Monday 3:05 PM" within a week, "Mar 4" or
    // "Mar 4, 2014" before; `prefixed` adds "at"/"on", `alwaysDisplayTime`
    // adds the time to the older forms.
    static QString stringForDisplayFromDate(const QDateTime &date, bool prefixed = false,
                                            bool alwaysDisplayTime = false);

    // On a date value.
    static QString stringWithFormat(const QDateTime &date, const QString &format);
    static QString string(const QDateTime &date); // dbFormatString()
    // Platform styles: 0 none, 1 short, 2 medium, 3 long, 4 full.
    static QString stringWithDateStyle(const QDateTime &date, int dateStyle, int timeStyle);

    // Whole days (complete calendar days) from the date to now.
    static qint64 daysAgo(const QDateTime &date);
    // Whole seconds from midnight of the date's day to now, divided by 86400.
    static qint64 daysAgoAgainstMidnight(const QDateTime &date);
    // "今天", "昨天" or "%d天之前".
    static QString stringDaysAgo(const QDateTime &date);
    static QString stringDaysAgoAgainstMidnight(const QDateTime &date, bool againstMidnight);

    // 1 Sunday ... 7 Saturday.
    static int weekday(const QDateTime &date);
    static QDateTime beginningOfDay(const QDateTime &date);
    // Midnight of the Sunday that starts the date's week.
    static QDateTime beginningOfWeek(const QDateTime &date);
    // The Saturday of the date's week, time of day kept.
    static QDateTime endOfWeek(const QDateTime &date);
};
