// The swipe-menu cell: where the content goes during and after a pan, the
// delegate's menu messages, closing from outside, the blocked highlight
// while a menu is open, and real mouse drags over cells in a table.
#include "TestRegistry.h"
#include "Shots.h"

#include "app/widgets/TableViewCellCustom.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

#include <QTest>

#include <memory>

namespace {

using Pan = TableViewCellCustom::PanGesture;
// The width of three 70-point buttons. Open content in a 320-point cell spans -210 to 110, so its
// right edge meets the first button that SwipeList places at x 110.
constexpr qreal kSlide = 210;

// Records the menu messages as "will:<tag>", "show:<tag>", "hide:<tag>".
class MenuRecorder : public TableViewCellCustomDelegate
{
public:
    void tableMenuWillShowInCell(TableViewCellCustom *cell) override
    {
        // Cells from makeCell get no tag, and the tests read their entries as "will:0", "show:0"
        // and "hide:0". The number tells cells apart only in a table.
        log << QStringLiteral("will:%1").arg(cell->tag());
    }
    void tableMenuDidShowInCell(TableViewCellCustom *cell) override
    {
        log << QStringLiteral("show:%1").arg(cell->tag());
    }
    void tableMenuDidHideInCell(TableViewCellCustom *cell) override
    {
        log << QStringLiteral("hide:%1").arg(cell->tag());
    }
    // One list in call order, so a test can compare the sequence of messages and not just their
    // number. Tests clear it after their setup pan.
    QStringList log;
};

// Builds a cell that stands outside a table, so the frames a table would give are set by hand. The
// recorder is not owned: declare it before the cell so it is destroyed after it. It may be null,
// and a slide of 0 gives a cell that cannot be swiped.
std::unique_ptr<TableViewCellCustom> makeCell(MenuRecorder *recorder, qreal slide = kSlide)
{
    auto cell = std::make_unique<TableViewCellCustom>(ui::TableViewCellStyle::Value1, QStringLiteral("cell"), true);
    cell->setFrame(QRectF(0, 0, 320, 70));
    cell->contentView()->setFrame(QRectF(0, 0, 320, 70));
    cell->cellView()->setFrame(QRectF(0, 0, 320, 70));
    // Menu and sliding content share the same frame. The menu comes into view just because the
    // content moves off it.
    cell->menuView()->setFrame(QRectF(0, 0, 320, 70));
    cell->setMenuViewSlideWidth(slide);
    cell->setDelegate(recorder);
    return cell;
}

// A whole pan from x 100 in the content view, by dx points.
void pan(TableViewCellCustom *cell, qreal dx)
{
    // The -8 stands for the small movement that started the pan and takes no part in dx: a pan
    // with dx 0 must leave the cell as it was.
    cell->cellPanGes(Pan{Pan::State::Began, QPointF(100, 30), QPointF(-8, 0)});
    // Position and translation agree, both counted from x 100. For dx -100 the finger is at 50
    // here and at 0 when the pan ends.
    cell->cellPanGes(Pan{Pan::State::Changed, QPointF(100 + dx / 2, 30), QPointF(dx / 2, 0)});
    cell->cellPanGes(Pan{Pan::State::Ended, QPointF(100 + dx, 30), QPointF(dx, 0)});
}

qreal contentX(const TableViewCellCustom *cell)
{
    // The menu view stays put and the content slides, so this x tells the state: 0 when closed,
    // -210 when open at the default width, values between while the finger or an animation moves
    // it.
    return cell->cellView()->frame().x();
}

// A table of swipe cells, with a delegate that keeps at most one menu open
// (as the day's task list does) and records selections.
class SwipeList : public ui::TableViewDataSource,
                  public ui::TableViewDelegate,
                  public TableViewCellCustomDelegate
{
public:
    SwipeList()
    {
        table.setFrame(QRectF(0, 0, 320, 400));
        table.setRowHeight(70);
        table.setDataSource(this);
        table.setDelegate(this);
    }

    int tableViewNumberOfRowsInSection(ui::TableView *, int) override { return 10; }
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &path) override
    {
        // The static_cast holds because this data source makes nothing but TableViewCellCustom
        // cells under the "cell" identifier. Another cell type added here needs an identifier of
        // its own.
        auto *cell = static_cast<TableViewCellCustom *>(tableView->dequeueReusableCellWithIdentifier("cell"));
        if (!cell) {
            cell = new TableViewCellCustom(ui::TableViewCellStyle::Value1, QStringLiteral("cell"), true);
            cell->cellView()->setFrame(QRectF(0, 0, 320, 70));
            cell->cellView()->setBackgroundColor(Qt::white);
            cell->menuView()->setFrame(QRectF(0, 0, 320, 70));
            for (int i = 0; i < 3; ++i) {
                // The buttons start at 110, 180 and 250 and end at 320, filling exactly the strip
                // that the open content uncovers.
                auto *button = new ui::Button(QRectF(110 + 70 * i, 0, 70, 70));
                button->setBackgroundColor(QColor::fromHsv(i * 40, 200, 230));
                cell->menuView()->addSubview(button);
            }
            cell->setMenuViewSlideWidth(kSlide);
            cell->setDelegate(this);
        }
        // Set outside the branch above because a reused cell still carries the tag of its former
        // row, and the logs would then name the wrong row.
        cell->setTag(path.row);
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(ui::TableView *, const ui::IndexPath &path) override { selected << path.row; }

    void tableMenuWillShowInCell(TableViewCellCustom *cell) override
    {
        // Logged before the other cell is closed, so that cell's "hide" entry comes after this
        // "will" entry.
        log << QStringLiteral("will:%1").arg(cell->tag());
        // A pan on the cell that is already open sends this message too. Without the second test,
        // dragging an open menu would close it under the finger.
        if (active && active != cell)
            active->setMenuHiddenAnimatedCompletionHandler(true, true);
    }
    void tableMenuDidShowInCell(TableViewCellCustom *cell) override
    {
        log << QStringLiteral("show:%1").arg(cell->tag());
        // Here the other cell has not yet reported that it closed. The newcomer gives way and is
        // closed again, so that two menus do not stay open.
        if (active && active != cell)
            cell->setMenuHiddenAnimatedCompletionHandler(true, true);
        else
            active = cell;
    }
    void tableMenuDidHideInCell(TableViewCellCustom *cell) override
    {
        log << QStringLiteral("hide:%1").arg(cell->tag());
        // A cell that closes without being the active one must not clear the pointer to the cell
        // that is.
        if (active == cell)
            active = nullptr;
    }
    void tableViewCellTouchesBeganWithEvent(TableViewCellCustom *cell, const QList<QPointF> &, QMouseEvent *) override
    {
        // Touches have a list of their own, so the order of menu messages can be compared without
        // touch entries in between.
        touches << QStringLiteral("began:%1").arg(cell->tag());
    }
    void tableViewCellTouchesEndedWithEvent(TableViewCellCustom *cell, const QList<QPointF> &, QMouseEvent *) override
    {
        touches << QStringLiteral("ended:%1").arg(cell->tag());
    }
    void tableViewCellTouchesCancelledWithEvent(TableViewCellCustom *cell, const QList<QPointF> &,
                                                QMouseEvent *) override
    {
        touches << QStringLiteral("cancelled:%1").arg(cell->tag());
    }

    TableViewCellCustom *cellAt(int row)
    {
        // Rows are looked up in section 0. Tests fetch the cell again through this where they
        // compare it with the active one.
        return static_cast<TableViewCellCustom *>(table.cellForRowAtIndexPath(ui::IndexPath{0, row}));
    }

    ui::TableView table;
    // A QPointer, so it reads null if the table destroys the cell while its menu is open.
    QPointer<TableViewCellCustom> active;
    QStringList log;
    QStringList touches;
    // Rows in the order the table reported them, repeats included: two taps on row 0 give {0, 0}.
    QList<int> selected;
};

// A mouse drag in the window in small steps, as a finger moves.
void drag(QWidget *window, QPoint from, QPoint by)
{
    // Events go to the window and not to a chosen widget, so Qt finds the receiver under the point
    // as it does for real input.
    QWindow *handle = window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
    // Several small moves let the cell and the table judge the direction early and then follow the
    // pan, which a single jump would not exercise.
    const int steps = 10;
    // Multiplying before dividing keeps the rounding small, and the last step lands exactly on
    // from + by. For (-120, 4), step 5 is (-60, 2).
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(handle, from + by * step / steps);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, from + by);
}

} // namespace

