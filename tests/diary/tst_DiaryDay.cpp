/*
 * Opens one diary day on a navigation stack and checks what it asks for, shows, shares and reports
 * back. The fake server encodes the requested date in the budget, so the first footer text tells
 * which day's reply is on screen. Choosing days in the menu can leave several requests open, and
 * held replies let the tests decide which one arrives last. Changes travel upwards: a child calls
 * reloadTheData() on the day screen, which loads again and tells its own opener when it is left.
 * The clock, the server and the alerts are global state that cleanup() resets.
 */
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "diary/CalorieCalculatorViewController.h"
#include "diary/DayMenu.h"
#include "diary/FoodEditViewController.h"
#include "diary/SportSearchViewController.h"

#include "platform/net/NetworkActivity.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QTest>

#include <atomic>

namespace {

const QString kPath = QStringLiteral("/api/Mobile_CalRecord");

// A day reply whose budget tells the days apart.
QJsonObject dayContent(int bmr)
{
    // The totals are given apart from the entries: lunch is 900 although its two foods add up to
    // 280, so a test can tell whether a total is read or summed. One total is a text, and entry
    // 502 has a type that no group takes.
    return QJsonObject{
        {"CalRecord", QJsonObject{{"Id", 7},
                                  {"Bmr", bmr},
                                  {"AllShowFoodHeat", 1800},
                                  {"SportHeat", 200},
                                  {"ZaocanShowFoodHeat", 400},
                                  {"WucanShowFoodHeat", "900"},
                                  {"Datetime", "2015-03-03T00:00:00"}}},
        {"FoodItems",
         QJsonArray{QJsonObject{{"Id", 501},
                                {"Type", 1},
                                {"Title", "米饭"},
                                {"ShowHeat", 250},
                                {"ShowWeight", 300},
                                {"CalRecordId", 7},
                                {"FoodId", 103},
                                {"UnitId", 3}},
                    QJsonObject{{"Id", 502}, {"Type", 7}, {"Title", "无主的"}, {"ShowHeat", 50}},
                    QJsonObject{{"Id", 503}, {"Type", 1}, {"Title", "青菜"}, {"ShowHeat", 30}, {"ShowWeight", 100}}}},
        {"SportItems",
         QJsonArray{QJsonObject{{"Id", 88}, {"Title", "慢跑"}, {"Heat", 120}, {"Time", 30}, {"CalRecordId", 7}}}},
    };
}

// Records what a child tells its opener.
class Opener : public QObject,
               public ReloadTheDataDelegate
{
public:
    // One entry per call, so comparing the whole list also catches a second or a missing report.
    QList<bool> told;
    bool reloadTheData(bool flag) override
    {
        told << flag;
        return true;
    }
};

// Returns an empty string when the table has no cell at path. The tag must belong to a Label
// inside the cell, because the result of the cast is used directly.
QString cellText(ui::TableView *table, const ui::IndexPath &path, int tag)
{
    ui::TableViewCell *cell = table->cellForRowAtIndexPath(path);
    return cell ? qobject_cast<ui::Label *>(cell->viewWithTag(tag))->text() : QString();
}

} // namespace

