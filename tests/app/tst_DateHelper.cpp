/*
 * Checks the date helpers of DateHelper and Function against fixed texts and dates, with the app's
 * clock pinned to one moment so that "today" and "this week" mean the same on every run. Each of
 * the two test classes sets that clock before a test and gives it back afterwards. Tests with a
 * matching _data slot run once per row, the row holding the input and the expected result; the
 * rest state their cases inline. Expected dates are built in local time by one small helper, which
 * the pinned moment itself also uses.
 */
#include "TestRegistry.h"

#include "app/util/DateHelper.h"
#include "app/util/Function.h"
#include "platform/sys/Clock.h"

#include <QTest>

namespace {

// Builds a date in local time, the parts left out being zero, so at(2015, 3, 4) is that day's
// midnight.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// Wednesday 4 March 2015, 12:00 local time.
const QDateTime kNow = at(2015, 3, 4, 12, 0, 0);

} // namespace

class DateHelperTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before every data row too, not just once per slot, so a test may move the
    // clock without touching the next one.
    void init() { sys::Clock::setNow(kNow); }
    // Runs after a failed test as well, so the pinned clock does not leak into other tests.
    void cleanup() { sys::Clock::reset(); }

    // These texts are fixed on purpose: the calls further down that name no pattern expect the
    // timestamp form, so changing it changes what they read and write.
    void fixedPatterns()
    {
        QCOMPARE(DateHelper::dateFormatString(), QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(DateHelper::timeFormatString(), QStringLiteral("HH:mm:ss"));
        QCOMPARE(DateHelper::timestampFormatString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QCOMPARE(DateHelper::dbFormatString(), DateHelper::timestampFormatString());
    }

    // The patterns use Unicode date letters, not Qt's own: EEEE is the weekday, a is AM or PM and
    // SSS the milliseconds. A pattern handed straight to QDateTime::toString would come out
    // differently.
    void format_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        const QDateTime d = at(2015, 3, 4, 15, 5, 9, 42);
        QTest::newRow("date") << d << "yyyy-MM-dd"
                              << "2015-03-04";
        QTest::newRow("time") << d << "HH:mm"
                              << "15:05";
        QTest::newRow("timestamp") << d << "yyyy-MM-dd HH:mm:ss"
                                   << "2015-03-04 15:05:09";
        QTest::newRow("Chinese literals") << d << "MM月dd日"
                                          << "03月04日";
        QTest::newRow("year in Chinese") << d << "yyyy年MM月dd日"
                                         << "2015年03月04日";
        // No separators, so each field must keep its full width: 15, 05, 09 and 042 join to
        // 150509042.
        QTest::newRow("digits run") << d << "HHmmssSSS"
                                    << "150509042";
        QTest::newRow("dotted") << d << "MM.dd"
                                << "03.04";
        QTest::newRow("English display") << d << "EEEE h:mm a"
                                         << "Wednesday 3:05 PM";
        QTest::newRow("quoted literal") << d << "'at' h:mm a"
                                        << "at 3:05 PM";
        QTest::newRow("short month") << d << "MMM d, yyyy"
                                     << "Mar 4, 2015";
        // Inside a quoted literal a doubled quote stands for one apostrophe, and does not end the
        // literal.
        QTest::newRow("escaped quote") << d << "h 'o''clock'"
                                       << "3 o'clock";
        // Hour 0 is written as 12 on the 12-hour clock.
        QTest::newRow("midnight in 12 hours") << at(2015, 3, 4) << "h:mm a"
                                              << "12:00 AM";
        QTest::newRow("two-digit year") << d << "yy/M/d"
                                        << "15/3/4";
        // An invalid date gives an empty text, not an error or a placeholder.
        QTest::newRow("missing date") << QDateTime() << "yyyy-MM-dd"
                                      << "";
    }
    void format()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(DateHelper::stringWithFormat(date, pattern), text);
        // Both names must give the same text for the same date and pattern.
        QCOMPARE(DateHelper::stringFromDate(date, pattern), text);
    }
    void formatIgnoresTheUserLocale()
    {
        // A default-constructed QLocale is a copy of the current default, kept here to be put
        // back.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        const QString text = DateHelper::stringWithFormat(at(2015, 3, 4, 15, 5), "EEEE MMM h:mm a");
        // Restored before the comparison, because a failing QCOMPARE returns from the function at
        // once and would leave the Chinese locale set for later tests.
        QLocale::setDefault(saved);
        QCOMPARE(text, QStringLiteral("Wednesday Mar 3:05 PM"));
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDateTime>("date");
        QTest::newRow("date") << "2015-03-04"
                              << "yyyy-MM-dd" << at(2015, 3, 4);
        QTest::newRow("timestamp") << "2015-03-04 12:30:45"
                                   << "yyyy-MM-dd HH:mm:ss" << at(2015, 3, 4, 12, 30, 45);
        QTest::newRow("single digits") << "2015-3-4"
                                       << "yyyy-MM-dd" << at(2015, 3, 4);
        // Fields the pattern does not name are taken from 1 January 2000, midnight.
        QTest::newRow("time only: 1 January 2000") << "08:30"
                                                   << "HH:mm" << at(2000, 1, 1, 8, 30);
        // With nothing between the fields, the width of each letter run decides the split: 15, 05,
        // 09, then 042 milliseconds.
        QTest::newRow("digits run") << "150509042"
                                    << "HHmmssSSS" << at(2000, 1, 1, 15, 5, 9, 42);
        QTest::newRow("Chinese literals") << "2015年03月04日"
                                          << "yyyy年MM月dd日" << at(2015, 3, 4);
        QTest::newRow("afternoon") << "3:05 PM"
                                   << "h:mm a" << at(2000, 1, 1, 15, 5);
        QTest::newRow("noon") << "12:00 pm"
                              << "h:mm a" << at(2000, 1, 1, 12, 0);
        QTest::newRow("month name") << "Mar 4, 2015"
                                    << "MMM d, yyyy" << at(2015, 3, 4);
        // The pattern must use up the whole text; a valid start is not enough.
        QTest::newRow("text left over") << "2015-03-04 12:30"
                                        << "yyyy-MM-dd" << QDateTime();
        QTest::newRow("text missing") << "2015-03-04"
                                      << "yyyy-MM-dd HH:mm:ss" << QDateTime();
        // An impossible day is refused, not rolled over into March.
        QTest::newRow("no such day") << "2015-02-30"
                                     << "yyyy-MM-dd" << QDateTime();
        // Likewise 24:00 is not read as midnight of the next day.
        QTest::newRow("hour 24") << "24:00"
                                 << "HH:mm" << QDateTime();
        QTest::newRow("letters") << "abcd-ef-gh"
                                 << "yyyy-MM-dd" << QDateTime();
        QTest::newRow("empty") << ""
                               << "yyyy-MM-dd" << QDateTime();
        QTest::newRow("null") << QString() << "yyyy-MM-dd" << QDateTime();
        // HH takes 15 and mm takes 05, which leaves no digits for ss, so the whole parse fails.
        QTest::newRow("digits run missing a field") << "1505"
                                                    << "HHmmss" << QDateTime();
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QDateTime, date);
        const QDateTime parsed = DateHelper::dateFromString(text, pattern);
        // Validity is compared first; a row with an invalid expected date only asks that the parse
        // fails.
        QCOMPARE(parsed.isValid(), date.isValid());
        if (date.isValid())
            QCOMPARE(parsed, date);
    }
    void dateFromStringUsesTheTimestampPattern()
    {
        QCOMPARE(DateHelper::dateFromString("2015-03-04 12:30:45"), at(2015, 3, 4, 12, 30, 45));
        // The default pattern is as strict as a given one: a date without its time is refused.
        QVERIFY(!DateHelper::dateFromString("2015-03-04").isValid());
        QCOMPARE(DateHelper::string(at(2015, 3, 4, 1, 2, 3)), QStringLiteral("2015-03-04 01:02:03"));
        QCOMPARE(DateHelper::stringFromDate(at(2015, 3, 4, 1, 2, 3)), QStringLiteral("2015-03-04 01:02:03"));
    }

    // Against midnight, calendar days count: 2 March 13:00 is only 47 hours before now, yet two
    // days ago. Otherwise whole 24-hour spans count: 23 hours ago is still 今天 although it fell on
    // 3 March, and 25 hours ago is 昨天.
    void daysAgoTexts_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("againstMidnight");
        QTest::addColumn<QString>("text");
        QTest::newRow("early today") << at(2015, 3, 4, 0, 0, 1) << true << "今天";
        QTest::newRow("later today") << at(2015, 3, 4, 11, 59) << true << "今天";
        QTest::newRow("just before midnight yesterday") << at(2015, 3, 3, 23, 59) << true << "昨天";
        QTest::newRow("early yesterday") << at(2015, 3, 3, 0, 0) << true << "昨天";
        QTest::newRow("two days ago") << at(2015, 3, 2, 13, 0) << true << "2天之前";
        QTest::newRow("23 hours ago, not against midnight") << kNow.addSecs(-23 * 3600) << false << "今天";
        QTest::newRow("25 hours ago, not against midnight") << kNow.addSecs(-25 * 3600) << false << "昨天";
        QTest::newRow("ten days ago") << kNow.addDays(-10) << false << "10天之前";
    }
    void daysAgoTexts()
    {
        QFETCH(QDateTime, date);
        QFETCH(bool, againstMidnight);
        QFETCH(QString, text);
        QCOMPARE(DateHelper::stringDaysAgoAgainstMidnight(date, againstMidnight), text);
        // The short form must behave as the one against midnight, so only those rows can be
        // checked with it.
        if (againstMidnight)
            QCOMPARE(DateHelper::stringDaysAgo(date), text);
    }

    // The age is the full years lived plus one: 30 full years give 31, 29 give 30, and someone
    // born today is 1. A text that is no date gives an empty age.
    void ageCountsTheYearOfBirth()
    {
        QCOMPARE(DateHelper::age("1985-03-04"), QStringLiteral("31")); // 30 years ago today
        QCOMPARE(DateHelper::age("1985-03-05"), QStringLiteral("30")); // birthday tomorrow
        QCOMPARE(DateHelper::age("2015-03-04"), QStringLiteral("1"));
        QCOMPARE(DateHelper::age("not a date"), QString());
    }

    // The two helpers number the days differently: weekday runs from Sunday as 1 to Saturday as 7,
    // getWeek from Monday as 1 to Sunday as 7. Their results must not be mixed.
    void weekdayAndWeekBounds()
    {
        const QDateTime sunday = at(2015, 3, 1, 9, 30);
        QCOMPARE(DateHelper::weekday(sunday), 1);
        QCOMPARE(Function::getWeek(sunday), 7);
        QCOMPARE(DateHelper::weekday(at(2015, 3, 7)), 7); // Saturday
        QCOMPARE(Function::getWeek(at(2015, 3, 2)), 1);   // Monday

        const QDateTime wednesday = at(2015, 3, 4, 15, 5);
        QCOMPARE(DateHelper::beginningOfDay(wednesday), at(2015, 3, 4));
        QCOMPARE(DateHelper::beginningOfWeek(wednesday), at(2015, 3, 1));
        // The week runs from Sunday to Saturday. Its end keeps the time of day, here 15:05, while
        // its beginning is cut to midnight.
        QCOMPARE(DateHelper::endOfWeek(wednesday), at(2015, 3, 7, 15, 5));
        QCOMPARE(DateHelper::beginningOfWeek(sunday), at(2015, 3, 1));
        QCOMPARE(DateHelper::endOfWeek(at(2015, 3, 7, 8, 0)), at(2015, 3, 7, 8, 0));
        // Across a month and a year.
        QCOMPARE(DateHelper::beginningOfWeek(at(2015, 1, 1, 10)), at(2014, 12, 28));
    }

    // The text grows with distance: a time for today, a weekday, then month and day, then the year
    // as well. The prefix is "at" before a time and "on" before a day.
    void displayTexts_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("prefixed");
        QTest::addColumn<bool>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("today") << at(2015, 3, 4, 9, 5) << false << false << "9:05 AM";
        // Asking for the time adds nothing today, as the text is already the time.
        QTest::newRow("today prefixed") << at(2015, 3, 4, 9, 5) << true << true << "at 9:05 AM";
        QTest::newRow("this week") << at(2015, 3, 2, 18, 0) << false << false << "Monday";
        QTest::newRow("this week with time") << at(2015, 3, 2, 18, 0) << true << true << "on Monday 6:00 PM";
        QTest::newRow("this year") << at(2015, 1, 20, 8, 0) << false << false << "Jan 20";
        QTest::newRow("this year with time") << at(2015, 1, 20, 8, 0) << false << true << "Jan 20 8:00 AM";
        QTest::newRow("past year prefixed") << at(2014, 12, 25, 8, 0) << true << false << "on Dec 25, 2014";
    }
    void displayTexts()
    {
        QFETCH(QDateTime, date);
        QFETCH(bool, prefixed);
        QFETCH(bool, time);
        QFETCH(QString, text);
        QCOMPARE(DateHelper::stringForDisplayFromDate(date, prefixed, time), text);
    }
};

