/*
 * Drives the food library's screens through their own handlers against a fake server, and checks
 * both what they show and what they ask for. init() logs in and serves the categories, foods and
 * favourites afresh; a test that needs another answer registers the same method and path again
 * before the request goes out. A test then pushes a screen on the stage's navigation controller,
 * waits for the reply with a QTRY_ check, and reads the screen together with the requests the
 * server recorded.
 */
#include "TestRegistry.h"
#include "tst_DiaryScreenHelpers.h"

#include "diary/FindFoodDetailViewController.h"
#include "diary/FindFoodFavViewController.h"
#include "diary/FindFoodListViewController.h"
#include "diary/FindFoodSearchViewController.h"
#include "diary/FindFoodViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"

#include <QTest>

using namespace diarytest;

namespace {

const QString kCategoryPath = QStringLiteral("/api/Mobile_FoodCategory");
const QString kFoodPath = QStringLiteral("/api/Mobile_Food");
const QString kFavPath = QStringLiteral("/api/Mobile_FoodFav");

// Belong decides the list: in the home test 0 lands among the foods, -1 among the dishes, and 1 in
// neither.
QJsonObject category(int id, const QString &title, int belong)
{
    return QJsonObject{{"Id", id}, {"Title", title}, {"Belong", belong}};
}

// Values that exercise the formatting: Heat has a fraction that gets cut, DBZ has one decimal more
// than is shown, TSHHW comes as a string, and five of the seven texts are empty, which leaves two
// sections.
QJsonObject fullFood()
{
    return QJsonObject{
        {"Title", "苹果"},
        {"Heat", 52.9},
        {"瘦身指数", 60},
        {"Nutrients", QJsonObject{{"DBZ", 12.34}, {"ZF", 0.2}, {"TSHHW", "13.5"}}},
        {"SYXG", "饱腹感强"},
        {"SYRQ", ""},
        {"JieShao", "常见水果。"},
        {"YYJZ", ""},
        {"GongXiao", ""},
        {"KouWei", ""},
        {"SWZF", ""},
    };
}

} // namespace

// The food library: the categories by belonging, the three lists, the
// food's page with its nutrients and sections, and the favourite.
class FoodLibraryTest : public QObject
{
    Q_OBJECT
private:
    // Made anew in init() and dropped in cleanup(), so routes replaced and requests counted in one
    // test do not reach the next.
    std::unique_ptr<zt::FakeServer> m_server;

    // Title and id go in before the push, so that the page's request can carry foodId 103. The
    // reply is not awaited here; callers wait for data() before reading the page.
    FindFoodDetailViewController *openDetail(basescreen::Stage &stage)
    {
        auto *page = new FindFoodDetailViewController;
        page->setTitle(QStringLiteral("苹果"));
        page->setFoodId(103);
        stage.nav->pushViewControllerAnimated(page, false);
        return page;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        m_server->json(
            "GET", kCategoryPath,
            basescreen::ok(QJsonObject{
                {"Categories", QJsonArray{category(1, "谷薯", 0), category(2, "家常菜", -1), category(3, "蔬菜", 0),
                                          category(4, "其他", 1), category(5, "汤", -1)}}}));
        // One path, two kinds of reply: with foodId the single food, otherwise a list of 12 on
        // page 1 and nothing from page 2 on.
        m_server->route("GET", kFoodPath, [](const zt::RecordedRequest &r) {
            if (r.hasQueryItem("foodId"))
                return zt::Reply::json(basescreen::ok(QJsonObject{{"Food", fullFood()}, {"IsFav", false}}));
            return pagedRoute("Foods", "食物", {12})(r);
        });
        // No sizes at all, so page 1 is already empty.
        m_server->route("GET", kFavPath, pagedRoute("Foods", "收藏", {}));
        m_server->json("POST", kFavPath, basescreen::ok(QJsonValue()));
        m_server->json("DELETE", kFavPath, basescreen::ok(QJsonValue()));
    }
    // Runs after a failed test too, since a failed check returns early; an alert left up would
    // otherwise be read by the next test's alertMessage().
    void cleanup()
    {
        dismissAlerts();
        m_server.reset();
        zt::FakeServices::reset();
    }

