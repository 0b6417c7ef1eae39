/*
 * Drives the screens for picking, adding, editing and deleting a sport against a fake HTTP server,
 * and judges them by the requests it recorded and by what the opener was told. Before each test
 * the stage, the user, the clock and the routes are set up, since the expected burn and date come
 * from them. The tests call the handlers that a tap or the search bar would call, then poll with
 * QTRY, because answers arrive through the event loop.
 */
#include "TestRegistry.h"
#include "tst_DiaryScreenHelpers.h"

#include "diary/AmountPanel.h"
#include "diary/CalorieCalculatorViewController.h"
#include "diary/DayMenu.h"
#include "diary/DiaryViews.h"
#include "diary/SportAddViewController.h"
#include "diary/SportEditViewController.h"
#include "diary/SportSearchViewController.h"

#include "platform/sys/Clock.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"

#include <QTest>

using namespace diarytest;

namespace {

const QString kSportPath = QStringLiteral("/api/Mobile_Sport");
const QString kRecordPath = QStringLiteral("/api/Mobile_CalRecordSport");
const QString kDayPath = QStringLiteral("/api/Mobile_CalRecord");

// POST, PUT and DELETE share kRecordPath, so the server's list for the path has to be split by
// method before counting. The result keeps the order of that list, which lets the add test tell
// its first post from its second.
QList<zt::RecordedRequest> requests(zt::FakeServer &server, const QByteArray &method, const QString &path)
{
    QList<zt::RecordedRequest> out;
    for (const zt::RecordedRequest &r : server.requests(path))
        if (r.method == method)
            out << r;
    return out;
}

} // namespace