// Covers the date functions of Function under the same pinned noon; some of them count differently
// from their DateHelper counterparts.
class FunctionDatesTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { sys::Clock::setNow(kNow); }
    void cleanup() { sys::Clock::reset(); }

    void dateWithJsonString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("date");
        const QDateTime d = at(2015, 3, 4, 12, 30, 45);
        QTest::newRow("blank separator") << "2015-03-04 12:30:45" << d;
        QTest::newRow("T separator") << "2015-03-04T12:30:45" << d;
        QTest::newRow("three fraction digits") << "2015-03-04T12:30:45.123" << d;
        QTest::newRow("seven fraction digits") << "2015-03-04T12:30:45.1234567" << d;
        // The clock time is kept as written and read as local time; +08:00 shifts nothing.
        QTest::newRow("offset is dropped") << "2015-03-04T12:30:45+08:00" << d;
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("null") << QString() << QDateTime();
        // Seconds are required, with a T as without.
        QTest::newRow("T but short") << "2015-03-04T12:30" << QDateTime();
        QTest::newRow("date only") << "2015-03-04" << QDateTime();
        // A fraction is cut off only in the T form; after a blank separator it makes the text
        // unreadable.
        QTest::newRow("fraction without T") << "2015-03-04 12:30:45.123" << QDateTime();
    }
    void dateWithJsonString()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, date);
        const QDateTime parsed = Function::dateWithJsonString(text);
        QCOMPARE(parsed.isValid(), date.isValid());
        if (date.isValid()) {
            QCOMPARE(parsed, date);
            QCOMPARE(parsed.time().msec(), 0);
        }
    }

    // Each unit is cut down, never rounded up: 3599 s is 59 minutes, 86399 s is 23 hours, 27 days
    // are 3 weeks. The rows sit on both sides of each limit, and a future date counts as just now.
    void timeInterval_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("14 s") << qint64(14) << "刚刚";
        QTest::newRow("15 s") << qint64(15) << "15秒前";
        QTest::newRow("future") << qint64(-3600) << "刚刚";
        QTest::newRow("59 s") << qint64(59) << "59秒前";
        QTest::newRow("60 s") << qint64(60) << "1分钟前";
        QTest::newRow("3599 s") << qint64(3599) << "59分钟前";
        QTest::newRow("3600 s") << qint64(3600) << "1小时前";
        QTest::newRow("86399 s") << qint64(86399) << "23小时前";
        QTest::newRow("86400 s") << qint64(86400) << "1天前";
        QTest::newRow("604799 s") << qint64(604799) << "6天前";
        QTest::newRow("604800 s") << qint64(604800) << "1周前";
        QTest::newRow("27 days") << qint64(27 * 86400) << "3周前";
        QTest::newRow("2419199 s") << qint64(2419199) << "3周前";
        // From four weeks on the date itself is shown; 28 days before 4 March is 4 February, as
        // February 2015 has 28 days.
        QTest::newRow("28 days") << qint64(28 * 86400) << "2015-02-04";
    }
    void timeInterval()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        QCOMPARE(Function::getTimeIntervalWithDate(kNow.addSecs(-secondsAgo)), text);
    }
    // 14.999 s must count as 14, below the limit of 15; rounding would already give 15秒前. A
    // missing date gives an empty text.
    void timeIntervalCutsFractionsTowardZero()
    {
        QCOMPARE(Function::getTimeIntervalWithDate(kNow.addMSecs(-14999)), QStringLiteral("刚刚"));
        QCOMPARE(Function::getTimeIntervalWithDate(kNow.addMSecs(-15001)), QStringLiteral("15秒前"));
        QCOMPARE(Function::getTimeIntervalWithDate(QDateTime()), QString());
    }

    // The starting day is day 1, and calendar days count: a start at 23:59 yesterday makes today
    // day 2 after only twelve hours. A start still to come also gives 1. From 1 February it is 31
    // days, plus one.
    void dayOfPlan()
    {
        QCOMPARE(Function::getDayIntervalWithDate(at(2015, 3, 4, 0, 0)), QStringLiteral("1"));
        QCOMPARE(Function::getDayIntervalWithDate(at(2015, 3, 4, 23, 59)), QStringLiteral("1"));
        QCOMPARE(Function::getDayIntervalWithDate(at(2015, 3, 3, 23, 59)), QStringLiteral("2"));
        QCOMPARE(Function::getDayIntervalWithDate(at(2015, 3, 5, 0, 0)), QStringLiteral("1"));
        QCOMPARE(Function::getDayIntervalWithDate(at(2015, 2, 1, 8, 0)), QStringLiteral("32"));
    }

    void daysBetween()
    {
        // Only 50 hours apart, but three midnights lie between, so the answer is 3.
        QCOMPARE(Function::getDayIntervalWithMinDate(at(2015, 3, 1, 23, 0), at(2015, 3, 4, 1, 0)), 3);
        // A range given backwards gives 0, not a negative count.
        QCOMPARE(Function::getDayIntervalWithMinDate(at(2015, 3, 4, 1, 0), at(2015, 3, 1, 23, 0)), 0);
        QCOMPARE(Function::getDayIntervalWithMinDate(at(2015, 3, 4, 1, 0), at(2015, 3, 4, 23, 0)), 0);
        // 1 day to New Year, 31 for January and 28 for February make 60.
        QCOMPARE(Function::getDayIntervalWithMinDate(at(2014, 12, 31), at(2015, 3, 1)), 60);
    }

    void timeWithNowAndAge()
    {
        sys::Clock::setNow(at(2015, 3, 4, 9, 8, 7, 6));
        // Hour, minute, second and milliseconds are strung together as one number, so 09:08:07.006
        // loses its leading zero. The largest value, 235959999, still fits a 32-bit int.
        QCOMPARE(Function::getTimeWithNow(), 90807006);
        sys::Clock::setNow(at(2015, 3, 4, 23, 59, 59, 999));
        QCOMPARE(Function::getTimeWithNow(), 235959999);
        // Only the years count: born in December of the year before is 1.
        QCOMPARE(Function::getAgeWithBirthday(at(2014, 12, 31)), 1);
        // 2015 less 1985 gives 30 although the June birthday is still ahead; DateHelper::age looks
        // at the day as well.
        QCOMPARE(Function::getAgeWithBirthday(at(1985, 6, 1)), 30);
    }

    // The shift is the local offset on that date, for example 28800 s at eight hours ahead of UTC,
    // and zero where local time is UTC.
    void timeCalibrationAddsTheZoneOffset()
    {
        const QDateTime d = at(2015, 3, 4, 12, 0);
        QCOMPARE(d.secsTo(Function::timeCalibrationWithTime(d)), qint64(d.offsetFromUtc()));
    }
};

// The .moc include has to stay below both classes: they are declared in a .cpp file with Q_OBJECT,
// and the generated code needs their full definitions.
ZELVARA_TEST(DateHelperTest)
ZELVARA_TEST(FunctionDatesTest)
#include "tst_DateHelper.moc"
