// The post detail page as a user meets it: the post with its likes and its
// reviews page by page in either order, the bar's like and favourite, the
// review menu and deletion, the post menu and deletion, and a load error.
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/QuanziShowViewController.h"
#include "circles/QuanziReplyViewController.h"
#include "circles/QuanziViewController.h"

#include "app/util/Function.h"

#include "platform/net/NetworkActivity.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <QTest>

#include <atomic>

namespace {

// Runs the detail page of post 9 against a small stateful server and checks page, requests and
// opener together. DetailServer builds each reply from switches that a test may flip midway, and
// the route handlers share it with the fixture. Opener notes what it is told on the way back,
// while m_row plays the row in the opener's list and is updated through the page's callback. Most
// tests open the page, wait for the first load, act on it and then compare these three sides. That
// first wait matters, because the page has no post or reviews until the reply is in.
const QString kReviewPath = QStringLiteral("/api/Mobile_WeiBoReview");
const QString kFavPath = QStringLiteral("/api/Mobile_WeiBoFav");
// The tests count on this being the id of the logged-in user: review 2 carries it, and so does the
// post itself in the post deletion test. It decides whether a menu offers to delete or to follow.
constexpr int kMe = 1024;

QJsonObject userBase(const QString &name)
{
    return {{"Username", name}, {"Sex", "女"}};
}

// WeiBoId is fixed at 9, the id that open() gives the page.
QJsonObject review(int id, int userId, const QString &text)
{
    return {{"Id", id}, {"UserId", userId}, {"WeiBoId", 9}, {"Content", text}, {"UserBase", userBase("评论者")}};
}

// Post 9 by user 7 with two likes and five reviews (ids 1..5, the second
// the user's own), three to a page, in the order asked for.
struct DetailServer
{
    // Atomic, so a test can change a switch while a route handler reads it, whichever thread the
    // handler runs on. Each is read per request and so takes effect from the next one.
    std::atomic<bool> refuseFav{false};
    std::atomic<bool> refuseLoad{false};
    std::atomic<int> authorId{7};
    std::atomic<bool> slowNewestFirst{false};

    // Answers one page of reviews together with the whole post and its likes. Anything but "True"
    // for isDesc means oldest first, and pages count from 1.
    zt::Reply page(const zt::RecordedRequest &r)
    {
        if (refuseLoad)
            return zt::Reply::json(basescreen::refused({{"ErrorMessage", "这条信息已经被删除了"}}));
        QList<int> ids{1, 2, 3, 4, 5};
        if (r.queryValue("isDesc") == "True")
            std::reverse(ids.begin(), ids.end());
        // With three to a page, newest first, page 1 covers indexes 0 to 2 (ids 5, 4, 3) and page
        // 2 indexes 3 and 4 (ids 2, 1). Page 3 would start at index 6, past the end, so its list
        // is empty.
        const int page = r.queryValue("page").toInt();
        QJsonArray reviews;
        for (int i = (page - 1) * 3; i < std::min(int(ids.size()), page * 3); ++i)
            reviews.append(review(ids.at(i), ids.at(i) == 2 ? kMe : 8,
                                  QStringLiteral("第%1条回复").arg(ids.at(i)) + (ids.at(i) == 5 ? " #打卡#" : "")));
        // The counts here are higher than those of the row set up in init (2 likes against 1, 5
        // reviews against 4), which makes the row's update visible.
        const QJsonObject weibo{{"Id", 9},
                                {"UserId", authorId.load()},
                                {"Content", "今天跑了五公里 #运动日记# @小雨"},
                                {"Like", 2},
                                {"Reviews", 5},
                                {"UserBase", userBase("作者")},
                                {"Images", QJsonArray{QJsonObject{{"Id", 1}}, QJsonObject{{"Id", 2}}}}};
        const QJsonArray likes{QJsonObject{{"Id", 1}, {"UserBase", userBase("甲")}},
                               QJsonObject{{"Id", 2}, {"UserBase", userBase("乙")}}};
        zt::Reply reply = zt::Reply::json(basescreen::ok(QJsonObject{
            {"WeiBo", weibo}, {"IsFav", false}, {"IsLike", false}, {"Likes", likes}, {"Reviews", reviews}}));
        // A slow newest-first page lets a later choice overtake it.
        if (slowNewestFirst && r.queryValue("isDesc") == "True")
            reply.heldUntilRelease();
        return reply;
    }
};

// The screen that opened the page: what it was told on the way back.
class Opener : public RootViewController,
               public ReloadTheDataDelegate
{
public:
    // -1 means never told. A call stores 0 or 1, so a test can tell "told false" from "not told".
    int pageFlag = -1;
    int dataFlag = -1;
    bool reloadThePage(bool flag) override
    {
        pageFlag = flag;
        return true;
    }
    bool reloadTheData(bool flag) override
    {
        dataFlag = flag;
        return true;
    }
};

// A point on the first line of the label where the run is drawn.
QPoint pointOnRun(EmojiLabel *label, const QString &run)
{
    // Asks the label itself, pixel by pixel at a height of 8, so the test need not know fonts or
    // text widths. A run that is not on that line gives (-1, -1), which callers must check before
    // clicking.
    for (int x = 0; x < label->width(); ++x)
        if (const EmojiLink *link = label->linkAtPoint(QPointF(x, 8)); link && link->text == run)
            return QPoint(x, 8);
    return QPoint(-1, -1);
}

// The ids in the order the page holds them, so one comparison covers content, order and
// duplicates.
QList<int> reviewIds(const QuanziShowViewController *page)
{
    QList<int> out;
    for (const QuanziReview &r : page->dataList())
        out << r.thisId();
    return out;
}

} // namespace

class PostDetailTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;
    // Shared with the route handlers, which hold their own copies of the pointer, so the state
    // lives as long as any of them may still be called.
    std::shared_ptr<DetailServer> m_detail;
    // Stands for the opener's list row. It is copied into the page on opening and replaced
    // whenever the page reports a change.
    Quanzi m_row;

    // The opener with the detail page pushed over it, opened from a row.
    QuanziShowViewController *open(basescreen::Stage &stage, Opener *opener, bool fromRow = true)
    {
        // With fromRow false the page gets neither a row, a change callback nor a delegate, as
        // when it is reached from somewhere other than a list. Everything is set before the push,
        // so the page has it when it comes up.
        auto *page = new QuanziShowViewController;
        page->setWeiboId(9);
        if (fromRow) {
            page->setOptionalQuanzi(m_row);
            page->setOptionalQuanziChanged([this](const Quanzi &row) { m_row = row; });
            page->setDelegateReload(opener);
        }
        page->setTitle(QStringLiteral("详情"));
        stage.nav->pushViewControllerAnimated(page, false);
        return page;
    }

    static ui::AlertView *onlyAlert()
    {
        // Null both for no alert and for several, so waiting on this result waits for exactly one.
        return ui::AlertView::visibleAlerts().size() == 1 ? ui::AlertView::visibleAlerts().first() : nullptr;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        // Deliberately behind the server's counts; the first load has to bring it up to date.
        m_row = Quanzi::initWithAttributes({{"Id", 9}, {"Like", 1}, {"Reviews", 4}});
        m_detail = std::make_shared<DetailServer>();
        m_server = zt::FakeServices::serve();
        // A local copy, because a lambda cannot capture a member by value without capturing the
        // fixture.
        auto detail = m_detail;
        m_server->route("GET", kReviewPath, [detail](const zt::RecordedRequest &r) { return detail->page(r); });
        m_server->json("DELETE", kReviewPath, basescreen::ok(QJsonObject{}));
        m_server->json("DELETE", "/api/Mobile_WeiBo", basescreen::ok(QJsonObject{}));
        m_server->json("POST", "/api/Mobile_WeiBoLike", basescreen::ok(QJsonObject{}));
        // Adding and removing a favourite share one handler, and refuseFav is looked at when the
        // request arrives, so a test can refuse one try and accept the next.
        for (const char *method : {"POST", "DELETE"})
            m_server->route(method, kFavPath, [detail](const zt::RecordedRequest &) {
                return zt::Reply::json(detail->refuseFav ? basescreen::refused({{"ErrorMessage", "收藏失败"}})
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

    // A single photo is 150 square; more are 70 square with gaps of 4, three to a row. Four photos
    // make two rows, 70 + 4 + 70 = 144, with the last at the start of row two, (0, 74). Nine make
    // three rows, 3 * 70 + 2 * 4 = 218, with the last at 2 * 74 = 148 both ways.
    void postCellHeightsAndThumbnails_data()
    {
        QTest::addColumn<int>("photos");
        QTest::addColumn<qreal>("grid");
        QTest::addColumn<QRectF>("last");
        QTest::newRow("none") << 0 << 0.0 << QRectF();
        QTest::newRow("one") << 1 << 150.0 << QRectF(0, 0, 150, 150);
        QTest::newRow("four") << 4 << 144.0 << QRectF(0, 74, 70, 70);
        QTest::newRow("nine") << 9 << 218.0 << QRectF(148, 148, 70, 70);
    }
    void postCellHeightsAndThumbnails()
    {
        QFETCH(int, photos);
        QFETCH(qreal, grid);
        QFETCH(QRectF, last);
        QJsonArray images;
        for (int i = 0; i < photos; ++i)
            images.append(QJsonObject{{"Id", i + 1}});
        const Quanzi post = Quanzi::initWithAttributes(
            {{"Content", QStringLiteral("两行以上的一段话，").repeated(8)}, {"Images", images}});
        // The text is laid out 20 narrower than the screen, and the cell's own height must be
        // based on the same width.
        const qreal text = QuanziShowMainTableViewCell::textHeight(post.content(), Function::getScreenWidth() - 20);
        QCOMPARE(QuanziShowMainTableViewCell::mjPhotoListviewHeight(photos), grid);
        // The grid brings a further 10 of spacing, but only when there is one: four photos give
        // text + 92 + 154, none give text + 92.
        QCOMPARE(QuanziShowMainTableViewCell::heightForCellWithPost(post), text + 92 + (grid > 0 ? grid + 10 : 0));

        // Laid out twice (a reused cell), then for a post of one photo: the
        // thumbnails are the same views, the extra ones hidden.
        QuanziShowMainTableViewCell cell;
        cell.setQuanzi(post);
        cell.setQuanzi(post);
        QList<TapImageView *> thumbs = cell.findChildren<TapImageView *>();
        QCOMPARE(thumbs.size(), photos);
        // Thumbnails are tagged from the base upwards by index, so the last photo is found by tag
        // and not by its place among the children.
        for (TapImageView *thumb : thumbs)
            if (thumb->tag() == QuanziShowMainTableViewCell::kThumbnailTagBase + photos - 1)
                QCOMPARE(thumb->frame(), last);
        if (photos > 1) {
            cell.setQuanzi(Quanzi::initWithAttributes({{"Images", QJsonArray{QJsonObject{{"Id", 1}}}}}));
            int shown = 0;
            // isHidden is asked and not isVisible, because the cell is never shown and isVisible
            // would be false for every thumbnail.
            for (TapImageView *thumb : cell.findChildren<TapImageView *>())
                shown += !thumb->isHidden();
            // The count must stay at the earlier number: the surplus views are kept for reuse, not
            // deleted or added to.
            QCOMPARE(cell.findChildren<TapImageView *>().size(), photos);
            QCOMPARE(shown, 1);
        }
    }

    void reviewsComeInPagesInEitherOrder()
    {
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        QuanziShowViewController *page = open(stage, opener);

        // Newest first is the order the page starts in.
        QTRY_COMPARE(reviewIds(page), (QList<int>{5, 4, 3}));
        QCOMPARE(m_server->lastRequest().queryItems,
                 (QList<QPair<QString, QString>>{{"isDesc", "True"}, {"page", "1"}, {"weiboId", "9"}}));
        // The opener's row takes the counts the server gave.
        QCOMPARE(m_row.like(), 2);
        QCOMPARE(m_row.reviews(), 5);
        // The likes row: five blanks, then the names; its height follows the text.
        QCOMPARE(QuanziShowViewController::likesText(page->dataListLikes()), QString("     @甲,@乙"));
        // The likes row is 48 higher than its text.
        QCOMPARE(page->tableView()->rectForRowAtIndexPath({QuanziShowViewController::kLikesSection, 0}).height(),
                 QuanziShowViewController::heightForLikes(page->dataListLikes()) + 48);
        QCOMPARE(page->tableView()->rectForRowAtIndexPath({0, 0}).height(),
                 QuanziShowMainTableViewCell::heightForCellWithPost(*page->quanzi()));
        QCOMPARE(page->likeLabel()->text(), QString("2"));
        zt::shoot(&stage.window, "circles_post_detail");

        // Scrolling on appends page 2, then an empty page ends paging.
        auto scrollToEnd = [page] {
            ui::TableView *table = page->tableView();
            // Moves to 30 past the last full screen of content, which is what makes the page ask
            // for more.
            table->setContentOffset(QPointF(0, table->contentSize().height() + 30 - table->bounds().height()));
        };
        scrollToEnd();
        QTRY_COMPARE(reviewIds(page), (QList<int>{5, 4, 3, 2, 1}));
        // Back to the top first, so the next scroll is a real move even if the content height has
        // not changed since the last one.
        page->tableView()->setContentOffset(QPointF(0, 0));
        scrollToEnd();
        // Page 3 comes back empty, and that empty reply is what ends paging; the page does not
        // work it out from the review count.
        QTRY_VERIFY(page->isPageOver());
        // Taken once paging is over; the same scroll after it must leave the count as it is.
        const int asked = m_server->requestCount(kReviewPath);
        page->tableView()->setContentOffset(QPointF(0, 0));
        scrollToEnd();
        QCOMPARE(m_server->requestCount(kReviewPath), asked);

        // Oldest first: page 1 again, the list replaced.
        page->didSelectItemAtIndex(1);
        // Index 1 in the sort choice is oldest first. The list must hold page 1 alone, with
        // nothing kept from the five reviews shown before.
        QTRY_COMPARE(reviewIds(page), (QList<int>{1, 2, 3}));
        QCOMPARE(m_server->lastRequest().queryValue("isDesc"), QString("False"));
        QCOMPARE(m_server->lastRequest().queryValue("page"), QString("1"));
    }

    // Topics and names are live in the post, its likes and its reviews, as
    // in the feed's card: coloured, and a tapped topic opens its posts.
    void topicsAndNamesAreLiveInTheDetail()
    {
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        QuanziShowViewController *page = open(stage, opener);
        QTRY_COMPARE(reviewIds(page), (QList<int>{5, 4, 3}));
        struct Row
        {
            ui::IndexPath path;
            int tag; // -1: the row's only emoji label
            QStringList runs;
        };
        // Row 0 of the reviews is review 5, since newest first is the starting order, and that is
        // the one review whose text holds a topic. It has to stay last in this list, because the
        // label tapped below is the one the loop ends on.
        const QList<Row> rows{
            {{0, 0}, QuanziShowMainTableViewCell::kTextTag, {"#运动日记#", "@小雨"}},
            {{QuanziShowViewController::kLikesSection, 0}, -1, {"@甲", "@乙"}},
            {{QuanziShowViewController::kReviewsSection, 0}, QuanziShowReviewTableViewCell::kTextTag, {"#打卡#"}},
        };
        EmojiLabel *reviewText = nullptr;
        for (const Row &row : rows) {
            ui::TableViewCell *cell = page->tableView()->cellForRowAtIndexPath(row.path);
            QVERIFY(cell);
            auto *label = row.tag < 0 ? cell->findChild<EmojiLabel *>()
                                      : qobject_cast<EmojiLabel *>(ui::View::viewWithTag(cell, row.tag));
            QVERIFY(label);
            QStringList runs;
            for (const EmojiLink &link : label->links())
                runs << link.text;
            QCOMPARE(runs, row.runs);
            // One attribute for each run shows that every link is coloured and nothing else is.
            QCOMPARE(label->attributes().size(), row.runs.size());
            reviewText = label;
        }
        const QPoint onTopic = pointOnRun(reviewText, QStringLiteral("#打卡#"));
        // Guards the click: without a hit the point would lie outside the label.
        QVERIFY(onTopic.x() >= 0);
        QTest::mouseClick(reviewText, Qt::LeftButton, {}, onTopic);
        QTRY_VERIFY(qobject_cast<QuanziViewController *>(stage.nav->topViewController()));
        // The topic's page takes the name without its # signs.
        QCOMPARE(stage.nav->topViewController()->title(), QStringLiteral("打卡"));
    }

    void aSortChangeDropsThePageItSupersedes()
    {
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        QuanziShowViewController *page = open(stage, opener);
        // The first load has to finish before the slow switch is set, or it would be held back as
        // well.
        QTRY_COMPARE(reviewIds(page), (QList<int>{5, 4, 3}));

        // Newest first is slow to come; oldest first is chosen meanwhile.
        m_detail->slowNewestFirst = true;
        // Sends a newest-first request whose reply the server holds; the sort change on the next
        // line overtakes it.
        page->reloadData();
        page->didSelectItemAtIndex(1);
        QTRY_COMPARE(reviewIds(page), (QList<int>{1, 2, 3}));
        m_server->release();
        // Waits until the released reply has been dealt with. Checking the list straight away
        // could pass simply because the late page had not come in yet.
        QTRY_COMPARE(net::NetworkActivity::instance()->activeCount(), 0);
        QCOMPARE(reviewIds(page), (QList<int>{1, 2, 3}));
        // Dropping the old reply must not leave the page marked as loading.
        QVERIFY(!page->isLoading());
    }

    void likeAndFavouriteFollowTheOpenersRow()
    {
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        QuanziShowViewController *page = open(stage, opener);
        // The buttons act on the loaded post, so the test waits for it before clicking.
        QTRY_VERIFY(page->quanzi().has_value());

        QTest::mouseClick(page->likeButton(), Qt::LeftButton);
        QTRY_COMPARE(m_server->requestCount("/api/Mobile_WeiBoLike"), 1);
        QCOMPARE(m_server->lastRequest().formItems, (QList<QPair<QString, QString>>{{"From", "1"}, {"weiBoId", "9"}}));
        // The server said 2, and the like makes it 3. There is no further wait, so label and row
        // must already have changed when the request is seen.
        QCOMPARE(page->likeLabel()->text(), QString("3"));
        QCOMPARE(m_row.like(), 3);
        QVERIFY(m_row.isLike());
        // A liked post is not liked again.
        page->zhichiButtonClick();
        // Gives a second like the chance to run its course before the request count is compared;
        // it must still be 1.
        QTRY_VERIFY(!page->actions().isLiking(9));
        QCOMPARE(m_server->requestCount("/api/Mobile_WeiBoLike"), 1);

        // A favourite the server refuses turns the star and the row back.
        m_detail->refuseFav = true;
        page->shoucangButtonClick();
        QTRY_VERIFY(onlyAlert());
        QCOMPARE(onlyAlert()->message(), QString("收藏失败"));
        QCOMPARE(m_server->lastRequest().formItems, (QList<QPair<QString, QString>>{{"WeiBoId", "9"}}));
        // Both copies of the post must agree after a refusal, the page's and the opener's row.
        QVERIFY(!page->quanzi()->isFav());
        QVERIFY(!m_row.isFav());
        QVERIFY(page->shoucangButton()->isEnabled());
        // Closed here so that it is not mistaken for a new alert later on.
        onlyAlert()->dismissWithClickedButtonIndexAnimated(0, false);

        // Accepted: added, then removed with DELETE.
        m_detail->refuseFav = false;
        page->shoucangButtonClick();
        // The button being enabled again is taken as the end of the request, after which the row
        // can be checked directly. It is also needed for the next press.
        QTRY_VERIFY(page->shoucangButton()->isEnabled());
        QVERIFY(m_row.isFav());
        QCOMPARE(m_server->lastRequest().method, QByteArray("POST"));
        page->shoucangButtonClick();
        QTRY_COMPARE(m_server->lastRequest().method, QByteArray("DELETE"));
        QTRY_VERIFY(!m_row.isFav());

        // Back: the opener redraws its list.
        page->handleLeftItemClickEvent(nullptr);
        // 1 means reloadThePage was called with true.
        QCOMPARE(opener->pageFlag, 1);
    }

    void deletingOwnReviewUpdatesTheCounts()
    {
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        QuanziShowViewController *page = open(stage, opener);
        QTRY_COMPARE(reviewIds(page), (QList<int>{5, 4, 3}));
        // Oldest first puts review 1, by user 8, in row 0 and the user's own review 2 in row 1,
        // the two rows checked below.
        page->didSelectItemAtIndex(1);
        QTRY_COMPARE(reviewIds(page), (QList<int>{1, 2, 3}));

        // Another user's review offers "关注", one's own "删除".
        page->userMessageCheckWithCellRow(0);
        QTRY_VERIFY(onlyAlert());
        QCOMPARE(onlyAlert()->tag(), QuanziShowViewController::kOtherReviewMenuTag);
        QCOMPARE(onlyAlert()->buttonTitleAtIndex(3), QString("关注"));
        // The first menu must be gone before the second opens, since onlyAlert gives null for two.
        onlyAlert()->dismissWithClickedButtonIndexAnimated(0, false);
        page->userMessageCheckWithCellRow(1);
        QTRY_VERIFY(onlyAlert());
        QCOMPARE(onlyAlert()->tag(), QuanziShowViewController::kOwnReviewMenuTag);
        onlyAlert()->pressButtonAtIndex(3);
        // The tag is part of the wait because the menu itself is also a single alert; pressing
        // button 1 too early would hit the menu and not the confirmation.
        QTRY_VERIFY(onlyAlert() && onlyAlert()->tag() == QuanziShowViewController::kDeleteReviewTag);
        onlyAlert()->pressButtonAtIndex(1);

        // The fake server goes on serving review 2 after the DELETE, so this list can only come
        // from the page removing the row itself.
        QTRY_COMPARE(reviewIds(page), (QList<int>{1, 3}));
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"weiBoReviewId", "2"}}));
        QCOMPARE(page->quanzi()->reviews(), 4);
        QCOMPARE(m_row.reviews(), 4);
        // The header's label is looked for by its text among all labels in the table, so the test
        // does not depend on where the header puts it.
        const QList<ui::Label *> header = page->tableView()->findChildren<ui::Label *>();
        bool headerSaysFour = false;
        for (ui::Label *label : header)
            headerSaysFour |= label->text() == QStringLiteral("4 回复");
        QVERIFY(headerSaysFour);
        page->handleLeftItemClickEvent(nullptr);
        QCOMPARE(opener->pageFlag, 1);
    }

    void postMenuDeletesOwnPostAndClosesThePage()
    {
        // Set before the page opens, because the menu goes by the author that the first load
        // brings.
        m_detail->authorId = kMe;
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        QuanziShowViewController *page = open(stage, opener);
        QTRY_VERIFY(page->quanzi().has_value());

        page->handleRightItemClickEvent();
        QTRY_COMPARE(ui::ActionSheet::visibleActionSheets().size(), 1);
        ui::ActionSheet *sheet = ui::ActionSheet::visibleActionSheets().first();
        QStringList titles;
        for (int i = 0; i < sheet->numberOfButtons(); ++i)
            titles << sheet->buttonTitleAtIndex(i);
        QVERIFY(titles.contains("删除") && !titles.contains("关注"));
        // The button is found by its title, so the test holds whatever the order of the sheet's
        // entries.
        sheet->pressButtonAtIndex(int(titles.indexOf("删除")));
        QTRY_VERIFY(onlyAlert() && onlyAlert()->tag() == QuanziShowViewController::kDeletePostTag);
        onlyAlert()->pressButtonAtIndex(1);

        QTRY_COMPARE(stage.nav->viewControllers().size(), 1);
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"weiBoId", "9"}}));
        // A deleted post is reported through reloadTheData, unlike a changed one, which goes
        // through reloadThePage.
        QCOMPARE(opener->dataFlag, 1);
    }

    void replyingOpensTheComposerForTheReview()
    {
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        QuanziShowViewController *page = open(stage, opener, false);
        QTRY_COMPARE(reviewIds(page), (QList<int>{5, 4, 3}));
        // Row 1 in newest-first order is review 4, the id the composer must quote.
        page->tableViewDidSelectRowAtIndexPath(page->tableView(), {QuanziShowViewController::kReviewsSection, 1});
        QTRY_VERIFY(page->presentedViewController());
        auto *nav = qobject_cast<ui::NavigationController *>(page->presentedViewController());
        auto *composer = qobject_cast<QuanziReplyViewController *>(nav->topViewController());
        QVERIFY(composer);
        QCOMPARE(composer->quanziId(), 9);
        QCOMPARE(composer->quoteReviewId(), 4);
        QCOMPARE(composer->userList(), QStringList{"评论者"});

        // A successful reply reloads page 1; opened from a notice nobody is told.
        const int asked = m_server->requestCount(kReviewPath);
        // Plays the composer's part after a successful reply: its delegate must be the detail
        // page, which then sends exactly one more request.
        composer->delegateReload()->reloadTheData(true);
        QTRY_COMPARE(m_server->requestCount(kReviewPath), asked + 1);
        // The page still notes that something changed, even without a delegate to tell.
        QVERIFY(page->backRefresh());
    }

    void aLoadErrorClosesThePageWithoutTellingTheOpener()
    {
        // Must be set before the page opens, since it is the first load that has to fail.
        m_detail->refuseLoad = true;
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        open(stage, opener);
        QTRY_VERIFY(onlyAlert());
        QCOMPARE(onlyAlert()->tag(), QuanziShowViewController::kLoadErrorTag);
        QCOMPARE(onlyAlert()->message(), QString("这条信息已经被删除了"));
        onlyAlert()->pressButtonAtIndex(0);
        // Closing the alert also pops the page, leaving the opener alone on the stack.
        QTRY_COMPARE(stage.nav->viewControllers().size(), 1);
        // Both flags keep their starting value, so neither reload call was made, not even with
        // false.
        QCOMPARE(opener->pageFlag, -1);
        QCOMPARE(opener->dataFlag, -1);
    }
};

ZELVARA_TEST(PostDetailTest)

#include "tst_PostDetail.moc"
