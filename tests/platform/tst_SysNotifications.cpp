/*
 * Drives the shared NotificationCenter with a clock set by hand, so that due times hours or days
 * away are reached at once. A test schedules what reminder() builds, moves the clock, and reads
 * the arrivals that the handler collects in handled. Deliveries come through the event loop, so
 * tests wait with QTRY_COMPARE for what must arrive and call settle() before asserting that
 * nothing else did. Centre and clock outlive each test, which is why init() and cleanup() both
 * empty the one and set the other.
 */
#include "TestRegistry.h"
#include "platform/sys/Clock.h"
#include "platform/sys/LocalNotification.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// 2015-07-01 is a Wednesday.
const QDateTime kNow(QDate(2015, 7, 1), QTime(12, 0));

sys::LocalNotification reminder(const QDateTime &fireDate, sys::RepeatInterval repeat = sys::RepeatInterval::None,
                                const QString &body = "喝水")
{
    sys::LocalNotification n;
    n.fireDate = fireDate;
    n.repeatInterval = repeat;
    n.alertBody = body;
    n.alertAction = "任务提醒";
    n.soundName = "default";
    n.applicationIconBadgeNumber = 1;
    // Repeats the visible texts as user data, so that a test can check that both ways of carrying
    // them survive delivery.
    n.userInfo = {{"alertAction", "任务提醒"}, {"alertBody", body}};
    return n;
}

