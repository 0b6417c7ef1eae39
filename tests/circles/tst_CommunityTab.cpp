/*
 * Drives the community tab and its post cards against a fake HTTP server, checking what the
 * screens show and what they send. Before each test, init logs in, clears the stored tip flag and
 * installs the routes; cleanup takes down alerts and server. Routes and tests share one
 * FeedServer, so a test can change the answers while the screen is live. Screen tests open the tab
 * with openTab and wait for replies with the QTRY macros, while card and link tests call the views
 * directly. The long tests build on the state of their earlier steps, so the order inside them
 * matters.
 */
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/QuanziTableViewCell.h"
#include "circles/QuanziViewController.h"
#include "circles/TopicTableViewCell.h"
#include "circles/TopicClassViewController.h"
#include "circles/TopicViewController.h"

#include "app/util/Function.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"

#include "Pixels.h"
#include "platform/ui/SegmentedControl.h"

#include <QTest>

#include <atomic>

namespace {

const QString kFeedPath = QStringLiteral("/api/Mobile_WeiBo");
const QString kTopicPath = QStringLiteral("/api/Mobile_WeiBoTopic");

// Builds one feed item as the server sends it. The counts are set above the entries carried: with
// likes = 2 the item holds two likes but counts 5, and with reviews = 5 it holds five but counts
// 9. The card tests rely on this gap for the " ..." ending and the more-line.
QJsonObject post(int id, int photos, const QString &text, int likes = 0, int reviews = 0, int userId = 7)
{
    QJsonArray images, likeList, reviewList;
    for (int i = 0; i < photos; ++i)
        images.append(QJsonObject{{"Id", i + 1}, {"SmallImage", ""}});
    for (int i = 0; i < likes; ++i)
        likeList.append(
            QJsonObject{{"Id", i + 1}, {"UserBase", QJsonObject{{"Username", QStringLiteral("粉丝%1").arg(i)}}}});
    for (int i = 0; i < reviews; ++i)
        reviewList.append(QJsonObject{{"Id", i + 1},
                                      {"Content", "加油哦，一起坚持！"},
                                      {"UserBase", QJsonObject{{"Username", QStringLiteral("路人%1").arg(i)}}}});
    // The day is 1 + id % 9, which stays within 1 to 9, so the literal "0" before it gives a valid
    // two-digit day. Post 1 is dated 2015-03-02 and post 4 is dated 2015-03-05.
    const QJsonObject flat{{"Id", id},
                           {"UserId", userId},
                           {"Content", text},
                           {"Like", likes + 3},
                           {"Reviews", reviews + 4},
                           {"Datetime", QStringLiteral("2015-03-0%1T10:00:00").arg(1 + id % 9)},
                           {"From", 1},
                           {"UserBase", QJsonObject{{"Username", "小雨"}, {"Sex", "女"}}},
                           {"DataCount", QJsonObject{{"Level", 3}}},
                           {"NewBodyParam", QJsonObject{{"Weight", 50}, {"Shengao", 160}}},
                           {"Images", images}};
    // "Reviews" exists twice: as a number inside "WeiBo" and as the list of carried entries beside
    // it. Replacing the outer one leaves the count as it was.
    return {{"WeiBo", flat}, {"IsLike", false}, {"Likes", likeList}, {"Reviews", reviewList}};
}

// The feed server: pages of three posts until `posts` run out.
struct FeedServer
{
    // Atomic because the route handlers read these fields while a test may write them, which stays
    // free of a data race even if the handlers run on another thread.
    std::atomic<int> posts{5};
    std::atomic<bool> refuseLike{false};

