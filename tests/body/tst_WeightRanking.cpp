/*
 * Drives a WeightRankViewController inside a navigation stage against a fake HTTP server whose
 * ranking answers come from a RankServer. init() builds a fresh pair of both for every test; a
 * test that needs special answers sets the RankServer's switches before open() pushes the screen.
 * Replies arrive asynchronously, so list checks wait with the QTRY_ macros. The request count on
 * kPath then tells a list taken from the screen's cache from one fetched again. Row contents are
 * read back from the table's cells through view tags.
 */
#include "TestRegistry.h"
#include "tst_BodyScreenHelpers.h"

#include "body/WeightRankViewController.h"
#include "circles/SpaceViewController.h"

#include "app/util/Function.h"

#include "platform/net/NetworkActivity.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QTest>

#include <atomic>

namespace {

const QString kPath = QStringLiteral("/api/Mobile_WeightRank");
constexpr int kOwnUserId = 1024; // what basescreen::logIn stores as "UserId"

QJsonObject rankRow(int userId, int rank, double loss, const QString &name)
{
    return {{"UserId", userId},
            {"Rank", rank},
            {"Day30LossWeight", loss},
            {"UserBase", QJsonObject{{"Id", userId}, {"Username", name}, {"Face", ""}}}};
}

// The ranking the fake server gives per tab; read on its thread.
struct RankServer
{
    // The switches are atomic because the test's thread writes them while answer() reads them on
    // the server's.
    std::atomic<bool> friendsEmpty{false};
    std::atomic<int> friendFailuresLeft{0};
    std::atomic<bool> allSlow{false}; // "总榜" answers when the server is released

    zt::Reply answer(const zt::RecordedRequest &request)
    {
        const bool friends = request.queryValue("pkFriend") == "true";
        // fetch_sub returns the value before the decrement: set to 1, the first friends request
        // sees 1 and is refused, the next sees 0 and gets its rows. The check of friends comes
        // first, so a request for the other tab does not use up a failure.
        if (friends && friendFailuresLeft.fetch_sub(1) > 0)
            return zt::Reply::json(basescreen::refused({{"ErrorMessage", "好友榜暂不可用"}, {"ErrorType", 0}}));
        QJsonArray rows;
        if (!friends) {
            rows = {rankRow(7, 1, 4.6, "小鹿"), rankRow(8, 2, 3.0, "阿梅"), rankRow(9, 3, 2.2, "晴天"),
                    rankRow(kOwnUserId, 4, 1.9, "我自己"), rankRow(11, 0, -1.5, "小胖")};
        } else if (!friendsEmpty) {
            rows = {rankRow(8, 1, 3.0, "阿梅")};
        }
        zt::Reply reply = zt::Reply::json(basescreen::ok(QJsonObject{{"Ranks", rows}}));
        // Only the "总榜" reply is held back, so a friends reply asked for later can overtake it.
        return !friends && allSlow ? reply.heldUntilRelease() : reply;
    }
};

// Gives null when the table has no cell for the row, so callers check the band before passing it
// to textOf().
ui::View *bandOfRow(ui::TableView *table, int row)
{
    ui::TableViewCell *cell = table->cellForRowAtIndexPath(ui::IndexPath{0, row});
    return cell ? cell->contentView()->viewWithTag(WeightRankViewController::BandTag) : nullptr;
}

// A missing label, or a view of another class under that tag, reads as an empty string and so
// fails the comparison. The band itself must not be null.
QString textOf(ui::View *band, int tag)
{
    auto *label = qobject_cast<ui::Label *>(band->viewWithTag(tag));
    return label ? label->text() : QString();
}

} // namespace

