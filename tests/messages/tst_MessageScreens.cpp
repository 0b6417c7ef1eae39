// The message centre and a conversation as the user meets them, against the
// fake server: badges from the counters, a tap that drops the badge and
// opens the list with the refresh flag, bubbles anchored at the bottom, an
// older page held in place, sending once per tap, and the log-in alert.
#include "TestRegistry.h"
#include "WebText.h"
#include "app/tst_BaseScreenHelpers.h"

#include "messages/GuangboDetailViewController.h"
#include "messages/GuangboViewController.h"
#include "messages/MessageViewController.h"
#include "messages/MyAtViewController.h"
#include "messages/MySixinDetailViewController.h"
#include "messages/MySixinViewController.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Badge.h"
#include "platform/ui/Keyboard.h"
#include "platform/sys/Device.h"
#include "platform/ui/TableViewCell.h"

#include <QTest>

namespace {

// The same path serves reads and sends here, so requestCount(kPath) adds GETs and POSTs together.
// A check on the count has to allow for both.
const QString kPath = QStringLiteral("/api/Mobile_PrivateMessage");

// Returns a null string when the row has no cell, no badge or a badge without text. A null QString
// compares equal to an empty one, so an expected "" matches all three cases.
QString badgeOf(ui::TableView *table, int row)
{
    ui::TableViewCell *cell = table->cellForRowAtIndexPath({0, row});
    auto *badge = cell ? qobject_cast<ui::Badge *>(ui::View::viewWithTag(cell->contentView(), 1000)) : nullptr;
    return badge ? badge->badgeText() : QString();
}

// Message n of a conversation; odd ones are the user's own (1024).
QJsonObject message(int n)
{
    // The parity of n picks the sender, so a test chooses the side of the bubble by number:
    // message(40) comes from 10087, the friend id set on the screens below, and message(1) from
    // 1024.
    return {{"Id", n}, {"Content", QStringLiteral("消息%1").arg(n)}, {"SendUserId", n % 2 ? 1024 : 10087}};
}

} // namespace

// Each test builds its own Stage as a local, so the window and its controllers are gone before
// cleanup() drops the server that answered them. Replies arrive through the event loop, which is
// why their effects are awaited with QTRY_ macros, while a plain QCOMPARE reads what must already
// hold.
class MessageScreensTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;

    // Sends a real mouse click, so hit testing is covered too. Row rects are in content
    // coordinates and the click is in widget coordinates, hence the subtraction of the offset: a
    // row centred at y 100 is clicked at y 60 when the table is scrolled by 40. The row must be in
    // view.
    void tap(ui::TableView *table, int row)
    {
        const QRectF rect = table->rectForRowAtIndexPath({0, row}).translated(-table->contentOffset());
        QTest::mouseClick(table, Qt::LeftButton, {}, rect.center().toPoint());
    }

