// Every ruler at rest stands on a notch, however it came to rest and however
// fast the machine is: a drag let go, a wheel turn, a press that catches a
// slide, a slide set off by code, a start between notches.
#include "TestRegistry.h"

#include "app/widgets/SlidingRuler.h"
#include "body/BodyRuler.h"
#include "diary/ValueRuler.h"

#include "platform/ui/Animation.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Seven cases stand for six ways of building: the two diary cases build the same ValueRuler, and
// the servings case then switches its scale. The values travel through the data table as ints and
// are cast back in the test.
enum class Ruler { SignUpHeight, SignUpWeight, BodyWeight, Cycle, Period, DiaryGrams, DiaryServings };
enum class Way { DragLetGo, Wheel, PressCatchesASlide, SlideByCode, StartBetweenNotches };

// A ruler on a shown page, built as its screen builds it but with no
// screen listening: resting on a notch is the ruler's own business.
struct Built
{
    // Owns the page on which the ruler's views stand. It is declared before valueRuler, and
    // members are destroyed in reverse order, so a diary ruler goes while its page still exists.
    std::unique_ptr<ui::View> page;
    std::unique_ptr<ValueRuler> valueRuler;
    // Not owned here. The create functions fill it in, or it is fetched from valueRuler once that
    // has built its views.
    ui::ScrollView *sv = nullptr;
    bool vertical = false;
    // Distance between notches in offset units. The default of 5 serves the sign-up rulers and the
    // body weight ruler; the cycle, period and diary cases overwrite it with their own constants.
    int step = 5;
};

// `start` reaches the body rulers and the diary ruler only. The two sign-up cases ignore it, so a
// caller must read the real offset back with along() and not assume the one it asked for.
Built build(Ruler ruler, double start)
{
    Built b;
    b.page = std::make_unique<ui::View>(QRectF(0, 0, 375, 667));
    const QRectF wide(10, 100, 355, 100);
    switch (ruler) {
    case Ruler::SignUpHeight:
        SlidingRuler::createRuler(SlidingRuler::Kind::Height, QRectF(100, 100, 175, 400),
                                  SlidingRuler::kHeightLength, nullptr, &b.sv, b.page.get());
        b.vertical = true;
        break;
    case Ruler::SignUpWeight:
        SlidingRuler::createRuler(SlidingRuler::Kind::Weight, wide, SlidingRuler::kWeightLength, nullptr, &b.sv,
                                  b.page.get());
        break;
    case Ruler::BodyWeight:
        BodyRuler::create(BodyRuler::kWeight, wide, start, nullptr, &b.sv, b.page.get());
        break;
    case Ruler::Cycle:
        BodyRuler::create(BodyRuler::kCycle, wide, start, nullptr, &b.sv, b.page.get());
        b.step = BodyRuler::kCycle.snapStep;
        break;
    case Ruler::Period:
        BodyRuler::create(BodyRuler::kPeriod, wide, start, nullptr, &b.sv, b.page.get());
        b.step = BodyRuler::kPeriod.snapStep;
        break;
    case Ruler::DiaryGrams:
    case Ruler::DiaryServings:
        b.valueRuler = std::make_unique<ValueRuler>();
        // The cast drops the fraction, so a start of 303.5 goes in as 303. That is still no
        // multiple of 5, but the half itself never reaches this ruler.
        b.valueRuler->buildInPanel(b.page.get(), 100, 375, int(start), true);
        b.step = ValueRuler::keduSmallIntervalLength;
        if (ruler == Ruler::DiaryServings) {
            // Comes after buildInPanel, as it changes the scale of a ruler already built. The step
            // must change with it, or onNotch() would measure against the grams scale.
            b.valueRuler->showUnitScale(200);
            b.step = ValueRuler::keduSmallIntervalLength2;
        }
        b.sv = b.valueRuler->sv();
        break;
    }
    b.page->show();
    return b;
}

double along(const Built &b)
{
    return b.vertical ? b.sv->contentOffset().y() : b.sv->contentOffset().x();
}

// Keeps the other axis at its present offset, so that a slide to this point moves along the ruler
// and not across it.
QPointF point(const Built &b, double offset)
{
    return b.vertical ? QPointF(b.sv->contentOffset().x(), offset) : QPointF(offset, b.sv->contentOffset().y());
}

// The offset must be a whole number and a multiple of the step. With a step of 5, 300 passes, 303
// leaves a remainder of 3 and fails, and 303.5 already fails the rounding.
bool onNotch(const Built &b)
{
    const double offset = along(b);
    return offset == std::round(offset) && std::fmod(offset, b.step) == 0;
}

// Finds a slide by looking for a running animation of contentOffset among the scroll view's direct
// children. A paused one is not found, so a caller that wants to pause the slide must fetch it
// first.
QPropertyAnimation *slide(const ui::ScrollView *sv)
{
    for (auto *animation : sv->findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly))
        if (animation->propertyName() == "contentOffset" && animation->state() == QAbstractAnimation::Running)
            return animation;
    return nullptr;
}