// Drives single cells with hand-made pan gestures, without a window or mouse events. Frames and
// messages are mostly read with the QTRY_ macros, since the end of a pan may be reported through
// the event loop after the call has returned.
class TestSwipeCell : public QObject
{
    Q_OBJECT
private slots:
    // This switch is shared by the whole program. With it off, a pan settles without a timed
    // slide; the one test here that needs motion turns it on and then off again.
    void initTestCase() { ui::Animation::setEnabled(false); }

    void madeWithOrWithoutMenu()
    {
        TableViewCellCustom withMenu(ui::TableViewCellStyle::Default, QStringLiteral("a"), true);
        QCOMPARE(withMenu.correctionWidth(), 30.0);
        QVERIFY(withMenu.haveMenuView());
        // A new cell counts its menu as shown although the content still covers it. The flag turns
        // true at the first close, which matters for selection: see
        // noHighlightOrSelectionWhileTheMenuIsOpen.
        QVERIFY(!withMenu.menuViewHidden());
        // The menu lies below the sliding content in the content view.
        const QList<QWidget *> order = withMenu.contentView()->subviews();
        // Subviews are listed from back to front, so the lower index is the view drawn underneath.
        QVERIFY(order.indexOf(withMenu.menuView()) < order.indexOf(withMenu.cellView()));

        TableViewCellCustom plain(ui::TableViewCellStyle::Default, QStringLiteral("b"));
        QCOMPARE(plain.correctionWidth(), 0.0);
        QVERIFY(!plain.haveMenuView());
    }