private slots:
    void init()
    {
        // The stage is reset before the login, because the reset also takes away the logged-in
        // user; loggedOutCentreOffersTheLogin relies on that.
        basescreen::resetStage();
        // private 3, circle mentions 1, reviews 0, likes 0, forum subjects 2, posts 0, reviews 1, system 12
        basescreen::logIn(basescreen::userStateContent({1, 0, 0, 2, 0, 1, 12, 3}));
        m_server = zt::FakeServices::serve();
    }
    void cleanup()
    {
        // A failed check leaves the test function early, and the expired-ticket case ends with its
        // alert still up. An alert left standing would be counted by the next test that expects
        // exactly one.
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    void centreShowsBadgesAndOpensListsWithTheRefreshFlag()
    {
        m_server->json("GET", "/api/Mobile_AtMe", basescreen::ok(QJsonObject{{"Notices", QJsonArray()}}));
        // The refreshed state zeroes the circle and forum counters and keeps system 12 and private
        // 3. After the reload the mentions badge must therefore stay empty while the private one
        // still reads 3.
        m_server->json("GET", "/api/Mobile_ReadUserInfo",
                       basescreen::ok(basescreen::userStateContent({0, 0, 0, 0, 0, 0, 12, 3})));
        SaveData::setAllTabbarNeedRefresh();
        auto *centre = new MessageViewController;
        basescreen::Stage stage(centre);
        ui::TableView *table = centre->tableView();
        // The eight rows include spacers: row 0 is 15 high, while row 1, an entry, is 44.
        QCOMPARE(table->numberOfRowsInSection(0), 8);
        // Row 1 shows the private counter and row 6 the system one. The 4 on row 3 fits the
        // nonzero circle and forum counters, 1 + 2 + 1, and an entry with nothing new has no badge
        // text rather than a "0".
        QCOMPARE((QStringList{badgeOf(table, 1), badgeOf(table, 3), badgeOf(table, 4), badgeOf(table, 6)}),
                 (QStringList{"3", "4", "", "12"}));
        QCOMPARE(table->rectForRowAtIndexPath({0, 0}).height(), 15.0);
        QCOMPARE(table->rectForRowAtIndexPath({0, 1}).height(), 44.0);
        QVERIFY(table->cellForRowAtIndexPath({0, 7})->contentView()->findChild<ui::View *>()->isHidden());
        zt::shoot(&stage.window, "message_centre");

        // A spacer does nothing; 提到我的 drops its badge and opens the list asked to refresh.
        tap(table, 2);
        QCOMPARE(stage.nav->viewControllers().size(), 1);
        tap(table, 3);
        // The stack grows from the centre alone to the centre and the list, so size 2 means one
        // push.
        QTRY_COMPARE(stage.nav->viewControllers().size(), 2);
        auto *mentions = qobject_cast<MyAtViewController *>(stage.nav->topViewController());
        QVERIFY(mentions);
        QCOMPARE(mentions->title(), QString("提到我的"));
        QVERIFY(mentions->hidesBottomBarWhenPushed());
        QCOMPARE(badgeOf(table, 3), QString());
        // The page arrives, the user state is refreshed once, the flag drops.
        QTRY_COMPARE(m_server->requestCount("/api/Mobile_ReadUserInfo"), 1);
        QTRY_VERIFY(!mentions->updateUserState());

        // Back on the tab: the menu is rebuilt from the refreshed counters.
        stage.nav->popViewControllerAnimated(false);
        // The table is asked from the centre again instead of reusing the pointer taken earlier,
        // since the menu has been rebuilt in between.
        QTRY_COMPARE(badgeOf(centre->tableView(), 1), QString("3"));
        QCOMPARE(badgeOf(centre->tableView(), 3), QString());

        // An entry without a badge opens its list without the flag.
        tap(centre->tableView(), 4);
        QTRY_COMPARE(stage.nav->viewControllers().size(), 2);
        // Row 4 had no badge in the first state or in the refreshed one, so nothing is new and the
        // flag stays off. The static_cast is unchecked and relies on this row opening a
        // MessageListViewController.
        QVERIFY(!static_cast<MessageListViewController *>(stage.nav->topViewController())->updateUserState());
    }

    void loggedOutCentreOffersTheLogin()
    {
        // init() has already logged in, so the stage is reset a second time. Without it, row 1
        // would show the private counter 3.
        basescreen::resetStage();
        SaveData::setAllTabbarNeedRefresh();
        auto *centre = new MessageViewController;
        basescreen::Stage stage(centre);
        QCOMPARE(badgeOf(centre->tableView(), 1), QString());
        tap(centre->tableView(), 1);
        // One turn of the event loop lets a queued push happen before the stack is checked; the
        // size must still be 1.
        QTest::qWait(0);
        QCOMPARE(stage.nav->viewControllers().size(), 1);
    }

    void conversationPagesHoldTheirPlaceAndSendOnce()
    {
        // Page 1: messages 40..21 newest first; page 2: 20..1; then nothing.
        m_server->route("GET", kPath, [](const zt::RecordedRequest &r) {
            const int page = r.queryValue("page").toInt();
            QJsonArray items;
            // Page 1 runs from 40 down to 21 and page 2 from 20 down to 1. Page 3 starts at 0 and
            // must yield nothing: max() stops it at 0, whereas the bare bound of -20 would let 0
            // to -19 through.
            for (int n = 40 - (page - 1) * 20; n > std::max(0, 40 - page * 20); --n)
                items.append(message(n));
            return zt::Reply::json(basescreen::ok(QJsonObject{{"PrivateMessagePosts", items}}));
        });
        // The 200 ms delay keeps the first send pending while the second tap and the further
        // typing happen. With an instant reply the double tap would prove less.
        m_server->route("POST", kPath, zt::Reply::json(basescreen::ok(QJsonValue::Null)).withDelay(200));
        basescreen::Stage stage(new RootViewController);
        auto *chat = new MySixinDetailViewController;
        chat->setPrivateMessageTopicId(7001);
        chat->setFriendUserId(10087);
        chat->setTitle("小雨");
        chat->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(chat, false);

        QTRY_COMPARE(chat->dataList().size(), 20);
        QCOMPARE(m_server->lastRequest().queryItems,
                 (QList<QPair<QString, QString>>{{"page", "1"}, {"privateMessageTopicId", "7001"}}));
        // The server sends the newest first and the screen keeps the oldest first, so the page 40
        // to 21 ends up as 21 to 40.
        QCOMPARE(chat->dataList().first().content(), QString("消息21"));
        QCOMPARE(chat->dataList().last().content(), QString("消息40"));
        ui::TableView *table = chat->tableView();
        // Anchored at the bottom.
        QCOMPARE(table->contentOffset().y(), table->contentSize().height() - table->bounds().height());
        zt::shoot(&stage.window, "conversation");

        // Own messages on the right in green, others on the left.
        ui::TableViewCell *last = table->cellForRowAtIndexPath({0, 19});
        QCOMPARE(last->reuseIdentifier(), QString("cellIdentifier")); // 40 is the friend's
        // Row 19 is message 40, an even number and so the friend's; its bubble starts at x 65, on
        // the left.
        QVERIFY(last->viewWithTag(MySixinDetailViewController::BubbleTag)->frame().x() == 65);

        // Pull past the top by 31: page 2 lands above, the top row stays put.
        table->setContentOffset(QPointF(0, 0));
        // Taken at offset 0, before the older page shifts the rows. It is the position of message
        // 21, the oldest one loaded so far.
        const QRectF firstRow = table->rectForRowAtIndexPath({0, 0});
        table->setContentOffset(QPointF(0, -31));
        QTRY_COMPARE(chat->dataList().size(), 40);
        QCOMPARE(chat->dataList().first().content(), QString("消息1"));
        // Twenty rows were put on top, so message 21 is now row 20. Its distance from the visible
        // top must be what it was during the pull, firstRow.y + 31; if the new rows add a height
        // H, the offset has to become H - 31.
        QCOMPARE(table->rectForRowAtIndexPath({0, 20}).y() - table->contentOffset().y(), firstRow.y() - (-31));
        // An empty page ends the pulls.
        table->setContentOffset(QPointF(0, -31));
        QTRY_VERIFY(chat->isPageOver());
        // The count is noted once the empty page 3 has been handled, so that a further request
        // shows up as a difference.
        const int asked = m_server->requestCount(kPath);
        // The table goes back to rest first, so that -40 is a new pull and not the rest of the
        // last one.
        table->setContentOffset(QPointF(0, 0));
        table->setContentOffset(QPointF(0, -40));
        QCOMPARE(m_server->requestCount(kPath), asked);

        // A double tap sends once; the bubble holds the text that was sent.
        chat->contentTextField()->setText("一起跳绳");
        chat->sendButton()->sendActionsForTouchUpInside();
        chat->sendButton()->sendActionsForTouchUpInside();
        chat->contentTextField()->setText("一起跳绳吧");
        // Page 1 and page 2 make 40 messages, and the sent one is the 41st. It joins the list
        // after the delayed reply, by which time the field already holds a longer text.
        QTRY_COMPARE(chat->dataList().size(), 41);
        QCOMPARE(m_server->requests(kPath).last().formItems,
                 (QList<QPair<QString, QString>>{{"Content", "一起跳绳"}, {"FriendUserId", "10087"}}));
        // One more request than before means that the second tap sent nothing and that the new
        // bubble came without reading the conversation again.
        QCOMPARE(m_server->requestCount(kPath), asked + 1);
        QCOMPARE(chat->dataList().last().content(), QString("一起跳绳"));
        QCOMPARE(chat->dataList().last().sendUserId(), 1024);
        QCOMPARE(chat->contentTextField()->text(), QString("一起跳绳吧")); // typed on meanwhile: kept
        // The cell can be created later than the entry in dataList(), so it is waited for before
        // its identifier is read. Row 40 is the 41st message.
        QTRY_VERIFY(table->cellForRowAtIndexPath({0, 40}));
        QCOMPARE(table->cellForRowAtIndexPath({0, 40})->reuseIdentifier(), QString("cellMyIdentifier"));

        // An empty field sends nothing; an expired ticket offers the login.
        chat->contentTextField()->setText(QString());
        // No request is expected here, so there is nothing to wait for; the list size checked at
        // the end would also show a bubble added by mistake.
        chat->handleSendButtonClickEvent();
        // From here on the POST is refused. ErrorType 1 leads to the log-in alert, recognised by
        // its tag.
        m_server->json("POST", kPath, basescreen::refused({{"ErrorMessage", "登录已失效"}, {"ErrorType", 1}}));
        chat->contentTextField()->setText("在吗");
        chat->handleSendButtonClickEvent();
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->tag(), RootViewController::kLoginAlertTag);
        // After a refusal the text stays in the field, so the user can send it again once logged
        // in, and no bubble is added.
        QCOMPARE(chat->contentTextField()->text(), QString("在吗"));
        QCOMPARE(chat->dataList().size(), 41);
    }

    void aFailedOlderPageCanBePulledAgain()
    {
        int calls = 0;
        m_server->route("GET", kPath, [&calls](const zt::RecordedRequest &r) {
            ++calls;
            // Call 1 loads page 1, call 2 is the first try for page 2 and fails, and call 3 asks
            // for page 2 again and succeeds.
            if (r.queryValue("page") == "2" && calls == 2)
                return zt::Reply::html("<h1>busy</h1>", 500);
            QJsonArray items;
            // Fifteen messages are fewer than the twenty per page of the test above, and page 2 is
            // still asked for: a short page does not end the paging. The ids are 100 to 114 and
            // 200 to 214, so the pages do not overlap.
            for (int n = 0; n < 15; ++n)
                items.append(message(100 * r.queryValue("page").toInt() + n));
            return zt::Reply::json(basescreen::ok(QJsonObject{{"PrivateMessagePosts", items}}));
        });
        basescreen::Stage stage(new RootViewController);
        auto *chat = new MySixinDetailViewController;
        chat->setPrivateMessageTopicId(7001);
        chat->setFriendUserId(10087);
        stage.nav->pushViewControllerAnimated(chat, false);
        QTRY_COMPARE(chat->dataList().size(), 15);
        chat->tableView()->setContentOffset(QPointF(0, -31));
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        ui::AlertView::visibleAlerts().first()->dismissWithClickedButtonIndexAnimated(0, false);
        // A loading state left on after the failure would block the second pull.
        QVERIFY(!chat->isLoading());
        chat->tableView()->setContentOffset(QPointF(0, 0));
        chat->tableView()->setContentOffset(QPointF(0, -31));
        QTRY_COMPARE(chat->dataList().size(), 30);
        // The failure must not advance the page number; otherwise the second pull would ask for
        // page 3 and leave a gap.
        QCOMPARE(m_server->lastRequest().queryValue("page"), QString("2"));
    }

    // The input bar makes room for an on-screen keyboard only where there is
    // one: on a desktop it stays put while the user types.
    void theInputBarFollowsTheKeyboardOnlyWhereThereIsOne_data()
    {
        QTest::addColumn<bool>("onScreenKeyboard");
        QTest::newRow("desktop, no on-screen keyboard") << false;
        QTest::newRow("phone, emulated keyboard") << true;
    }
    void theInputBarFollowsTheKeyboardOnlyWhereThereIsOne()
    {
        QFETCH(bool, onScreenKeyboard);
        sys::DeviceProfile profile;
        profile.onScreenKeyboard = onScreenKeyboard;
        // The profile is set before the stage and the conversation are built, so the screen knows
        // it from the start.
        sys::Device::setProfile(profile);
        m_server->route("GET", kPath, zt::Reply::json(basescreen::ok(QJsonObject{{"PrivateMessagePosts", QJsonArray{message(1)}}})));
        basescreen::Stage stage(new RootViewController);
        auto *chat = new MySixinDetailViewController;
        chat->setPrivateMessageTopicId(7001);
        chat->setFriendUserId(10087);
        chat->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(chat, false);
        QTRY_COMPARE(chat->dataList().size(), 1);
        // Measured after the message has loaded, when the bar has its final place; both later
        // checks are relative to it.
        const qreal resting = chat->menuView()->frame().y();

        QVERIFY(chat->contentTextField()->becomeFirstResponder());
        QTest::keyClicks(chat->contentTextField(), "hello");
        // y grows downwards, so making room for the keyboard means subtracting its height. The
        // text must arrive in both cases, as the keys are real ones.
        const qreal expected = onScreenKeyboard ? resting - ui::Keyboard::kPhoneHeight : resting;
        QTRY_COMPARE(chat->menuView()->frame().y(), expected);
        QCOMPARE(chat->contentTextField()->text(), QStringLiteral("hello"));
        chat->contentTextField()->resignFirstResponder();
        QTRY_COMPARE(chat->menuView()->frame().y(), resting);
    }

    void openedFromASpaceTheConversationIsLookedUpByFriend()
    {
        // One path answers two questions. Without privateMessageTopicId it lists the topics; with
        // it, it returns the posts, and only topic 7001 has one. The friend's topic comes second
        // in the list, so picking the first one, 7002, would leave the conversation empty.
        m_server->route("GET", kPath, [](const zt::RecordedRequest &r) {
            if (!r.hasQueryItem("privateMessageTopicId"))
                return zt::Reply::json(basescreen::ok(QJsonObject{
                    {"PrivateMessageTopics", r.queryValue("page") == "1"
                                                 ? QJsonArray{QJsonObject{{"Id", 7002}, {"FriendUserId", 20417}},
                                                              QJsonObject{{"Id", 7001}, {"FriendUserId", 10087}}}
                                                 : QJsonArray()}}));
            return zt::Reply::json(basescreen::ok(QJsonObject{
                {"PrivateMessagePosts", r.queryValue("privateMessageTopicId") == "7001" && r.queryValue("page") == "1"
                                            ? QJsonArray{message(2)}
                                            : QJsonArray()}}));
        });
        basescreen::Stage stage(new RootViewController);
        auto *chat = new MySixinDetailViewController;
        chat->setPrivateMessageTopicId(10087); // the space gives the user's id for both
        chat->setFriendUserId(10087);
        stage.nav->pushViewControllerAnimated(chat, false);
        QTRY_COMPARE(chat->dataList().size(), 1);
        // The id found by the lookup replaces the one given by the caller, so later requests use
        // 7001 instead of 10087.
        QCOMPARE(chat->privateMessageTopicId(), 7001);
        QCOMPARE(m_server->lastRequest().queryValue("privateMessageTopicId"), QString("7001"));
    }

    void broadcastRowsAndTheirPage()
    {
        m_server->route("GET", "/api/Mobile_SystemMessage", [](const zt::RecordedRequest &r) {
            // The id in the query separates the page of one broadcast from the list. The page's
            // HTML carries a script that would write 坏 if it ran.
            if (r.hasQueryItem("systemMessageId"))
                return zt::Reply::json(basescreen::ok(QJsonObject{
                    {"Id", 501},
                    {"Content",
                     "<h2>夏日</h2><script>document.write('坏')</script><a href=\"javascript:x()\">链接</a>"}}));
            return zt::Reply::json(basescreen::ok(
                QJsonObject{{"SystemMessages", r.queryValue("page") == "1"
                                                   ? QJsonArray{QJsonObject{{"Id", 501}, {"Summary", "夏日轻盈计划"}},
                                                                QJsonObject{{"Id", 502}, {"Summary", "新版本"}}}
                                                   : QJsonArray()}}));
        });
        basescreen::Stage stage(new RootViewController);
        auto *list = new GuangboViewController;
        stage.nav->pushViewControllerAnimated(list, false);
        QTRY_COMPARE(list->list().dataList().size(), 2);
        // The second row is 15 higher than the first, 270 against 255.
        QCOMPARE(list->tableView()->rectForRowAtIndexPath({0, 0}).height(), 255.0);
        QCOMPARE(list->tableView()->rectForRowAtIndexPath({0, 1}).height(), 270.0);
        zt::shoot(&stage.window, "broadcasts");
        tap(list->tableView(), 0);
        QTRY_COMPARE(stage.nav->viewControllers().size(), 3);
        auto *detail = qobject_cast<GuangboDetailViewController *>(stage.nav->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->title(), QString("内容"));
        QTRY_VERIFY(detail->webView());
        // The page renders asynchronously and its text must be there before the next check,
        // because a page still blank would not contain 坏 either.
        QTRY_VERIFY_WITH_TIMEOUT(zt::webTextContains(detail->webView(), "夏日"), zt::kWebWaitMs);
        // The server's HTML runs no script.
        QVERIFY(!zt::webText(detail->webView()).contains("坏"));
        QVERIFY(!ui::WebView::isAllowedScheme(QUrl("javascript:x()")));
    }
};

ZELVARA_TEST(MessageScreensTest)

#include "tst_MessageScreens.moc"
