// Scrolling and tables: offsets, drags, paging, cells in sight only, taps,
// headers, swipe-to-delete.
#include "Fingers.h"
#include "TestRegistry.h"
#include "Shots.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Scrolling can report many steps, and how many is not fixed, so a run of `didScroll` calls is
// stored as one entry. The order of the other callbacks stays exact, and tests look mainly at the
// first or last entry.
struct Recorder : ui::ScrollViewDelegate
{
    QStringList calls;
    // One entry for each drag end, true when movement goes on after the finger lifts. It is not
    // cleared along with `calls`, so read the last one.
    QList<bool> decelerate;
    void scrollViewWillBeginDragging(ui::ScrollView *) override { calls << "willBeginDragging"; }
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView *, bool d) override
    {
        calls << "didEndDragging";
        decelerate << d;
    }
    void scrollViewDidEndDecelerating(ui::ScrollView *) override { calls << "didEndDecelerating"; }
    void scrollViewDidEndScrollingAnimation(ui::ScrollView *) override { calls << "didEndScrollingAnimation"; }
    void scrollViewDidScroll(ui::ScrollView *) override
    {
        if (calls.isEmpty() || calls.last() != "didScroll")
            calls << "didScroll";
    }
};

// Three sections (30, 5 and 200 rows), every third row 80 high, the rest 44;
// headers of 30 with titles.
struct Rows : ui::TableViewDataSource,
              ui::TableViewDelegate
{
    // The table learns of a change here only through `reloadData` or a row deletion, so a test
    // that edits the counts has to follow with one of them.
    QList<int> counts{30, 5, 200};
    // `made` counts cells created and `asked` counts cells requested; a large gap between them
    // shows that cells are being reused.
    int made = 0;
    int asked = 0;
    QList<ui::IndexPath> selected;
    QList<ui::IndexPath> deleted;
    bool editable = false;

    int numberOfSectionsInTableView(ui::TableView *) override { return int(counts.size()); }
    int tableViewNumberOfRowsInSection(ui::TableView *, int section) override { return counts.at(section); }
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &path) override
    {
        ++asked;
        ui::TableViewCell *cell = table->dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            ++made;
            cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, "row");
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        }
        // A dequeued cell still carries the content of its former row, so the tag and both texts
        // are set every time. The accessory is the same for every row and is set only on creation.
        cell->setTag(path.row);
        cell->textLabel()->setText(QString("第%1组 第%2行").arg(path.section).arg(path.row));
        cell->detailTextLabel()->setText(QString::number(path.row * 10) + "千卡");
        return cell;
    }
    QString tableViewTitleForHeaderInSection(ui::TableView *, int section) override
    {
        return QString("分组 %1").arg(section);
    }
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &path) override
    {
        return path.row % 3 == 0 ? 80 : 44;
    }
    qreal tableViewHeightForHeaderInSection(ui::TableView *, int) override { return 30; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView *table, const ui::IndexPath &path) override
    {
        selected << path;
        table->deselectRowAtIndexPathAnimated(path, true);
    }
    bool respondsToCommitEditingStyle() const override { return editable; }
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView *table, ui::TableViewCellEditingStyle,
                                                      const ui::IndexPath &path) override
    {
        deleted << path;
        // The count goes down before the table is told, so that the data source already gives the
        // new number should the table ask again during the deletion.
        counts[path.section] -= 1;
        table->deleteRowsAtIndexPathsWithRowAnimation({path}, ui::TableViewRowAnimation::Fade);
    }
};

// Works out the layout independently of the table. Section 1 starts at 30 + 10 * 80 + 20 * 44 =
// 1710 and section 2 at 1710 + 30 + 2 * 80 + 3 * 44 = 2032. Passing the number of sections, 3,
// gives the full content height, 13274.
qreal sectionTop(const Rows &rows, int section)
{
    qreal y = 0;
    for (int s = 0; s < section; ++s) {
        y += 30;
        for (int r = 0; r < rows.counts.at(s); ++r)
            y += r % 3 == 0 ? 80 : 44;
    }
    return y;
}

} // namespace

