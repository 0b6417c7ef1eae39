// Long tables with an estimated row height: heights asked only for rows near
// sight and once each, exact once in sight, nothing in sight moving while
// rows above it are measured, the end reachable, scrolls to a row landing on
// it, and a reload keeping its place.
#include "TestRegistry.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <QTest>

#include <algorithm>
#include <numeric>

namespace {

constexpr int kRows = 10000;
constexpr qreal kEstimate = 60;

// 10,000 rows of 30 to 119 points, counting what the table asks of each.
struct LongRows : ui::TableViewDataSource,
                  ui::TableViewDelegate
{
    QVector<int> heightAsks = QVector<int>(kRows, 0);
    QVector<int> cellAsks = QVector<int>(kRows, 0);
    int made = 0;
    int count = kRows;

    static qreal height(int row) { return 30 + (row * 37) % 90; }
    static qreal top(int row)
    {
        qreal y = 0;
        for (int r = 0; r < row; ++r)
            y += height(r);
        return y;
    }
    int heightsAsked() const { return std::accumulate(heightAsks.cbegin(), heightAsks.cend(), 0); }
    int cellsAsked() const { return std::accumulate(cellAsks.cbegin(), cellAsks.cend(), 0); }

    int tableViewNumberOfRowsInSection(ui::TableView *, int) override { return count; }
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &path) override
    {
        ++heightAsks[path.row];
        return height(path.row);
    }
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &path) override
    {
        ++cellAsks[path.row];
        ui::TableViewCell *cell = table->dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            ++made;
            cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, "row");
        }
        cell->textLabel()->setText(QString("第%1行").arg(path.row));
        return cell;
    }
};

struct LongTable
{
    LongRows rows;
    ui::TableView table{QRectF(0, 0, 320, 480), ui::TableViewStyle::Plain};

    LongTable()
    {
        table.setEstimatedRowHeight(kEstimate);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.reloadData();
    }
    // Where a row stands in sight.
    qreal inSight(int row) const { return table.rectForRowAtIndexPath({0, row}).top() - table.contentOffset().y(); }
    int firstVisible() const { return table.indexPathsForVisibleRows().first().row; }
};

// Every cell in sight sits on its row's exact rectangle, and the rows in
// sight follow one another with their own heights.
void checkRowsInSightExact(const ui::TableView &table)
{
    const QList<ui::IndexPath> paths = table.indexPathsForVisibleRows();
    QVERIFY(!paths.isEmpty());
    for (const ui::IndexPath &path : paths) {
        const QRectF rect = table.rectForRowAtIndexPath(path);
        QCOMPARE(rect.height(), LongRows::height(path.row));
        QCOMPARE(table.cellForRowAtIndexPath(path)->frame(), rect);
        if (path.row + 1 < kRows)
            QCOMPARE(table.rectForRowAtIndexPath({0, path.row + 1}).top(), rect.bottom());
    }
}

} // namespace

class TestUiTableLongLists : public QObject
{
    Q_OBJECT
private slots:
    void heightsAndCellsAreAskedNearSightOnly()
    {
        LongTable t;
        // A screen and a half's rows at most: no height of the rest is asked.
        QVERIFY2(t.rows.heightsAsked() <= 30, qPrintable(QString::number(t.rows.heightsAsked())));
        QCOMPARE(t.table.measuredRowCount(), t.rows.heightsAsked());
        QVERIFY2(t.rows.cellsAsked() <= 480 / 30 + 1, qPrintable(QString::number(t.rows.cellsAsked())));
        QCOMPARE(t.firstVisible(), 0);
        QCOMPARE(t.table.rectForRowAtIndexPath({0, 0}).top(), 0.0);
        checkRowsInSightExact(t.table);

        // Down to the end, a little under a screen at a time: each height is
        // asked once, cells are reused, and the end is exact.
        for (int i = 0; i < 2 * kRows && t.table.contentOffset().y() < t.table.maximumContentOffset().y(); ++i)
            t.table.setContentOffset(
                QPointF(0, std::min(t.table.contentOffset().y() + 400, t.table.maximumContentOffset().y())));
        QCOMPARE(t.table.contentOffset().y(), t.table.maximumContentOffset().y());
        QCOMPARE(*std::max_element(t.rows.heightAsks.cbegin(), t.rows.heightAsks.cend()), 1);
        QCOMPARE(t.rows.heightsAsked(), kRows);
        QVERIFY2(t.rows.made <= 480 / 30 + 3, qPrintable(QString::number(t.rows.made)));
        QCOMPARE(t.table.contentSize().height(), LongRows::top(kRows));
        QCOMPARE(t.table.rectForRowAtIndexPath({0, kRows - 1}).bottom(), t.table.contentSize().height());
        QCOMPARE(t.table.indexPathsForVisibleRows().last().row, kRows - 1);
        checkRowsInSightExact(t.table);
    }

