/*
 * Follows a view inside a table cell back to the index path of that cell with
 * Function::findIndexPathWithInternalView(). The data source fills its three cells through the
 * find-or-create helpers: a box under tag 100, and in it a button under tag 101. The tests run
 * reloadData() and layoutSubviews() before they ask the table for cells, then pass buttons or more
 * deeply nested views to the lookup.
 */
#include "TestRegistry.h"

#include "app/util/Function.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QTest>

namespace {

// Three rows, each cell holding a button two views deep.
class ThreeRows : public ui::TableViewDataSource
{
public:
    int tableViewNumberOfRowsInSection(ui::TableView *, int) override { return 3; }
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath) override
    {
        ui::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell)
            cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, QStringLiteral("row"));
        cell->setTag(indexPath.row);
        // A reused cell still holds its box and button. Both helpers look for the tag before they
        // create anything, so filling the cell again adds nothing.
        ui::View *box = Function::viewFindWithView(cell->contentView(), 100);
        Function::buttonFindWithView(box, 101);
        return cell;
    }
};

// Searches all levels below root but leaves out root itself; each match adds 1 through the bool.
int countTagged(QWidget *root, int tag)
{
    int n = 0;
    for (auto *view : root->findChildren<ui::View *>())
        n += view->tag() == tag;
    return n;
}

} // namespace

class FunctionTableTest : public QObject
{
    Q_OBJECT
private slots:
    void indexPathOfTheCellHoldingAView()
    {
        ThreeRows rows;
        ui::TableView table(QRectF(0, 0, 320, 300), ui::TableViewStyle::Plain);
        table.setDataSource(&rows);
        table.reloadData();
        table.layoutSubviews();
        for (int row = 0; row < 3; ++row) {
            ui::TableViewCell *cell = table.cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(row, 0));
            QVERIFY(cell);
            QWidget *button = cell->viewWithTag(101);
            QVERIFY(qobject_cast<ui::Button *>(button));
            QCOMPARE(Function::findIndexPathWithInternalView(button, &table),
                     ui::IndexPath::indexPathForRowInSection(row, 0));
            QCOMPARE(countTagged(cell, 101), 1);
        }
        table.reloadData(); // refilled cells get no second button
        table.layoutSubviews();
        QCOMPARE(countTagged(&table, 101), 3);

        // This view has no cell above it, so the climb runs out of parents. That gives an invalid
        // index path, as does a null view.
        ui::View loose;
        QVERIFY(!Function::findIndexPathWithInternalView(&loose, &table).isValid());
        QVERIFY(!Function::findIndexPathWithInternalView(nullptr, &table).isValid());
    }

    void cellMoreThanTwentyLevelsUpIsNotFound()
    {
        ThreeRows rows;
        ui::TableView table(QRectF(0, 0, 320, 300), ui::TableViewStyle::Plain);
        table.setDataSource(&rows);
        table.reloadData();
        table.layoutSubviews();
        ui::TableViewCell *cell = table.cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(1, 0));
        QVERIFY(cell);
        // A chain below the content view: the view itself and 19 ancestors are tried.
        auto chainOf = [cell](int depth) {
            // Each call starts a new branch at the content view instead of lengthening the
            // previous one.
            ui::View *view = cell->contentView();
            for (int i = 0; i < depth; ++i) {
                auto *next = new ui::View;
                view->addSubview(next);
                view = next;
            }
            return view;
        };
        // contentView sits directly in the cell: n views below it put the cell n + 1 levels up.
        QCOMPARE(Function::findIndexPathWithInternalView(chainOf(18), &table),
                 ui::IndexPath::indexPathForRowInSection(1, 0));
        // With 19 views, the last one and its 19 ancestors end at the content view, one short of
        // the cell. With 18 the cell is the 19th ancestor and is just reached.
        QVERIFY(!Function::findIndexPathWithInternalView(chainOf(19), &table).isValid());
    }
};

ZELVARA_TEST(FunctionTableTest)
#include "tst_FunctionTable.moc"