    void homeSplitsCategoriesAndOpensTheLists()
    {
        basescreen::Stage stage(new RootViewController);
        auto *home = new FindFoodViewController;
        home->setTitle(QStringLiteral("食物库"));
        stage.nav->pushViewControllerAnimated(home, false);
        QTRY_COMPARE(home->dataListFood().size(), 2);
        QCOMPARE(m_server->lastRequest().queryValue("type"), QString("all"));
        QCOMPARE(home->dataListFood().at(1).title(), QString("蔬菜"));
        QCOMPARE(home->dataListDish().size(), 2);
        QCOMPARE(home->tableView()->numberOfRowsInSection(0), 2);
        zt::shoot(&stage.window, "food_library");

        // A dish category opens its list with its id and name.
        home->handleMenu2ButtonClickEvent();
        QVERIFY(!home->isFood());
        QCOMPARE(home->tableView()->numberOfRowsInSection(0), 2);
        // Row 1 counts within the dishes shown, not within the reply: it is 汤 with id 5, the fifth
        // category served.
        home->tableView()->delegate()->tableViewDidSelectRowAtIndexPath(home->tableView(), {0, 1});
        auto *list = qobject_cast<FindFoodListViewController *>(stage.nav->topViewController());
        QVERIFY(list);
        QCOMPARE(list->title(), QString("汤"));
        QTRY_COMPARE(list->list().dataList().size(), 12);
        const zt::RecordedRequest asked = m_server->lastRequest();
        QCOMPARE(asked.queryValue("foodCategoryId"), QString("5"));
        QCOMPARE(asked.queryValue("orderType"), QString("heat"));
        QCOMPARE(asked.queryValue("page"), QString("1"));
        // Page 2 comes back without items, and that is what ends the paging.
        scrollPastEnd(list->tableView());
        QTRY_VERIFY(list->list().isPageOver());
        stage.nav->popViewControllerAnimated(false);

        // The search key: refused when empty, else the results of the text as typed.
        home->searchBarSearchButtonClicked(home->searchBar());
        QCOMPARE(alertMessage(), QString("请输入要搜索的食物名称"));
        dismissAlerts();
        // Two spaces count as text: they are neither refused as empty nor trimmed before they are
        // sent.
        home->searchBar()->setText(QStringLiteral("  "));
        home->searchBarSearchButtonClicked(home->searchBar());
        auto *search = qobject_cast<FindFoodSearchViewController *>(stage.nav->topViewController());
        QVERIFY(search);
        QCOMPARE(search->title(), QString("食物搜索"));
        QTRY_COMPARE(m_server->lastRequest().queryValue("keyword"), QString("  "));
        QVERIFY(!m_server->lastRequest().hasQueryItem("orderType"));
        QTRY_VERIFY(networkIdle());
        stage.nav->popViewControllerAnimated(false);

        // An empty favourites list shows the tip and asks for no page 2.
        home->handleMenu3ButtonClickEvent();
        auto *favs = qobject_cast<FindFoodFavViewController *>(stage.nav->topViewController());
        QVERIFY(favs);
        QCOMPARE(favs->title(), QString("我的收藏"));
        QTRY_COMPARE(m_server->requestCount(kFavPath), 1);
        QTRY_VERIFY(networkIdle());
        QTRY_VERIFY(favs->noDataTipsView());
        // Counted again once the network is idle and the tip is up, when a request for page 2
        // would have shown.
        QCOMPARE(m_server->requestCount(kFavPath), 1);
    }

    void favouritesNeedALogin()
    {
        // Takes back the log-in made by init(); with it the favourites would open instead of the
        // prompt.
        basescreen::resetStage();
        basescreen::Stage stage(new RootViewController);
        auto *home = new FindFoodViewController;
        stage.nav->pushViewControllerAnimated(home, false);
        home->handleMenu3ButtonClickEvent();
        QCOMPARE(stage.nav->topViewController(), static_cast<ui::ViewController *>(home));
        QVERIFY(home->presentedViewController()); // the log-in prompt
        home->dismissViewController(false);
        QCOMPARE(m_server->requestCount(kFavPath), 0);
    }

