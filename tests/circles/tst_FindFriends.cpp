// Find friends as a user meets it: each tab asked once and kept, the name
// search, and the follow button following and unfollowing at once.
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/FindFriendViewController.h"
#include "circles/SpaceViewController.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QTest>

namespace {

// Checks the find-friends page through its list, its follow buttons and the requests a fake server
// records. The server echoes the asked type or username back as a user's name, so the first name
// in the list tells which request filled it. Checks that wait (QTRY) stand where a reply has to
// arrive; plain ones follow a return to a tab already loaded, where the rows must be there at once
// and the request count must not move.
const QString kFindPath = QStringLiteral("/api/Mobile_FindFriend");
const QString kFansPath = QStringLiteral("/api/Mobile_Fans");

// `state` sets what the follow button offers and `loss` is in kilograms. The BMI is fixed at
// 21.26, which the row shows rounded to 21.3.
QJsonObject user(int id, const QString &name, int state, double loss)
{
    return {{"User", QJsonObject{{"UserBase", QJsonObject{{"Id", id}, {"Username", name}}},
                                 {"Bmi", 21.26},
                                 {"FansAndFollowState", state},
                                 {"NewBodyParam", QJsonObject{{"LossWeight", loss}}}}},
            {"LastFitnessWay", QJsonValue::Null}};
}

} // namespace

class FindFriendsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

    // Finds the button by its tag inside the row's cell, and gives null while the row has no cell.
    // It is looked up afresh for each use, so no pointer is held across a change of the list.
    static ui::Button *followButton(FindFriendViewController *page, int row)
    {
        ui::TableViewCell *cell = page->tableView()->cellForRowAtIndexPath({0, row});
        return cell ? qobject_cast<ui::Button *>(cell->viewWithTag(FindFriendViewController::kFollowButtonTag))
                    : nullptr;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        m_server->route("GET", kFindPath, [](const zt::RecordedRequest &r) {
            const QString type = r.queryValue("type");
            QJsonArray users;
            // A search yields one user. A tab yields two: the first has id 5 for "active" or 6 for
            // another type, the second is user 7, not yet followed, in either tab.
            if (r.hasQueryItem("username"))
                users = {user(9, r.queryValue("username"), 0, 0)};
            else
                users = {user(type == "active" ? 5 : 6, type, 1, 2.5), user(7, "共同", 0, 0)};
            return zt::Reply::json(basescreen::ok(QJsonObject{{"Users", users}}));
        });
        // The state after following comes from this reply: 2, the mutual one. The DELETE reply
        // below holds no state, and the button must still go back to offering a follow.
        m_server->json("POST", kFansPath, basescreen::ok(QJsonObject{{"FansAndFollowState", 2}}));
        m_server->json("DELETE", kFansPath, basescreen::ok(QJsonObject{}));
    }
    void cleanup()
    {
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    void eachTabIsAskedOnceAndFollowsChangeInPlace()
    {
        basescreen::Stage stage(new RootViewController);
        auto *page = new FindFriendViewController;
        page->setTitle(QStringLiteral("找朋友"));
        stage.nav->pushViewControllerAnimated(page, false);
        QTRY_COMPARE(page->dataList().size(), 2);
        QCOMPARE(m_server->lastRequest().queryItems,
                 (QList<QPair<QString, QString>>{{"page", "1"}, {"type", "active"}}));
        QTRY_VERIFY(followButton(page, 0));
        zt::shoot(&stage.window, "find_friends");

        // Following shows the mutual state the server gives.
        followButton(page, 1)->sendActionsForTouchUpInside();
        QTRY_COMPARE(followButton(page, 1)->currentTitle(), QString("互相关注"));
        QCOMPARE(m_server->lastRequest().formItems, (QList<QPair<QString, QString>>{{"FriendUserId", "7"}}));
        page->handleMenuButtonClickEvent(1);
        // The first name stays "active" or is missing until the second tab's reply is in; "weight"
        // is the type that tab asked for.
        QTRY_COMPARE(page->dataList().first().findUserInfo().userBase().username(), QString("weight"));

        // Back to the first tab: from the cache, no request.
        const int asked = m_server->requestCount(kFindPath);
        page->handleMenuButtonClickEvent(0);
        QCOMPARE(page->dataList().first().findUserInfo().userBase().username(), QString("active"));
        QCOMPARE(m_server->requestCount(kFindPath), asked);
        // The new state was written into the kept list, not just onto the button: 2 is still there
        // after going to the other tab and back.
        QCOMPARE(page->dataList().at(1).findUserInfo().fansAndFollowState(), 2);

        // Unfollowing goes at once, without asking.
        followButton(page, 1)->sendActionsForTouchUpInside();
        QTRY_COMPARE(followButton(page, 1)->currentTitle(), QString("加关注"));
        QCOMPARE(m_server->lastRequest().method, QByteArray("DELETE"));
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
    }

    // A row whose number is also the tag of a part of the row (the face is
    // 11, the name 12, the figures 13, the follow button 100) shows its
    // person like any other.
    void everyRowOfALongListShowsItsPerson()
    {
        QJsonArray many;
        // Row 100 has to exist, hence 101 users, with row numbers from 0 to 100.
        for (int i = 0; i < 101; ++i)
            many.append(user(100 + i, QStringLiteral("朋友%1").arg(i), 0, 1.0));
        // Takes the place of the answer set in init() for this test.
        m_server->json("GET", kFindPath, basescreen::ok(QJsonObject{{"Users", many}}));
        basescreen::Stage stage(new RootViewController);
        auto *page = new FindFriendViewController;
        stage.nav->pushViewControllerAnimated(page, false);
        QTRY_COMPARE(page->dataList().size(), 101);
        // Row 10 is the ordinary case for comparison; its number is none of the tags listed above.
        for (int row : {10, 11, 12, 13, 100}) {
            // The page is asked for the cell directly, so rows far down the list need no
            // scrolling.
            ui::TableViewCell *cell = page->tableViewCellForRowAtIndexPath(page->tableView(), {0, row});
            // A cell without a parent would belong to nobody and is deleted here; one with a
            // parent is left to it.
            const std::unique_ptr<ui::TableViewCell> made(cell->parent() ? nullptr : cell);
            QStringList texts;
            for (ui::Label *label : cell->contentView()->findChildren<ui::Label *>())
                texts << label->text();
            // The list is searched for a whole label text, so 朋友1 would not pass for 朋友10. On
            // failure the texts found are printed.
            QVERIFY2(texts.contains(QStringLiteral("朋友%1").arg(row)), qPrintable(texts.join(' ')));
            QVERIFY2(texts.contains(QStringLiteral("BMI 21.3 已减1.0公斤")), qPrintable(texts.join(' ')));
        }
    }

    void aNameSearchAsksByUsername()
    {
        basescreen::Stage stage(new RootViewController);
        auto *page = new FindFriendViewController;
        stage.nav->pushViewControllerAnimated(page, false);
        QTRY_COMPARE(page->dataList().size(), 2);
        page->searchBarTextDidBeginEditing(page->searchBar());
        // Starting to type clears the tab's rows at once, before any search is sent.
        QVERIFY(page->dataList().isEmpty());
        page->searchBar()->setText(QStringLiteral("小雨"));
        page->searchBarSearchButtonClicked(page->searchBar());
        QTRY_COMPARE(page->dataList().size(), 1);
        // The name is the whole query: neither page nor type goes with it.
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"username", "小雨"}}));
        page->tableViewDidSelectRowAtIndexPath(page->tableView(), {0, 0});
        // The root screen, the search page and the space opened from the row.
        QTRY_COMPARE(stage.nav->viewControllers().size(), 3);
        auto *space = qobject_cast<SpaceViewController *>(stage.nav->topViewController());
        QCOMPARE(space->username(), QString("小雨"));

        // Leaving the search shows the first tab from its cache.
        stage.nav->popViewControllerAnimated(false);
        const int asked = m_server->requestCount(kFindPath);
        page->searchBarCancelButtonClicked(page->searchBar());
        // Two rows again instead of the one found, without waiting for a reply.
        QCOMPARE(page->dataList().size(), 2);
        QCOMPARE(m_server->requestCount(kFindPath), asked);
    }
};

ZELVARA_TEST(FindFriendsTest)
#include "tst_FindFriends.moc"
