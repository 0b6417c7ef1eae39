// The fans and follows lists as a user meets them: the list type asked
// for, following a fan back, unfollowing behind the confirmation (the fans
// list keeps the row, the follows list drops it), and the one user-state
// refresh when asked for.
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/MyFansViewController.h"
#include "circles/MyFollowViewController.h"

#include "platform/ui/AlertView.h"

#include <QTest>

namespace {

// Drives the two list screens against a fake server: a test pushes a page, waits for its rows,
// taps row buttons, then reads the page's list and the requests the server recorded. Both screens
// load from one path and are told apart by the type in the query; follow and unfollow go to that
// same path as POST and DELETE. The server is built anew before each test, so request counts start
// from zero.
const QString kFansPath = QStringLiteral("/api/Mobile_Fans");
const QString kStatePath = QStringLiteral("/api/Mobile_ReadUserInfo");

// What a tap does depends on the list as well as on `state`: 1 is inert among the fans, yet can be
// unfollowed in the follows list.
QJsonObject row(int id, int state)
{
    return {{"UserId", id},
            {"State", state},
            {"UserBase", QJsonObject{{"Id", id}, {"Username", QStringLiteral("用户%1").arg(id)}}}};
}

// Null for no alert and also for several, so waiting on it waits for exactly one.
ui::AlertView *onlyAlert()
{
    return ui::AlertView::visibleAlerts().size() == 1 ? ui::AlertView::visibleAlerts().first() : nullptr;
}

} // namespace

class FansAndFollowsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

    // Null while the row has no cell of this type, so the tests wait on it before their first tap.
    FansAndFollowTableViewCell *cellAt(FansAndFollowListViewController *page, int r)
    {
        return qobject_cast<FansAndFollowTableViewCell *>(page->tableView()->cellForRowAtIndexPath({0, r}));
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        m_server->route("GET", kFansPath, [](const zt::RecordedRequest &r) {
            // Pages after the first are empty, so the lists stay at three fans or two follows.
            const QJsonArray rows = r.queryValue("page") != "1"      ? QJsonArray()
                                    : r.queryValue("type") == "fans" ? QJsonArray{row(5, 0), row(6, 2), row(7, 1)}
                                                                     : QJsonArray{row(8, 1), row(9, 2)};
            return zt::Reply::json(basescreen::ok(QJsonObject{{"Users", rows}}));
        });
        // Following answers with state 2, but the DELETE reply below carries no state: the 0 an
        // unfollowed fan ends with is not a value the server sent.
        m_server->json("POST", kFansPath, basescreen::ok(QJsonObject{{"FansAndFollowState", 2}}));
        m_server->json("DELETE", kFansPath, basescreen::ok(QJsonObject{}));
        m_server->json("GET", kStatePath, basescreen::ok(basescreen::userStateContent()));
    }
    void cleanup()
    {
        // Runs after a failed test too; an alert left open would be counted by the next test's
        // onlyAlert().
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    void fansAreFollowedBackAndUnfollowedAfterAsking()
    {
        basescreen::Stage stage(new RootViewController);
        auto *page = new MyFansViewController;
        page->setUpdateUserState(true);
        page->setTitle(QStringLiteral("粉丝"));
        stage.nav->pushViewControllerAnimated(page, false);
        QTRY_COMPARE(page->list().dataList().size(), 3);
        QCOMPARE(m_server->requests(kFansPath).first().queryValue("type"), QString("fans"));
        QCOMPARE(m_server->requests(kFansPath).first().queryValue("userId"), QString("1024"));
        // The page clears the flag itself, so the wait ends when the refresh has been dealt with
        // and its request can be counted.
        QTRY_VERIFY(!page->updateUserState());
        QCOMPARE(m_server->requestCount(kStatePath), 1);
        QTRY_VERIFY(cellAt(page, 2));
        zt::shoot(&stage.window, "fans_list");

        // A state-1 row does nothing; a state-0 row follows back at once.
        cellAt(page, 2)->fansButton()->sendActionsForTouchUpInside();
        QVERIFY(!onlyAlert());
        cellAt(page, 0)->fansButton()->sendActionsForTouchUpInside();
        QTRY_COMPARE(page->list().dataList().at(0).state(), 2);
        QCOMPARE(m_server->lastRequest().formItems, (QList<QPair<QString, QString>>{{"FriendUserId", "5"}}));

        // A mutual row asks first and keeps the row afterwards.
        cellAt(page, 1)->fansButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(onlyAlert());
        QCOMPARE(onlyAlert()->title(), QString("确定不再关注此人？"));
        onlyAlert()->pressButtonAtIndex(1);
        QTRY_COMPARE(page->list().dataList().at(1).state(), 0);
        // The DELETE carries the id in its query, where the POST above had it in the form.
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"FriendUserId", "6"}}));
        QCOMPARE(page->list().dataList().size(), 3);
        // Still the one refresh from opening the page: neither following nor unfollowing caused
        // another.
        QCOMPARE(m_server->requestCount(kStatePath), 1);
    }

    void unfollowingInTheFollowsListRemovesTheRow()
    {
        basescreen::Stage stage(new RootViewController);
        auto *page = new MyFollowViewController;
        stage.nav->pushViewControllerAnimated(page, false);
        QTRY_COMPARE(page->list().dataList().size(), 2);
        QCOMPARE(m_server->requests(kFansPath).first().queryValue("type"), QString("follow"));
        QTRY_VERIFY(cellAt(page, 0));
        cellAt(page, 0)->fansButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(onlyAlert());
        onlyAlert()->pressButtonAtIndex(1);
        QTRY_COMPARE(page->list().dataList().size(), 1);
        // User 8 stood in row 0, so 9 must be the one left.
        QCOMPARE(page->list().dataList().first().userId(), 9);
        QCOMPARE(m_server->requestCount(kStatePath), 0);
    }
};

ZELVARA_TEST(FansAndFollowsTest)
#include "tst_FansAndFollows.moc"
