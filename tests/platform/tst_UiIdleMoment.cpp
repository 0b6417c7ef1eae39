// A still moment: work that must take one long turn of the screen's thread
// waits until nothing has been touched or drawn anew for a while, never
// while a picture moves or a finger is down, and never once its owner is
// gone.
#include "TestRegistry.h"

#include "platform/ui/IdleMoment.h"

#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

class UiIdleMomentTest : public QObject
{
    Q_OBJECT

private slots:
    void waitsUntilNothingMoves_data()
    {
        QTest::addColumn<bool>("drawing");
        QTest::newRow("a picture drawn anew") << true;
        QTest::newRow("a finger moving") << false;
    }
    void waitsUntilNothingMoves()
    {
        QFETCH(bool, drawing);
        QWidget screen;
        screen.resize(200, 200);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        bool ran = false;
        ui::IdleMoment::after(300, &screen, [&] { ran = true; });
        // Something moves every 50 ms, 40 times: six times as long as the
        // quiet the moment waits for.
        int moves = 0;
        QTimer mover;
        QObject::connect(&mover, &QTimer::timeout, [&] {
            if (drawing) {
                screen.update();
            } else {
                QTest::mouseMove(&screen, QPoint(10 + moves % 100, 10));
            }
            if (++moves == 40)
                mover.stop();
            QVERIFY(ran == false);
        });
        mover.start(50);
        QTRY_VERIFY(moves == 40);
        QVERIFY(!ran);
        QTRY_VERIFY(ran);
    }

    void nothingRunsOnceItsOwnerIsGone()
    {
        auto owner = std::make_unique<QObject>();
        bool ran = false;
        ui::IdleMoment::after(100, owner.get(), [&] { ran = true; });
        bool later = false;
        QObject witness;
        ui::IdleMoment::after(300, &witness, [&] { later = true; });
        owner.reset();
        QTRY_VERIFY(later);
        QVERIFY(!ran);
    }
};

ZELVARA_TEST(UiIdleMomentTest)
#include "tst_UiIdleMoment.moc"
