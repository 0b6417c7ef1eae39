/*
 * Checks the goods checklist of a plan run against a fake HTTP server, then the parsing of a plan
 * record, which needs no screen. init() logs in and serves a fixed goods list for GET, while POST
 * and DELETE on the same path are answered by a Ticks object that the test shares with the route
 * handlers. A checklist test opens the screen through openChecklist(), waits for the list, presses
 * tick buttons and compares the recorded requests, the button's picture and the model. Answers
 * arrive asynchronously, so results that depend on them are polled with the QTRY macros.
 */
#include "Shots.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "plans/FindLastFitnessWay.h"
#include "plans/FitnessWayNeedGoodsViewController.h"
#include "plans/HomeRoutes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <QTest>

#include <atomic>
#include <memory>

namespace {

// The list and both kinds of change use one path, so requestCount(kGoodsPath) counts the opening
// GET together with any POST or DELETE.
const QString kGoodsPath = QStringLiteral("/api/Mobile_GoodsReady");

// MallGoodId is 900 above Id, so good 12 has 912 and a test can tell which of the two ids was read
// or sent. summary is a QJsonValue so that a null can be passed in place of a text.
QJsonObject good(int id, const QString &title, bool ready, const QJsonValue &summary = "一段说明")
{
    return {{"Id", id},
            {"Title", title},
            {"Summary", summary},
            {"Image", QJsonValue::Null},
            {"MallGoodId", 900 + id},
            {"IsReady", ready}};
}

// Two categories with goods between an empty one and one without the key.
QJsonObject goodsList()
{
    // Once the empty and the keyless category are dropped, 厨房 is section 0 and 运动 section 1. So
    // {0, 0} is good 11, {0, 1} is good 12 and {1, 0} is good 21.
    return {{"MallChannelId", 3},
            {"MallChannelGoodCategories",
             QJsonArray{
                 QJsonObject{{"Title", "厨房"},
                             {"MallChannelGoods", QJsonArray{good(11, "电子秤", true), good(12, "量杯", false)}}},
                 QJsonObject{{"Title", "空的"}, {"MallChannelGoods", QJsonArray()}}, QJsonObject{{"Title", "没有键"}},
                 QJsonObject{{"Title", "运动"},
                             {"MallChannelGoods", QJsonArray{good(21, "跳绳", false, QJsonValue::Null)}}}}}};
}

// The fake server's answers to the tick changes; read on its thread.
struct Ticks
{
    // Atomic because the test sets it on its own thread. It is read anew for each change request,
    // so a new value applies from the next answer on.
    std::atomic<bool> refuse{false};
    zt::Reply answer() const
    {
        return zt::Reply::json(refuse ? basescreen::refused({{"ErrorMessage", "保存失败"}, {"ErrorType", 0}})
                                      : basescreen::ok(QJsonValue::Null));
    }
};

ui::Image shownImage(ui::Button *button)
{
    return button->imageForState(ui::ControlState::Normal);
}

} // namespace