    // Both thresholds are exclusive and they differ: a closed cell opens on more than 20 points to
    // the left, an open one closes on more than 30 to the right. The pairs 20/21 and 30/31 pin
    // both edges.
    void panEndsOpenOrClosedByThreshold_data()
    {
        QTest::addColumn<bool>("startOpen");
        QTest::addColumn<qreal>("distance");
        QTest::addColumn<bool>("endOpen");
        QTest::newRow("closed, left 20 stays closed") << false << -20.0 << false;
        QTest::newRow("closed, left 21 opens") << false << -21.0 << true;
        QTest::newRow("closed, left 300 opens") << false << -300.0 << true;
        QTest::newRow("closed, right 50 stays closed") << false << 50.0 << false;
        QTest::newRow("closed, no move stays closed") << false << 0.0 << false;
        QTest::newRow("open, right 30 stays open") << true << 30.0 << true;
        QTest::newRow("open, right 31 closes") << true << 31.0 << false;
        QTest::newRow("open, left 40 stays open") << true << -40.0 << true;
        QTest::newRow("open, no move stays open") << true << 0.0 << true;
    }
    // An open start is reached by a real 100-point pan and not by setting a frame, so the cell's
    // own state is right before the pan under test.
    void panEndsOpenOrClosedByThreshold()
    {
        QFETCH(bool, startOpen);
        QFETCH(qreal, distance);
        QFETCH(bool, endOpen);
        MenuRecorder recorder;
        auto cell = makeCell(&recorder);
        if (startOpen) {
            pan(cell.get(), -100);
            QTRY_COMPARE(contentX(cell.get()), -kSlide);
            // Waits for both "will" and "show" before clearing. A late "show" would otherwise land
            // in the log of the second pan.
            QTRY_COMPARE(recorder.log.size(), 2);
            recorder.log.clear();
        }

        pan(cell.get(), distance);
        // A pan announces the menu with "will" even when it ends closed, and then sends exactly
        // one of the two end messages.
        const QStringList expected{"will:0", endOpen ? "show:0" : "hide:0"};
        QTRY_COMPARE(recorder.log, expected);
        QCOMPARE(contentX(cell.get()), endOpen ? -kSlide : 0.0);
        // A pan that ends closed also sets the flag on a cell that was never open.
        QCOMPARE(cell->menuViewHidden(), !endOpen);
    }