// The diary day against a fake server: the day asked for, the footer and
// rows, the day menu, stale replies, the share and the reload chain.
class DiaryDayTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;
    // Day of the month whose reply is held back; 0 stands for none, as no valid date has that day.
    // It is atomic and shared with the route handler, so a test can change it while the handler is
    // installed, and the handler's own copy of the pointer keeps it alive.
    std::shared_ptr<std::atomic<int>> m_slowDay = std::make_shared<std::atomic<int>>(0);

    // Everything is set before the push, which is what loads the screen. An empty day means today
    // by the test clock, and a day given as yyyy-MM-dd opens that day instead. The opener is
    // passed as a plain pointer, so declare it before the stage, which is then destroyed first.
    CalorieCalculatorViewController *open(basescreen::Stage &stage, const QString &day = QString(),
                                          Opener *opener = nullptr)
    {
        auto *screen = new CalorieCalculatorViewController;
        screen->setTitle(QStringLiteral("记录"));
        screen->setDateTime(day);
        screen->setDelegateReload(opener);
        screen->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(screen, false);
        return screen;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        // Half past midnight sits close to a date boundary, so a date taken from a clock that is
        // one hour behind would already name 2 March.
        sys::Clock::setNow(QDateTime(QDate(2015, 3, 3), QTime(0, 30)));
        m_server = zt::FakeServices::serve();
        auto slowDay = m_slowDay;
        *slowDay = 0;
        // The budget is the day of the month, so each reply names its day.
        m_server->route("GET", kPath, [slowDay](const zt::RecordedRequest &r) {
            // A missing or malformed dateTime gives an invalid QDate whose day() is 0. That equals
            // the idle value of slowDay, so such a reply is held and a test waiting for it times
            // out.
            const QDate day = QDate::fromString(r.queryValue("dateTime"), "yyyy-MM-dd");
            zt::Reply reply = zt::Reply::json(basescreen::ok(dayContent(1300 + day.day())));
            return day.day() == *slowDay ? reply.heldUntilRelease() : reply;
        });
    }
    void cleanup()
    {
        // Alerts are shared by the tests, and one left open would be counted by the next test that
        // looks at visibleAlerts().
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
        sys::Clock::reset();
    }

    void todayShowsTheDayAndItsMenuMovesByCalendarDays()
    {
        basescreen::Stage stage(new RootViewController);
        CalorieCalculatorViewController *screen = open(stage);
        QTRY_VERIFY(screen->day());
        QCOMPARE(m_server->lastRequest().queryValue("dateTime"), QString("2015-03-03"));
        QCOMPARE(screen->title(), QString("今天"));
        QVERIFY(screen->navMenu());
        QCOMPARE(screen->navMenu()->items(), (QStringList{"今天", "昨天", "前天"}));
        // The texts are budget, food, sport and the difference: 1303 + 200 - 1800 = -297.
        QCOMPARE(screen->footerTexts(), (QStringList{"1303", "1800", "200", "-297"}));

        ui::TableView *table = screen->tableView();
        QCOMPARE(table->numberOfSections(), 5);
        QCOMPARE(screen->groupCalorieText(1), QString("900大卡"));
        QCOMPARE(screen->groupCalorieText(4), QString("200大卡"));
        // Lunch keeps the server's order; the entry of type 7 is in no group.
        QCOMPARE(table->numberOfRowsInSection(1), 2);
        QCOMPARE(table->numberOfRowsInSection(0) + table->numberOfRowsInSection(2) + table->numberOfRowsInSection(3),
                 0);
        QCOMPARE(cellText(table, {1, 0}, CalorieCalculatorViewController::NameTag), QString("米饭"));
        QCOMPARE(cellText(table, {1, 0}, CalorieCalculatorViewController::AmountTag), QString("250大卡(300克)"));
        QCOMPARE(cellText(table, {1, 1}, CalorieCalculatorViewController::NameTag), QString("青菜"));
        QCOMPARE(cellText(table, {4, 0}, CalorieCalculatorViewController::AmountTag), QString("120大卡(30分钟)"));
        zt::shoot(&stage.window, "diary_day");

        // Just after midnight, "yesterday" is the calendar day before.
        screen->navMenu()->selectItemAtIndex(1);
        // The footer still shows 1303 until the reply is in, so this wait also makes sure the
        // request checked below has been recorded.
        QTRY_COMPARE(screen->footerTexts().first(), QString("1302"));
        QCOMPARE(m_server->lastRequest().queryValue("dateTime"), QString("2015-03-02"));
        screen->navMenu()->selectItemAtIndex(2);
        QTRY_COMPARE(screen->footerTexts().first(), QString("1301"));
        QCOMPARE(m_server->lastRequest().queryValue("dateTime"), QString("2015-03-01"));
        QCOMPARE(screen->title(), QString("今天"));
        QVERIFY(!screen->backRefresh());
    }

    void aReplyForADayNoLongerChosenIsDropped()
    {
        basescreen::Stage stage(new RootViewController);
        CalorieCalculatorViewController *screen = open(stage);
        QTRY_VERIFY(screen->day());
        *m_slowDay = 2; // yesterday answers last
        screen->didSelectItemAtIndex(1);
        screen->didSelectItemAtIndex(2);
        QTRY_COMPARE(m_server->requestCount(kPath), 3);
        QTRY_COMPARE(screen->footerTexts().first(), QString("1301"));
        m_server->release();
        // The old request has to finish before the texts are compared again; otherwise the check
        // could pass with the late reply still on its way.
        QTRY_COMPARE(net::NetworkActivity::instance()->activeCount(), 0);
        QCOMPARE(screen->footerTexts().first(), QString("1301"));
        QCOMPARE(screen->dateTime(), QString("2015-03-01"));
    }

    // A failed reply for a day the user has left says nothing and leaves the
    // loading tip to the newer day's request.
    void aFailureForADayNoLongerChosenIsDropped()
    {
        basescreen::Stage stage(new RootViewController);
        CalorieCalculatorViewController *screen = open(stage);
        QTRY_VERIFY(screen->day());
        // Replaces the route from init() once the first day is shown. Now 2 March is refused at
        // once and any other day waits for release(), so the failure arrives while the newer
        // request is still open.
        m_server->route("GET", kPath, [](const zt::RecordedRequest &r) {
            if (r.queryValue("dateTime") == QLatin1String("2015-03-02"))
                return zt::Reply::json(basescreen::refused({{"ErrorMessage", "服务器忙"}, {"ErrorType", 0}}));
            return zt::Reply::json(basescreen::ok(dayContent(1301))).heldUntilRelease();
        });
        screen->didSelectItemAtIndex(1);
        screen->didSelectItemAtIndex(2);
        QTRY_COMPARE(m_server->requestCount(kPath), 3);
        QTRY_COMPARE(net::NetworkActivity::instance()->activeCount(), 1); // the refusal is in
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
        QVERIFY(screen->HUD()->isShowing());
        m_server->release();
        QTRY_COMPARE(screen->footerTexts().first(), QString("1301"));
        QVERIFY(!screen->HUD()->isShowing());
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
    }

    void pastDaySharesItsPicture()
    {
        auto social = zt::FakeServices::installSocial();
        basescreen::Stage stage(new RootViewController);
        CalorieCalculatorViewController *screen = open(stage, "2015-03-02");
        QTRY_VERIFY(screen->day());
        QCOMPARE(m_server->lastRequest().queryValue("dateTime"), QString("2015-03-02"));
        QCOMPARE(screen->title(), QString("2015-03-02"));
        QVERIFY(!screen->navMenu());

        screen->share();
        // Compared without waiting, so share() must have handed over the picture by the time it
        // returns.
        QCOMPARE(social->shares.size(), 1);
        QVERIFY(!social->shares.first().image.isNull());
        QCOMPARE(social->shares.first().text, QString());
        QCOMPARE(social->shares.first().channels, (QStringList{"sina", "wxtimeline", "wxsession", "qq"}));
        QCOMPARE(social->wechatMessageType, 2);
        QCOMPARE(social->qqMessageType, 1);
    }

    void changesBelowReloadTheDayAndReachTheOpener()
    {
        Opener opener;
        basescreen::Stage stage(new RootViewController);
        CalorieCalculatorViewController *screen = open(stage, QString(), &opener);
        QTRY_VERIFY(screen->day());

        // The sport header opens the picker for the shown day.
        screen->handleMenuButtonClickEvent(4);
        auto *picker = qobject_cast<SportSearchViewController *>(stage.nav->topViewController());
        QVERIFY(picker);
        QCOMPARE(picker->title(), QString("运动搜索"));
        QCOMPARE(picker->dateTime(), QString("2015-03-03"));
        // The day screen passes itself on, so a change made in the picker can come back through
        // its reloadTheData().
        QCOMPARE(picker->delegateReload(), static_cast<ReloadTheDataDelegate *>(screen));
        stage.nav->popViewControllerAnimated(false);

        // A food row opens its editor with both ids.
        ui::TableView *table = screen->tableView();
        table->delegate()->tableViewDidSelectRowAtIndexPath(table, {1, 0});
        auto *editor = qobject_cast<FoodEditViewController *>(stage.nav->topViewController());
        QVERIFY(editor);
        QCOMPARE(editor->title(), QString("米饭"));
        QCOMPARE(editor->foodRecordItemId(), 501);
        QCOMPARE(editor->calRecordId(), 7);
        QCOMPARE(editor->weight(), 300);
        QCOMPARE(editor->unitId(), 3);
        QCOMPARE(editor->foodId(), 103);
        stage.nav->popViewControllerAnimated(false);
        QVERIFY(opener.told.isEmpty()); // pushing tells nothing

        // Called here the way a child that saved something would call it. The count of 2 below is
        // the request that opened the day plus this reload.
        QVERIFY(screen->reloadTheData(true));
        QTRY_COMPARE(m_server->requestCount(kPath), 2);
        QVERIFY(screen->backRefresh());
        screen->handleLeftItemClickEvent(nullptr);
        QCOMPARE(opener.told, QList<bool>{true});
    }

    void leavingWithoutChangesTellsNo()
    {
        Opener opener;
        basescreen::Stage stage(new RootViewController);
        CalorieCalculatorViewController *screen = open(stage, QString(), &opener);
        QTRY_VERIFY(screen->day());
        // The screen is left while the request for 2 March may still be unanswered; a change of
        // day alone must be reported as false.
        screen->didSelectItemAtIndex(1);
        screen->handleLeftItemClickEvent(nullptr);
        QCOMPARE(opener.told, QList<bool>{false});
    }

    void aRefusedDayKeepsWhatWasShown()
    {
        basescreen::Stage stage(new RootViewController);
        CalorieCalculatorViewController *screen = open(stage);
        QTRY_VERIFY(screen->day());
        m_server->json("GET", kPath, basescreen::refused({{"ErrorMessage", "服务器忙"}, {"ErrorType", 0}}));
        screen->didSelectItemAtIndex(1);
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("服务器忙"));
        // The shown day stays 3 March, 1300 + 3, although 2 March was chosen and refused.
        QCOMPARE(screen->footerTexts().first(), QString("1303"));
    }
};

ZELVARA_TEST(DiaryDayTest)

#include "tst_DiaryDay.moc"