class TestUiScrollAndTable : public QObject
{
    Q_OBJECT
private slots:
    void offsetMovesSubviewsExactly()
    {
        ui::ScrollView scroll(QRectF(0, 0, 320, 480));
        scroll.setContentSize(QSizeF(320, 2000));
        auto *child = new ui::View(QRectF(10, 500.5, 100, 40), &scroll);
        Recorder recorder;
        scroll.setDelegate(&recorder);
        scroll.setContentOffset(QPointF(0, 400.25));
        QCOMPARE(scroll.contentOffset(), QPointF(0, 400.25));
        QCOMPARE(child->frame(), QRectF(10, 500.5, 100, 40)); // content coordinates kept
        // Positions on screen are whole pixels: 100.25 becomes 100, and for the later subview 450
        // - 400.25 = 49.75 becomes 50. The exact fractions survive in `frame()`.
        QCOMPARE(child->geometry().top(), 100);               // on screen: 500.5 - 400.25
        // Converting to the scroll view also yields content coordinates, so the offset does not
        // enter into it even though the child is drawn at 100.
        QCOMPARE(child->convertRectToView(child->bounds(), &scroll).topLeft(), QPointF(10, 500.5));
        QCOMPARE(recorder.calls, QStringList{"didScroll"});

        // A subview added later lands in content coordinates too.
        auto *late = new ui::View(QRectF(0, 450, 10, 10));
        scroll.addSubview(late);
        QCOMPARE(late->geometry().top(), 50);

        scroll.setContentOffsetAnimated(QPointF(0, 0), true);
        QTRY_COMPARE(recorder.calls.last(), QString("didEndScrollingAnimation"));
        QCOMPARE(child->geometry().top(), 501); // round(500.5)
    }

