// The recommended topics page as a user meets it from the topic circle:
// the list, the subscribe switches and their requests, a refused change
// turning back, and the topic circle reloaded on return only after a change.
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/TopicClassViewController.h"
#include "circles/TopicViewController.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Switch.h"

#include <QTest>

#include <atomic>

namespace {

// Checks the path from a switch on the recommended topics page to the server and back to the topic
// circle under it. One GET path serves both screens, told apart by the query alone, and counting
// the circle's requests shows whether it was reloaded. Each test opens the page over the community
// tab, changes a switch or leaves it, then goes back. A change the server accepts sets backRefresh
// on the page, and that flag decides whether the circle is asked for again.
const QString kTopicPath = QStringLiteral("/api/Mobile_WeiBoTopic");

// One topic with its subscription flag, nested the way the reply nests it; the content is derived
// from the title.
QJsonObject state(int id, const QString &title, bool selected)
{
    return {{"WeiBoTopicCount", QJsonObject{{"Id", id}, {"Title", title}, {"Content", title + "的故事"}}},
            {"IsSelected", selected}};
}

QJsonObject group(const QString &title, const QJsonArray &states)
{
    return {{"WeiBoTopicCountTitle", title}, {"WeiBoTopicCounts", states}};
}

} // namespace

class RecommendedTopicsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;
    // Shared with the route handler, which keeps its own copy, so a test can switch between
    // refusing and accepting while the server runs.
    std::shared_ptr<std::atomic<bool>> m_refuse;

    // Counts GETs without any query item. The recommended page sends tuijian=True on the same
    // path, so its requests are left out.
    int circleRequests() const
    {
        int n = 0;
        for (const zt::RecordedRequest &r : m_server->requests())
            n += r.method == "GET" && r.path == kTopicPath && r.queryItems.isEmpty();
        return n;
    }

    // The community tab on its topic circle with the page pushed over it.
    TopicClassViewController *open(basescreen::Stage &stage)
    {
        // Needs a stage whose root is a TopicViewController.
        auto *tab = qobject_cast<TopicViewController *>(stage.nav->topViewController());
        tab->segmentAction(1);
        // Wrapped in a lambda because a failing QTRY_COMPARE does a plain return, which would not
        // compile in a function that returns a pointer. The wait makes sure that the circle's
        // first request is counted before the page opens, so a later count of 2 means a reload.
        [&] { QTRY_COMPARE(circleRequests(), 1); }();
        auto *page = new TopicClassViewController;
        page->setTitle(QStringLiteral("推荐话题"));
        // The tab is the one told on return, and so the one that reloads the circle.
        page->setDelegateReload(tab);
        stage.nav->pushViewControllerAnimated(page, false);
        return page;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        SaveData::setValueToSettingWithName(SaveData::kTipsBBSManage, QStringLiteral("ok"));
        m_refuse = std::make_shared<std::atomic<bool>>(false);
        m_server = zt::FakeServices::serve();
        m_server->json("GET", "/api/Mobile_WeiBo", basescreen::ok(QJsonObject{{"WeiBos", QJsonArray{}}}));
        // Topic 13 is subscribed in both answers, and 12 and 14 start unsubscribed. The replies do
        // not change after a POST or DELETE, so what the switches show later comes from the page.
        m_server->route("GET", kTopicPath, [](const zt::RecordedRequest &r) {
            const QJsonArray groups
                = r.queryValue("tuijian") == "True"
                      ? QJsonArray{group("饮食", {state(12, "早餐打卡", false), state(13, "晒晚餐", true)}),
                                   group("运动", {state(14, "跳绳", false)})}
                      : QJsonArray{group("我的话题", {state(13, "晒晚餐", true)})};
            return zt::Reply::json(basescreen::ok(QJsonObject{{"WeiBoTopicCounts", groups}}));
        });
        auto refuse = m_refuse;
        // Subscribing and unsubscribing share one handler; the method recorded with the request
        // tells them apart.
        for (const char *method : {"POST", "DELETE"})
            m_server->route(method, kTopicPath, [refuse](const zt::RecordedRequest &) {
                return zt::Reply::json(*refuse ? basescreen::refused({{"ErrorMessage", "订阅失败"}})
                                               : basescreen::ok(QJsonObject{}));
            });
    }
    void cleanup()
    {
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    void switchesSubscribeAndTheCircleReloadsOnReturn()
    {
        basescreen::Stage stage(new TopicViewController);
        TopicClassViewController *page = open(stage);
        QTRY_COMPARE(page->dataList().size(), 2);
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"tuijian", "True"}}));
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 2);
        QCOMPARE(page->tableView()->rectForRowAtIndexPath({0, 0}).height(), 70.0);
        // Topic 12 is off and topic 13 on, so both starting positions are covered.
        QVERIFY(!page->switchAt({0, 0})->isOn());
        QVERIFY(page->switchAt({0, 1})->isOn());
        zt::shoot(&stage.window, "circles_recommended_topics");

        // On: POST with the topic's id alone; off again: DELETE.
        QTest::mouseClick(page->switchAt({0, 0}), Qt::LeftButton);
        QTRY_COMPARE(m_server->lastRequest().method, QByteArray("POST"));
        QCOMPARE(m_server->lastRequest().formItems, (QList<QPair<QString, QString>>{{"weiBoTopicCountId", "12"}}));
        // Seeing the POST only proves that it was sent. The flag marks the accepted change, and
        // waiting for it lets the first request finish before the switch is moved back.
        QTRY_VERIFY(page->backRefresh());
        QTest::mouseClick(page->switchAt({0, 0}), Qt::LeftButton);
        QTRY_COMPARE(m_server->lastRequest().method, QByteArray("DELETE"));
        // For DELETE the id travels in the query, for POST in the form.
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"weiBoTopicCountId", "12"}}));

        // Back: the topic circle is asked for again.
        page->handleLeftItemClickEvent(nullptr);
        // The switch is back where it began, yet the circle is reloaded: accepted changes count,
        // not the net result.
        QTRY_COMPARE(circleRequests(), 2);
        QTRY_COMPARE(stage.nav->viewControllers().size(), 1);
    }

    void aRefusedChangeTurnsBack()
    {
        basescreen::Stage stage(new TopicViewController);
        TopicClassViewController *page = open(stage);
        QTRY_COMPARE(page->dataList().size(), 2);

        *m_refuse = true;
        // Section 1, row 0 is topic 14, which starts off, so this click tries to subscribe.
        QTest::mouseClick(page->switchAt({1, 0}), Qt::LeftButton);
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("订阅失败"));
        ui::AlertView::visibleAlerts().first()->dismissWithClickedButtonIndexAnimated(0, false);
        QTRY_VERIFY(!page->switchAt({1, 0})->isOn());
        // The stored state must turn back along with the switch, because it decides what the next
        // click asks for.
        QVERIFY(!page->dataList().at(1).weiBoTopicStates().at(0).isSelected());
        // A refused change is no change, so going back now would reload nothing.
        QVERIFY(!page->backRefresh());

        // The next move therefore subscribes again.
        *m_refuse = false;
        QTest::mouseClick(page->switchAt({1, 0}), Qt::LeftButton);
        QTRY_COMPARE(m_server->lastRequest().method, QByteArray("POST"));
        // The refused try was a POST as well, so it is this flag that tells the second one has
        // been accepted.
        QTRY_VERIFY(page->backRefresh());
        page->handleLeftItemClickEvent(nullptr);
        QTRY_COMPARE(circleRequests(), 2);
    }

    void draggingBackAfterAChangeReloadsTheCircle()
    {
        basescreen::Stage stage(new TopicViewController);
        TopicClassViewController *page = open(stage);
        QTRY_COMPARE(page->dataList().size(), 2);
        QTest::mouseClick(page->switchAt({1, 0}), Qt::LeftButton);
        QTRY_VERIFY(page->backRefresh());
        // Leaves by the drag gesture and not by the back button; the reload must not hang on the
        // button's handler.
        QVERIFY(stage.nav->performDragBack());
        QTRY_COMPARE(circleRequests(), 2);
        QTRY_COMPARE(stage.nav->viewControllers().size(), 1);
    }

    void leavingWithoutAChangeReloadsNothing()
    {
        basescreen::Stage stage(new TopicViewController);
        TopicClassViewController *page = open(stage);
        QTRY_COMPARE(page->dataList().size(), 2);
        // Selecting the row is not a way to subscribe: the switch must stay off.
        page->tableView()->delegate()->tableViewDidSelectRowAtIndexPath(page->tableView(), {0, 0});
        QVERIFY(!page->switchAt({0, 0})->isOn());
        page->handleLeftItemClickEvent(nullptr);
        // Waits for the page to be gone before counting, so a reload made on the way back would
        // show up in the count.
        QTRY_COMPARE(stage.nav->viewControllers().size(), 1);
        // The one request is the one that open() waited for.
        QCOMPARE(circleRequests(), 1);
    }
};

ZELVARA_TEST(RecommendedTopicsTest)

#include "tst_RecommendedTopics.moc"