// Lets every queued delivery run; what is not due must still not arrive.
void settle()
{
    // Several passes, because an event handled in one may queue work for the next.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestSysNotifications : public QObject
{
    Q_OBJECT
private:
    sys::NotificationCenter *center = sys::NotificationCenter::instance();
    QList<sys::LocalNotification> handled;

private slots:
    void init()
    {
        sys::Clock::setNow(kNow);
        center->cancelAll();
        handled.clear();
        // The handler captures this test object, which the centre outlives, so cleanup() has to
        // take it out again.
        center->setHandler([this](const sys::LocalNotification &n) { handled << n; });
    }
    void cleanup()
    {
        // Entries go before the clock does: going back to real time would make everything dated
        // around kNow due at once.
        center->cancelAll();
        center->setHandler(nullptr);
        sys::Clock::reset();
    }

    void pastOneOffIsDeliveredOnTheNextTurn()
    {
        const auto n = reminder(kNow.addSecs(-3600));
        center->schedule(n);
        QCOMPARE(handled.size(), 0); // not from inside schedule()
        QTRY_COMPARE(handled.size(), 1);
        QCOMPARE(handled.first(), n);
        QVERIFY(center->scheduled().isEmpty());
        settle();
        QCOMPARE(handled.size(), 1);
    }

    // The limit itself counts as due: 599 s after scheduling a 600 s reminder nothing arrives, one
    // second more brings it.
    void futureOneOffWaitsForTheClock()
    {
        QSignalSpy delivered(center, &sys::NotificationCenter::delivered);
        const auto n = reminder(kNow.addSecs(600));
        center->schedule(n);
        QCOMPARE(center->scheduled(), QList<sys::LocalNotification>{n});

        sys::Clock::advance(599);
        settle();
        QCOMPARE(handled.size(), 0);

        sys::Clock::advance(1);
        QTRY_COMPARE(handled.size(), 1);
        QCOMPARE(delivered.count(), 1);
        // The spy keeps signal arguments as QVariant, so the notification is unpacked by type.
        const auto got = delivered.first().first().value<sys::LocalNotification>();
        QCOMPARE(got.alertAction, QString("任务提醒"));
        QCOMPARE(got.userInfo.value("alertBody").toString(), QString("喝水"));
        QCOMPARE(got.applicationIconBadgeNumber, 1);
        QVERIFY(center->scheduled().isEmpty());

        // A whole day further on, to show that a delivered one-off has not been kept as a repeat.
        sys::Clock::advance(86400);
        settle();
        QCOMPARE(handled.size(), 1);
    }

    // Back on real time nobody advances the clock, so the centre has to wake up by itself after
    // 100 ms.
    void realClockDeliversOnItsOwnTimer()
    {
        sys::Clock::reset();
        center->schedule(reminder(QDateTime::currentDateTime().addMSecs(100)));
        settle();
        QTRY_COMPARE(handled.size(), 1);
    }

    void repeatingMovesToItsNextOccurrence_data()
    {
        QTest::addColumn<int>("repeat");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<qint64>("advance");
        QTest::addColumn<QDateTime>("next");

        const auto day = int(sys::RepeatInterval::Day);
        const auto week = int(sys::RepeatInterval::Week);
        // Noon plus 8 hours is exactly 20:00, the first due time, so the next one is 20:00 the day
        // after.
        QTest::newRow("daily") << day << QDateTime(QDate(2015, 7, 1), QTime(20, 0)) << qint64(8 * 3600)
                               << QDateTime(QDate(2015, 7, 2), QTime(20, 0));
        // Noon on 1 July plus three days is noon on 4 July. The 20:00 turns of the 1st, 2nd and
        // 3rd have gone by and count as one delivery; that of the 4th is still ahead.
        QTest::newRow("daily, clock jumps three days: delivered once")
            << day << QDateTime(QDate(2015, 7, 1), QTime(20, 0)) << qint64(3 * 86400)
            << QDateTime(QDate(2015, 7, 4), QTime(20, 0));
        // Noon on Wednesday plus two days is noon on Friday, four hours past the 08:00 due time,
        // so the next is a week later.
        QTest::newRow("weekly on friday") << week << QDateTime(QDate(2015, 7, 3), QTime(8, 0)) << qint64(2 * 86400)
                                          << QDateTime(QDate(2015, 7, 10), QTime(8, 0));
    }
    void repeatingMovesToItsNextOccurrence()
    {
        QFETCH(int, repeat);
        QFETCH(QDateTime, first);
        QFETCH(qint64, advance);
        QFETCH(QDateTime, next);

        const auto n = reminder(first, sys::RepeatInterval(repeat));
        center->schedule(n);
        settle();
        QCOMPARE(handled.size(), 0);

        sys::Clock::advance(advance);
        QTRY_COMPARE(handled.size(), 1);
        // The delivered copy keeps the date it was due on, while the entry left in the centre
        // already carries the next one.
        QCOMPARE(handled.first().fireDate, first);
        QCOMPARE(center->scheduled().size(), 1);
        QCOMPARE(center->scheduled().first().fireDate, next);
        QCOMPARE(center->scheduled().first().fireDate.timeSpec(), Qt::LocalTime);
        // Gives a second delivery for the same jump the chance to show up before the count is
        // checked again.
        settle();
        QCOMPARE(handled.size(), 1);

        sys::Clock::setNow(next);
        QTRY_COMPARE(handled.size(), 2);
        QCOMPARE(handled.last().fireDate, next);
    }

    // Each row names a first date before kNow, noon on Wednesday 1 July, and the first occurrence
    // after it.
    void repeatingFirstDatedInThePastFiresAtItsNextOccurrence_data()
    {
        QTest::addColumn<int>("repeat");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("next");

        const auto day = int(sys::RepeatInterval::Day);
        const auto week = int(sys::RepeatInterval::Week);
        // 08:00 today is four hours gone, so the reminder moves to tomorrow.
        QTest::newRow("daily, earlier today")
            << day << QDateTime(QDate(2015, 7, 1), QTime(8, 0)) << QDateTime(QDate(2015, 7, 2), QTime(8, 0));
        // Today's 13:30 is still to come, so years of missed days end on today.
        QTest::newRow("daily, years ago")
            << day << QDateTime(QDate(2012, 3, 5), QTime(13, 30)) << QDateTime(QDate(2015, 7, 1), QTime(13, 30));
        // 15 June steps by weeks through 22 and 29 June, both past, to 6 July.
        QTest::newRow("weekly, monday two weeks ago")
            << week << QDateTime(QDate(2015, 6, 15), QTime(8, 0)) << QDateTime(QDate(2015, 7, 6), QTime(8, 0));
        // One week on from 24 June is today at 11:59, a minute too late, so another week is added.
        QTest::newRow("weekly, today earlier")
            << week << QDateTime(QDate(2015, 6, 24), QTime(11, 59)) << QDateTime(QDate(2015, 7, 8), QTime(11, 59));
        // Four weeks on from 3 June is today at 12:01, a minute ahead, so today is kept.
        QTest::newRow("weekly, today later")
            << week << QDateTime(QDate(2015, 6, 3), QTime(12, 1)) << QDateTime(QDate(2015, 7, 1), QTime(12, 1));
    }
    void repeatingFirstDatedInThePastFiresAtItsNextOccurrence()
    {
        QFETCH(int, repeat);
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, next);

        center->schedule(reminder(first, sys::RepeatInterval(repeat)));
        // Read without running the event loop: the date is moved inside schedule(), and the missed
        // occurrence is not delivered.
        QCOMPARE(center->scheduled().first().fireDate, next);
        settle();
        QCOMPARE(handled.size(), 0);
        sys::Clock::setNow(next);
        QTRY_COMPARE(handled.size(), 1);
    }

    void repeatsKeepTheWallClockOfTheirZone()
    {
        const QTimeZone berlin("Europe/Berlin");
        if (!berlin.isValid())
            QSKIP("no time zone data");
        // Summer time starts in Berlin on 2015-03-29: 08:00 is 23 hours later.
        auto n = reminder(QDateTime(QDate(2015, 3, 28), QTime(8, 0), berlin), sys::RepeatInterval::Day);
        n.timeZone = berlin;
        // An hour past the first due time, so that scheduling has to step over the change to
        // summer time.
        sys::Clock::setNow(QDateTime(QDate(2015, 3, 28), QTime(9, 0), berlin));
        center->schedule(n);
        const QDateTime next = center->scheduled().first().fireDate;
        QCOMPARE(next.toTimeZone(berlin).time(), QTime(8, 0));
        QCOMPARE(next.toTimeZone(berlin).date(), QDate(2015, 3, 29));
        // 08:00 on the 28th is 07:00 UTC, and 08:00 on the 29th is 06:00 UTC. Adding a flat 24
        // hours would land on 09:00 local time.
        QCOMPARE(n.fireDate.secsTo(next), qint64(23 * 3600));
    }

    // Covers a one-off still ahead, a repeat already moved to tomorrow, and a past one-off that
    // waits for the next turn. No events run before cancelAll(), so that waiting delivery has to
    // be dropped too.
    void cancelAllStopsEverything()
    {
        center->schedule(reminder(kNow.addSecs(60)));
        center->schedule(reminder(kNow.addSecs(-60), sys::RepeatInterval::Day));
        center->schedule(reminder(kNow.addSecs(-60)));
        center->cancelAll();
        QVERIFY(center->scheduled().isEmpty());
        sys::Clock::advance(8 * 86400);
        settle();
        QCOMPARE(handled.size(), 0);
    }

    // Advancing 30 s makes both reminders due together, and the handler empties the centre while
    // "b" is still to be delivered.
    void cancelFromTheHandlerDropsWhatIsStillDue()
    {
        center->setHandler([this](const sys::LocalNotification &n) {
            handled << n;
            center->cancelAll();
        });
        center->schedule(reminder(kNow.addSecs(10), sys::RepeatInterval::None, "a"));
        center->schedule(reminder(kNow.addSecs(20), sys::RepeatInterval::None, "b"));
        sys::Clock::advance(30);
        QTRY_COMPARE(handled.size(), 1);
        settle();
        QCOMPARE(handled.size(), 1);
        QCOMPARE(handled.first().alertBody, QString("a"));
    }

    void cancelOneFindsMovedRepeats()
    {
        const auto daily = reminder(kNow.addSecs(-3600), sys::RepeatInterval::Day, "daily");
        const auto once = reminder(kNow.addSecs(3600), sys::RepeatInterval::None, "once");
        center->schedule(daily);
        center->schedule(once);
        // Has the same fire date as "once" and differs in its body, so cancelling by date alone
        // would remove it as well.
        center->schedule(reminder(kNow.addSecs(3600), sys::RepeatInterval::None, "other"));
        QVERIFY(center->scheduled().first().fireDate != daily.fireDate); // moved to tomorrow

        // The caller still holds the original date, an hour before kNow, while the stored entry is
        // dated tomorrow. For a repeat, matching cannot rest on an equal fireDate.
        center->cancel(daily);
        center->cancel(once);
        QCOMPARE(center->scheduled().size(), 1);
        QCOMPARE(center->scheduled().first().alertBody, QString("other"));
    }

    // Scheduled out of order, with a repeat between two one-offs, and all overtaken by one 400 s
    // step. They must arrive by due time, at 100, 200 and 300 s.
    void dueAtTheSameTurnArriveInFireOrder()
    {
        center->schedule(reminder(kNow.addSecs(300), sys::RepeatInterval::None, "late"));
        center->schedule(reminder(kNow.addSecs(100), sys::RepeatInterval::None, "early"));
        center->schedule(reminder(kNow.addSecs(200), sys::RepeatInterval::Week, "middle"));
        sys::Clock::advance(400);
        QTRY_COMPARE(handled.size(), 3);
        QCOMPARE(handled.at(0).alertBody, QString("early"));
        QCOMPARE(handled.at(1).alertBody, QString("middle"));
        QCOMPARE(handled.at(2).alertBody, QString("late"));
    }
};

ZELVARA_TEST(TestSysNotifications)
#include "tst_SysNotifications.moc"