    zt::Reply page(const zt::RecordedRequest &r)
    {
        const int page = r.queryValue("page").toInt();
        QJsonArray items;
        // Page 1 gives posts 1 to 3, page 2 gives 4 and 5 because the upper bound is min(6, 5),
        // and page 3 would start at 7 and give an empty list. Photos, likes and reviews vary with
        // n; post 2, for example, has two photos, two likes and no reviews. Only post 1 belongs to
        // user 1024, the one logged in, so only its menu is the owner's.
        for (int n = (page - 1) * 3 + 1; n <= std::min(page * 3, posts.load()); ++n)
            items.append(post(n, n % 4, QStringLiteral("第%1条 @小美 一起来 #打卡# http://example.com/a").arg(n), n % 3,
                              n % 2 ? 2 : 0, n == 1 ? 1024 : 7));
        return zt::Reply::json(basescreen::ok(QJsonObject{{"WeiBos", items}}));
    }
};

// Keeps the list's order and any duplicates, so one comparison shows wrong order, repeated posts
// and lost posts alike.
QList<int> ids(const PagedList<Quanzi> &list)
{
    QList<int> out;
    for (const Quanzi &q : list.dataList())
        out << q.thisId();
    return out;
}

} // namespace

// The community tab as a user meets it: the feed, the actions on a post,
// the topic circle and its first-use tip; and the card's measured heights.
class CommunityTabTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;
    std::shared_ptr<FeedServer> m_feed;

    // The stage must have been built with a TopicViewController on top; with another controller
    // the cast gives null and the next line would dereference it.
    TopicViewController *openTab(basescreen::Stage &stage)
    {
        auto *tab = qobject_cast<TopicViewController *>(stage.nav->topViewController());
        tab->setTitle(QStringLiteral("交流"));
        return tab;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        // Tests that close the tip store "ok" under this key. Without the removal the tip would
        // not come up again in a later test that waits for it.
        SaveData::removeValueFromSettingWithName(SaveData::kTipsBBSManage);
        m_feed = std::make_shared<FeedServer>();
        m_server = zt::FakeServices::serve();
        // The handlers capture this copy of the pointer rather than the test object, so the feed
        // state lives as long as any route that reads it.
        auto feed = m_feed;
        m_server->route("GET", kFeedPath, [feed](const zt::RecordedRequest &r) { return feed->page(r); });
        m_server->route("POST", "/api/Mobile_WeiBoLike", [feed](const zt::RecordedRequest &) {
            // The flag is read for each request, so setting it in the middle of a test changes the
            // next like without a new route.
            return zt::Reply::json(feed->refuseLike ? basescreen::refused({{"ErrorMessage", "点赞失败"}})
                                                    : basescreen::ok(QJsonObject{}));
        });
        // The delete is only acknowledged: the feed server goes on listing the post, and a reload
        // would bring it back.
        m_server->json("DELETE", kFeedPath, basescreen::ok(QJsonObject{}));
        // One group with two topics, so index path {0, 1} is topic 13, "晒美食".
        m_server->json(
            "GET", kTopicPath,
            basescreen::ok(QJsonObject{
                {"WeiBoTopicCounts",
                 QJsonArray{QJsonObject{
                     {"WeiBoTopicCountTitle", "我的话题"},
                     {"WeiBoTopicCounts",
                      QJsonArray{QJsonObject{{"WeiBoTopicCount",
                                              QJsonObject{{"Id", 12}, {"Title", "打卡"}, {"Content", "每天一练"}}}},
                                 QJsonObject{
                                     {"WeiBoTopicCount",
                                      QJsonObject{{"Id", 13}, {"Title", "晒美食"}, {"Content", "低卡也好吃"}}}}}}}}}}));
        SaveData::setAllTabbarNeedRefresh();
    }
    // Qt Test runs this after a failed test as well, so an alert left open does not count towards
    // the next test's visibleAlerts. The dismissal is not animated, so there is no animation to
    // wait for.
    void cleanup()
    {
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    // The photo counts take in the three height formulas checked below: none, a single large
    // picture, and a grid of two or three rows.
    void cardHeightsFollowThePost_data()
    {
        QTest::addColumn<int>("photos");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("likes");
        QTest::addColumn<int>("reviews");
        QTest::newRow("no text") << 0 << "" << 0 << 0;
        QTest::newRow("long text") << 0 << QString("很长的一段话，").repeated(60) << 0 << 0;
        QTest::newRow("one photo") << 1 << "一张" << 0 << 0;
        QTest::newRow("four photos") << 4 << "四张" << 2 << 0;
        QTest::newRow("nine photos, reviews") << 9 << "九张" << 2 << 5;
    }
    void cardHeightsFollowThePost()
    {
        QFETCH(int, photos);
        QFETCH(QString, text);
        QFETCH(int, likes);
        QFETCH(int, reviews);
        const Quanzi q = Quanzi::initWithAttributes(post(1, photos, text, likes, reviews));
        QuanziTableViewCell cell;
        cell.setQuanzi(q);
        const qreal height = QuanziTableViewCell::heightForCellWithPost(q);
        // The card ends where the bar ends: layout and row height agree.
        QCOMPARE(cell.menuView()->frame().bottom(), cell.rootView()->frame().height());
        // The row is 10 higher than the card drawn in it; an empty post has a row of 130 and a
        // card of 120.
        QCOMPARE(cell.rootView()->frame().height(), height - 10);
        QVERIFY(QuanziTableViewCell::heightForContent(q) <= QuanziTableViewCell::kContentMaxHeight);
        // A single photo has its own height of 150. From two on, the grid has rows of three: the
        // first takes 70 and each further one adds 74, with integer division giving the extra
        // rows. Four photos give 70 + 74 * 1 = 144 and nine give 70 + 74 * 2 = 218.
        QCOMPARE(QuanziTableViewCell::heightMjPhotoListView(photos),
                 qreal(photos == 0   ? 0
                       : photos == 1 ? 150
                                     : 70 + 74 * ((photos - 1) / 3)));
        if (text.isEmpty() && photos == 0)
            QCOMPARE(height, 130.0);
        // Likes carried fewer than counted end with " ..."; more reviews than carried add the more-line.
        if (likes > 0)
            QVERIFY(QuanziTableViewCell::likesText(q).endsWith(" ..."));
        // The row with reviews carries five and counts nine, so the third label is in use and the
        // more-line is needed too. The cell is in no shown window, so isVisibleTo asks whether the
        // line would show if its parent did.
        if (reviews > 0) {
            QVERIFY(!cell.reviewLabel(2)->isHidden());
            QVERIFY(
                cell.reviewView()->viewWithTag(QuanziTableViewCell::kMoreReviewTag)->isVisibleTo(cell.reviewView()));
        }
    }

    // The likes and review lines are drawn at the width they are measured
    // at, the box 20 narrower than the card: a line near the edge of one
    // width is never measured as one line and drawn as two.
    void likesAndReviewsAreDrawnAtTheirMeasuredWidth()
    {
        const qreal width = Function::getScreenWidth();
        // Each round makes the review one narrow letter longer, from none to 59, so the text's
        // width creeps past the wrapping edge. If drawing and measuring used different widths,
        // some length in between would be one line in one and two lines in the other.
        for (int k = 0; k < 60; ++k) {
            QJsonObject attributes = post(1, 0, "正文", 1, 0);
            const QString review = QStringLiteral("一起坚持") + QString(k, QLatin1Char('a'));
            // Only the carried list is replaced; the count inside "WeiBo" stays at 4.
            attributes["Reviews"] = QJsonArray{QJsonObject{
                {"Id", 1}, {"Content", review}, {"UserBase", QJsonObject{{"Username", "路人"}}}}};
            const Quanzi q = Quanzi::initWithAttributes(attributes);
            QuanziTableViewCell cell;
            cell.setQuanzi(q);
            // The box is 20 narrower than the screen and its lines another 20: on a screen 320
            // wide that is 300 and 280.
            QCOMPARE(cell.likeAndReviewView()->frame().width(), width - 20);
            EmojiLabel *line = cell.reviewLabel(0);
            QCOMPARE(line->frame().width(), width - 40);
            QCOMPARE(cell.likeLabel()->frame().width(), width - 40);
            const QString text = QuanziTableViewCell::reviewText(q.weiboReviews().first());
            // The height is measured anew at the width the label really has, so the check holds
            // whatever the screen width is. The message names the text that failed.
            QVERIFY2(line->frame().height() == QuanziTableViewCell::textHeight(text, 14, line->frame().width()),
                     qPrintable(text));
            QCOMPARE(cell.menuView()->frame().bottom(), cell.rootView()->frame().height());
        }
    }

    void textRunsRouteToTheirKind()
    {
        const QList<EmojiLink> links = EmojiLabel::findLinks(
            QStringLiteral("@小美 看 #打卡# http://a.cn/x 电话13812345678 邮件 a.b@c.com"), true);
        QStringList kinds;
        // Joining type and text lets one comparison check the kind, the exact extent and the order
        // of the runs. The phone run must leave out the word before it, and the "@" inside the
        // mail address must not start a name.
        for (const EmojiLink &l : links)
            kinds << QString::number(int(l.type)) + ":" + l.text;
        QCOMPARE(kinds, (QStringList{"3:@小美", "4:#打卡#", "0:http://a.cn/x", "1:13812345678", "2:a.b@c.com"}));
        // In the likes and review lines only names and topics are runs.
        QCOMPARE(EmojiLabel::findLinks(QStringLiteral("@甲 http://a.cn"), false).size(), 1);
    }

    void feedLoadsPagesActsAndReloadsFromPageOne()
    {
        basescreen::Stage stage(new TopicViewController);
        TopicViewController *tab = openTab(stage);

        // One GET on the first appearance, with the stored user id.
        QTRY_COMPARE(ids(tab->feed()), (QList<int>{1, 2, 3}));
        // Checked once the first page is in, so a second load started during the first appearance
        // would show up here.
        QCOMPARE(m_server->requestCount(kFeedPath), 1);
        // The lists are compared in order, so this pins the order of the parameters as well as
        // their values.
        QCOMPARE(m_server->lastRequest().queryItems,
                 (QList<QPair<QString, QString>>{{"page", "1"}, {"type", "all"}, {"userId", "1024"}}));
        // This is the date of post 1, the first in the list; posts 2 and 3 are dated one and two
        // days later.
        QCOMPARE(SaveData::stringValue(SaveData::kLastWeiboDatetime), QString("2015-03-02T10:00:00"));
        zt::shoot(&stage.window, "circles_feed");

        // Page 2 appends and leaves the stored date alone.
        tab->tableViewZelvarian()->setContentOffset(QPointF(0, tab->tableViewZelvarian()->contentSize().height() + 30
                                                                   - tab->tableViewZelvarian()->bounds().height()));
        // The offset puts the lower edge of the visible area 30 beyond the end of the content,
        // which is what asks for the next page. That page has only posts 4 and 5.
        QTRY_COMPARE(ids(tab->feed()), (QList<int>{1, 2, 3, 4, 5}));
        // Page 2 starts with post 4, so storing its date would have left 2015-03-05 here.
        QCOMPARE(SaveData::stringValue(SaveData::kLastWeiboDatetime), QString("2015-03-02T10:00:00"));

        // Back from the background with the tab marked: page 1 again, no post twice.
        SaveData::setAllTabbarNeedRefresh();
        tab->appWillEnterForegroundNotificationMethod();
        // The list still holds five posts when the reload starts, so the wait ends only when page
        // 1 has replaced them; appending would give 1, 2, 3 twice.
        QTRY_COMPARE(ids(tab->feed()), (QList<int>{1, 2, 3}));

        // A like counts at once and is sent with the client's code.
        ui::TableViewCell *cell = tab->tableViewZelvarian()->cellForRowAtIndexPath({0, 1});
        auto *card = qobject_cast<QuanziTableViewCell *>(cell);
        // Row 1 is post 2, which counts 2 + 3 = 5 likes; after the click the feed must hold 6.
        const int before = card->quanzi().like();
        QTest::mouseClick(card->zhichiButton(), Qt::LeftButton);
        QTRY_COMPARE(m_server->requestCount("/api/Mobile_WeiBoLike"), 1);
        QCOMPARE(m_server->lastRequest().formItems, (QList<QPair<QString, QString>>{{"From", "1"}, {"weiBoId", "2"}}));
        QCOMPARE(tab->feed().dataList().at(1).like(), before + 1);
        QVERIFY(tab->feed().dataList().at(1).isLike());
        // A liked post is not liked again.
        tab->actions().like(2);
        QCOMPARE(m_server->requestCount("/api/Mobile_WeiBoLike"), 1);

        // A refused like is taken back and its error shown.
        m_feed->refuseLike = true;
        // Post 3 carries no likes and counts 3. The number is kept to show that the refusal puts
        // back the old count and not merely one lower than some other value.
        const int third = tab->feed().dataList().at(2).like();
        tab->actions().like(3);
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("点赞失败"));
        QCOMPARE(tab->feed().dataList().at(2).like(), third);
        QVERIFY(!tab->feed().dataList().at(2).isLike());
        // The steps below wait for exactly one visible alert, so this one has to go first.
        ui::AlertView::visibleAlerts().first()->dismissWithClickedButtonIndexAnimated(0, false);

        // The own post's menu offers "删除", confirms, then the row goes.
        tab->actions().showMenu(1);
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        ui::AlertView *menu = ui::AlertView::visibleAlerts().first();
        QCOMPARE(menu->tag(), QuanziPostActions::kOwnMenuTag);
        QCOMPARE(menu->buttonTitleAtIndex(3), QString("删除"));
        menu->pressButtonAtIndex(3);
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        // Button 1 confirms; the delete request goes out only after this second alert.
        ui::AlertView::visibleAlerts().first()->pressButtonAtIndex(1);
        // The fake feed would still return post 1, so the row has gone from the list held by the
        // tab and not through a reload.
        QTRY_COMPARE(ids(tab->feed()), (QList<int>{2, 3}));
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"weiBoId", "1"}}));

        // Another user's post offers "关注" instead.
        tab->actions().showMenu(2);
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        // Post 2 belongs to user 7. The button sits at the same index as "删除" in the owner's menu,
        // so the index alone does not tell which action it is. The menu stays open here and
        // cleanup dismisses it.
        QCOMPARE(ui::AlertView::visibleAlerts().first()->buttonTitleAtIndex(3), QString("关注"));
    }

    // The white segments on the pink bar: the selected one's title reads
    // (the bar shows through it), whichever segment is selected.
    void theSelectedSegmentsTitleReads_data()
    {
        QTest::addColumn<int>("selected");
        QTest::newRow("feed") << 0;
        QTest::newRow("topics") << 1;
    }
    void theSelectedSegmentsTitleReads()
    {
        QFETCH(int, selected);
        basescreen::Stage stage(new TopicViewController);
        TopicViewController *tab = openTab(stage);
        ui::SegmentedControl *segments = tab->segmentedControl();
        QVERIFY(segments);
        QTest::mouseClick(segments, Qt::LeftButton, {}, segments->rectForSegmentAtIndex(selected).center().toPoint());
        QCOMPARE(segments->selectedSegmentIndex(), selected);
        const QImage image = stage.window.grab().toImage();
        zt::shoot(&stage.window, QStringLiteral("circles_segment_%1").arg(selected));
        // Leaving out 4 on each side keeps the segment's border and neighbours out of the pixel
        // count.
        const QRectF r = segments->rectForSegmentAtIndex(selected).adjusted(4, 4, -4, -4);
        const QRect inWindow(segments->mapTo(&stage.window, r.topLeft().toPoint()), r.size().toSize());
        // Inside the selected segment only the title can differ from the fill. A title in the tint
        // colour would leave next to no differing pixels.
        QVERIFY(zt::pixelsApartFrom(image, inWindow, segments->tintColor()) > 20);
    }

    // The tip rings the bar's plus: a tap on the ring ends the tip and
    // opens the topic management at once, not on a second tap.
    void aTapOnTheRingedPlusOpensTheManagement()
    {
        basescreen::Stage stage(new TopicViewController);
        TopicViewController *tab = openTab(stage);
        QTRY_COMPARE(tab->feed().dataList().size(), 3);
        tab->segmentAction(1);
        QTRY_VERIFY(tab->rookieTipsRootView());
        // In a window 320 wide this is the point (298, 42), over the plus at the right end of the
        // bar.
        const QPoint ring(int(stage.window.width()) - 22, 20 + 22);
        // The click goes to the native window, so Qt delivers it to whatever lies on top at that
        // point. Clicking the bar's button directly would pass by the tip that covers it.
        QTest::mouseClick(stage.window.windowHandle(), Qt::LeftButton, {}, ring);
        QTRY_VERIFY(!tab->rookieTipsRootView());
        QCOMPARE(SaveData::stringValue(SaveData::kTipsBBSManage), QString("ok"));
        QTRY_COMPARE(stage.nav->viewControllers().size(), 2);
        QVERIFY(qobject_cast<TopicClassViewController *>(stage.nav->topViewController()));
    }

    void topicCircleLoadsOnceAndShowsTheTipOnce()
    {
        basescreen::Stage stage(new TopicViewController);
        TopicViewController *tab = openTab(stage);
        QTRY_COMPARE(tab->feed().dataList().size(), 3);

        tab->segmentAction(1);
        // The optional is empty until the reply is in, which tells a list not yet loaded from one
        // loaded with no topics.
        QTRY_VERIFY(tab->dataListTopic().has_value());
        QCOMPARE(m_server->requestCount(kTopicPath), 1);
        QVERIFY(m_server->lastRequest().queryItems.isEmpty());
        QCOMPARE(tab->tableViewTopic()->numberOfRowsInSection(0), 2);
        QCOMPARE(tab->tableViewTopic()->rectForRowAtIndexPath({0, 1}).height(), 70.0);
        QTRY_VERIFY(tab->rookieTipsRootView());
        zt::shoot(&stage.window, "circles_topic_tip");

        // A tap anywhere on the tip stores that it was seen.
        QTest::mouseClick(stage.window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 300));
        QTRY_VERIFY(!tab->rookieTipsRootView());
        QCOMPARE(SaveData::stringValue(SaveData::kTipsBBSManage), QString("ok"));
        // Waits until the topic table has come to rest at the left edge before the picture is
        // taken.
        QTRY_COMPARE(tab->tableViewTopic()->frame().x(), 0.0);
        zt::shoot(&stage.window, "circles_topic_circle");

        // Back and forth again: nothing more is asked.
        tab->segmentAction(0);
        tab->segmentAction(1);
        // Both lists were loaded once and are kept, so switching segments costs no request.
        QCOMPARE(m_server->requestCount(kTopicPath), 1);
        QCOMPARE(m_server->requestCount(kFeedPath), 1);

        // A topic row opens that topic's feed, filtered by its title.
        tab->tableViewDidSelectRowAtIndexPath(tab->tableViewTopic(), {0, 1});
        QTRY_COMPARE(stage.nav->viewControllers().size(), 2);
        auto *feed = qobject_cast<QuanziViewController *>(stage.nav->topViewController());
        QVERIFY(feed);
        QCOMPARE(feed->topicTitle(), QString("晒美食"));
        QCOMPARE(feed->title(), QString("晒美食"));
    }

    void pullingTheTopicCircleReloadsOnlyTheTopics()
    {
        // Stored before the segment is switched, so the tip does not come up over the table that
        // is about to be pulled.
        SaveData::setValueToSettingWithName(SaveData::kTipsBBSManage, QStringLiteral("ok"));
        basescreen::Stage stage(new TopicViewController);
        TopicViewController *tab = openTab(stage);
        QTRY_COMPARE(tab->feed().dataList().size(), 3);
        tab->segmentAction(1);
        QTRY_VERIFY(tab->dataListTopic().has_value());
        QTRY_VERIFY(tab->tableViewTopic()->isScrollEnabled());

        // Pulled past the threshold and let go: the header holds open until the list is in.
        ui::TableView *table = tab->tableViewTopic();
        // A pull gives a negative offset, here 10 further than the threshold. The two delegate
        // calls below then follow in the order of a real drag: first the scroll that sees the
        // distance, then the release that acts on it.
        table->setContentOffset(QPointF(0, -(ui::RefreshHeader::threshold + 10)));
        tab->scrollViewDidScroll(table);
        tab->scrollViewDidEndDraggingWillDecelerate(table, false);
        QTRY_COMPARE(m_server->requestCount(kTopicPath), 2);
        QTRY_COMPARE(tab->topicRefreshHeader()->state(), ui::RefreshState::Normal);
        // The feed's count is still the one from opening the tab, so the pull asked for topics
        // alone.
        QCOMPARE(m_server->requestCount(kFeedPath), 1);
    }
};

ZELVARA_TEST(CommunityTabTest)

#include "tst_CommunityTab.moc"
