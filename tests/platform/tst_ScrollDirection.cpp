// Which way the user scrolls, as a screen reads it from a scroll view: the
// wheel and the finger within the content count; the scroll view's own
// spring back from past an end, and its slide back when the end moves in,
// are no step at all.
#include "TestRegistry.h"

#include "ListGestures.h"

#include "platform/ui/Animation.h"
#include "platform/ui/ScrollDirection.h"
#include "platform/ui/ScrollView.h"

#include <QScopeGuard>
#include <QTest>

namespace {

using Step = ui::ScrollDirection::Step;

// A finger dragging `distance` points up the view (negative: down) and let go.
void drag(ui::ScrollView *scroll, qreal distance)
{
    scroll->beginDrag(QPointF(100, 240));
    for (int i = 1; i <= 10; ++i)
        scroll->dragTo(QPointF(100, 240 - distance * i / 10));
    scroll->endDrag();
}

} // namespace

class ScrollDirectionTest : public QObject
{
    Q_OBJECT
private slots:
    void stepsAreTheUsersOwn_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("steps"); // every step read, in order: + on, - back
        QTest::addColumn<bool>("animated"); // the spring back in many small steps, as on the phone
        QTest::newRow("a wheel notch past the end, sprung back") << "wheel past the end" << QStringLiteral("") << false;
        QTest::newRow("a wheel notch past the end, sprung back step by step")
            << "wheel past the end" << QStringLiteral("") << true;
        QTest::newRow("a finger let go past the end") << "drag past the end" << QStringLiteral("") << false;
        QTest::newRow("a finger let go past the end, sprung back step by step")
            << "drag past the end" << QStringLiteral("") << true;
        QTest::newRow("a finger let go past the top") << "drag past the top" << QStringLiteral("") << false;
        QTest::newRow("the end moving in, slid back to it") << "end moves in" << QStringLiteral("") << false;
        QTest::newRow("the wheel back up") << "wheel up" << QStringLiteral("--") << false;
        QTest::newRow("the wheel on down") << "wheel down" << QStringLiteral("++") << false;
        QTest::newRow("a finger back up") << "drag up" << QStringLiteral("----------") << false;
    }
    void stepsAreTheUsersOwn()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, steps);
        QFETCH(bool, animated);
        const bool wasAnimated = ui::Animation::isEnabled();
        ui::Animation::setEnabled(animated);
        const auto restore = qScopeGuard([wasAnimated] { ui::Animation::setEnabled(wasAnimated); });
        ui::ScrollView scroll(QRectF(0, 0, 320, 480));
        scroll.setContentSize(QSizeF(320, 2000));
        const bool atEnd = gesture.endsWith("the end") || gesture == "end moves in";
        scroll.setContentOffset(atEnd ? scroll.maximumContentOffset() : QPointF(0, gesture.endsWith("top") ? 0 : 1000));
        ui::ScrollDirection direction;
        direction.step(&scroll); // reading starts where the view rests
        QString read;
        connect(&scroll, &ui::ScrollView::didScroll, &scroll, [&] {
            const Step step = direction.step(&scroll);
            if (step != Step::None)
                read += step == Step::Onward ? '+' : '-';
        });

        const QPointF start = scroll.contentOffset();
        QPointF rest = start;
        if (gesture == "wheel past the end") {
            zt::turnWheel(&scroll, -1);
            QVERIFY(scroll.contentOffset().y() > start.y());
        } else if (gesture == "drag past the end") {
            drag(&scroll, 200);
            QVERIFY(scroll.isDecelerating());
        } else if (gesture == "drag past the top") {
            drag(&scroll, -200);
            QVERIFY(scroll.isDecelerating());
        } else if (gesture == "end moves in") {
            scroll.setContentSize(QSizeF(320, 1000));
            scroll.setContentInset(scroll.contentInset()); // what a reload does: back within the ends
            rest = scroll.maximumContentOffset();
        } else if (gesture == "wheel up" || gesture == "wheel down") {
            zt::turnWheel(&scroll, gesture == "wheel up" ? 2 : -2);
            rest = scroll.contentOffset();
        } else {
            drag(&scroll, -100);
            rest = scroll.contentOffset();
        }
        QTRY_VERIFY(!scroll.isDragging() && !scroll.isDecelerating());
        QTRY_COMPARE(scroll.contentOffset(), rest);
        QCOMPARE(read, steps);
    }
};

ZELVARA_TEST(ScrollDirectionTest)
#include "tst_ScrollDirection.moc"
