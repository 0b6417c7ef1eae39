// A user's space as a user meets it: the record asked by id or by name and
// the posts only after it, a record that fails (with and without an expired
// ticket), follow and unfollow behind the confirmation in the three follow
// states, the private-message button, the first row's height in each
// variant, and the pull-down ring and refresh.
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/SpaceHeaderView.h"
#include "circles/SpaceViewController.h"
#include "messages/MySixinDetailViewController.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/Label.h"

#include <QTest>

namespace {

// The tests open a user's space against a fake server that builds its replies at request time from
// m_record and m_posts. A test sets these two before it opens the page, or changes one midway to
// let the server's data move on. The screen loads in two steps, the record and then the posts, so
// the tests wait for the header, a button or the rows before they touch them. Alerts come from one
// shared list, read through alerts() and emptied in cleanup(). Outcomes are checked in the widgets
// and in the recorded requests.
const QString kRecordPath = QStringLiteral("/api/Mobile_ReadUserInfo");
const QString kPostsPath = QStringLiteral("/api/Mobile_WeiBo");
const QString kFansPath = QStringLiteral("/api/Mobile_Fans");
constexpr int kOwnId = 1024; // the logged-in user of the test stage
constexpr int kOtherId = 7;

using Items = QList<QPair<QString, QString>>;

// The state is 0 for not followed, 1 for followed and 2 for mutual. Without a plan the title and
// day are present as JSON null, not left out. The name depends on the id, so the own space and
// another user's can be told apart.
QJsonObject record(int id, int state, bool plan)
{
    return {{"Id", id},
            {"FansAndFollowState", state},
            {"UserFitnessWayTitle", plan ? QJsonValue("21天轻断食") : QJsonValue()},
            {"UserFitnessWayDay", plan ? QJsonValue("第12天") : QJsonValue()},
            {"UserFitnessWayImage", QJsonValue()},
            {"UserBase", QJsonObject{{"Id", id}, {"Username", id == kOwnId ? "我自己" : "小雨"}, {"Sex", "女"}}},
            {"DataCount", QJsonObject{{"Follow", 12}, {"Fans", 34}, {"Like", 56}, {"Level", 5}}},
            {"NewBodyParam", QJsonObject{{"Weight", 55.0}, {"Shengao", 158}, {"LossWeight", 2.5}}}};
}

QJsonObject post(int id, int userId)
{
    return {{"WeiBo", QJsonObject{{"Id", id},
                                  {"UserId", userId},
                                  {"Content", QStringLiteral("今天跳绳一千下，第%1条").arg(id)},
                                  {"Datetime", "2015-03-01T10:00:00"},
                                  {"UserBase", QJsonObject{{"Username", "小雨"}}}}}};
}

QList<ui::AlertView *> alerts()
{
    return ui::AlertView::visibleAlerts();
}

} // namespace

class SpaceTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;
    // What the fake server answers: the record and how many posts page 1 has.
    QJsonObject m_record;
    // Read again at each request for posts, so a new value takes effect with the next load and the
    // route need not be registered again.
    int m_posts = 2;

    // A userId of 0 together with a name makes the page ask for its record by name. With no name
    // given, the title falls back to the one record() uses for the other user.
    SpaceViewController *open(basescreen::Stage &stage, int userId, const QString &username = {})
    {
        auto *page = new SpaceViewController;
        page->setUserId(userId);
        page->setUsername(username);
        page->setTitle(username.isEmpty() ? QStringLiteral("小雨") : username);
        stage.nav->pushViewControllerAnimated(page, false);
        return page;
    }
    // Null while there is no header yet, and also on the own space, which has no such button.
    // Waiting for it to be non-null therefore waits for the header too.
    static ui::Button *followButton(SpaceViewController *page)
    {
        return page->headerView() ? page->headerView()->followButton() : nullptr;
    }
    // Asks the page for the height directly, so no laid-out cell is needed.
    static qreal firstRowHeight(SpaceViewController *page)
    {
        return page->tableViewHeightForRowAtIndexPath(page->tableView(), {0, 0});
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_record = record(kOtherId, 0, true);
        m_posts = 2;
        m_server = zt::FakeServices::serve();
        // The handler captures this and not a copy of the record, so a test may replace m_record
        // after init() and before it opens the page.
        m_server->route("GET", kRecordPath,
                        [this](const zt::RecordedRequest &) { return zt::Reply::json(basescreen::ok(m_record)); });
        m_server->route("GET", kPostsPath, [this](const zt::RecordedRequest &r) {
            // The page check is part of the loop condition: for a page other than 1 the loop never
            // runs and the list is empty, which gives the paging an end. The author's id is taken
            // from the current record, so the posts of the own space carry 1024.
            QJsonArray items;
            for (int i = 0; r.queryValue("page") == "1" && i < m_posts; ++i)
                items.append(post(100 + i, m_record.value("Id").toInt()));
            return zt::Reply::json(basescreen::ok(QJsonObject{{"WeiBos", items}}));
        });
        // Only unfollowing has a default reply. A test that follows someone registers its own POST
        // reply, since the state it returns matters there.
        m_server->json("DELETE", kFansPath, basescreen::ok(QJsonObject{}));
    }
    void cleanup()
    {
        // alerts() returns its list by value, so dismissing an alert cannot disturb this loop.
        for (ui::AlertView *alert : alerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    void theRecordComesFirstByIdOrByName_data()
    {
        QTest::addColumn<int>("userId");
        QTest::addColumn<QString>("username");
        QTest::addColumn<Items>("asked");
        QTest::newRow("by id") << kOtherId << QString() << Items{{"userId", "7"}};
        // The query must hold the name alone, without a userId of 0 beside it.
        QTest::newRow("by name") << 0 << QStringLiteral("小雨") << Items{{"username", "小雨"}};
    }
    void theRecordComesFirstByIdOrByName()
    {
        QFETCH(int, userId);
        QFETCH(QString, username);
        QFETCH(Items, asked);
        basescreen::Stage stage(new RootViewController);
        SpaceViewController *page = open(stage, userId, username);
        // The header takes the first row, so two posts make three rows. Once they are there, both
        // requests have been answered and the log can be read.
        QTRY_COMPARE(page->tableViewNumberOfRowsInSection(page->tableView(), 0), 3);
        const QList<zt::RecordedRequest> sent = m_server->requests();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).path, kRecordPath);
        QCOMPARE(sent.at(0).queryItems, asked);
        // The posts are asked by the record's id, also for a page opened by name.
        QCOMPARE(sent.at(1).path, kPostsPath);
        QCOMPARE(sent.at(1).queryItems, (Items{{"page", "1"}, {"type", "my"}, {"userId", "7"}}));
        // The page opened by name began with 0 and must have taken the id 7 from the record.
        QCOMPARE(page->userId(), kOtherId);
        QVERIFY(page->refreshHeader());
    }

    void aFailedRecordSaysWhyAndLeaves()
    {
        // Replaces the route from init(), so m_record plays no part in this test.
        m_server->json("GET", kRecordPath, basescreen::refused(QJsonObject{{"ErrorMessage", "该用户不存在。"}}));
        basescreen::Stage stage(new RootViewController);
        open(stage, 0, QStringLiteral("无此人"));
        QTRY_COMPARE(alerts().size(), 1);
        ui::AlertView *alert = alerts().first();
        QCOMPARE(alert->title(), QString("提示"));
        QCOMPARE(alert->message(), QString("该用户不存在。"));
        QCOMPARE(alert->tag(), SpaceViewController::kRecordFailedTag);
        QCOMPARE(m_server->requestCount(kPostsPath), 0);
        // Closing the alert takes the page off the stack, and only the root is left.
        alert->pressButtonAtIndex(0);
        QTRY_COMPARE(stage.nav->viewControllers().size(), 1);
    }

    void anExpiredTicketOffersTheLogIn()
    {
        // ErrorType 1 is what sets this apart from an ordinary refusal: the alert then carries the
        // root controller's log-in tag instead of kRecordFailedTag.
        m_server->json("GET", kRecordPath,
                       basescreen::refused(QJsonObject{{"ErrorMessage", "登录已过期"}, {"ErrorType", 1}}));
        basescreen::Stage stage(new RootViewController);
        open(stage, kOtherId);
        QTRY_COMPARE(alerts().size(), 1);
        QCOMPARE(alerts().first()->tag(), RootViewController::kLoginAlertTag);
        QCOMPARE(m_server->requestCount(kPostsPath), 0);
    }

    void followAndUnfollowInEachState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("shown");
        QTest::newRow("not followed") << 0 << QStringLiteral("加关注");
        QTest::newRow("followed") << 1 << QStringLiteral("已关注");
        QTest::newRow("mutual") << 2 << QStringLiteral("互相关注");
    }
    void followAndUnfollowInEachState()
    {
        QFETCH(int, state);
        QFETCH(QString, shown);
        m_record = record(kOtherId, state, true);
        // The other user already follows back: the server says mutual.
        m_server->json("POST", kFansPath, basescreen::ok(QJsonObject{{"FansAndFollowState", 2}}));
        basescreen::Stage stage(new RootViewController);
        SpaceViewController *page = open(stage, kOtherId);
        QTRY_VERIFY(followButton(page));
        QCOMPARE(followButton(page)->currentTitle(), shown);

        // Only the first row has someone to follow. It goes from 0 straight to 2, which shows that
        // the new title comes from the state in the reply and is not assumed to be 1. From here on
        // the three rows share one path, each starting from a followed user.
        if (state == 0) {
            followButton(page)->sendActionsForTouchUpInside();
            QTRY_COMPARE(followButton(page)->currentTitle(), QString("互相关注"));
            QCOMPARE(m_server->lastRequest().method, QByteArray("POST"));
            QCOMPARE(m_server->lastRequest().formItems, (Items{{"FriendUserId", "7"}}));
        }
        // Unfollowing asks first; "取消" sends nothing.
        const int asked = m_server->requestCount(kFansPath);
        // Follow and unfollow use the same path, so the count before the tap is 1 in the first row
        // and 0 in the others. That is why it is compared with the saved number and not with a
        // fixed one.
        followButton(page)->sendActionsForTouchUpInside();
        QCOMPARE(alerts().size(), 1);
        QCOMPARE(alerts().first()->title(), SpaceViewController::kUnfollowTitle);
        QCOMPARE(alerts().first()->tag(), SpaceViewController::kUnfollowConfirmTag);
        alerts().first()->pressButtonAtIndex(0);
        QCOMPARE(m_server->requestCount(kFansPath), asked);

        // The first question was closed by "取消", so the tap must raise a new one. Button 1
        // confirms it.
        followButton(page)->sendActionsForTouchUpInside();
        alerts().first()->pressButtonAtIndex(1);
        QTRY_COMPARE(followButton(page)->currentTitle(), QString("加关注"));
        QCOMPARE(m_server->lastRequest().method, QByteArray("DELETE"));
        // The id travels in the query here, while the follow request above sends it as a form
        // field.
        QCOMPARE(m_server->lastRequest().queryItems, (Items{{"FriendUserId", "7"}}));
        // The page's stored record must change along with the title, or the next tap would act on
        // the old state.
        QCOMPARE(page->userSpaceInfo()->fansAndFollowState(), 0);
        if (state == 1)
            zt::shoot(&stage.window, "space_other");
    }

    void aRefusedFollowKeepsTheButtonAndSaysWhy()
    {
        m_server->json("POST", kFansPath, basescreen::refused(QJsonObject{{"ErrorMessage", "关注太频繁"}}));
        basescreen::Stage stage(new RootViewController);
        SpaceViewController *page = open(stage, kOtherId);
        QTRY_VERIFY(followButton(page));
        followButton(page)->sendActionsForTouchUpInside();
        QTRY_COMPARE(alerts().size(), 1);
        QCOMPARE(alerts().first()->message(), QString("关注太频繁"));
        // After a refusal the state is still 0, so the button must go on offering to follow.
        QCOMPARE(followButton(page)->currentTitle(), QString("加关注"));
    }

    void privateMessagesOnlyToSomeoneFollowed()
    {
        // State 1 is a one-sided follow, which is already enough for a private message.
        m_server->json("POST", kFansPath, basescreen::ok(QJsonObject{{"FansAndFollowState", 1}}));
        basescreen::Stage stage(new RootViewController);
        SpaceViewController *page = open(stage, kOtherId);
        QTRY_VERIFY(followButton(page));
        // The record says 0 at this point, so the tap must end in an alert and not in a
        // conversation.
        page->headerView()->messageButton()->sendActionsForTouchUpInside();
        QTRY_COMPARE(alerts().size(), 1);
        QCOMPARE(alerts().first()->message(), SpaceViewController::kFollowFirst);
        alerts().first()->pressButtonAtIndex(0);

        followButton(page)->sendActionsForTouchUpInside();
        QTRY_COMPARE(followButton(page)->currentTitle(), QString("已关注"));
        page->headerView()->messageButton()->sendActionsForTouchUpInside();
        // The conversation is looked for at once, without a wait. The cast gives null if the space
        // is still on top.
        auto *talk = qobject_cast<MySixinDetailViewController *>(stage.nav->topViewController());
        QVERIFY(talk);
        // The user's id for both: the conversation screen finds the
        // conversation with her among the user's own.
        QCOMPARE(talk->privateMessageTopicId(), kOtherId);
        QCOMPARE(talk->friendUserId(), kOtherId);
        QCOMPARE(talk->title(), QString("小雨"));
    }

    void theFirstRowFitsTheVariant_data()
    {
        QTest::addColumn<int>("userId");
        QTest::addColumn<bool>("plan");
        QTest::addColumn<int>("posts");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<QString>("panelText");
        // The own space is 45 lower than another user's in both variants: 370 - 325 and 460 - 415.
        // Losing the plan and the posts together adds 90 in both. The rows change those two at
        // once, so they don't say how much each contributes.
        QTest::newRow("other, plan, posts") << kOtherId << true << 2 << 370.0 << QString();
        QTest::newRow("other, no plan, no posts")
            << kOtherId << false << 0 << 460.0 << QStringLiteral("该家伙很懒，还没写过点什么！～");
        QTest::newRow("own, plan, posts") << kOwnId << true << 2 << 325.0 << QString();
        QTest::newRow("own, no plan, no posts")
            << kOwnId << false << 0 << 415.0 << QStringLiteral("点击屏幕右上角的图标来说点什么吧！");
    }
    void theFirstRowFitsTheVariant()
    {
        QFETCH(int, userId);
        QFETCH(bool, plan);
        QFETCH(int, posts);
        QFETCH(qreal, height);
        QFETCH(QString, panelText);
        m_record = record(userId, 0, plan);
        m_posts = posts;
        basescreen::Stage stage(new RootViewController);
        SpaceViewController *page = open(stage, userId);
        QTRY_VERIFY(page->headerView());
        QCOMPARE(firstRowHeight(page), height);
        // The own space has no buttons but the write item.
        QCOMPARE(followButton(page) == nullptr, userId == kOwnId);
        // The panel must exist exactly when there are no posts, so both a missing and a
        // superfluous one fail.
        QCOMPARE(page->headerView()->noPostsPanel() != nullptr, posts == 0);
        if (page->headerView()->noPostsPanel()) {
            const auto labels = page->headerView()->noPostsPanel()->findChildren<ui::Label *>();
            // With a single label, first() is sure to be the text to compare.
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.first()->text(), panelText);
        }
        if (userId == kOwnId && plan)
            zt::shoot(&stage.window, "space_own");
    }

    void pullingShowsTheRingAndReloadsOnlyThePosts()
    {
        m_posts = 0;
        basescreen::Stage stage(new RootViewController);
        SpaceViewController *page = open(stage, kOtherId);
        // The panel shows that the first, empty load has ended. Only then is the height a fair
        // starting value for the last check.
        QTRY_VERIFY(page->headerView() && page->headerView()->noPostsPanel());
        const qreal emptyHeight = firstRowHeight(page);

        ui::TableView *table = page->tableView();
        table->beginDrag(QPointF(100, 100));
        table->setContentOffset(QPointF(0, -30));
        // A pull of 65 points fills the ring, so 30 points give 30 / 65, about 0.46.
        QCOMPARE(page->progressRing()->progress(), float(30.0 / 65.0));
        table->setContentOffset(QPointF(0, -80));
        // 80 / 65 would be about 1.23, so the value has to be capped at 1.
        QCOMPARE(page->progressRing()->progress(), 1.0f);

        // Posts have come meanwhile; letting go 65 points down reloads them.
        m_posts = 2;
        // The drag is brought back to exactly 65, the smallest pull that fills the ring, to show
        // that the limit itself counts.
        table->setContentOffset(QPointF(0, -65));
        table->endDrag();
        QVERIFY(page->isReloading());
        QTRY_COMPARE(page->posts().size(), 2);
        QVERIFY(!page->isReloading());
        // Still the one request from opening the page: the refresh does not ask for the record
        // again.
        QCOMPARE(m_server->requestCount(kRecordPath), 1);
        QVERIFY(!page->headerView()->noPostsPanel());
        // With posts in the list the panel goes, and the row must give back exactly its band, or a
        // gap would stay above the first post.
        QCOMPARE(firstRowHeight(page), emptyHeight - SpaceHeaderView::kNoPostsBand);
    }

    void theLossIsShownWithItsSign_data()
    {
        QTest::addColumn<float>("loss");
        QTest::addColumn<QString>("text");
        // The number is a loss, so the sign shown is the reverse: 2.5 lost reads "-2.5kg" and a
        // loss of -1.2 reads "+1.2kg". The f suffix is needed because QTest checks each value
        // against the type of its column.
        QTest::newRow("lost") << 2.5f << QStringLiteral("-2.5kg");
        QTest::newRow("gained") << -1.2f << QStringLiteral("+1.2kg");
        QTest::newRow("none") << 0.0f << QStringLiteral("0.0kg");
        // With one decimal, -0.04 becomes 0.0. The sign must follow the rounded value, or this
        // would read "+0.0kg".
        QTest::newRow("rounds to none") << -0.04f << QStringLiteral("0.0kg");
    }
    void theLossIsShownWithItsSign()
    {
        QFETCH(float, loss);
        QFETCH(QString, text);
        QCOMPARE(SpaceHeaderView::lossWeightText(loss), text);
    }
};

ZELVARA_TEST(SpaceTest)
#include "tst_Space.moc"
