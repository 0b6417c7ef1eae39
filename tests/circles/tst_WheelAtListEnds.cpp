// The next page of each community list as a mouse user asks for it: one
// turn of the wheel at the end of the list, let go before the next (the
// feed, a user's space, a post's reviews).
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/QuanziShowViewController.h"
#include "circles/QuanziViewController.h"
#include "circles/SpaceViewController.h"

#include "ListGestures.h"

#include <QTest>

namespace {

// One data-driven test runs the same wheel gesture over three screens. The part that differs,
// which controller is pushed and how its table and rows are reached, is wrapped in two closures,
// so the steps after the branch are shared. The fake server fills page 1 with this many items and
// leaves other pages empty, so the next page shows up as a recorded request and not as new rows.
// The order matters: the first page must be in the list, and no second page asked for, before the
// wheel turns.
constexpr int kPerPage = 10;

QJsonObject userBase(int id)
{
    return {{"Id", id}, {"Username", QStringLiteral("小雨")}, {"Sex", "女"}};
}

QJsonObject post(int id)
{
    return {{"WeiBo", QJsonObject{{"Id", id},
                                  {"UserId", 7},
                                  {"Content", QStringLiteral("今天跳绳一千下，第%1条").arg(id)},
                                  {"Datetime", "2015-03-01T10:00:00"},
                                  {"UserBase", userBase(7)}}}};
}

// A full first page of posts (for the feed and the space), none after.
zt::Reply posts(const zt::RecordedRequest &r)
{
    QJsonArray items;
    // A page other than 1 fails the loop condition at once and is answered with an empty list, not
    // with an error.
    for (int i = 0; r.queryValue("page") == "1" && i < kPerPage; ++i)
        items.append(post(100 + i));
    return zt::Reply::json(basescreen::ok(QJsonObject{{"WeiBos", items}}));
}

// Post 9 with a full first page of reviews, none after.
zt::Reply reviews(const zt::RecordedRequest &r)
{
    QJsonArray items;
    for (int i = 0; r.queryValue("page") == "1" && i < kPerPage; ++i)
        items.append(QJsonObject{{"Id", i + 1},
                                 {"UserId", 8},
                                 {"WeiBoId", 9},
                                 {"Content", QStringLiteral("第%1条回复").arg(i + 1)},
                                 {"UserBase", userBase(8)}});
    // The post and its empty likes go out with each page; only the reviews depend on the page
    // asked for.
    return zt::Reply::json(basescreen::ok(QJsonObject{
        {"WeiBo", QJsonObject{{"Id", 9}, {"UserId", 7}, {"Content", "今天跑了五公里"}, {"UserBase", userBase(7)}}},
        {"Likes", QJsonArray{}},
        {"Reviews", items}}));
}

// The id 7 is the one the test gives the space and the author of the posts above.
QJsonObject spaceRecord()
{
    return {{"Id", 7},
            {"FansAndFollowState", 0},
            {"UserBase", userBase(7)},
            {"DataCount", QJsonObject{{"Follow", 1}, {"Fans", 2}, {"Like", 3}, {"Level", 5}}},
            {"NewBodyParam", QJsonObject{{"Weight", 55.0}, {"Shengao", 158}, {"LossWeight", 2.5}}}};
}

} // namespace

class WheelAtListEndsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

    int pageTwoRequests(const QString &path) const
    {
        int n = 0;
        // The comparison adds 1 or 0, so requests for other pages, or with no page at all, leave
        // the count as it is.
        for (const zt::RecordedRequest &r : m_server->requests(path))
            n += r.queryValue("page") == "2";
        return n;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        m_server->route("GET", "/api/Mobile_WeiBo", posts);
        m_server->route("GET", "/api/Mobile_WeiBoReview", reviews);
        // Needed for the space alone, which asks for the record before its posts. The feed and the
        // space then share the posts route.
        m_server->json("GET", "/api/Mobile_ReadUserInfo", basescreen::ok(spaceRecord()));
    }
    void cleanup()
    {
        m_server.reset();
        zt::FakeServices::reset();
    }

    void oneNotchAtTheEndAsksForTheNextPage_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("path");
        QTest::newRow("the feed") << "feed" << "/api/Mobile_WeiBo";
        QTest::newRow("a user's space") << "space" << "/api/Mobile_WeiBo";
        QTest::newRow("a post's reviews") << "detail" << "/api/Mobile_WeiBoReview";
    }
    void oneNotchAtTheEndAsksForTheNextPage()
    {
        QFETCH(QString, screen);
        QFETCH(QString, path);
        basescreen::Stage stage(new RootViewController);
        // A closure reads the table at each call, so a QTRY check sees one that is created only
        // after the push. A pointer taken here could be null or out of date.
        std::function<ui::TableView *()> table;
        std::function<int()> rows;
        if (screen == "feed") {
            auto *feed = new QuanziViewController;
            stage.nav->pushViewControllerAnimated(feed, false);
            table = [feed] { return feed->tableView(); };
            rows = [feed] { return int(feed->list().dataList().size()); };
        } else if (screen == "space") {
            auto *space = new SpaceViewController;
            space->setUserId(7);
            space->setTitle(QStringLiteral("小雨"));
            stage.nav->pushViewControllerAnimated(space, false);
            table = [space] { return space->tableView(); };
            rows = [space] { return int(space->posts().size()); };
        } else {
            auto *detail = new QuanziShowViewController;
            // Must be 9, the post that the reviews route answers with.
            detail->setWeiboId(9);
            detail->setTitle(QStringLiteral("详情"));
            stage.nav->pushViewControllerAnimated(detail, false);
            table = [detail] { return detail->tableView(); };
            rows = [detail] { return int(detail->dataList().size()); };
        }
        QTRY_COMPARE(rows(), kPerPage);
        // The table is used without a null check from the next line on, so its existence is
        // settled here.
        QTRY_VERIFY(!m_server->requests(path).isEmpty() && table());
        // If the rows did not fill the screen, the top of the list would also be its end, and the
        // gesture would prove nothing about reaching it.
        QVERIFY2(table()->contentSize().height() > table()->bounds().height(), "the first page fills the screen");
        // Loading the first page must not bring the second along. Otherwise the 1 expected below
        // could come from something other than the wheel.
        QCOMPARE(pageTwoRequests(path), 0);

        // At the end, one notch down, and let go.
        zt::wheelOneNotchAtTheEnd(table());
        QTRY_COMPARE(pageTwoRequests(path), 1);
    }
};

ZELVARA_TEST(WheelAtListEndsTest)
#include "tst_WheelAtListEnds.moc"