    // The last column is the content's x while the finger is still down, before any threshold
    // decides the end state.
    void contentFollowsTheFingerWithinLimits_data()
    {
        QTest::addColumn<bool>("startOpen");
        QTest::addColumn<qreal>("distance");
        QTest::addColumn<qreal>("x");
        QTest::newRow("right on a closed cell stays at 0") << false << 60.0 << 0.0;
        QTest::newRow("left within the menu follows") << false << -120.0 << -120.0;
        QTest::newRow("exactly the slide width") << false << -kSlide << -kSlide;
        // Movement past the slide width counts half: 250 points to the left give -210 - 40 / 2 =
        // -230.
        QTest::newRow("40 beyond moves 20 beyond") << false << -(kSlide + 40) << -(kSlide + 20);
        // An open cell adds the distance to its open position: -210 + 50 = -160. In the next row
        // -210 + 400 would be 190, so the limit of 0 applies.
        QTest::newRow("right on an open cell follows back") << true << 50.0 << -(kSlide - 50);
        QTest::newRow("right past closed stops at 0") << true << 400.0 << 0.0;
    }
    void contentFollowsTheFingerWithinLimits()
    {
        QFETCH(bool, startOpen);
        QFETCH(qreal, distance);
        QFETCH(qreal, x);
        MenuRecorder recorder;
        auto cell = makeCell(&recorder);
        if (startOpen) {
            pan(cell.get(), -100);
            QTRY_COMPARE(contentX(cell.get()), -kSlide);
        }
        // The finger starts at 200 here, so the distance has to be taken from the recorded start
        // and not from the cell's edge.
        cell->cellPanGes(Pan{Pan::State::Began, QPointF(200, 30), QPointF(-8, 0)});
        QCOMPARE(cell->startX(), 200.0);
        QCOMPARE(contentX(cell.get()), startOpen ? -kSlide : 0.0); // no jump when the pan begins
        cell->cellPanGes(Pan{Pan::State::Changed, QPointF(200 + distance, 30), QPointF(distance, 0)});
        QCOMPARE(contentX(cell.get()), x);
        // The content is moved and not squeezed; its size stays the same at each limit.
        QCOMPARE(cell->cellView()->frame().size(), QSizeF(320, 70));
    }

    void noSlideWidthMeansNoSwipe()
    {
        MenuRecorder recorder;
        auto cell = makeCell(&recorder, 0);
        pan(cell.get(), -150);
        // An empty log would satisfy a QTRY_ macro at once. Running the event loop first gives a
        // late message the chance to arrive and fail the check.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(contentX(cell.get()), 0.0);
        // Not even "will" is sent, so a delegate does not close another menu for a cell that has
        // nothing to show.
        QVERIFY(recorder.log.isEmpty());
    }

    // The sideways part must be strictly larger than the vertical part, signs ignored: (10, -9)
    // begins, (-8, 8) does not. Refused pans are left for the table to scroll with.
    void onlyMostlySidewaysPansBegin_data()
    {
        QTest::addColumn<QPointF>("translation");
        QTest::addColumn<bool>("begins");
        QTest::newRow("left") << QPointF(-10, 2) << true;
        QTest::newRow("right") << QPointF(10, -9) << true;
        QTest::newRow("diagonal") << QPointF(-8, 8) << false;
        QTest::newRow("down") << QPointF(2, 10) << false;
    }
    void onlyMostlySidewaysPansBegin()
    {
        QFETCH(QPointF, translation);
        QFETCH(bool, begins);
        TableViewCellCustom cell(ui::TableViewCellStyle::Default, QStringLiteral("a"), true);
        // Asks for the decision alone; no pan is run on the cell.
        QCOMPARE(cell.gestureRecognizerShouldBegin(Pan{Pan::State::Began, QPointF(), translation}), begins);
    }

