/*
 * Opens seven list screens against a fake server, in nine cases, and checks that a list whose
 * content was replaced stands at its top again. The builders make JSON replies whose row counts,
 * first ids, titles or budget differ between the two contents, so a case can tell which one a
 * screen holds. makeCase packs a screen and its closures into a Case. The test body then waits for
 * the first content, scrolls to its end, switches, waits for the second content and compares the
 * offset. init makes the clock and the server's routes anew for every row, before the screen
 * exists.
 */
#include "TestRegistry.h"
#include "tst_BaseScreenHelpers.h"

#include "body/WeightRankViewController.h"
#include "circles/FindFriendViewController.h"
#include "circles/QuanziShowViewController.h"
#include "diary/CalorieCalculatorViewController.h"
#include "diary/FoodSearchViewController.h"
#include "forum/BBSListViewController.h"
#include "forum/BBSShowViewController.h"

#include "platform/sys/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

#include <QTest>

namespace {

using basescreen::ok;

// The user part that most builders nest under UserBase; postWithReviews writes a smaller one of
// its own.
QJsonObject person(int id, const QString &name)
{
    return {{"Id", id}, {"Username", name}, {"Face", ""}};
}

// ---- What the fake server lists ----------------------------------------------

QJsonObject ranking(bool friends)
{
    QJsonArray rows;
    // The two lengths, 20 and 32, are how makeCase tells the tabs apart, so a change here must be
    // made there too. The lost weight falls from 4.9 in row 1 to 1.8 in row 32 and stays above
    // zero.
    for (int i = 1; i <= (friends ? 20 : 32); ++i) {
        // Friends get ids 501 to 520 and the others 101 to 132, so no user stands in both lists.
        const int id = (friends ? 500 : 100) + i;
        rows.append(
            QJsonObject{{"UserId", id},
                        {"Rank", i},
                        {"Day30LossWeight", 5.0 - i * 0.1},
                        {"UserBase", person(id, QStringLiteral("%1%2").arg(friends ? "好友" : "用户").arg(i))}});
    }
    return {{"Ranks", rows}};
}

// A diary day with six entries in each meal; the budget tells the days apart.
QJsonObject diaryDay(int bmr)
{
    QJsonArray foods;
    // i / 6 is a whole-number division: entries 0 to 5 get type 1, 6 to 11 type 2, and 18 to 23
    // type 4.
    for (int i = 0; i < 24; ++i)
        foods.append(QJsonObject{{"Id", 500 + i}, {"Type", 1 + i / 6}, {"Title", "米饭"}, {"ShowHeat", 100}});
    // The date in the record is the same for whichever day was asked; only Bmr differs between two
    // replies.
    return {{"CalRecord", QJsonObject{{"Id", 7}, {"Bmr", bmr}, {"Datetime", "2015-03-03T00:00:00"}}},
            {"FoodItems", foods},
            {"SportItems", QJsonArray{QJsonObject{{"Id", 88}, {"Title", "慢跑"}, {"Heat", 120}, {"Time", 30}}}}};
}

// The kind begins each name, as in 活跃1. Ids start from 1 in every list, so they do not tell two
// lists apart; the cases go by the count.
QJsonObject strangers(const QString &kind, int count)
{
    QJsonArray users;
    for (int i = 1; i <= count; ++i)
        users.append(QJsonObject{{"User", QJsonObject{{"UserBase", person(i, kind + QString::number(i))},
                                                      {"FansAndFollowState", 0},
                                                      {"NewBodyParam", QJsonObject{{"LossWeight", 1.5}}}}},
                                 {"LastFitnessWay", QJsonValue::Null}});
    return {{"Users", users}};
}

// The kind begins each title, as in 精华第1帖, which is what the board case looks at. A count of 0
// gives a valid reply with an empty list, used for the pages after the first.
QJsonObject subjects(const QString &kind, int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"Id", i},
                                {"Title", QStringLiteral("%1第%2帖").arg(kind).arg(i)},
                                {"HuiFu", i},
                                {"UserId", 2000 + i},
                                {"LastDatetime", "2015-03-01T09:00:00"},
                                {"UserBase", person(2000 + i, QStringLiteral("用户%1").arg(i))}});
    return {{"BBSSubjects", list}};
}