    void theEndIsReachableAtOnce()
    {
        // Straight to the end of estimates: the rows there are measured and
        // the table stays at the end of the exact rows.
        LongTable t;
        t.table.setContentOffset(t.table.maximumContentOffset());
        QCOMPARE(t.table.contentOffset().y(), t.table.maximumContentOffset().y());
        const QRectF last = t.table.rectForRowAtIndexPath({0, kRows - 1});
        QCOMPARE(last.height(), LongRows::height(kRows - 1));
        QCOMPARE(last.bottom() - t.table.contentOffset().y(), 480.0);
        checkRowsInSightExact(t.table);
        QVERIFY(t.rows.heightsAsked() <= 60);
    }

    void rowsMeasuredAboveTheSightDoNotMoveIt()
    {
        LongTable t;
        t.table.setContentOffset(t.table.maximumContentOffset());

        // Upwards 12 points at a time into rows not measured yet: every row
        // in sight moves by the 12 points exactly.
        for (int step = 0; step < 300; ++step) {
            const int row = t.firstVisible();
            const qreal before = t.inSight(row);
            t.table.setContentOffset(t.table.contentOffset() - QPointF(0, 12));
            QCOMPARE(t.inSight(row), before + 12);
        }
        checkRowsInSightExact(t.table);

        // A finger dragging down: the row under it stays under it.
        const int row = t.firstVisible() + 2;
        const qreal before = t.inSight(row);
        t.table.beginDrag(QPointF(100, 100));
        for (int y = 110; y <= 400; y += 10) {
            t.table.dragTo(QPointF(100, y));
            QCOMPARE(t.inSight(row), before + (y - 100));
        }
        t.table.endDrag();
        checkRowsInSightExact(t.table);
    }

    void scrollingToARowLandsOnIt()
    {
        LongTable t;
        t.table.scrollToRowAtIndexPathAtScrollPositionAnimated({0, 5000}, ui::TableViewScrollPosition::Top, false);
        QCOMPARE(t.inSight(5000), 0.0);
        QCOMPARE(t.firstVisible(), 5000);
        checkRowsInSightExact(t.table);

        t.table.scrollToRowAtIndexPathAtScrollPositionAnimated({0, 7000}, ui::TableViewScrollPosition::Bottom, true);
        QTRY_COMPARE(t.inSight(7000) + LongRows::height(7000), 480.0);
        QCOMPARE(t.table.indexPathsForVisibleRows().last().row, 7000);
        checkRowsInSightExact(t.table);
    }

    void aReloadKeepsWhatIsInSight()
    {
        LongTable t;
        t.table.scrollToRowAtIndexPathAtScrollPositionAnimated({0, 3000}, ui::TableViewScrollPosition::Top, false);
        t.table.setContentOffset(t.table.contentOffset() + QPointF(0, 25));
        const int row = t.firstVisible() + 1;
        const qreal before = t.inSight(row);
        const int asked = t.rows.heightsAsked();

        t.table.reloadData();
        QCOMPARE(t.inSight(row), before);
        checkRowsInSightExact(t.table);
        // Only the rows near sight are asked again.
        QVERIFY2(t.rows.heightsAsked() - asked <= 30, qPrintable(QString::number(t.rows.heightsAsked() - asked)));
    }

    // A list reloaded from its first page while it stood at its end: rows
    // gone from the end leave no offset past the new end behind a scroll,
    // which a paged list reads as a pull for its next page.
    void aReloadToFewerRowsIsNoPull_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("8 rows to 5") << 8 << 5;
        QTest::newRow("12 rows to 9") << 12 << 9;
        QTest::newRow("10,000 rows to 3") << kRows << 3;
    }

    void aReloadToFewerRowsIsNoPull()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        LongTable t;
        t.rows.count = before;
        t.table.reloadData();
        t.table.setContentOffset(t.table.maximumContentOffset());
        QList<qreal> pastTheEnd;
        QObject::connect(&t.table, &ui::ScrollView::didScroll, &t.table, [&t, &pastTheEnd] {
            const qreal y = t.table.contentOffset().y();
            if (y > t.table.maximumContentOffset().y() + 0.5)
                pastTheEnd << y - t.table.maximumContentOffset().y();
        });
        t.rows.count = after;
        t.table.reloadData();
        QCOMPARE(pastTheEnd, QList<qreal>());
        QCOMPARE(t.table.numberOfRowsInSection(0), after);
    }
};

ZELVARA_TEST(TestUiTableLongLists)
#include "tst_UiTableLongLists.moc"
