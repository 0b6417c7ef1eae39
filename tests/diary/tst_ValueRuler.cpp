/*
 * Tests the ruler that turns a scroll offset into an amount, on a gram scale with ten points to
 * the gram and a serving scale with a hundred points to the serving. The static conversions are
 * checked by tables with no ruler built; the last test builds one in a panel and follows an offset
 * through to the number, the grams text and the change callback. Both scales share one scroll
 * view, so a switch has to reset its offset and content width along with the visible marks.
 */
#include "TestRegistry.h"

#include "diary/ValueRuler.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QTest>

// The diary's value ruler: offsets to values, half steps, snapping, the
// limits and the switch between the gram and the serving scale.
class ValueRulerTest : public QObject
{
    Q_OBJECT
private slots:
    void mainValueForOffset_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("value");
        QTest::newRow("100 g") << 1000.0 << 100;
        QTest::newRow("truncated") << 1009.9 << 100;
        QTest::newRow("0 shows 1") << 0.0 << 1;
        QTest::newRow("left overscroll shows 1") << -40.0 << 1;
        QTest::newRow("right end") << 10000.0 << 1000;
        QTest::newRow("right overscroll") << 10350.0 << 1000;
    }
    void mainValueForOffset()
    {
        QFETCH(double, offset);
        QTEST(ValueRuler::valueForOffset(offset), "value");
    }

    // Offsets go to the nearest half serving: 174 is 1.74, nearer to 1.5, while 175 lies midway
    // between 1.5 and 2.0 and goes up. The ends are held at 0.5 and 20.
    void servingsForOffset_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("servings");
        QTest::newRow("one serving") << 100.0 << "1.0";
        QTest::newRow("137 rounds to the half") << 137.0 << "1.5";
        QTest::newRow("174 stays at the half") << 174.0 << "1.5";
        QTest::newRow("175 goes on") << 175.0 << "2.0";
        QTest::newRow("124 goes back") << 124.0 << "1.0";
        QTest::newRow("0 shows half a serving") << 0.0 << "0.5";
        QTest::newRow("right overscroll") << 2600.0 << "20.0";
    }
    void servingsForOffset()
    {
        QFETCH(double, offset);
        QTEST(ValueRuler::servingsText(ValueRuler::servingsForOffset(offset)), "servings");
    }

    void gramsOfServings_data()
    {
        QTest::addColumn<float>("servings");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("grams");
        QTest::newRow("half of 25 g") << 0.5f << 25 << "12克";
        // 37.5 becomes 38, but 12.5 and 62.5 go down to 12 and 62: exact halves go to the even
        // gram.
        QTest::newRow("1.5 of 25 g") << 1.5f << 25 << "38克";
        QTest::newRow("2.5 of 25 g, half to even") << 2.5f << 25 << "62克";
        QTest::newRow("2.5 of 50 g") << 2.5f << 50 << "125克";
    }
    void gramsOfServings()
    {
        QFETCH(float, servings);
        QFETCH(int, unit);
        QTEST(ValueRuler::gramsText(servings, unit), "grams");
    }

    void snapping_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("rest");
        // A remainder of exactly half a step goes back, unlike the shown servings, which go up at
        // 175.
        QTest::newRow("1005 goes back") << 1005.0 << 10 << 1000;
        QTest::newRow("1006 goes on") << 1006.0 << 10 << 1010;
        // The offset loses its fraction first; 1005.9 taken as it is would be past the middle and
        // go on to 1010.
        QTest::newRow("fraction cut first") << 1005.9 << 10 << 1000;
        QTest::newRow("0 rests at one step") << 0.0 << 10 << 10;
        QTest::newRow("unit 125 goes back") << 125.0 << 50 << 100;
        QTest::newRow("unit 126 goes on") << 126.0 << 50 << 150;
        QTest::newRow("unit 0 rests at half a serving") << 0.0 << 50 << 50;
    }
    void snapping()
    {
        QFETCH(double, offset);
        QFETCH(int, step);
        QTEST(ValueRuler::snappedOffset(offset, step), "rest");
    }

    void scalesSwitchAndReportChanges()
    {
        ui::View panel(QRectF(0, 0, 375, 210));
        ValueRuler ruler;
        int changes = 0;
        ruler.setChanged([&changes] { ++changes; });
        ruler.buildInPanel(&panel, 44, 375, 1000, true);
        QCOMPARE(changes, 0); // building reports nothing
        QCOMPARE(ruler.sv()->contentOffset().x(), 1000.0);
        QCOMPARE(ruler.sv()->contentSize(), QSizeF(10000 + 355, 84));
        QCOMPARE(ruler.numberText(), QString("100"));
        QCOMPARE(ruler.gramsLabelText(), QString("100克"));

        ruler.sv()->setContentOffset(QPointF(2500, 0));
        QCOMPARE(changes, 1);
        QCOMPARE(ruler.numberText(), QString("250"));

        // A unit starts at one serving, whatever the grams shown.
        ruler.showUnitScale(200);
        QVERIFY(ruler.useKeduViewTwo());
        // The panel is never shown, so isVisible() would be false for both; isVisibleTo() asks
        // only about the marks within the scroll view.
        QVERIFY(ruler.keduViewTwo()->isVisibleTo(ruler.sv()));
        QVERIFY(!ruler.keduView()->isVisibleTo(ruler.sv()));
        QCOMPARE(ruler.sv()->contentSize(), QSizeF(2000 + 355, 84));
        QCOMPARE(ruler.numberText(), QString("1.0"));
        QCOMPARE(ruler.gramsLabelText(), QString("200克"));
        ruler.sv()->setContentOffset(QPointF(126, 0));
        ruler.scrollToTheSpecifiedLocation();
        // 126 snaps on to 150, which is 1.5 servings of 200 g, hence the 300 below; polled, so the
        // scroll may take time to arrive.
        QTRY_COMPARE(ruler.sv()->contentOffset().x(), 150.0);
        QCOMPARE(ruler.gramsLabelText(), QString("300克"));

        // Back to grams at the editor's start amount.
        ruler.showMainScale(100);
        QVERIFY(!ruler.useKeduViewTwo());
        QCOMPARE(ruler.sv()->contentOffset().x(), 1000.0);
        QCOMPARE(ruler.numberText(), QString("100"));
    }
};

ZELVARA_TEST(ValueRulerTest)

#include "tst_ValueRuler.moc"