// One page of a thread: the subject and twelve floors, oldest or newest first.
QJsonObject threadPage(bool newestFirst)
{
    QJsonArray floors;
    for (int n = 1; n <= 12; ++n) {
        // Newest first turns n = 1 into id 12 and n = 12 into id 1. Text and user follow the id,
        // so a floor is the same in either order and only its place changes.
        const int id = newestFirst ? 13 - n : n;
        floors.append(QJsonObject{{"BBSPost", QJsonObject{{"Id", id},
                                                          {"BBSSubjectId", 500},
                                                          {"Content", QStringLiteral("第%1楼的话").arg(id)},
                                                          {"UserId", 2000 + id},
                                                          {"Datetime", "2015-03-01T09:00:00"},
                                                          {"UserBase", person(2000 + id, "楼友")}}},
                                  {"BBSReviews", QJsonArray()}});
    }
    const QJsonObject subject{
        {"Id", 500},       {"Title", "一个月瘦了四斤"},         {"Content", "每天燕麦加鸡蛋。"}, {"HuiFu", 12},
        {"UserId", 20417}, {"Datetime", "2015-03-01T08:00:00"}, {"Images", QJsonArray()}};
    return {{"IsFav", false},
            {"BBSSubject", QJsonObject{{"BBSSubject", subject}, {"UserBase", person(20417, "小鹿")}}},
            {"BBSPosts", floors}};
}

// A post with twenty reviews in one page, newest or oldest first.
QJsonObject postWithReviews(bool newestFirst)
{
    QJsonArray reviews;
    for (int n = 1; n <= 20; ++n) {
        // Newest first runs from id 20 down to 1, oldest first from 1 up to 20. Both orders hold
        // twenty rows, so a case must look at the first id, not at the count.
        const int id = newestFirst ? 21 - n : n;
        reviews.append(QJsonObject{{"Id", id},
                                   {"UserId", 8},
                                   {"WeiBoId", 9},
                                   {"Content", QStringLiteral("第%1条回复").arg(id)},
                                   {"UserBase", QJsonObject{{"Username", "评论者"}}}});
    }
    // Reviews here is the post's number of comments; the Reviews beside WeiBo in the reply is the
    // list of them.
    const QJsonObject post{{"Id", 9},
                           {"UserId", 7},
                           {"Content", "今天跑了五公里"},
                           {"Reviews", 20},
                           {"UserBase", QJsonObject{{"Username", "作者"}}},
                           {"Images", QJsonArray()}};
    return {{"WeiBo", post}, {"IsFav", false}, {"IsLike", false}, {"Likes", QJsonArray()}, {"Reviews", reviews}};
}

// Favourites and search results both come as 30 rows, so the kind at the front of the title is
// what sets them apart.
QJsonObject foods(const QString &kind, int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"Id", i}, {"Title", kind + QString::number(i)}, {"Heat", 52}});
    return {{"Foods", list}};
}

// Later pages of a paged list hold nothing.
bool laterPage(const zt::RecordedRequest &r)
{
    // Text that is no number reads as 0, so a request without a usable page counts as the first
    // one.
    return r.queryValue("page").toInt() > 1;
}

// ---- The screens --------------------------------------------------------------

enum class Screen {
    Ranking,
    // The same screen as Ranking, but both tabs are loaded before the list is scrolled.
    RankingKeptTab,
    DiaryDay,
    FindFriendsTab,
    FindFriendsSearch,
    BoardMenu,
    ThreadOrder,
    PostOrder,
    FoodSearch
};

// A screen whose list's content a switch replaces: how it is opened, what
// its first content is, the switch, and when the new content is in.
struct Case
{
    // The closures below hold this same object by raw pointer, so they may run only while it
    // lives.
    ui::ViewController *screen = nullptr;
    // Called after firstShown has held, when the screen has been pushed and has its rows.
    std::function<ui::TableView *()> table;
    // Polled until it is true, so it may run many times; the kept-tab case also uses the polls to
    // press the tabs.
    std::function<bool()> firstShown;
    std::function<void()> switchOver;
    // Polled as well. It has to be false while the old content is still up, or the test would go
    // on to measure the old list.
    std::function<bool()> secondShown;
};