// The sport path: the picker's default list and search, the adder's minutes,
// the editor's change and deletion, and the day reloaded once after adds.
class SportPathTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

    // The two ids have to come back in the query of a save or a deletion, and 30 is the amount
    // sent when the ruler is left alone. The opener is passed as a pointer, so callers declare it
    // before the stage, which is then destroyed first.
    SportEditViewController *openEditor(basescreen::Stage &stage, ReloadTheDataDelegate *opener)
    {
        auto *editor = new SportEditViewController;
        editor->setTitle(QStringLiteral("慢跑"));
        editor->setSportRecordItemId(88);
        editor->setCalRecordId(7);
        editor->setTime(30);
        editor->setDelegateReload(opener);
        stage.nav->pushViewControllerAnimated(editor, false);
        return editor;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn(basescreen::userStateContentWeighing(55));
        sys::Clock::setNow(QDateTime(QDate(2015, 3, 3), QTime(9, 0)));
        m_server = zt::FakeServices::serve();
        // The first page holds 12 sports and the second 2, so a list of 14 shows that paging went
        // on.
        m_server->route("GET", kSportPath, pagedRoute("Sports", "运动", {12, 2}, {{"Meituo", 0.06}}));
        m_server->json("POST", kRecordPath, basescreen::ok(QJsonValue()));
        m_server->json("PUT", kRecordPath, basescreen::ok(QJsonValue()));
        m_server->json("DELETE", kRecordPath, basescreen::ok(QJsonValue()));
        m_server->json("GET", kDayPath,
                       basescreen::ok(QJsonObject{{"CalRecord", QJsonObject{{"Id", 7}, {"Bmr", 1300}}}}));
    }
    void cleanup()
    {
        dismissAlerts();
        m_server.reset();
        zt::FakeServices::reset();
        sys::Clock::reset();
    }

    void pickerShowsTheBurnAndSearchesAndCancelStartsOver()
    {
        basescreen::Stage stage(new RootViewController);
        auto *picker = new SportSearchViewController;
        picker->setDateTime(QStringLiteral("2015-03-03"));
        stage.nav->pushViewControllerAnimated(picker, false);
        ui::TableView *table = picker->tableView();
        QTRY_COMPARE(picker->list().dataList().size(), 12);
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"page", "1"}}));
        // 0.06 kcal per minute and kg at 55 kg.
        QCOMPARE(labelText(table, 0, diaryview::EnergyTag), QString("3.3"));
        QCOMPARE(labelText(table, 0, diaryview::UnitTag), QString("大卡/分钟"));

        ui::SearchBar *bar = picker->search().searchBar();
        picker->search().searchBarTextDidBeginEditing(bar);
        picker->search().searchBarSearchButtonClicked(bar);
        QCOMPARE(alertMessage(), QString("请输入要搜索的运动名称"));
        dismissAlerts();
        bar->setText(QStringLiteral("跑"));
        picker->search().searchBarSearchButtonClicked(bar);
        // The wait relies on the old rows staying until the answer replaces them, as
        // QList::first() needs a non-empty list.
        QTRY_COMPARE(picker->list().dataList().first().title(), QString("跑运动1"));
        QCOMPARE(m_server->lastRequest().queryValue("keyword"), QString("跑"));

        picker->search().searchBarTextDidBeginEditing(bar);
        picker->search().searchBarCancelButtonClicked(bar);
        QTRY_COMPARE(picker->list().dataList().first().title(), QString("运动1"));
        QVERIFY(!m_server->lastRequest().hasQueryItem("keyword"));
        // Paging after a cancel is checked separately: a keyword dropped for the first page but
        // kept for the next would mix search hits into the default list.
        scrollPastEnd(table);
        QTRY_COMPARE(picker->list().dataList().size(), 14);
        QVERIFY(!m_server->lastRequest().hasQueryItem("keyword"));
    }

    void twoAddsAndABackReloadTheDayOnce()
    {
        basescreen::Stage stage(new RootViewController);
        auto *day = new CalorieCalculatorViewController;
        stage.nav->pushViewControllerAnimated(day, false);
        QTRY_VERIFY(day->day());
        day->handleMenuButtonClickEvent(4);
        auto *picker = qobject_cast<SportSearchViewController *>(stage.nav->topViewController());
        QVERIFY(picker);
        QTRY_COMPARE(picker->list().dataList().size(), 12);

        // Row 0 is saved with the adder's untouched 60 minutes and row 3 after moving the ruler,
        // so the posts differ in both time and sport: ids 1 and 4.
        for (int row : {0, 3}) {
            picker->tableView()->delegate()->tableViewDidSelectRowAtIndexPath(picker->tableView(), {0, row});
            auto *adder = qobject_cast<SportAddViewController *>(stage.nav->topViewController());
            QVERIFY(adder);
            QCOMPARE(adder->burnText(), QString("3.3"));
            if (row == 3) {
                // Ten points make one minute, so offset 450 gives 45.
                adder->amountPanel().ruler().sv()->setContentOffset(QPointF(450, 0));
                QCOMPARE(adder->amountPanel().numberLabel()->text(), QString("45"));
                zt::shoot(&stage.window, "sport_adder");
            }
            adder->handleRightItemClickEvent();
            // The next row is selected only when the adder has gone and the picker is on top
            // again. The cast gives QCOMPARE two operands of one type.
            QTRY_COMPARE(stage.nav->topViewController(), static_cast<ui::ViewController *>(picker));
        }
        const QList<zt::RecordedRequest> posts = requests(*m_server, "POST", kRecordPath);
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts.at(0).formValue("Time"), QString("60"));
        QCOMPARE(posts.at(0).formValue("SportId"), QString("1"));
        QCOMPARE(posts.at(0).formValue("Datetime"), QString("2015-03-03"));
        QCOMPARE(posts.at(1).formValue("Time"), QString("45"));
        QCOMPARE(posts.at(1).formValue("SportId"), QString("4"));
        // Still the one request from opening the day: the adds themselves must not reload it.
        QCOMPARE(m_server->requestCount(kDayPath), 1);

        picker->handleLeftItemClickEvent(nullptr);
        QTRY_COMPARE(m_server->requestCount(kDayPath), 2);
        // Reaching two does not rule out a third request still on its way, so the count is taken
        // again when the network is idle.
        QTRY_VERIFY(networkIdle());
        QCOMPARE(m_server->requestCount(kDayPath), 2);
        QVERIFY(day->backRefresh());
    }

    void editorSendsItsMinutesAndDeletesAfterConfirming()
    {
        RecordingOpener opener;
        basescreen::Stage stage(new RootViewController);
        SportEditViewController *editor = openEditor(stage, &opener);
        QCOMPARE(editor->summaryLabel()->text(), QString("30分钟"));
        editor->handleRightItemClickEvent();
        QTRY_COMPARE(requests(*m_server, "PUT", kRecordPath).size(), 1);
        const zt::RecordedRequest put = requests(*m_server, "PUT", kRecordPath).first();
        QCOMPARE(put.queryValue("sportRecordItemId"), QString("88"));
        QCOMPARE(put.queryValue("calRecordId"), QString("7"));
        QCOMPARE(put.formValue("Time"), QString("30"));
        QTRY_COMPARE(opener.told, QList<bool>{true});

        // The ruler keeps the minutes within 1 to 1000.
        SportEditViewController *again = openEditor(stage, &opener);
        // Half a minute is cut to zero and then raised to 1; 20000 points would be 2000 minutes
        // and stop at 1000.
        again->amountPanel().ruler().sv()->setContentOffset(QPointF(5, 0));
        QCOMPARE(again->time(), 1);
        again->amountPanel().ruler().sv()->setContentOffset(QPointF(20000, 0));
        QCOMPARE(again->time(), 1000);
        QCOMPARE(again->summaryLabel()->text(), QString("1000分钟"));

        again->handleDelButtonClickEvent();
        // Button 0 declines, so no DELETE may be recorded; the handler has to run again to ask
        // anew before button 1 confirms.
        ui::AlertView::visibleAlerts().last()->pressButtonAtIndex(0);
        QVERIFY(requests(*m_server, "DELETE", kRecordPath).isEmpty());
        again->handleDelButtonClickEvent();
        ui::AlertView::visibleAlerts().last()->pressButtonAtIndex(1);
        QTRY_COMPARE(requests(*m_server, "DELETE", kRecordPath).size(), 1);
        const zt::RecordedRequest del = requests(*m_server, "DELETE", kRecordPath).first();
        QCOMPARE(del.queryValue("sportRecordItemId"), QString("88"));
        QCOMPARE(del.queryValue("calRecordId"), QString("7"));
        QVERIFY(del.body.isEmpty());
        QTRY_COMPARE(opener.told, (QList<bool>{true, true}));
    }

    void aRefusedSaveKeepsTheScreenAndTellsNothing()
    {
        // Takes the place of the PUT route from init(), so it has to be set before the save.
        m_server->json("PUT", kRecordPath, basescreen::refused({{"ErrorMessage", "记录已不存在"}, {"ErrorType", 0}}));
        RecordingOpener opener;
        basescreen::Stage stage(new RootViewController);
        SportEditViewController *editor = openEditor(stage, &opener);
        editor->handleRightItemClickEvent();
        QTRY_COMPARE(alertMessage(), QString("记录已不存在"));
        QCOMPARE(stage.nav->topViewController(), static_cast<ui::ViewController *>(editor));
        QVERIFY(opener.told.isEmpty());
        // Going back without a stored change still tells the opener, but with false; a saved or
        // deleted record tells true.
        editor->handleLeftItemClickEvent(nullptr);
        QCOMPARE(opener.told, QList<bool>{false});
    }
};

ZELVARA_TEST(SportPathTest)

#include "tst_SportPath.moc"