    void closingFromOutside()
    {
        MenuRecorder recorder;
        auto cell = makeCell(&recorder);
        // One counter for the three calls below: the first two must leave it at 0 and the third
        // brings it to 1.
        int handled = 0;

        // Closed: nothing happens, the handler is not called.
        cell->setMenuHiddenAnimatedCompletionHandler(true, true, [&] { ++handled; });
        // Lets queued work run, so a handler called late would show up in the count.
        QCoreApplication::processEvents();
        QCOMPARE(handled, 0);
        QVERIFY(recorder.log.isEmpty());

        pan(cell.get(), -100);
        QTRY_COMPARE(recorder.log, (QStringList{"will:0", "show:0"}));
        recorder.log.clear();

        // Hidden NO leaves an open menu alone.
        cell->setMenuHiddenAnimatedCompletionHandler(false, true, [&] { ++handled; });
        QCoreApplication::processEvents();
        QCOMPARE(contentX(cell.get()), -kSlide);
        QCOMPARE(handled, 0);

        // The animated flag is not consulted: closing always animates and
        // the delegate hears of it before the handler runs.
        cell->setMenuHiddenAnimatedCompletionHandler(true, false, [&] {
            // The handler writes to the delegate's log, which puts both in one list and makes
            // their order comparable.
            recorder.log << QStringLiteral("handler");
            ++handled;
        });
        QTRY_COMPARE(handled, 1);
        QCOMPARE(recorder.log, (QStringList{"hide:0", "handler"}));
        QCOMPARE(contentX(cell.get()), 0.0);
        QVERIFY(cell->menuViewHidden());
    }

    void noHighlightOrSelectionWhileTheMenuIsOpen()
    {
        MenuRecorder recorder;
        auto cell = makeCell(&recorder);
        // Before its first close the cell keeps the menu state "shown".
        cell->setSelected(true);
        // Refused as well, by the same state, although the content sits at 0 and no menu can be
        // seen.
        cell->setHighlighted(true);
        QVERIFY(!cell->isSelected());
        QVERIFY(!cell->isHighlighted());

        // Changes just the state that blocks selection. The menu view itself stays visible under
        // the content, as the check below shows.
        cell->setMenuViewHidden(true);
        cell->setSelected(true);
        QVERIFY(cell->isSelected());
        QVERIFY(cell->menuView()->isVisibleTo(cell.get()));

        // A pan deselects at once and opens: selection is blocked again.
        pan(cell.get(), -100);
        // Read without waiting: the selection must be gone by the time the pan calls return, not
        // when the opening is reported.
        QVERIFY(!cell->isSelected());
        QTRY_COMPARE(contentX(cell.get()), -kSlide);
        cell->setSelected(true);
        QVERIFY(!cell->isSelected());
    }

    void aFingerTakesOverFromARunningAnimation()
    {
        ui::Animation::setEnabled(true);
        MenuRecorder recorder;
        auto cell = makeCell(&recorder);
        // pan() returns while the content is still on its way, so "show" has not been sent yet.
        pan(cell.get(), -100); // opening animation under way
        QCOMPARE(recorder.log, QStringList{"will:0"});
        // How far the slide has got depends on timing, so the value is kept for a comparison and
        // not checked against a number.
        const qreal midway = contentX(cell.get());

        // The next pan ends the animation first: its completion runs, then
        // the new pan starts from where the content is.
        cell->cellPanGes(Pan{Pan::State::Began, QPointF(150, 30), QPointF(-8, 0)});
        QCOMPARE(recorder.log, (QStringList{"will:0", "show:0", "will:0"}));
        QCOMPARE(cell->cellX(), midway);
        // From 150 to 300 is 150 points to the right, beyond the 30 that close a menu.
        cell->cellPanGes(Pan{Pan::State::Ended, QPointF(300, 30), QPointF(150, 0)});
        QTRY_COMPARE(recorder.log.size(), 4);
        QCOMPARE(recorder.log.last(), QStringLiteral("hide:0"));
        QCOMPARE(contentX(cell.get()), 0.0);
        // The tests after this one count on animations being off.
        ui::Animation::setEnabled(false);
    }

    void aQObjectDelegateThatIsGoneIsNotCalled()
    {
        struct Owner : QObject,
                       TableViewCellCustomDelegate
        {
            void tableMenuWillShowInCell(TableViewCellCustom *) override { ++calls; }
            int calls = 0;
        };
        // The owner is destroyed between the start and the end of one pan, the moment at which a
        // kept plain pointer would dangle.
        auto owner = std::make_unique<Owner>();
        // makeCell takes a MenuRecorder, so the cell is made without a delegate and gets the owner
        // afterwards.
        auto cell = makeCell(nullptr);
        cell->setDelegate(owner.get());
        cell->cellPanGes(Pan{Pan::State::Began, QPointF(100, 30), QPointF(-8, 0)});
        QCOMPARE(owner->calls, 1);
        owner.reset();
        // The cell notices the end of a delegate that is a QObject and reports null, with no call
        // to setDelegate.
        QCOMPARE(cell->delegate(), nullptr);
        // Without a delegate the pan still finishes: 100 points to the left open the menu although
        // no Changed step came between.
        cell->cellPanGes(Pan{Pan::State::Ended, QPointF(0, 30), QPointF(-100, 0)});
        QTRY_COMPARE(contentX(cell.get()), -kSlide);
    }
};
ZELVARA_TEST(TestSwipeCell)