    void detailShowsNutrientsInKcalAndKjAndItsSections()
    {
        auto social = zt::FakeServices::installSocial();
        basescreen::Stage stage(new RootViewController);
        FindFoodDetailViewController *page = openDetail(stage);
        QTRY_VERIFY(page->data());
        QCOMPARE(m_server->lastRequest().queryValue("foodId"), QString("103"));
        // 52.9 reads as 52; 4.184 kJ per kcal.
        const QList<QPair<QString, QString>> rows = page->nutrientRows();
        // 52 × 4.184 = 217.568, shown as 218. Starting from the uncut 52.9 would give 221.
        QCOMPARE(rows.at(1), (QPair<QString, QString>{"热量", "52 大卡 / 218 千焦"}));
        QCOMPARE(rows.at(2).second, QString("12.3 克"));
        QCOMPARE(rows.at(4).second, QString("13.5 克"));
        QCOMPARE(rows.at(5).second, QString("0.0 克")); // missing
        // Empty texts are left out.
        QCOMPARE(page->sectionTitles(), (QStringList{"减肥效果", "介绍"}));
        QVERIFY(!page->isFav());
        zt::shoot(&stage.window, "food_detail");

        page->share();
        QCOMPARE(social->shares.size(), 1);
        QVERIFY(!social->shares.first().image.isNull());
    }

    void detailWithoutAFoodStillBuildsItsPage()
    {
        // Replaces the route from init() with a success reply that has neither Food nor IsFav. The
        // page must still set data() and fall back to zeros and to not being a favourite.
        m_server->json("GET", kFoodPath, basescreen::ok(QJsonObject{}));
        basescreen::Stage stage(new RootViewController);
        FindFoodDetailViewController *page = openDetail(stage);
        QTRY_VERIFY(page->data());
        QCOMPARE(page->nutrientRows().at(1).second, QString("0 大卡 / 0 千焦"));
        QCOMPARE(page->nutrientRows().at(3).second, QString("0.0 克"));
        // Missing texts keep their titles, so all seven stand here; only a text that arrives empty
        // loses its section, as in the test above.
        QCOMPARE(page->sectionTitles().size(), 7);
        QVERIFY(!page->isFav());
    }

    // energyRowText() is static, so the rows need no page. Kilojoules round to the nearest whole
    // number: 100 × 4.184 = 418.4 gives 418, while 217.568 for 52 goes up to 218.
    void kilojoulesAtFourPointOneEightFour_data()
    {
        QTest::addColumn<int>("kcal");
        QTest::addColumn<QString>("text");
        QTest::newRow("52") << 52 << "52 大卡 / 218 千焦";
        QTest::newRow("100") << 100 << "100 大卡 / 418 千焦";
        QTest::newRow("0") << 0 << "0 大卡 / 0 千焦";
    }
    void kilojoulesAtFourPointOneEightFour()
    {
        QFETCH(int, kcal);
        QFETCH(QString, text);
        QCOMPARE(FindFoodDetailViewController::energyRowText(kcal), text);
    }

    void favouriteOnTheDetailTurnsBackWhenItFails()
    {
        basescreen::Stage stage(new RootViewController);
        FindFoodDetailViewController *page = openDetail(stage);
        QTRY_VERIFY(page->data());
        m_server->route("POST", kFavPath, zt::Reply::html("<h1>oops</h1>", 500));
        page->handleShoucangButtonClickEvent();
        // Read before the event loop has run again: the button changes on the tap, and the 500
        // reply later turns it back.
        QVERIFY(page->isFav());
        QCOMPARE(page->shoucangButton()->currentImage().name(), QString("food_shoucang_ok"));
        QTRY_VERIFY(!ui::AlertView::visibleAlerts().isEmpty());
        QVERIFY(!page->isFav());
        QCOMPARE(page->shoucangButton()->currentImage().name(), QString("food_shoucang_no"));
        QCOMPARE(m_server->lastRequest().formValue("FoodId"), QString("103"));
    }
};

// The moc include that follows is needed because a Q_OBJECT class is defined in this source file
// and not in a header.
ZELVARA_TEST(FoodLibraryTest)

#include "tst_FoodLibrary.moc"
