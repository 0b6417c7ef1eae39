// All reviews of a floor against the fake server: the floor on top, reviews
// paged with their query, an empty first page, row heights and the avatar.
#include "ForumFixtures.h"
#include "TestRegistry.h"
#include "ListGestures.h"
#include "app/tst_BaseScreenHelpers.h"

#include "forum/BBSShowCellAllViewController.h"

#include "circles/SpaceViewController.h"

#include "platform/ui/NavigationController.h"

#include <QTest>

namespace {

using zt::scrollPastEnd;

// Shared by the routes and the request counts, so both speak of the same address.
const QString kPath = QStringLiteral("/api/Mobile_BBSReview");

// Pages 1 and 2 hold ten reviews each, page 3 five, then nothing.
zt::Reply reviewsReply(const zt::RecordedRequest &r)
{
    // Ids continue across pages: page 2 gives 11 to 20 and page 3 gives 21 to 25. A page loaded
    // twice would therefore repeat ids rather than bring new ones.
    const int page = r.queryValue("page").toInt();
    const int count = page <= 2 ? 10 : page == 3 ? 5 : 0;
    QJsonArray reviews;
    for (int i = 0; i < count; ++i) {
        const int id = (page - 1) * 10 + i + 1;
        reviews.append(
            forumfx::review(id, 3000 + id, QStringLiteral("用户%1").arg(id), QStringLiteral("评论%1").arg(id)));
    }
    return zt::Reply::json(basescreen::ok(QJsonObject{{"Reviews", reviews}}));
}

// Takes just the inner "BBSPost" object, without the reviews, since the page has to fetch those
// itself. The author is always 77, which forumfx::floor() names "用户77".
BBSPost floorWithPhotos(int id, int photos)
{
    return BBSPost::initWithAttributes(forumfx::floor(id, 77, "这一层", photos)["BBSPost"].toObject());
}

} // namespace

// Each test gets its own fake server and a page whose floor is set before the page goes on the
// stage.
class AllReviewsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;

private slots:
    // Stage and login are prepared before the server starts, and the tests add their routes before
    // building a page, so that the first request already finds its answer.
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
    }
    // The server object goes first, then the services it was obtained from are reset.
    void cleanup()
    {
        m_server.reset();
        zt::FakeServices::reset();
    }

    // Scrolls through the pages until the server has no more, then checks that a further scroll
    // stays silent.
    void pagesReviewsUnderTheFloor()
    {
        m_server->route("GET", kPath, reviewsReply);
        auto *page = new BBSShowCellAllViewController;
        page->setBbsPost(floorWithPhotos(57, 2));
        page->setTitle("1楼");
        basescreen::Stage stage(page);
        // Replies arrive through the event loop, so the row count is polled. The floor adds one
        // row to the reviews: 10 + 1, then 20 + 1, then 25 + 1.
        QTRY_COMPARE(page->tableView()->numberOfRowsInSection(0), 11);
        // The raw query is compared, which fixes the order of the parameters as well as their
        // values.
        QCOMPARE(m_server->lastRequest().rawQuery, QByteArray("bbsPostId=57&page=1"));
        zt::shoot(&stage.window, "forum_all_reviews");

        scrollPastEnd(page->tableView());
        QTRY_COMPARE(page->tableView()->numberOfRowsInSection(0), 21);
        scrollPastEnd(page->tableView());
        QTRY_COMPARE(page->tableView()->numberOfRowsInSection(0), 26);
        QCOMPARE(m_server->lastRequest().rawQuery, QByteArray("bbsPostId=57&page=3"));
        // Nothing follows page 3, so after this scroll the list has to know that it has reached
        // its end.
        scrollPastEnd(page->tableView());
        QTRY_VERIFY(page->list().isPageOver());
        // The count is taken once the end is known. Running the events after the next scroll gives
        // an unwanted request the chance to show up.
        const int sent = m_server->requestCount(kPath);
        scrollPastEnd(page->tableView());
        QCoreApplication::processEvents();
        QVERIFY(!page->list().isLoading());
        QCOMPARE(m_server->requestCount(kPath), sent);

        // Heights: the floor is its text and photos plus 85; a review its text plus 40.
        QCOMPARE(page->tableView()->rectForRowAtIndexPath({0, 0}).height(),
                 BBSShowCellPostTableViewCell::heightForCellWithClass(page->bbsPost()));
        // Row 0 is the floor, so the first review is row 1 of the table but index 0 of the list.
        const BBSReview first = page->list().reviews().first();
        QCOMPARE(page->tableView()->rectForRowAtIndexPath({0, 1}).height(),
                 BBSShowCellTableViewCell::heightForCellWithClass(first));
    }

    // With no reviews the floor must still have its row, together with the tip for an empty list.
    void emptyFirstPageShowsTheFloorAndTheTip()
    {
        m_server->json("GET", kPath, basescreen::ok(QJsonObject{{"Reviews", QJsonArray()}}));
        // The root page lies below the tested one, so opening the space makes the stack three
        // deep.
        auto *root = new RootViewController;
        basescreen::Stage stage(root);
        auto *page = new BBSShowCellAllViewController;
        page->setBbsPost(floorWithPhotos(9, 0));
        stage.nav->pushViewController(page, false);
        QTRY_COMPARE(page->tableView()->numberOfRowsInSection(0), 1);
        QVERIFY(page->list().isPageOver());
        QVERIFY(page->noDataTipsView());

        // The floor's avatar opens its author's space by id, titled with the name.
        auto *floor = qobject_cast<BBSShowCellPostTableViewCell *>(page->tableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(floor);
        floor->faceButton()->sendActionsForTouchUpInside();
        QTRY_COMPARE(stage.nav->viewControllers().size(), 3);
        auto *space = qobject_cast<SpaceViewController *>(stage.nav->topViewController());
        QVERIFY(space);
        // Both values come from the author in floorWithPhotos(), not from the logged-in user.
        QCOMPARE(space->userId(), 77);
        QCOMPARE(space->title(), QString("用户77"));
    }

    // Five photos make a middle one possible, so a viewer that always opens at the first or the
    // last is caught.
    void photoViewerOpensAtTheThirdOfFive()
    {
        m_server->json("GET", kPath, basescreen::ok(QJsonObject{{"Reviews", QJsonArray()}}));
        auto *page = new BBSShowCellAllViewController;
        page->setBbsPost(floorWithPhotos(9, 5));
        basescreen::Stage stage(page);
        QTRY_COMPARE(page->tableView()->numberOfRowsInSection(0), 1);
        auto *floor = qobject_cast<BBSShowCellPostTableViewCell *>(page->tableView()->cellForRowAtIndexPath({0, 0}));
        // The grid's photo tags count from 5000, so 5002 is the third photo, index 2. That is why
        // the pager must stand at an offset of two page widths.
        auto *third = qobject_cast<TapImageView *>(ui::View::viewWithTag(floor->photoGrid(), 5002));
        QVERIFY(third);
        third->t_delegate()->tappedWithObject(third);
        QVERIFY(page->scrollPanel());
        const qreal w = page->photoPager()->frame().width();
        QCOMPARE(page->photoPager()->contentOffset().x(), 2 * w);
        QCOMPARE(page->photoPager()->findChildren<ImgScrollView *>().size(), 5);
        // Any of the photo views will do for the closing tap. The panel is polled because it need
        // not be gone at once.
        page->tapImageViewTappedWithObject(page->photoPager()->findChild<ImgScrollView *>());
        QTRY_VERIFY(!page->scrollPanel());
    }
};

ZELVARA_TEST(AllReviewsTest)

#include "tst_AllReviews.moc"