// Real mouse drags over a table of swipe cells.
class TestSwipeCellInTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { ui::Animation::setEnabled(false); }

    void sidewaysDragOpensWithoutSelectingTheRow()
    {
        SwipeList list;
        list.table.show();
        // Mouse events are sent through the window's handle, so the window must be on screen
        // before the first press.
        QVERIFY(QTest::qWaitForWindowExposed(&list.table, zt::waitMs()));
        TableViewCellCustom *cell = list.cellAt(1);
        QVERIFY(cell);

        // Row 1 spans y 70 to 140 and is pressed in its middle. The 4 points of downward drift
        // must neither refuse the pan nor scroll the table.
        drag(&list.table, QPoint(250, 70 + 35), QPoint(-120, 4));
        QTRY_COMPARE(contentX(cell), -kSlide);
        QCOMPARE(list.log, (QStringList{"will:1", "show:1"}));
        QCOMPARE(list.active.data(), cell);
        QVERIFY(list.selected.isEmpty());
        QCOMPARE(list.table.contentOffset(), QPointF(0, 0));
        // The pan took the touches from the cell.
        QCOMPARE(list.touches, (QStringList{"began:1", "cancelled:1"}));
        zt::shoot(&list.table, QStringLiteral("swipe_cell_open"));

        // A short drag left is not enough on a closed cell; back right closes.
        drag(&list.table, QPoint(250, 70 + 35), QPoint(60, 0));
        QTRY_COMPARE(contentX(cell), 0.0);
        QCOMPARE(list.log.last(), QStringLiteral("hide:1"));
        QVERIFY(list.active.isNull());
    }

    void openingAnotherMenuClosesTheFirst()
    {
        SwipeList list;
        list.table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.table, zt::waitMs()));
        drag(&list.table, QPoint(250, 35), QPoint(-120, 0));
        QTRY_COMPARE(list.active.data(), list.cellAt(0));

        // Row 2 spans y 140 to 210. The pan sends "will" for this cell, and SwipeList answers by
        // closing row 0.
        drag(&list.table, QPoint(250, 140 + 35), QPoint(-120, 0));
        QTRY_COMPARE(list.active.data(), list.cellAt(2));
        QTRY_COMPARE(contentX(list.cellAt(0)), 0.0);
        QCOMPARE(contentX(list.cellAt(2)), -kSlide);
        // "hide:0" must come before "show:2". In the other order SwipeList would still hold row 0
        // as active and would close row 2 again.
        QCOMPARE(list.log, (QStringList{"will:0", "show:0", "will:2", "hide:0", "show:2"}));
    }

    void verticalDragScrollsTheTableAndTapsStillSelect()
    {
        SwipeList list;
        list.table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.table, zt::waitMs()));
        TableViewCellCustom *cell = list.cellAt(2);

        // With 3 points sideways against 100 upwards the cell refuses the pan, and the table takes
        // the drag.
        drag(&list.table, QPoint(200, 140 + 35), QPoint(3, -100));
        // Asks for half the dragged distance; the exact offset also depends on how the scrolling
        // starts and coasts.
        QTRY_VERIFY(list.table.contentOffset().y() > 50);
        QCOMPARE(contentX(cell), 0.0);
        QVERIFY(list.log.isEmpty());
        // A table still coasting would move on after the offset is reset below, and the tap could
        // hit another row.
        QTRY_VERIFY(!list.table.isDecelerating());
        QCOMPARE(list.touches.first(), QStringLiteral("began:2"));
        QCOMPARE(list.touches.last(), QStringLiteral("cancelled:2"));

        // A plain tap reaches the table and the cell's delegate.
        list.table.setContentOffset(QPointF(0, 0));
        list.touches.clear();
        // With the offset back at 0, row 3 spans y 210 to 280 and the tap lands in its middle, at
        // 245.
        QTest::mouseClick(list.table.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 70 * 3 + 35));
        QTRY_COMPARE(list.selected, QList<int>{3});
        QCOMPARE(list.touches, (QStringList{"began:3", "ended:3"}));
    }

    void menuButtonsTakeTapsWhenOpen()
    {
        SwipeList list;
        list.table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.table, zt::waitMs()));
        TableViewCellCustom *cell = list.cellAt(0);
        // Subviews keep the order in which SwipeList added them, so index 1 is the button at x
        // 180.
        auto *button = qobject_cast<ui::Button *>(cell->menuView()->subviews().at(1));
        QVERIFY(button);
        int taps = 0;
        button->onTouchUpInside([&](ui::Button *) { ++taps; });

        drag(&list.table, QPoint(250, 35), QPoint(-120, 0));
        QTRY_COMPARE(contentX(cell), -kSlide);
        // The middle button sits at 180..250 in the cell, uncovered now.
        QTest::mouseClick(list.table.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(215, 35));
        QTRY_COMPARE(taps, 1);
        // The tap goes to the button and does not by itself close the menu.
        QCOMPARE(contentX(cell), -kSlide);
    }

    // The table selects and highlights through the cell's own rules: an
    // open menu shows neither, a closed one both.
    void theTableSelectsThroughTheCellsRules()
    {
        SwipeList list;
        list.table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.table, zt::waitMs()));
        TableViewCellCustom *cell = list.cellAt(0);
        drag(&list.table, QPoint(250, 35), QPoint(-120, 0));
        QTRY_COMPARE(contentX(cell), -kSlide);

        // Selecting from code: the table keeps the row, the open cell shows nothing.
        list.table.selectRowAtIndexPathAnimatedScrollPosition(ui::IndexPath{0, 0}, false,
                                                              ui::TableViewScrollPosition::None);
        // The table's selected row and the cell's selected look are separate: the row is kept here
        // while the cell refuses to show it.
        QCOMPARE(list.table.indexPathForSelectedRow(), (ui::IndexPath{0, 0}));
        QVERIFY(!cell->isSelected());
        QCOMPARE(cell->selectionAlpha(), 0.0);

        // A press on the part of the content still in view neither highlights
        // it; the tap still reaches the table's delegate.
        QWindow *window = list.table.windowHandle();
        // The open content covers x up to 110, so 50 is on the content and not on a button.
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 35));
        QVERIFY(!cell->isHighlighted());
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 35));
        // A single entry, so the selection made from code above did not call the delegate; the tap
        // did.
        QTRY_COMPARE(list.selected, QList<int>{0});
        QVERIFY(!cell->isSelected());

        // Closed again, the same row highlights under the finger and selects.
        cell->setMenuHiddenAnimatedCompletionHandler(true, false);
        // The cell refuses selection and highlight until this state changes, so the press below
        // must wait for it.
        QTRY_VERIFY(cell->menuViewHidden());
        // The table still holds row 0 from the steps above. Clearing it lets the next press begin
        // on an unselected row.
        list.table.deselectRowAtIndexPathAnimated(ui::IndexPath{0, 0}, false);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 35));
        // Read between press and release, while the finger is down. After the release the
        // highlight gives way to the selection.
        QVERIFY(cell->isHighlighted());
        QCOMPARE(cell->selectionAlpha(), 1.0);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 35));
        QTRY_COMPARE(list.selected, (QList<int>{0, 0}));
        QVERIFY(!cell->isHighlighted());
        QVERIFY(cell->isSelected());

        // A pan on a selected cell deselects it before it opens.
        drag(&list.table, QPoint(250, 35), QPoint(-120, 0));
        QTRY_COMPARE(contentX(cell), -kSlide);
        QVERIFY(!cell->isSelected());
        QVERIFY(!cell->isHighlighted());
        QCOMPARE(cell->selectionAlpha(), 0.0);
    }
};
ZELVARA_TEST(TestSwipeCellInTable)

#include "tst_SwipeCell.moc"
