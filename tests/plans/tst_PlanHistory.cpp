/*
 * Drives the paged plan list through the history screen, against a fake server that can change its
 * number of plans, refuse pages or answer late, then checks the rows and the parsing of Period.
 * init() routes the list path to a PlanServer that the test shares and adjusts between requests.
 * Scrolling past the end asks for the next page and pulling down asks for page 1 again, and the
 * tests compare titles, request counts and paging state. The steps of the long paging test build
 * on one another, so its counts depend on their order.
 */
#include "TestRegistry.h"
#include "ListGestures.h"
#include "app/tst_BaseScreenHelpers.h"

#include "plans/Period.h"
#include "plans/PeriodTableViewCell.h"
#include "plans/RenwuAllZhouqiViewController.h"
#include "plans/RenwuZhouqiViewController.h"

#include "platform/net/NetworkActivity.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshHeader.h"

#include <QTest>

#include <atomic>
#include <memory>

namespace {

using zt::scrollPastEnd;
using zt::pullDown;

// The plan page opened from a row asks this path too, so once it is open a request here need not
// be the list's.
const QString kPath = QStringLiteral("/api/Mobile_UserFitnessWay");
// The fake server cuts its pages to this size, and the title ranges expected below, such as 1 to
// 10 and 1 to 20, rest on it.
constexpr int kPageSize = 10;

// One plan of the list reply; the n-th plan of the user.
QJsonObject plan(int n)
{
    // Title and Image sit outside the nested UserFitnessWay object, the other values inside it.
    // The Id is 500 + n, so plan 2 is 502. 2.25 is exact in binary, which makes it a true tie when
    // it is rounded to one decimal.
    return QJsonObject{{"Title", QStringLiteral("计划%1").arg(n)},
                       {"Image", QJsonValue::Null},
                       {"UserFitnessWay", QJsonObject{{"Id", 500 + n},
                                                      {"StartDateTime", "2015-03-01T00:00:00"},
                                                      {"EndDateTime", "2015-03-21T00:00:00"},
                                                      {"FitnessWayId", 12},
                                                      {"UserId", 10086},
                                                      {"IsComplete", true},
                                                      {"LossWeight", 2.25},
                                                      {"Days", 21},
                                                      {"Summary", "坚持就是胜利"}}}};
}

// What the fake server's plan list does; read on its thread.
struct PlanServer
{
    std::atomic<int> plans{25}; // pages of ten: 10, 10, 5, then empty
    std::atomic<int> failuresLeft{0};
    std::atomic<int> slowPage{0}; // this page answers late

    // Page 1 skips the failure check, so a first load or a reload is not refused. With
    // failuresLeft at 1, the next later page sees 1 > 0 and is refused, and the one after sees 0
    // and succeeds. The counter goes on falling below zero, so a test must store a fresh value,
    // not add to the old one.
    zt::Reply answer(const zt::RecordedRequest &request)
    {
        const int page = request.queryValue("page").toInt();
        if (page > 1 && failuresLeft.fetch_sub(1) > 0)
            return zt::Reply::json(basescreen::refused({{"ErrorMessage", "服务器忙"}, {"ErrorType", 0}}));
        QJsonArray items;
        // With 25 plans, page 3 runs from 21 to min(30, 25) and gives five items. Page 4 would
        // start at 31, so the loop does not run and the reply is an empty array.
        for (int n = (page - 1) * kPageSize + 1; n <= std::min(page * kPageSize, plans.load()); ++n)
            items.append(plan(n));
        zt::Reply reply = zt::Reply::json(basescreen::ok(items));
        return page == slowPage ? reply.withDelay(400) : reply;
    }
};

// Reads the model and not the cells, so plans scrolled out of view are compared as well.
QStringList titles(const RenwuAllZhouqiViewController *screen)
{
    QStringList out;
    for (const Period &p : screen->list().dataList())
        out << p.title();
    return out;
}

// Both ends are included: titlesFrom(1, 20) is what two full pages give.
QStringList titlesFrom(int first, int last)
{
    QStringList out;
    for (int n = first; n <= last; ++n)
        out << QStringLiteral("计划%1").arg(n);
    return out;
}

bool networkIdle()
{
    return net::NetworkActivity::instance()->activeCount() == 0;
}

} // namespace

