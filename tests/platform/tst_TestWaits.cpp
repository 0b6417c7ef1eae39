// The tests' waits on a state: they last up to the one shared deadline, also
// where a test names a shorter one, so a state that a busy machine brings
// late is still waited for.
#include "TestRegistry.h"

#include <QElapsedTimer>
#include <QTest>

class TestWaits : public QObject
{
    Q_OBJECT
private slots:
    // QtTest's own QTRY_* give up after 5 s.
    void tryMacrosWaitPastFiveSeconds()
    {
        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY(clock.elapsed() > 5500);
        clock.restart();
        QTRY_COMPARE(clock.elapsed() > 5500, true);
    }
    // A time-out a test names is a floor: it never cuts the shared deadline short.
    void namedTimeOutsWaitAtLeastTheSharedDeadline()
    {
        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed() > 1500, 1000);
        clock.restart();
        QTRY_VERIFY2_WITH_TIMEOUT(clock.elapsed() > 1500, "late", 1000);
        clock.restart();
        QTRY_COMPARE_WITH_TIMEOUT(clock.elapsed() > 1500, true, 1000);
    }
};

ZELVARA_TEST(TestWaits)
#include "tst_TestWaits.moc"