// The goods checklist of a plan run and the find-friend plan record.
class PlanGoodsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;
    // Owned jointly with the route handlers, so it stays alive for as long as a handler can still
    // run.
    std::shared_ptr<Ticks> m_ticks;

    // Opens the checklist for plan run 88, the id that the requests must carry as
    // userFitnessWayId. The static_cast is unchecked and relies on goodsChecklist() creating
    // exactly this class. The push is not animated, but the goods still arrive later, so callers
    // must wait before they touch a row.
    FitnessWayNeedGoodsViewController *openChecklist(basescreen::Stage &stage)
    {
        UserFitnessWay plan;
        plan.setUserFitnessWayId(88);
        plan.setFitnessWayTitle("21天轻断食-燃脂期");
        auto *screen = static_cast<FitnessWayNeedGoodsViewController *>(HomeRoutes::goodsChecklist(plan));
        screen->setTitle("所需物品");
        stage.nav->pushViewControllerAnimated(screen, false);
        return screen;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        // A new object per test, so a refusal set in one test does not carry over into the next.
        m_ticks = std::make_shared<Ticks>();
        m_server = zt::FakeServices::serve();
        m_server->json("GET", kGoodsPath, basescreen::ok(goodsList()));
        auto ticks = m_ticks;
        for (const char *method : {"POST", "DELETE"})
            m_server->route(method, kGoodsPath, [ticks](const zt::RecordedRequest &) { return ticks->answer(); });
    }
    void cleanup()
    {
        // aRefusedChangeLeavesTheBox ends with its alert still up. The tests count visible alerts,
        // so leftovers are closed here.
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
    }

    void theListKeepsOnlyCategoriesWithGoods()
    {
        basescreen::Stage stage(new RootViewController);
        FitnessWayNeedGoodsViewController *screen = openChecklist(stage);
        QTRY_COMPARE(screen->tableView()->numberOfSections(), 2);
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"userFitnessWayId", "88"}}));
        const FitnessWayGoods &goods = screen->fitnessWayGoods();
        QCOMPARE(goods.mallChannelId(), 3);
        QCOMPARE(goods.fitnessWayGoodsCategories().at(1).title(), QString("运动"));
        QCOMPARE(goods.fitnessWayGoodsCategories().at(0).goods().at(1).mallGoodId(), 912);
        // No summary: the measured 34 points plus 45.
        QCOMPARE(screen->tableView()->rectForRowAtIndexPath({1, 0}).height(), 79.0);
        // Good 11 was sent with IsReady true, so its box is ticked before any press.
        QCOMPARE(shownImage(screen->checkButtonAt({0, 0})).name(), QString("icon_select_yes"));
        zt::shoot(&stage.window, "goods_checklist");
    }

    // The request count shows when something is sent: 1 is the opening GET, 2 adds the POST and 3
    // the DELETE. Good 12 starts unticked and good 11 ticked, so one list covers both directions.
    void tickAsksThenPostsAndUntickDeletesAtOnce()
    {
        basescreen::Stage stage(new RootViewController);
        FitnessWayNeedGoodsViewController *screen = openChecklist(stage);
        QTRY_VERIFY(screen->checkButtonAt({0, 1}));

        // Not ready: the question first; "取消" sends nothing.
        screen->checkButtonAt({0, 1})->sendActionsForTouchUpInside();
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->title(), FitnessWayNeedGoodsViewController::kCheckQuestion);
        ui::AlertView::visibleAlerts().first()->pressButtonAtIndex(0);
        QTRY_VERIFY(ui::AlertView::visibleAlerts().isEmpty());
        QCOMPARE(m_server->requestCount(kGoodsPath), 1);

        screen->checkButtonAt({0, 1})->sendActionsForTouchUpInside();
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        ui::AlertView::visibleAlerts().first()->pressButtonAtIndex(1);
        QTRY_COMPARE(m_server->requestCount(kGoodsPath), 2);
        const zt::RecordedRequest post = m_server->lastRequest();
        QCOMPARE(post.method, QByteArray("POST"));
        QCOMPARE(post.formValue("userFitnessWayId"), QString("88"));
        // The id sent is the good's own Id 12, not its MallGoodId 912.
        QCOMPARE(post.formValue("mallChannelGoodId"), QString("12"));
        // The server counts a request on arrival, before the screen has handled the answer, so the
        // picture has to be polled.
        QTRY_COMPARE(shownImage(screen->checkButtonAt({0, 1})).name(), QString("icon_select_yes"));
        QVERIFY(screen->fitnessWayGoods().fitnessWayGoodsCategories().at(0).goods().at(1).isReady());

        // Ready: unticked at once with a DELETE.
        screen->checkButtonAt({0, 0})->sendActionsForTouchUpInside();
        QTRY_COMPARE(m_server->requestCount(kGoodsPath), 3);
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
        const zt::RecordedRequest del = m_server->lastRequest();
        QCOMPARE(del.method, QByteArray("DELETE"));
        // The DELETE carries the good's id in the query, where the POST had it in the form body.
        QCOMPARE(del.queryValue("mallChannelGoodId"), QString("11"));
        QTRY_COMPARE(shownImage(screen->checkButtonAt({0, 0})).name(), QString("icon_select_no"));
    }

    void aRefusedChangeLeavesTheBox()
    {
        // This affects POST and DELETE; the GET has its own fixed answer, so the list still loads.
        m_ticks->refuse = true;
        basescreen::Stage stage(new RootViewController);
        FitnessWayNeedGoodsViewController *screen = openChecklist(stage);
        QTRY_VERIFY(screen->checkButtonAt({0, 0}));
        screen->checkButtonAt({0, 0})->sendActionsForTouchUpInside();
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("保存失败"));
        // The alert shows that the refusal has been handled, so picture and model can be compared
        // without polling. Both must still say ready.
        QCOMPARE(shownImage(screen->checkButtonAt({0, 0})).name(), QString("icon_select_yes"));
        QVERIFY(screen->fitnessWayGoods().fitnessWayGoodsCategories().at(0).goods().at(0).isReady());
    }

    void findLastFitnessWayReadsItsOwnKeys()
    {
        // Id comes as the string "5" and must still read as 5. The two start keys differ only in
        // the case of one letter, so a reader using the wrong spelling would return "wrong case".
        const FindLastFitnessWay last
            = FindLastFitnessWay::initWithAttributes(QJsonObject{{"Id", "5"},
                                                                 {"Title", "轻断食"},
                                                                 {"LossWeight", 1.5},
                                                                 {"StartDatetime", "2015-03-01T00:00:00"},
                                                                 {"EndDatetime", "2015-03-21T00:00:00"},
                                                                 {"StartDateTime", "wrong case"},
                                                                 {"ThisDay", 4}});
        QCOMPARE(last.thisId(), 5);
        QCOMPARE(last.title(), QString("轻断食"));
        QCOMPARE(last.lossWeight(), 1.5f);
        QCOMPARE(last.startDatetime(), QString("2015-03-01T00:00:00"));
        QCOMPARE(last.endDatetime(), QString("2015-03-21T00:00:00"));
        QCOMPARE(last.thisDay(), 4);
        // An object without any keys gives an empty title, not a failure.
        QCOMPARE(FindLastFitnessWay::initWithAttributes({}).title(), QString());
    }
};

ZELVARA_TEST(PlanGoodsTest)

#include "tst_PlanGoods.moc"