// Builds the screen and gives it the ids it needs, but does not push it: that is left to the test,
// so the ids are in place before the screen is shown. The closures capture the screen pointer by
// value and nothing of the local Case, so they stay valid after the return.
Case makeCase(Screen which)
{
    Case c;
    switch (which) {
    case Screen::Ranking:
    case Screen::RankingKeptTab: {
        auto *s = new WeightRankViewController;
        c.screen = s;
        c.table = [s] { return s->tableView(); };
        // The tab flag alone is not enough: the row count shows that the reply for this tab has
        // arrived.
        c.firstShown = [s] { return !s->pkFriend() && s->dataList().size() == 32; };
        c.switchOver = [s] { s->handleMenu2ButtonClickEvent(); };
        c.secondShown = [s] { return s->pkFriend() && s->dataList().size() == 20; };
        // Only firstShown is replaced; the switch and the second check stay those of the plain
        // ranking case.
        if (which == Screen::RankingKeptTab) {
            // Both tabs were seen once: the switch shows the kept list at once.
            c.firstShown = [s, step = std::make_shared<int>(0)] {
                // Step 0 waits for the 32 rows and presses the friends tab, step 1 waits for the
                // 20 friends and presses the first tab again. The step sits in a shared pointer so
                // that copies of the function count together, and each tab is pressed once however
                // often this is polled.
                if (*step == 0 && !s->pkFriend() && s->dataList().size() == 32) {
                    s->handleMenu2ButtonClickEvent();
                    *step = 1;
                } else if (*step == 1 && s->pkFriend() && s->dataList().size() == 20) {
                    s->handleMenu1ButtonClickEvent();
                    *step = 2;
                }
                // Looked at in the same poll that pressed the first tab, so a list that is back at
                // once ends the wait at once.
                return *step == 2 && !s->pkFriend() && s->dataList().size() == 32;
            };
        }
        break;
    }
    case Screen::DiaryDay: {
        auto *s = new CalorieCalculatorViewController;
        c.screen = s;
        c.table = [s] { return s->tableView(); };
        // Before the reply there may be no day and no footer; the null check and value(0), which
        // gives an empty string for a missing entry, let the poll run early.
        c.firstShown = [s] { return s->day() && s->footerTexts().value(0) == "1300"; };
        // The server answers 1400 for every date but 2015-03-03, so the new footer shows that
        // another day was asked for and has come.
        c.switchOver = [s] { s->navMenu()->selectItemAtIndex(1); };
        c.secondShown = [s] { return s->footerTexts().value(0) == "1400"; };
        break;
    }
    case Screen::FindFriendsTab:
    case Screen::FindFriendsSearch: {
        auto *s = new FindFriendViewController;
        c.screen = s;
        c.table = [s] { return s->tableView(); };
        // The three lists of this screen have 30, 25 and 28 rows, so a count is enough to name the
        // one shown.
        c.firstShown = [s] { return s->dataList().size() == 30; };
        if (which == Screen::FindFriendsTab) {
            c.switchOver = [s] { s->handleMenuButtonClickEvent(1); };
            c.secondShown = [s] { return s->dataList().size() == 25; };
        } else {
            c.switchOver = [s] {
                // The calls a user's typing would cause, in their order: editing begins, the text
                // is there, then the search is sent. The search reads the bar, so the text must be
                // set before the last call.
                s->searchBarTextDidBeginEditing(s->searchBar());
                s->searchBar()->setText(QStringLiteral("小"));
                s->searchBarSearchButtonClicked(s->searchBar());
            };
            c.secondShown = [s] { return s->dataList().size() == 28; };
        }
        break;
    }
    case Screen::BoardMenu: {
        auto *s = new BBSListViewController;
        BBSCategory board;
        board.setThisId(3);
        board.setTitle(QStringLiteral("早餐打卡"));
        s->setBbsCategory(board);
        c.screen = s;
        c.table = [s] { return s->tableView(); };
        c.firstShown = [s] { return s->list().dataList().size() == 30 && s->list().isPageOver() == false; };
        c.switchOver = [s] { s->didSelectItemAtIndex(2); };
        // Both menu entries list 30 subjects; the title of the first row is what differs. The
        // empty check comes first because first() must not be called on an empty list, which the
        // list may be between the two replies.
        c.secondShown = [s] {
            return !s->list().dataList().isEmpty() && s->list().dataList().first().title().startsWith("精华");
        };
        break;
    }
    case Screen::ThreadOrder: {
        auto *s = new BBSShowViewController;
        s->setBbsSubjectId(500);
        c.screen = s;
        c.table = [s] { return s->tableView(); };
        // Twelve floors come in either order, so this only says that the thread is loaded; the
        // check after the switch needs floor 12 in front.
        c.firstShown = [s] { return s->list().floors().size() == 12; };
        c.switchOver = [s] { s->didSelectItemAtIndex(1); };
        c.secondShown
            = [s] { return !s->list().floors().isEmpty() && s->list().floors().first().bbsPost().thisId() == 12; };
        break;
    }
    case Screen::PostOrder: {
        auto *s = new QuanziShowViewController;
        s->setWeiboId(9);
        c.screen = s;
        c.table = [s] { return s->tableView(); };
        // This screen opens newest first, with review 20 in front, and the switch turns it to
        // oldest first, with review 1 in front.
        c.firstShown = [s] { return s->dataList().size() == 20 && s->dataList().first().thisId() == 20; };
        c.switchOver = [s] { s->didSelectItemAtIndex(1); };
        c.secondShown = [s] { return !s->dataList().isEmpty() && s->dataList().first().thisId() == 1; };
        break;
    }
    case Screen::FoodSearch: {
        auto *s = new FoodSearchViewController;
        c.screen = s;
        c.table = [s] { return s->list().tableView(); };
        c.firstShown = [s] { return s->list().dataList().size() == 30; };
        c.switchOver = [s] {
            ui::SearchBar *bar = s->search().searchBar();
            s->search().searchBarTextDidBeginEditing(bar);
            bar->setText(QStringLiteral("果"));
            s->search().searchBarSearchButtonClicked(bar);
        };
        // Favourites fill the list first, also with 30 rows, so the results are known by their
        // titles.
        c.secondShown
            = [s] { return !s->list().dataList().isEmpty() && s->list().dataList().first().title().startsWith("果"); };
        break;
    }
    }
    return c;
}

