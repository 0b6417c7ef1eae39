/*
 * Checks the sliding rulers for height and weight, first as plain arithmetic and then on the
 * screens that show them. The static functions of SlidingRuler turn a scroll offset into a label
 * and into the offset where the ruler settles; the screen tests move a real scroll view and expect
 * the same results through its delegate. Both rulers have a step every 5 points, but a step is 1
 * cm on the height ruler, which counts down from 200, and 0.1 kg on the weight ruler, which counts
 * up from 0. A screen gets its record before it is shown.
 */
#include "TestRegistry.h"
#include "tst_SignUpHelpers.h"

#include "account/RegisterDataClass.h"
#include "account/SelectHeightViewController.h"
#include "account/SelectWeightViewController.h"
#include "app/util/Function.h"
#include "app/widgets/SlidingRuler.h"

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <QTest>

namespace {

// The ticks and numbers of a ruler: the views on its scroll view's content.
struct RulerParts
{
    int longTicks = 0;
    int shortTicks = 0;
    QStringList numbers;
};

// Sorts the children of the scroll view's content into numbers, long ticks and short ticks. Views
// of another length are passed over, so the counts cover just the 30 and 15 point ticks.
RulerParts partsOf(ui::ScrollView *sv)
{
    RulerParts parts;
    QWidget *content = sv->findChild<ui::View *>(QString(), Qt::FindDirectChildrenOnly);
    for (QObject *child : content->children()) {
        // Labels are asked for first, so that a number is not taken for a tick if it passes as a
        // ui::View as well.
        if (auto *label = qobject_cast<ui::Label *>(child)) {
            parts.numbers << label->text();
        } else if (auto *tick = qobject_cast<ui::View *>(child)) {
            const QSizeF size = tick->frame().size();
            // The longer side is the tick's length whichever way the ruler runs, so one function
            // serves both.
            const qreal length = std::max(size.width(), size.height());
            if (length == 30)
                ++parts.longTicks;
            else if (length == 15)
                ++parts.shortTicks;
        }
    }
    return parts;
}

} // namespace

// The arithmetic of the two rulers: the label for an offset and where a
// ruler at rest settles.
class RulerValuesTest : public QObject
{
    Q_OBJECT
private slots:
    // The height is 200 - offset / 5, cut to whole centimetres and held between 50 and 200. Offset
    // 202 gives 159.6 and so "159", 198 gives 160.4 and so "160"; offset 900 would be 20 cm and
    // shows "50".
    void heightText_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << 200.0 << "160";
        QTest::newRow("a fraction above a centimetre cuts down") << 202.0 << "159";
        QTest::newRow("just below the start") << 198.0 << "160";
        QTest::newRow("top of the ruler") << 0.0 << "200";
        QTest::newRow("pulled beyond the top") << -40.0 << "200";
        QTest::newRow("exactly 50 cm") << 750.0 << "50";
        QTest::newRow("below 50 cm shows 50") << 900.0 << "50";
        QTest::newRow("bottom of the ruler, 0 cm") << 1000.0 << "50";
        QTest::newRow("131.4 cm") << 343.0 << "131";
    }
    void heightText()
    {
        QFETCH(double, offset);
        QFETCH(QString, text);
        QCOMPARE(SlidingRuler::heightTextForOffset(offset), text);
    }

    // The weight is offset / 50, rounded to one decimal and held between 0 and 200. Offset 3002
    // gives 60.04, shown as "60.0", and 3003 gives 60.06, shown as "60.1". Unlike the height, it
    // is rounded and not cut.
    void weightText_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << 3000.0 << "60.0";
        QTest::newRow("2 points on, rounds down") << 3002.0 << "60.0";
        QTest::newRow("3 points on, rounds up") << 3003.0 << "60.1";
        QTest::newRow("a step") << 3005.0 << "60.1";
        QTest::newRow("left end") << 0.0 << "0.0";
        QTest::newRow("bounced before the left end") << -30.0 << "0.0";
        QTest::newRow("right end") << 10000.0 << "200.0";
        QTest::newRow("bounced past the right end") << 10100.0 << "200.0";
        QTest::newRow("a fraction of a point") << 2512.4 << "50.2";
    }
    void weightText()
    {
        QFETCH(double, offset);
        QFETCH(QString, text);
        QCOMPARE(SlidingRuler::weightTextForOffset(offset), text);
    }

    // The fraction is cut first, then the remainder by 5 decides: up to 2 goes back, 3 or 4 goes
    // on. So 202.9 becomes 202 and settles at 200, while 3003.7 becomes 3003 and settles at 3005.
    // A negative offset has a negative remainder: -7 leaves -2 and settles at -5.
    void snapping_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("snapped");
        QTest::newRow("on a step stays") << 200.0 << 200.0;
        QTest::newRow("1 beyond goes back") << 201.0 << 200.0;
        QTest::newRow("2 beyond goes back") << 202.0 << 200.0;
        QTest::newRow("3 beyond goes on") << 203.0 << 205.0;
        QTest::newRow("4 beyond goes on") << 204.0 << 205.0;
        QTest::newRow("fractions are cut first") << 202.9 << 200.0;
        QTest::newRow("3.7 beyond goes on") << 3003.7 << 3005.0;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("bounced before the start, 2") << -2.0 << 0.0;
        QTest::newRow("bounced before the start, 7") << -7.0 << -5.0;
    }
    void snapping()
    {
        QFETCH(double, offset);
        QFETCH(double, snapped);
        QCOMPARE(SlidingRuler::snappedOffset(offset), snapped);
    }
};