    void dragScrollsAndBouncesBack()
    {
        ui::ScrollView scroll(QRectF(0, 0, 320, 480));
        scroll.setContentSize(QSizeF(320, 2000));
        auto *button = new ui::Button(QRectF(0, 200, 320, 100), &scroll);
        int taps = 0;
        button->onTouchUpInside([&] { ++taps; });
        Recorder recorder;
        scroll.setDelegate(&recorder);
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll, zt::waitMs()));

        // Up by 200 points, starting on a button: the button gets no tap.
        zt::drag(button, QPoint(100, 80), QPoint(100, -120));
        // From 80 up to -120 is 200 points, within the range of 0 to 1520 (2000 - 480), so the
        // content follows the finger one to one and nothing has to spring back afterwards.
        QCOMPARE(scroll.contentOffset(), QPointF(0, 200));
        QCOMPARE(taps, 0);
        QVERIFY(!scroll.isDragging());
        QCOMPARE(recorder.calls.first(), QString("willBeginDragging"));
        QCOMPARE(recorder.calls.last(), QString("didEndDragging"));
        QCOMPARE(recorder.decelerate.last(), false);

        // Past the top: the content follows at half speed, then springs back.
        recorder.calls.clear();
        scroll.setContentOffset(QPointF(0, 0));
        zt::drag(&scroll, QPoint(100, 100), QPoint(100, 300));
        QCOMPARE(recorder.decelerate.last(), true);
        // Checked before any waiting: the spring back runs on the event loop after the drag
        // returns, and its end is reported through the same callback as a glide's.
        QVERIFY(scroll.isDecelerating());
        QTRY_COMPARE(recorder.calls.last(), QString("didEndDecelerating"));
        QCOMPARE(scroll.contentOffset(), QPointF(0, 0));

        // A plain tap still reaches the button.
        scroll.setContentOffset(QPointF(0, 100));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(taps, 1);
    }

    void pagingLandsOnAPage()
    {
        ui::ScrollView scroll(QRectF(0, 0, 320, 200));
        // Three pages of 320. The first drag stops at 200 / 320 = 0.63 of a page and goes on to
        // page 1; the second reaches 370, or 1.16 pages, and returns to 320.
        scroll.setContentSize(QSizeF(960, 200));
        scroll.setPagingEnabled(true);
        Recorder recorder;
        scroll.setDelegate(&recorder);
        scroll.show();
        zt::drag(&scroll, QPoint(300, 100), QPoint(100, 100)); // 200 of 320: over half a page
        QTRY_COMPARE(recorder.calls.last(), QString("didEndDecelerating"));
        QCOMPARE(scroll.contentOffset(), QPointF(320, 0));
        zt::drag(&scroll, QPoint(300, 100), QPoint(250, 100)); // a short drag falls back
        QTRY_COMPARE(scroll.contentOffset(), QPointF(320, 0));
    }

    // A press that catches a glide and lets go without moving ends it as a
    // drag let go ends: a paging view still lands on a page.
    void aPressThatCatchesAGlideStillLandsOnAPage()
    {
        ui::ScrollView scroll(QRectF(0, 0, 320, 200));
        scroll.setContentSize(QSizeF(960, 200));
        scroll.setPagingEnabled(true);
        Recorder recorder;
        scroll.setDelegate(&recorder);
        scroll.show();
        zt::drag(&scroll, QPoint(300, 100), QPoint(100, 100));
        // Guards the test itself: with the glide already over, the click would be an ordinary one
        // and would catch nothing.
        QVERIFY(scroll.isDecelerating());
        recorder.calls.clear();
        QTest::mouseClick(&scroll, Qt::LeftButton, {}, QPoint(160, 100));
        QTRY_COMPARE(scroll.contentOffset(), QPointF(320, 0));
        QCOMPARE(recorder.calls.first(), QString("willBeginDragging"));
        QTRY_COMPARE(recorder.calls.last(), QString("didEndDecelerating"));
    }

    void onlyRowsInSightHaveCells()
    {
        Rows rows;
        ui::TableView table(QRectF(0, 0, 320, 480), ui::TableViewStyle::Plain);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.reloadData();

        QCOMPARE(table.numberOfSections(), 3);
        QCOMPARE(table.contentSize().height(), sectionTop(rows, 3));
        // The row's top is the section's top, 1710, plus the header and the two rows above it:
        // 1710 + 30 + 80 + 44 = 1864.
        QCOMPARE(table.rectForRowAtIndexPath({1, 2}), QRectF(0, sectionTop(rows, 1) + 30 + 80 + 44, 320, 44));
        const int first = int(table.visibleCells().size());
        // Eight rows reach into the first 480 points: the header and seven rows end at 446, and
        // row 7 runs from there to 490. The upper bound leaves room for a few cells beyond the
        // edge.
        QVERIFY(first >= 8 && first <= 12);
        QCOMPARE(table.indexPathsForVisibleRows().first(), (ui::IndexPath{0, 0}));

        // Scrolled through everything: cells are reused, never more than fit.
        for (qreal y = 0; y < table.contentSize().height(); y += 97)
            table.setContentOffset(QPointF(0, y));
        QVERIFY2(rows.made <= first + 3, qPrintable(QString::number(rows.made)));
        // There are 235 rows, so this confirms the loop really passed through the content;
        // otherwise a low `made` could simply mean that few rows were shown.
        QVERIFY(rows.asked > 200);
        QVERIFY(table.visibleCells().size() <= 13);
        // Queued cells are out of the tree: a search by tag finds only rows in sight.
        for (QWidget *w : table.subviews())
            if (auto *cell = qobject_cast<ui::TableViewCell *>(w))
                QVERIFY(table.visibleCells().contains(cell));

        // Exact offsets: the row's cell sits at its rectangle less the offset.
        const QRectF target = table.rectForRowAtIndexPath({2, 40});
        // Row 40 starts at 4326, so the offset is 4225.5 and the cell falls on a half point, which
        // checks rounding on screen while `frame()` stays exact.
        table.setContentOffset(QPointF(0, target.top() - 100.5));
        ui::TableViewCell *cell = table.cellForRowAtIndexPath({2, 40});
        QVERIFY(cell);
        QCOMPARE(cell->frame(), target);
        QCOMPARE(cell->geometry().top(), 101); // round(100.5)
        QCOMPARE(table.indexPathForCell(cell), (ui::IndexPath{2, 40}));
        // A view inside a cell is not taken for the cell: the lookup gives an empty path rather
        // than searching upwards.
        QCOMPARE(table.indexPathForCell(cell->textLabel()), ui::IndexPath());
        QCOMPARE(table.cellForRowAtIndexPath({0, 0}), nullptr);
    }

    // Fewer rows after a reload never leave the table at rest past their end
    // (the rows out of sight above a blank page); a drag keeps its place.
    void fewerRowsNeverLeaveTheTablePastTheirEnd_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<QString>("rest");
        QTest::newRow("a few rows: the top") << QList<int>{3} << false << "top";
        // With only the first section the content is 1710 high, so the table rests at 1710 - 480 =
        // 1230. Three rows make 198, less than the table's height, which leaves just the top.
        QTest::newRow("a shorter list: its end") << QList<int>{30} << false << "end";
        QTest::newRow("none: the top") << QList<int>{} << false << "top";
        QTest::newRow("under a finger: kept") << QList<int>{3} << true << "kept";
    }
    void fewerRowsNeverLeaveTheTablePastTheirEnd()
    {
        QFETCH(QList<int>, counts);
        QFETCH(bool, dragging);
        QFETCH(QString, rest);
        Rows rows;
        ui::TableView table(QRectF(0, 0, 320, 480), ui::TableViewStyle::Plain);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.reloadData();
        // Starts at the very end, 13274 - 480 = 12794, which lies out of range for each of the
        // shorter lists.
        table.setContentOffset(table.maximumContentOffset());
        const QPointF before = table.contentOffset();
        if (dragging)
            table.beginDrag(QPointF(100, 100));

        rows.counts = counts;
        table.reloadData();
        if (rest == "kept") {
            QCOMPARE(table.contentOffset(), before);
            return;
        }
        const qreal end = rest == "top" ? 0 : table.contentSize().height() - 480;
        QVERIFY(end < before.y());
        QCOMPARE(table.contentOffset(), QPointF(0, end));
        if (!counts.isEmpty())
            QVERIFY(!table.visibleCells().isEmpty());
    }

    void tapSelectsTheRowUnderIt()
    {
        Rows rows;
        ui::TableView table(QRectF(0, 0, 320, 480), ui::TableViewStyle::Plain);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table, zt::waitMs()));
        // Puts section 1 at 60 points down, so row 2 of it, at 1864 in the content, shows at 214
        // and can be clicked.
        table.setContentOffset(QPointF(0, sectionTop(rows, 1) - 60));
        ui::TableViewCell *cell = table.cellForRowAtIndexPath({1, 2});
        QVERIFY(cell && cell->isVisible());
        // Click on the cell's content, as a finger would.
        QTest::mouseClick(cell->contentView(), Qt::LeftButton, {}, QPoint(100, 20));
        QCOMPARE(rows.selected, (QList<ui::IndexPath>{{1, 2}}));
        // The delegate deselected it at once, animated.
        QCOMPARE(table.indexPathForSelectedRow(), ui::IndexPath());

        // A drag that starts on a row selects nothing.
        zt::drag(cell->contentView(), QPoint(100, 20), QPoint(100, -100));
        QCOMPARE(rows.selected.size(), 1);
        // The drag did scroll: 1650 + 120 = 1770 lies beyond 1710. Without this, a drag that never
        // arrived would also pass as selecting nothing.
        QVERIFY(table.contentOffset().y() > sectionTop(rows, 1));
    }

    void plainHeadersStayAtTheTop()
    {
        Rows rows;
        ui::TableView table(QRectF(0, 0, 320, 480), ui::TableViewStyle::Plain);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.show();
        const qreal middle = sectionTop(rows, 2) + 500;
        table.setContentOffset(QPointF(0, middle));
        QWidget *header = table.headerViewForSection(2);
        QVERIFY(header && header->isVisible());
        // Its own place is at 2032 and the offset is 2532, so unpinned it would sit 500 points
        // above the top. The rectangle checked next still gives that own place.
        QCOMPARE(header->geometry().top(), 0); // pinned at the top of what shows
        QCOMPARE(table.rectForHeaderInSection(2).top(), sectionTop(rows, 2));
        zt::shoot(&table, "table_plain");
    }

    void swipeRevealsDeleteAndCommits()
    {
        Rows rows;
        rows.editable = true;
        ui::TableView table(QRectF(0, 0, 320, 480), ui::TableViewStyle::Plain);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table, zt::waitMs()));
        ui::TableViewCell *cell = table.cellForRowAtIndexPath({0, 1});
        QVERIFY(cell);
        // The finger moves 130 points sideways and only 5 down, so the movement is taken as a
        // swipe and not as a scroll.
        zt::drag(cell->contentView(), QPoint(250, 20), QPoint(120, 25));
        QCOMPARE(table.swipedIndexPath(), (ui::IndexPath{0, 1}));
        QCOMPARE(table.contentOffset(), QPointF(0, 0)); // sideways: no scroll
        ui::Button *remove = cell->deleteButton();
        QVERIFY(remove && remove->isVisible());
        QCOMPARE(remove->currentTitle(), QString("删除"));
        QVERIFY(rows.selected.isEmpty());
        zt::shoot(&table, "table_swipe");

        QTest::mouseClick(remove, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(rows.deleted, (QList<ui::IndexPath>{{0, 1}}));
        QCOMPARE(table.numberOfRowsInSection(0), 29);
        QCOMPARE(table.swipedIndexPath(), ui::IndexPath());

        // Without a commit answer, a sideways drag does nothing.
        rows.editable = false;
        // Fetched again because the deletion moved the rows up; this path now names what was row
        // 2.
        cell = table.cellForRowAtIndexPath({0, 1});
        zt::drag(cell->contentView(), QPoint(250, 20), QPoint(120, 25));
        QCOMPARE(table.swipedIndexPath(), ui::IndexPath());
    }

    void groupedTableLooksGrouped()
    {
        struct Settings : ui::TableViewDataSource
        {
            int numberOfSectionsInTableView(ui::TableView *) override { return 2; }
            int tableViewNumberOfRowsInSection(ui::TableView *, int s) override { return s == 0 ? 3 : 2; }
            ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *, const ui::IndexPath &p) override
            {
                auto *cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, QString());
                // Both sections share one list, with section 1 starting after the three rows of
                // section 0: its row 1 is 1 * 3 + 1 = 4, the last title.
                cell->textLabel()->setText(
                    QStringList{"个人资料", "帐号安全", "提醒设置", "关于我们", "清除缓存"}.at(p.section * 3 + p.row));
                if (p.section == 1 && p.row == 1)
                    cell->detailTextLabel()->setText("12.5M");
                else
                    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
                return cell;
            }
            QString tableViewTitleForHeaderInSection(ui::TableView *, int s) override
            {
                return s == 1 ? "其他" : QString();
            }
        } settings;
        ui::TableView table(QRectF(0, 0, 320, 400), ui::TableViewStyle::Grouped);
        table.setDataSource(&settings);
        table.reloadData();
        QCOMPARE(table.visibleCells().size(), 5);
        // Section 0 has no title, yet its first row starts 35 points down; no delegate is set
        // here, so this is the grouped style's own spacing.
        QCOMPARE(table.rectForRowAtIndexPath({0, 0}).top(), 35.0);
        table.show();
        zt::shoot(&table, "table_grouped");
    }
};

ZELVARA_TEST(TestUiScrollAndTable)
#include "tst_UiViewsTable.moc"
