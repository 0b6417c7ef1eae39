// The tests' waits on a state: they last up to the one shared deadline, so a
// state that a busy machine brings late is still waited for.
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
};

ZELVARA_TEST(TestWaits)
#include "tst_TestWaits.moc"