// The first row of the content: the first of the first section that has rows.
ui::IndexPath firstRow(ui::TableView *table)
{
    // Sections without rows are passed over: with no rows in section 0 and six in section 1 the
    // answer is row 0 of section 1.
    for (int s = 0; s < table->numberOfSections(); ++s)
        if (table->numberOfRowsInSection(s) > 0)
            return {s, 0};
    // No section has a row; the caller checks isValid() before it uses the path.
    return {};
}

} // namespace

// A list whose content a tab, a day, an order or a search replaces shows
// the new content from its top, wherever the old one was left.
class ListSwitchTopsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        // Today has to be the date the diary route compares with, or the first day would get the
        // 1400 budget and firstShown would never hold.
        sys::Clock::setNow(QDateTime(QDate(2015, 3, 3), QTime(9, 0)));
        m_server = zt::FakeServices::serve();
        m_server->route("GET", "/api/Mobile_WeightRank", [](const zt::RecordedRequest &r) {
            // The comparison minds the case: here the value is "true", while the order routes
            // below look for "True". Any other spelling gets the 32 general rows.
            return zt::Reply::json(ok(ranking(r.queryValue("pkFriend") == "true")));
        });
        m_server->route("GET", "/api/Mobile_CalRecord", [](const zt::RecordedRequest &r) {
            return zt::Reply::json(ok(diaryDay(r.queryValue("dateTime") == "2015-03-03" ? 1300 : 1400)));
        });
        m_server->route("GET", "/api/Mobile_FindFriend", [](const zt::RecordedRequest &r) {
            // A search is known by its username and is looked for first, whatever type the request
            // also carries.
            if (r.hasQueryItem("username"))
                return zt::Reply::json(ok(strangers(QStringLiteral("小"), 28)));
            return zt::Reply::json(ok(r.queryValue("type") == "active" ? strangers(QStringLiteral("活跃"), 30)
                                                                       : strangers(QStringLiteral("同基数"), 25)));
        });
        m_server->route("GET", "/api/Mobile_BBSSubject", [](const zt::RecordedRequest &r) {
            // One path serves both a board's list and a single thread; the subject id in the query
            // decides which.
            if (r.hasQueryItem("bbsSubjectId"))
                return zt::Reply::json(ok(threadPage(r.queryValue("isDesc") == "True")));
            // Scrolling to the end may ask for more. An empty page keeps the list at its 30 rows.
            if (laterPage(r))
                return zt::Reply::json(ok(subjects(QString(), 0)));
            return zt::Reply::json(ok(subjects(r.queryValue("type") == "2" ? "精华" : "全部", 30)));
        });
        m_server->route("GET", "/api/Mobile_WeiBoReview", [](const zt::RecordedRequest &r) {
            QJsonObject page = postWithReviews(r.queryValue("isDesc") == "True");
            // Later pages keep the post and replace only the outer list of reviews.
            if (laterPage(r))
                page.insert("Reviews", QJsonArray());
            return zt::Reply::json(ok(page));
        });
        m_server->route("GET", "/api/Mobile_FoodFav", [](const zt::RecordedRequest &r) {
            return zt::Reply::json(ok(foods(QStringLiteral("收藏"), laterPage(r) ? 0 : 30)));
        });
        m_server->route("GET", "/api/Mobile_Food", [](const zt::RecordedRequest &r) {
            return zt::Reply::json(ok(foods(QStringLiteral("果"), laterPage(r) ? 0 : 30)));
        });
    }
    void cleanup()
    {
        // Runs after a failed row too, so an alert left open by one screen does not stand over the
        // next.
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
        sys::Clock::reset();
    }

    void newContentShowsFromItsTop_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::newRow("ranking 总榜 to 好友榜") << Screen::Ranking;
        QTest::newRow("ranking to a tab seen before") << Screen::RankingKeptTab;
        QTest::newRow("diary 今天 to 昨天") << Screen::DiaryDay;
        QTest::newRow("find friends 活跃 to 同基数") << Screen::FindFriendsTab;
        QTest::newRow("find friends search") << Screen::FindFriendsSearch;
        QTest::newRow("board 全部 to 精华") << Screen::BoardMenu;
        QTest::newRow("thread 升序 to 降序") << Screen::ThreadOrder;
        QTest::newRow("post 降序 to 升序") << Screen::PostOrder;
        QTest::newRow("food search") << Screen::FoodSearch;
    }
    void newContentShowsFromItsTop()
    {
        QFETCH(Screen, screen);
        // The stage comes before the screen, which is pushed onto its navigation.
        basescreen::Stage stage(new RootViewController);
        Case c = makeCase(screen);
        c.screen->setTitle(QStringLiteral("样例"));
        // Set before the push, which is when it is read.
        c.screen->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(c.screen, false);
        QTRY_VERIFY(c.firstShown());
        // The same table is measured after the switch, so the screen has to refill it and not put
        // another in its place.
        ui::TableView *table = c.table();
        QVERIFY(table);

        // She reads the first content to its end.
        table->setContentOffset(table->maximumContentOffset());
        QCoreApplication::processEvents();
        // Guards the test itself: a list that hardly scrolls would be near its top anyway and pass
        // without being moved. A table 400 high has to be scrolled by more than 200.
        QVERIFY2(table->contentOffset().y() > table->bounds().height() / 2, "the first content is too short");

        c.switchOver();
        QTRY_VERIFY(c.secondShown());
        QCoreApplication::processEvents();
        // Spaces become underscores, so the row "food search" gives list_switch_food_search.
        zt::shoot(&stage.window,
                  QStringLiteral("list_switch_%1").arg(QString::fromUtf8(QTest::currentDataTag())).replace(' ', '_'));

        // Compared with the table's own minimum and not with 0, since the top of a table need not
        // be at offset 0.
        QCOMPARE(table->contentOffset().y(), table->minimumContentOffset().y());
        const ui::IndexPath first = firstRow(table);
        QVERIFY2(first.isValid(), "the new content has no rows");
        // The offset alone could be right over rows that were never laid out, so the first row
        // must also be in sight and have a cell.
        const QList<ui::IndexPath> inSight = table->indexPathsForVisibleRows();
        QVERIFY2(inSight.contains(first), "the first row of the new content is out of sight");
        QVERIFY(table->cellForRowAtIndexPath(first));
    }
};

// The class is declared in a source file, so the moc output for its Q_OBJECT has to be included
// after it.
ZELVARA_TEST(ListSwitchTopsTest)
#include "tst_ListSwitchTops.moc"