// The rulers as the height and weight steps show them: their ticks, the
// start under the marker, the label while moving and the snap at rest.
class RulerScreensTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { signuptest::resetStage(); }

    void theHeightRulerIsBuiltAsLaidOut()
    {
        auto data = std::make_shared<RegisterDataClass>();
        data->sex = QStringLiteral("女");
        signuptest::Stage stage(new RootViewController);
        auto *screen = new SelectHeightViewController;
        screen->setTitle(QStringLiteral("身高"));
        screen->setRegisterData(data);
        screen->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewController(screen, false);
        ui::ScrollView *sv = screen->sv();
        QVERIFY(sv);
        // 200 cm at 5 points each.
        QCOMPARE(screen->keduLength(), 1000);
        const float usable = Function::getScreenHeight(screen);
        QCOMPARE(sv->superview()->frame(), QRectF(320 - 120, 10, 110, usable - 74));
        QCOMPARE(sv->frame(), QRectF(8, 0, 94, usable - 74));
        // The content is longer than the ruler by exactly the visible height, so the offset can
        // run from 0 to 1000 and both ends can reach the marker.
        QCOMPARE(sv->contentSize(), QSizeF(94, 1000 + usable - 74));
        QCOMPARE(sv->contentOffset(), QPointF(0, 200));
        QCOMPARE(screen->height()->text(), QString("160"));

        const RulerParts parts = partsOf(sv);
        QCOMPARE(parts.longTicks, 21);
        // One tick for each centimetre from 0 to 200, both ends included, makes 201. Every tenth
        // is long and has a number, which makes 21.
        QCOMPARE(parts.longTicks + parts.shortTicks, 201);
        QCOMPARE(parts.numbers.size(), 21);
        QCOMPARE(parts.numbers.first(), QString("200"));
        QCOMPARE(parts.numbers.last(), QString("0"));
        zt::shoot(&stage.window, "signup_height");
    }

    void theWeightRulerIsBuiltAsLaidOut()
    {
        signuptest::Stage stage(new RootViewController);
        auto *screen = new SelectWeightViewController;
        screen->setTitle(QStringLiteral("体重"));
        screen->setRegisterData(std::make_shared<RegisterDataClass>());
        screen->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewController(screen, false);
        ui::ScrollView *sv = screen->sv();
        QVERIFY(sv);
        // 200 kg at 50 points each. The visible width of 300 is added to the content below, so
        // that the offset can reach 10000.
        QCOMPARE(screen->keduLength(), 10000);
        QCOMPARE(sv->superview()->frame(), QRectF(10, 220, 300, 100));
        QCOMPARE(sv->frame(), QRectF(0, 8, 300, 84));
        QCOMPARE(sv->contentSize(), QSizeF(10000 + 300, 84));
        QCOMPARE(sv->contentOffset(), QPointF(3000, 0));
        QCOMPARE(screen->weight()->text(), QString("60.0"));

        const RulerParts parts = partsOf(sv);
        QCOMPARE(parts.longTicks, 201);
        // One tick for each 0.1 kg from 0 to 200 makes 2001; the 201 long ones stand at the whole
        // kilograms.
        QCOMPARE(parts.longTicks + parts.shortTicks, 2001);
        QCOMPARE(parts.numbers.size(), 201);
        QCOMPARE(parts.numbers.first(), QString("0"));
        QCOMPARE(parts.numbers.last(), QString("200"));
        zt::shoot(&stage.window, "signup_weight");
    }

    // The label can change when the ruler comes to rest. At 202 the height is 159.6 and reads
    // "159"; the ruler then settles back at 200 and reads "160". At 880 the label is held at 50,
    // yet the ruler rests there and is not pulled back to 750, the place of 50 cm.
    void aHeightRulerLetGoSettlesOnAStep_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("moving");
        QTest::addColumn<double>("resting");
        QTest::addColumn<QString>("rested");
        QTest::newRow("2 beyond 160 cm settles back") << 202.0 << "159" << 200.0 << "160";
        QTest::newRow("3 beyond 160 cm goes on") << 203.0 << "159" << 205.0 << "159";
        QTest::newRow("4 beyond 180 cm goes on") << 104.0 << "179" << 105.0 << "179";
        QTest::newRow("a fraction above 170 cm") << 151.5 << "169" << 150.0 << "170";
        QTest::newRow("below 50 cm shows 50") << 880.0 << "50" << 880.0 << "50";
    }
    void aHeightRulerLetGoSettlesOnAStep()
    {
        QFETCH(double, offset);
        QFETCH(QString, moving);
        QFETCH(double, resting);
        QFETCH(QString, rested);

        auto *screen = new SelectHeightViewController;
        screen->setRegisterData(std::make_shared<RegisterDataClass>());
        signuptest::Stage stage(screen);
        ui::ScrollView *sv = screen->sv();
        // Setting the offset alone must already update the label, before the ruler is let go.
        sv->setContentOffset(QPointF(0, offset));
        QCOMPARE(screen->height()->text(), moving);
        // The false says that no glide follows, so the ruler has to settle in this very call or
        // soon after it; hence the waiting check.
        sv->delegate()->scrollViewDidEndDraggingWillDecelerate(sv, false);
        QTRY_COMPARE(sv->contentOffset(), QPointF(0, resting));
        QCOMPARE(screen->height()->text(), rested);
    }

    // Offset 2779 is 55.58 kg and reads "55.6"; its remainder of 4 takes it on to 2780, exactly
    // 55.6. With 2512.4 the fraction is cut, and 2512 settles back at 2510.
    void aWeightRulerLetGoSettlesOnAStep_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("moving");
        QTest::addColumn<double>("resting");
        QTest::addColumn<QString>("rested");
        QTest::newRow("2 beyond settles back") << 3002.0 << "60.0" << 3000.0 << "60.0";
        QTest::newRow("3 beyond goes on") << 3003.0 << "60.1" << 3005.0 << "60.1";
        QTest::newRow("4 beyond 55.5 kg") << 2779.0 << "55.6" << 2780.0 << "55.6";
        QTest::newRow("rounded while moving, exact at rest") << 2512.4 << "50.2" << 2510.0 << "50.2";
        QTest::newRow("left end") << 1.0 << "0.0" << 0.0 << "0.0";
    }
    void aWeightRulerLetGoSettlesOnAStep()
    {
        QFETCH(double, offset);
        QFETCH(QString, moving);
        QFETCH(double, resting);
        QFETCH(QString, rested);

        auto *screen = new SelectWeightViewController;
        screen->setRegisterData(std::make_shared<RegisterDataClass>());
        signuptest::Stage stage(screen);
        ui::ScrollView *sv = screen->sv();
        sv->setContentOffset(QPointF(offset, 0));
        QCOMPARE(screen->weight()->text(), moving);
        // A glide that ends settles the same way as a drag let go.
        sv->delegate()->scrollViewDidEndDecelerating(sv);
        QTRY_COMPARE(sv->contentOffset(), QPointF(resting, 0));
        QCOMPARE(screen->weight()->text(), rested);
    }

    void aDragByHandReadsAndSnaps()
    {
        auto *screen = new SelectWeightViewController;
        screen->setRegisterData(std::make_shared<RegisterDataClass>());
        signuptest::Stage stage(screen);
        ui::ScrollView *sv = screen->sv();
        // Dragging the strip left by 103 points moves the offset right.
        sv->beginDrag(QPointF(200, 40));
        sv->dragTo(QPointF(150, 40));
        sv->dragTo(QPointF(97, 40));
        // The start at 3000 plus the 103 points of the drag. That is 62.06 kg, shown as "62.1";
        // the remainder of 3 then takes the ruler on to 3105.
        QCOMPARE(sv->contentOffset().x(), 3103.0);
        QCOMPARE(screen->weight()->text(), QString("62.1"));
        sv->endDrag();
        QTRY_COMPARE(sv->contentOffset(), QPointF(3105, 0));
        QCOMPARE(screen->weight()->text(), QString("62.1"));
    }

    void theHeightRulerPushedBeyondItsTopShows200()
    {
        auto *screen = new SelectHeightViewController;
        screen->setRegisterData(std::make_shared<RegisterDataClass>());
        signuptest::Stage stage(screen);
        ui::ScrollView *sv = screen->sv();
        sv->beginDrag(QPointF(40, 100));
        sv->dragTo(QPointF(40, 200));
        sv->dragTo(QPointF(40, 420));
        // The strip is pulled down by 320 points from a start at 200, far enough to pass the top.
        // Only the sign is checked, not how far the ruler gives way.
        QVERIFY(sv->contentOffset().y() < 0);
        QCOMPARE(screen->height()->text(), QString("200"));
        sv->endDrag();
        // It bounces back to the top and rests at 200 cm.
        QTRY_COMPARE(sv->contentOffset(), QPointF(0, 0));
        // The label reads the same before and after the bounce, since offsets below 0 are held at
        // 200 cm.
        QCOMPARE(screen->height()->text(), QString("200"));
    }
};

// As the classes are declared in this source file, their moc output has to be included after them.
ZELVARA_TEST(RulerValuesTest)
ZELVARA_TEST(RulerScreensTest)

#include "tst_Rulers.moc"