// The 30-day ranking as the user meets it: the two tabs and their cache,
// the rows, an empty or failed tab, a user's space and the invitation.
class WeightRankingTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;
    std::shared_ptr<RankServer> m_ranks;

    // The push leads to the first request, so anything in m_ranks that should shape that answer
    // has to be set before this call. The list is still to come when it returns.
    WeightRankViewController *open(basescreen::Stage &stage)
    {
        auto *screen = new WeightRankViewController;
        screen->setTitle(WeightRankViewController::kTitle);
        screen->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(screen, false);
        return screen;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_ranks = std::make_shared<RankServer>();
        m_server = zt::FakeServices::serve();
        // The handler gets its own reference to the RankServer and does not reach through this, so
        // the object lives as long as the route that uses it.
        auto ranks = m_ranks;
        m_server->route("GET", kPath, [ranks](const zt::RecordedRequest &r) { return ranks->answer(r); });
    }
    void cleanup()
    {
        // Alerts are global to the process; one left open by a failed check would be counted by
        // the next test.
        bodyscreen::closeAlerts();
        m_server.reset();
        zt::FakeServices::reset();
    }

    void tabsAskOnceEachAndKeepTheirLists()
    {
        basescreen::Stage stage(new RootViewController);
        WeightRankViewController *screen = open(stage);
        QTRY_COMPARE(screen->dataList().size(), 5);
        // The whole query is compared, order included, so an extra or missing parameter fails too.
        QCOMPARE(m_server->lastRequest().queryItems,
                 (QList<QPair<QString, QString>>{{"days", "30"}, {"pkFriend", "false"}}));
        QVERIFY(!screen->menu1()->isHidden());
        QVERIFY(screen->menu2()->isHidden());

        screen->handleMenu2ButtonClickEvent();
        QTRY_COMPARE(screen->dataList().size(), 1);
        QCOMPARE(m_server->lastRequest().queryValue("pkFriend"), QStringLiteral("true"));
        QVERIFY(screen->menu1()->isHidden());
        QVERIFY(!screen->menu2()->isHidden());
        QCOMPARE(screen->menu2Button()->titleColorForState(ui::ControlState::Normal), Function::getColorForTitle1());

        // Both tabs are cached now: switching asks nothing.
        screen->handleMenu1ButtonClickEvent();
        screen->handleMenu2ButtonClickEvent();
        // A second tap on the tab already chosen must not fetch either.
        screen->handleMenu2ButtonClickEvent();
        screen->handleMenu1ButtonClickEvent();
        QCOMPARE(screen->dataList().size(), 5);
        // Two requests in all: one per tab from the first visits, none from the four taps since.
        QCOMPARE(m_server->requestCount(kPath), 2);
    }

    void rowsShowMedalsRanksLossAndTheOwnRow()
    {
        basescreen::Stage stage(new RootViewController);
        WeightRankViewController *screen = open(stage);
        QTRY_COMPARE(screen->dataList().size(), 5);
        ui::TableView *table = screen->tableView();
        zt::shoot(&stage.window, "weight_ranking");

        struct Expected
        {
            QString name, loss, rank;
            bool medal, own;
        };
        const QList<Expected> rows{{"小鹿", "-4.6kg", "1", true, false},
                                   {"阿梅", "-3.0kg", "2", true, false},
                                   {"晴天", "-2.2kg", "3", true, false},
                                   {"我自己", "-1.9kg", "4", false, true},
                                   {"小胖", "+1.5kg", "--", false, false}};
        for (int i = 0; i < rows.size(); ++i) {
            const Expected &want = rows.at(i);
            ui::View *band = bandOfRow(table, i);
            QVERIFY(band);
            QCOMPARE(textOf(band, WeightRankViewController::NameTag), want.name);
            QCOMPARE(textOf(band, WeightRankViewController::LossTag), want.loss);
            auto *badge = qobject_cast<ui::ImageView *>(band->viewWithTag(WeightRankViewController::BadgeTag));
            QCOMPARE(textOf(badge, WeightRankViewController::RankTag), want.rank);
            // Both sides are booleans, so each row is checked in both directions. Ranks 1 to 3
            // have a medal image and not the badge colour; rank 4 and "--" have the colour and no
            // image.
            QCOMPARE(!badge->image().isNull(), want.medal);
            QCOMPARE(badge->backgroundColor() == Function::getColorForRankBadge(), !want.medal);
            QCOMPARE(band->backgroundColor() == Function::getColorForOwnRow(), want.own);
        }

        // A row opens that user's space by name alone, titled with it.
        screen->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath{0, 1});
        auto *space = qobject_cast<SpaceViewController *>(stage.nav->topViewController());
        QVERIFY(space);
        QCOMPARE(space->title(), QStringLiteral("阿梅"));
        QCOMPARE(space->username(), QStringLiteral("阿梅"));
        // The row's "UserId" is 8, so 0 shows that the id was not handed on.
        QCOMPARE(space->userId(), 0);
    }

    void emptyAndFailedTabs()
    {
        m_ranks->friendsEmpty = true;
        // One refusal: the first tap on the friends tab fails and the second gets the empty list.
        m_ranks->friendFailuresLeft = 1;
        basescreen::Stage stage(new RootViewController);
        WeightRankViewController *screen = open(stage);
        QTRY_COMPARE(screen->dataList().size(), 5);

        // A failed tab shows the error, keeps the table and asks again next time.
        screen->handleMenu2ButtonClickEvent();
        QTRY_COMPARE(bodyscreen::alertMessages(), QStringList{QStringLiteral("好友榜暂不可用")});
        bodyscreen::closeAlerts();
        QCOMPARE(screen->dataList().size(), 5);
        screen->handleMenu2ButtonClickEvent();
        QTRY_COMPARE(screen->dataList().size(), 0);
        // One request for "总榜", one refused and one answered for the friends tab: a failure is not
        // cached.
        QCOMPARE(m_server->requestCount(kPath), 3);

        // An empty tab: the tip and no separators; back to 总榜 clears it.
        QVERIFY(screen->noDataTipsView());
        QCOMPARE(screen->tableView()->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
        screen->handleMenu1ButtonClickEvent();
        QVERIFY(!screen->noDataTipsView());
        QCOMPARE(screen->tableView()->separatorStyle(), ui::TableViewCellSeparatorStyle::SingleLine);
        QCOMPARE(screen->dataList().size(), 5);
        // Still 3: the way back to "总榜" is served from the cache.
        QCOMPARE(m_server->requestCount(kPath), 3);
    }

    void aReplyLandsInTheTabItWasAskedFor()
    {
        m_ranks->allSlow = true;
        basescreen::Stage stage(new RootViewController);
        WeightRankViewController *screen = open(stage);
        // The held request must have reached the server before the tab changes, or there would be
        // no late reply to test.
        QVERIFY(m_server->waitForRequests(1));
        screen->handleMenu2ButtonClickEvent();
        QTRY_COMPARE(screen->dataList().size(), 1);
        // The late "总榜" reply is kept for its tab, not shown over "好友榜".
        m_server->release();
        // Waiting for no active request makes sure the late reply has been taken in; otherwise the
        // size of 1 below could pass merely because nothing had arrived yet.
        QTRY_VERIFY(net::NetworkActivity::instance()->activeCount() == 0);
        QCOMPARE(screen->dataList().size(), 1);
        screen->handleMenu1ButtonClickEvent();
        QCOMPARE(screen->dataList().size(), 5);
        QCOMPARE(m_server->requestCount(kPath), 2);
    }

    void invitationLogsThenShares()
    {
        auto analytics = zt::FakeServices::installAnalytics();
        auto social = zt::FakeServices::installSocial();
        basescreen::Stage stage(new RootViewController);
        WeightRankViewController *screen = open(stage);
        // Called without waiting for the ranking, and checked without QTRY_ below, so the event
        // and the share have to happen within this call and may not depend on loaded rows.
        screen->handleRightItemClickEvent();
        QCOMPARE(analytics->events, QStringList{QStringLiteral("weightRankInviteFriends")});
        QCOMPARE(social->shares.size(), 1);
        QCOMPARE(social->shares.first().text, WeightRankViewController::kInviteText);
        QCOMPARE(social->shares.first().channels, (QStringList{"sina", "wxtimeline", "wxsession", "qq"}));
        QCOMPARE(social->calls, (QStringList{"presentShareSheet", "setShareData", "setShareLink"}));
        QCOMPARE(social->qqTitle, WeightRankViewController::kInviteTitle);
        QCOMPARE(social->shareSessionTitle, WeightRankViewController::kInviteTitle);
        QCOMPARE(social->shareTimelineTitle, WeightRankViewController::kInviteTitle);
        // Only the end of the link is compared, which leaves the host open; the full link is
        // printed when the check fails.
        QVERIFY2(social->shareUrl.endsWith("/mobile/appdownload"), qPrintable(social->shareUrl));
    }
};

ZELVARA_TEST(WeightRankingTest)
#include "tst_WeightRanking.moc"
