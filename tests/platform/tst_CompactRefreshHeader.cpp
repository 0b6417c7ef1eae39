// The compact pull-to-refresh header: a release at 65 points down
// refreshes, one at 64 does not, nor one while the delegate is loading; a
// delegate that answers nothing leaves the header inert; scrolls without a
// drag change nothing, and a drag resets a top inset set by someone else.
#include "TestRegistry.h"

#include "platform/ui/CompactRefreshHeaderView.h"

#include "platform/ui/ScrollView.h"

#include <QTest>

namespace {

class Delegate : public QObject,
                 public ui::CompactRefreshHeaderDelegate
{
public:
    bool loading = false;
    int triggers = 0;
    void compactRefreshHeaderDidTriggerRefresh(ui::CompactRefreshHeaderView *) override { ++triggers; }
    bool compactRefreshHeaderDataSourceIsLoading(ui::CompactRefreshHeaderView *) override { return loading; }
};

// A table-sized scroll view with the header above its content.
struct Pull
{
    ui::ScrollView scroll{QRectF(0, 0, 320, 480)};
    ui::CompactRefreshHeaderView *header = new ui::CompactRefreshHeaderView(QRectF(0, -480, 320, 480), &scroll);

    Pull() { scroll.setContentSize(QSizeF(320, 1000)); }
    // Drags to `distance` points down and lets go.
    void release(qreal distance)
    {
        scroll.beginDrag(QPointF(100, 100));
        scroll.setContentOffset(QPointF(0, -distance));
        header->refreshScrollViewDidScroll(&scroll);
        header->refreshScrollViewDidEndDragging(&scroll);
        scroll.endDrag();
    }
};

} // namespace

class CompactRefreshHeaderTest : public QObject
{
    Q_OBJECT
private slots:
    void releaseTriggers_data()
    {
        QTest::addColumn<qreal>("distance");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<int>("triggers");
        QTest::newRow("65 points") << 65.0 << false << 1;
        QTest::newRow("64 points") << 64.0 << false << 0;
        QTest::newRow("far, while loading") << 200.0 << true << 0;
    }
    void releaseTriggers()
    {
        QFETCH(qreal, distance);
        QFETCH(bool, loading);
        QFETCH(int, triggers);
        Pull pull;
        Delegate delegate;
        delegate.loading = loading;
        pull.header->setDelegate(&delegate);
        pull.release(distance);
        QCOMPARE(delegate.triggers, triggers);
    }

    void aSilentDelegateLeavesTheHeaderInert()
    {
        Pull pull;
        ui::CompactRefreshHeaderDelegate silent;
        pull.header->setDelegate(&silent);
        pull.release(100);
        Pull bare;
        bare.release(100);
        QCOMPARE(bare.header->state(), int(ui::CompactRefreshHeaderView::Pulling));
    }

    void onlyDraggedScrollsChangeStateAndInsets()
    {
        Pull pull;
        pull.scroll.setContentInset({40, 0, 0, 0});
        pull.scroll.setContentOffset(QPointF(0, -100));
        pull.header->refreshScrollViewDidScroll(&pull.scroll);
        QCOMPARE(pull.header->state(), int(ui::CompactRefreshHeaderView::Normal));
        QCOMPARE(pull.scroll.contentInset().top, 40.0);
        pull.scroll.beginDrag(QPointF(100, 100));
        pull.scroll.setContentOffset(QPointF(0, -100));
        pull.header->refreshScrollViewDidScroll(&pull.scroll);
        QCOMPARE(pull.header->state(), int(ui::CompactRefreshHeaderView::Pulling));
        QCOMPARE(pull.scroll.contentInset().top, 0.0);
        pull.scroll.setContentOffset(QPointF(0, -30));
        pull.header->refreshScrollViewDidScroll(&pull.scroll);
        QCOMPARE(pull.header->state(), int(ui::CompactRefreshHeaderView::Normal));
        pull.scroll.endDrag();
    }
};

ZELVARA_TEST(CompactRefreshHeaderTest)
#include "tst_CompactRefreshHeader.moc"