bool sliding(const ui::ScrollView *sv)
{
    return slide(sv) != nullptr;
}

// A finger down, a drag, a glide and an animated slide each count as movement. Leaving one out
// would let the test measure the offset while it is still changing.
bool atRest(const ui::ScrollView *sv)
{
    return !sv->isDragging() && !sv->isDecelerating() && !sv->isTracking() && !sliding(sv);
}

} // namespace

class RulerRestTest : public QObject
{
    Q_OBJECT
private slots:
    // The phone's motion: glides and slides take their time.
    void init() { ui::Animation::setEnabled(true); }
    // An unset variable reads as an empty string, so animations stay on for later tests unless the
    // variable is exactly "0".
    void cleanup() { ui::Animation::setEnabled(qEnvironmentVariable("ZELVARA_ANIMATIONS") != QLatin1String("0")); }

    void aRulerAtRestStandsOnANotch_data()
    {
        QTest::addColumn<int>("ruler");
        QTest::addColumn<int>("way");
        const QList<QPair<const char *, Ruler>> rulers{{"sign-up height", Ruler::SignUpHeight},
                                                       {"sign-up weight", Ruler::SignUpWeight},
                                                       {"body weight", Ruler::BodyWeight},
                                                       {"cycle", Ruler::Cycle},
                                                       {"period", Ruler::Period},
                                                       {"diary grams", Ruler::DiaryGrams},
                                                       {"diary servings", Ruler::DiaryServings}};
        const QList<QPair<const char *, Way>> ways{{"drag let go", Way::DragLetGo},
                                                   {"wheel", Way::Wheel},
                                                   {"press catches a slide", Way::PressCatchesASlide},
                                                   {"slide by code", Way::SlideByCode},
                                                   {"start between notches", Way::StartBetweenNotches}};
        // Crosses the 7 rulers with the 5 ways into 35 rows, so a failure names both, as in
        // "cycle, wheel".
        for (const auto &r : rulers)
            for (const auto &w : ways)
                QTest::addRow("%s, %s", r.first, w.first) << int(r.second) << int(w.second);
    }
    void aRulerAtRestStandsOnANotch()
    {
        QFETCH(int, ruler);
        QFETCH(int, way);
        // A start between notches where the ruler takes one (the sign-up
        // rulers always start on theirs).
        const bool offNotchStart = Way(way) == Way::StartBetweenNotches;
        Built b = build(Ruler(ruler), offNotchStart ? 303.5 : 300);
        QVERIFY(b.sv);
        // Read after building, since the ruler may not stand where it was asked to. The slides
        // below are aimed relative to this offset.
        const double start = along(b);
        const QPointF centre(b.sv->width() / 2, b.sv->height() / 2);
        const QPointF forward = b.vertical ? QPointF(0, 1) : QPointF(1, 0);

        switch (Way(way)) {
        case Way::DragLetGo:
            // With or without momentum, depending on the machine's speed.
            b.sv->beginDrag(centre);
            // The finger moves against `forward`, which pulls the content towards higher offsets.
            // 37 is no multiple of 5, so the bare distance would not end on a notch at that step.
            b.sv->dragTo(centre - 37 * forward);
            b.sv->endDrag();
            break;
        case Way::Wheel: {
            // A small turn of 13 pixels along the ruler's own axis. The angle is given as three
            // times that, 39, and sendEvent delivers the turn before it returns.
            const QPoint pixels = (-13 * forward).toPoint();
            QWheelEvent turn(centre, b.sv->mapToGlobal(centre), pixels, pixels * 3, Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QApplication::sendEvent(b.sv, &turn);
            break;
        }
        case Way::PressCatchesASlide: {
            // Held half-way, where the finger comes down.
            b.sv->setContentOffsetAnimated(point(b, start + 301.5), true);
            QPropertyAnimation *animation = slide(b.sv);
            QVERIFY(animation);
            // Pausing and then setting the time to half the duration fixes where the press lands.
            // Left to run, the slide's position would depend on the machine's speed. The check
            // below makes sure that this position is really off a notch, as otherwise the case
            // would prove nothing.
            animation->pause();
            animation->setCurrentTime(animation->duration() / 2);
            QVERIFY(!onNotch(b));
            QTest::mousePress(b.sv, Qt::LeftButton, {}, centre.toPoint());
            QVERIFY(!b.sv->isDecelerating() && !sliding(b.sv));
            QTest::mouseRelease(b.sv, Qt::LeftButton, {}, centre.toPoint());
            break;
        }
        case Way::SlideByCode:
            b.sv->setContentOffsetAnimated(point(b, start + 101.5), true);
            break;
        case Way::StartBetweenNotches:
            break;
        }
        // Keeps the event loop turning until movement has ended, since glides and slides need it
        // to advance. Only then is the offset judged, and a failure reports it.
        QTRY_VERIFY(atRest(b.sv));
        QVERIFY2(onNotch(b), qPrintable(QStringLiteral("at rest at %1").arg(along(b))));
    }
};

ZELVARA_TEST(RulerRestTest)
#include "tst_RulerRest.moc"