// The paged list as every list screen has it, driven through the plan
// history against the fake server, then what the history adds.
class PlanHistoryTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;
    std::shared_ptr<PlanServer> m_plans;

    // The screen becomes the second on the navigation stack, above the root. Its first page is
    // still on the way when this returns.
    RenwuAllZhouqiViewController *openHistory(basescreen::Stage &stage)
    {
        auto *screen = new RenwuAllZhouqiViewController;
        screen->setTitle(RenwuAllZhouqiViewController::kTitle);
        screen->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(screen, false);
        return screen;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_plans = std::make_shared<PlanServer>();
        m_server = zt::FakeServices::serve();
        // The handler captures this copy of the shared pointer and not the test object, so the
        // settings live as long as the route does.
        auto plans = m_plans;
        m_server->route("GET", kPath, [plans](const zt::RecordedRequest &r) { return plans->answer(r); });
    }
    void cleanup()
    {
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    // One long run through the states of the list: first page, next page, refused page, end of the
    // data, reload, and a late answer overtaken by a reload. Each part starts from the list and
    // the request count that the one before it left.
    void pagesLoadExtendRefreshAndRecover()
    {
        basescreen::Stage stage(new RootViewController);
        RenwuAllZhouqiViewController *screen = openHistory(stage);
        ui::TableView *table = screen->tableView();

        // First page: ten plans, "page" 1 as a query item.
        QTRY_COMPARE(titles(screen), titlesFrom(1, 10));
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"page", "1"}}));
        QCOMPARE(table->numberOfRowsInSection(0), 10);
        QVERIFY(!screen->noDataTipsView());
        zt::shoot(&stage.window, "plan_history");

        // A scroll that stops short of 20 points past the end asks nothing.
        table->setContentOffset(QPointF(0, table->contentSize().height() + 20 - table->bounds().height()));
        // The offset plus the table's height comes to the content height plus 20, so the limit
        // itself must not trigger a load.
        QCOMPARE(m_server->requestCount(kPath), 1);

        // Past it: page 2, once, however often the table scrolls meanwhile.
        m_server->hold();
        // The server holds its answers, so page 2 stays pending during the scrolls that follow.
        // Without the hold it could finish in between, and a further scroll would rightly ask for
        // page 3.
        scrollPastEnd(table);
        QVERIFY(m_server->waitForRequests(2));
        scrollPastEnd(table);
        table->setContentOffset(table->contentOffset() + QPointF(0, 5));
        QCOMPARE(m_server->requestCount(kPath), 2);
        QCOMPARE(m_server->lastRequest().queryValue("page"), QString("2"));
        m_server->release();
        QTRY_COMPARE(titles(screen), titlesFrom(1, 20));
        QCOMPARE(table->numberOfRowsInSection(0), 20);

        // A failed page shows its error and is asked for again next time.
        m_plans->failuresLeft = 1;
        scrollPastEnd(table);
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("服务器忙"));
        ui::AlertView::visibleAlerts().first()->dismissWithClickedButtonIndexAnimated(0, false);
        // The refused page 3 must not advance the page number, and loading must have ended.
        // Otherwise the next scroll would skip plans 21 to 25 or ask nothing.
        QCOMPARE(screen->list().currentPage(), 2);
        QVERIFY(!screen->list().isLoading());
        scrollPastEnd(table);
        QTRY_COMPARE(titles(screen), titlesFrom(1, 25));
        QCOMPARE(m_server->requests(kPath).last().queryValue("page"), QString("3"));

        // An empty page ends paging: further scrolls ask nothing.
        scrollPastEnd(table);
        QTRY_VERIFY(screen->list().isPageOver());
        // Taken once the empty page has been handled, as the base for the counts that follow.
        const int asked = m_server->requestCount(kPath);
        scrollPastEnd(table);
        QCOMPARE(m_server->requestCount(kPath), asked);
        QCOMPARE(titles(screen), titlesFrom(1, 25));
        QVERIFY(!screen->noDataTipsView());

        // Pulling down reloads page 1 and replaces the list; paging starts again.
        m_plans->plans = 12;
        // With 12 plans page 1 is still full, so the list must shrink from 25 titles to 10.
        // Appending instead of replacing would show.
        pullDown(table);
        QVERIFY(screen->list().isReloading());
        QCOMPARE(screen->list().refreshHeader()->state(), ui::RefreshState::Loading);
        QTRY_COMPARE(titles(screen), titlesFrom(1, 10));
        QCOMPARE(m_server->lastRequest().queryValue("page"), QString("1"));
        QVERIFY(!screen->list().isReloading());
        // The empty page had set this to true. If a reload left it so, the scroll below would not
        // ask for page 2.
        QVERIFY(!screen->list().isPageOver());
        QCOMPARE(screen->list().refreshHeader()->state(), ui::RefreshState::Normal);

        // A page asked for before a reload answers after it: it is dropped.
        m_plans->slowPage = 2;
        scrollPastEnd(table);
        // The reload was request asked + 1, so this waits until the slow page 2 has reached the
        // server, and the pull-down surely comes after it.
        QVERIFY(m_server->waitForRequests(asked + 2));
        pullDown(table);
        QTRY_COMPARE(m_server->requestCount(kPath), asked + 2);
        QTRY_VERIFY(!screen->list().isLoading());
        // The late answer may still be under way when the reload is done. Comparing before the
        // network is idle would pass even if plans 11 and 12 were appended afterwards.
        QTRY_VERIFY(networkIdle());
        QCOMPARE(titles(screen), titlesFrom(1, 10));
        QCOMPARE(screen->list().currentPage(), 1);
    }

    void emptyFirstPageShowsTheTip()
    {
        m_plans->plans = 0;
        basescreen::Stage stage(new RootViewController);
        RenwuAllZhouqiViewController *screen = openHistory(stage);
        QTRY_VERIFY(screen->noDataTipsView());
        // An empty first page shows the tip and ends paging at once. The pull-down below must work
        // in spite of that.
        QVERIFY(screen->list().isPageOver());
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 0);
        zt::shoot(&stage.window, "plan_history_empty");

        // Plans appear: a pull-down shows them and takes the tip away.
        m_plans->plans = 3;
        pullDown(screen->tableView());
        QTRY_COMPARE(titles(screen), titlesFrom(1, 3));
        QVERIFY(!screen->noDataTipsView());
    }

    void rowsShowThePlanAndOpenItsPage()
    {
        m_plans->plans = 3;
        basescreen::Stage stage(new RootViewController);
        RenwuAllZhouqiViewController *screen = openHistory(stage);
        QTRY_COMPARE(titles(screen), titlesFrom(1, 3));
        ui::TableView *table = screen->tableView();

        // Cards 10 points apart; the last row keeps 10 more below its card.
        QCOMPARE(table->rectForRowAtIndexPath({0, 0}).height(), 80.0);
        QCOMPARE(table->rectForRowAtIndexPath({0, 2}).height(), 90.0);

        // Row 1 is the second plan, so the title is 计划2, and the cell's tag equals the row index.
        ui::TableViewCell *cell = table->cellForRowAtIndexPath({0, 1});
        QVERIFY(cell);
        QCOMPARE(cell->tag(), 1);
        auto text = [cell](int tag) { return qobject_cast<ui::Label *>(cell->viewWithTag(tag))->text(); };
        QCOMPARE(text(PeriodTableViewCell::TitleTag), QString("计划2"));
        QCOMPARE(text(PeriodTableViewCell::LossWeightTag), QString("2.2")); // "%.1f" rounds 2.25 to even
        QCOMPARE(text(PeriodTableViewCell::UnitTag), QString("kg"));
        QCOMPARE(text(PeriodTableViewCell::DatesTag), QString("03月01日 - 03月21日"));
        QCOMPARE(text(PeriodTableViewCell::CaptionTag), QString("已减体重"));
        // The card starts 10 points down in its cell and is 70 high, which makes up the 80 points
        // of an ordinary row.
        QCOMPARE(cell->viewWithTag(PeriodTableViewCell::CardTag)->frame(), QRectF(0, 10, table->frame().width(), 70));

        // A tap opens the plan's page, which can send the list back to page 1.
        const QRectF row = table->rectForRowAtIndexPath({0, 1}).translated(-table->contentOffset());
        // The row's rectangle is in content coordinates. Taking off the scroll offset gives the
        // position inside the widget that the click needs.
        QTest::mouseClick(table, Qt::LeftButton, {}, row.center().toPoint());
        // The three are the root, the history and the plan's page.
        QTRY_COMPARE(stage.nav->viewControllers().size(), 3);
        auto *page = qobject_cast<RenwuZhouqiViewController *>(stage.nav->topViewController());
        QVERIFY(page);
        QCOMPARE(page->title(), QString("执行情况"));
        QCOMPARE(page->period().thisId(), 502);
        QVERIFY(page->hidesBottomBarWhenPushed());
        // The cast gives both sides the same pointer type and converts the screen to its delegate
        // interface, whose address may differ from the object's own.
        QCOMPARE(page->delegateReload(), static_cast<ReloadTheDataDelegate *>(screen));

        m_plans->plans = 2;
        // The reload is asked for through the delegate while the plan page covers the list. Going
        // from three plans to two makes its effect visible in the titles.
        QVERIFY(page->delegateReload()->reloadTheData(true));
        QTRY_COMPARE(titles(screen), titlesFrom(1, 2));
        // The plan page asks the same path for its days; the list's last ask is page 1.
        QList<zt::RecordedRequest> pages = m_server->requests(kPath);
        pages.removeIf([](const zt::RecordedRequest &r) { return !r.hasQueryItem("page"); });
        QCOMPARE(pages.last().queryValue("page"), QString("1"));
    }

    // Numbers may come as strings, a flag as 1 and a value as null, and the parser must still give
    // 77, 1.5, true and 0. The missing Image key reads as an empty string.
    void periodReadsLeniently()
    {
        const Period p = Period::initWithAttributes(QJsonObject{
            {"Title", "轻断食"},
            {"UserFitnessWay",
             QJsonObject{{"Id", "77"}, {"LossWeight", "1.5"}, {"IsComplete", 1}, {"Days", QJsonValue::Null}}}});
        QCOMPARE(p.title(), QString("轻断食"));
        QCOMPARE(p.thisId(), 77);
        QCOMPARE(p.lossWeight(), 1.5f);
        QVERIFY(p.isComplete());
        QCOMPARE(p.days(), 0);
        QCOMPARE(p.image(), QString());

        // No "UserFitnessWay" at all: an empty plan, not a failure.
        const Period bare = Period::initWithAttributes(QJsonObject{{"Title", "x"}});
        QCOMPARE(bare.thisId(), 0);
        QCOMPARE(bare.startDateTime(), QString());
    }
};

ZELVARA_TEST(PlanHistoryTest)

#include "tst_PlanHistory.moc"
