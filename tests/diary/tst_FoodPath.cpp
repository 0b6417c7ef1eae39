/*
 * Follows a food from the picker through the adder to the diary record and on to the editor, with
 * a fake server answering and recording. Screens are driven by calling their handlers directly,
 * and a test reads back the screen, the recorded requests and what the opener was told. init()
 * serves the favourites and the replies to writes but nothing for GET on the food path, so a test
 * sets that route before it opens a screen that needs it: a paged list for searches, or
 * serveDetail() for the adder and editor. Saving depends on that detail reply, hence the waits for
 * isBuilt() before an amount is changed or saved.
 */
#include "TestRegistry.h"
#include "tst_DiaryScreenHelpers.h"

#include "diary/AmountPanel.h"
#include "diary/DiaryViews.h"
#include "diary/FindFoodDetailViewController.h"
#include "diary/FoodAddViewController.h"
#include "diary/FoodEditViewController.h"
#include "diary/FoodSearchViewController.h"

#include "app/widgets/CustomBarItem.h"

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"

#include <QTest>

using namespace diarytest;

namespace {

const QString kFavPath = QStringLiteral("/api/Mobile_FoodFav");
const QString kFoodPath = QStringLiteral("/api/Mobile_Food");
// POST adds a record, PUT changes it and DELETE removes it, all on this one path.
const QString kRecordPath = QStringLiteral("/api/Mobile_CalRecordFood");

// The detail reply of a food of 52 kcal, with or without serving units.
QJsonObject detailContent(bool withUnits, bool isFav)
{
    // Heat and the slimming index are the same as in the favourites served by init().
    QJsonObject content{
        {"Food", QJsonObject{{"Title", "苹果"}, {"Heat", 52}, {"瘦身指数", 59}, {"BigImage", ""}}},
        {"IsFav", isFav},
    };
    // Without units the FoodUnits key is left out altogether, not sent as an empty array. The
    // position in the array is the tag of the unit's button: 0 is 个 at 200 g, 1 is 片 at 50 g.
    if (withUnits)
        content.insert("FoodUnits", QJsonArray{QJsonObject{{"Title", "个"}, {"Weight", 200}},
                                               QJsonObject{{"Title", "片"}, {"Weight", 50}}});
    return content;
}

// The server records by path, while the favourite and record paths take several methods; this
// keeps the requests of one method, in the order the server lists them.
QList<zt::RecordedRequest> requests(zt::FakeServer &server, const QByteArray &method, const QString &path)
{
    QList<zt::RecordedRequest> out;
    for (const zt::RecordedRequest &r : server.requests(path))
        if (r.method == method)
            out << r;
    return out;
}

} // namespace

// The food path: the picker's favourites, search, paging and cancel; the
// adder's amount, save and favourite; the editor's change and deletion.
class FoodPathTest : public QObject
{
    Q_OBJECT
private:
    // Renewed by init() for each test and each data row, so the request counts start from nothing.
    std::unique_ptr<zt::FakeServer> m_server;

    // `held`: the page answers when the server is released.
    void serveDetail(bool withUnits, bool isFav = false, bool held = false)
    {
        zt::Reply reply = zt::Reply::json(basescreen::ok(detailContent(withUnits, isFav)));
        if (held)
            reply.heldUntilRelease();
        // Registered at the time of the call, so it has to come before the screen that asks for
        // the food is opened.
        m_server->route("GET", kFoodPath, reply);
    }

    // Type 2 and the date are what the picker must hand on to the adder. They differ from the type
    // 1 that openAdder() sets, so the two ways in can be told apart.
    FoodSearchViewController *openPicker(basescreen::Stage &stage, RecordingOpener *opener = nullptr)
    {
        auto *picker = new FoodSearchViewController;
        picker->setTitle(QStringLiteral("食物搜索"));
        picker->setType(2);
        picker->setDateTime(QStringLiteral("2015-03-02"));
        picker->setDelegateReload(opener);
        picker->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(picker, false);
        return picker;
    }

    // The fields are set before the push, as the page's request and later the save are built from
    // them. Returns without waiting for the food's page; callers wait for isBuilt() where they
    // need the amount panel.
    FoodAddViewController *openAdder(basescreen::Stage &stage, ReloadTheDataDelegate *opener)
    {
        auto *adder = new FoodAddViewController;
        adder->setTitle(QStringLiteral("苹果"));
        adder->setType(1);
        adder->setDateTime(QStringLiteral("2015-03-02"));
        adder->setFoodId(103);
        adder->setDelegateReload(opener);
        stage.nav->pushViewControllerAnimated(adder, false);
        return adder;
    }

    // Opens an existing entry: 501 and 7 identify the record in the later PUT and DELETE, 150 is
    // its weight in grams, and 3 is a unit id that a change must send back unaltered.
    FoodEditViewController *openEditor(basescreen::Stage &stage, ReloadTheDataDelegate *opener)
    {
        auto *editor = new FoodEditViewController;
        editor->setTitle(QStringLiteral("苹果"));
        editor->setFoodRecordItemId(501);
        editor->setCalRecordId(7);
        editor->setWeight(150);
        editor->setUnitId(3);
        editor->setFoodId(103);
        editor->setDelegateReload(opener);
        stage.nav->pushViewControllerAnimated(editor, false);
        return editor;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        // 12 favourites on page 1, 3 more on page 2, then none. The sizes differ from those of the
        // search route in the tests, so the length of the list tells which one is shown.
        m_server->route("GET", kFavPath, pagedRoute("Foods", "收藏", {12, 3}, {{"Heat", 52}, {"瘦身指数", 59}}));
        m_server->json("POST", kFavPath, basescreen::ok(QJsonValue()));
        m_server->json("DELETE", kFavPath, basescreen::ok(QJsonValue()));
        m_server->json("POST", kRecordPath, basescreen::ok(QJsonValue()));
        m_server->json("PUT", kRecordPath, basescreen::ok(QJsonValue()));
        m_server->json("DELETE", kRecordPath, basescreen::ok(QJsonValue()));
    }
    // A failed check leaves its test early, but this still runs, so neither alerts nor routes are
    // carried into the next test.
    void cleanup()
    {
        dismissAlerts();
        m_server.reset();
        zt::FakeServices::reset();
    }

    void pickerPagesFavouritesAndSearchesAndCancelStartsOver()
    {
        // The route puts the keyword before the prefix, so searching 苹 yields 苹果1, 苹果2 and so on:
        // 11 on page 1 and 2 on page 2.
        m_server->route("GET", kFoodPath, pagedRoute("Foods", "果", {11, 2}));
        basescreen::Stage stage(new RootViewController);
        FoodSearchViewController *picker = openPicker(stage);
        ui::TableView *table = picker->tableView();
        QTRY_COMPARE(picker->list().dataList().size(), 12);
        QCOMPARE(m_server->lastRequest().path, kFavPath);
        // The whole query is compared: the favourites are asked for with the page number and
        // nothing else.
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"page", "1"}}));
        QCOMPARE(labelText(table, 0, diaryview::NameTag), QString("收藏1"));
        QCOMPARE(labelText(table, 0, diaryview::EnergyTag), QString("52"));
        // A slimming index of 59 lights two stars of five.
        QWidget *row = table->cellForRowAtIndexPath({0, 0});
        // Star tags count up from FirstStarTag, so +1 is the second star, the last one lit, and +2
        // the third, the first one dark.
        QCOMPARE(imageName(row, diaryview::FirstStarTag + 1), QString("renwu_xing"));
        QCOMPARE(imageName(row, diaryview::FirstStarTag + 2), QString("renwu_xinghui"));
        zt::shoot(&stage.window, "food_picker");

        // Page 2 is appended to the list and does not replace it: 12 + 3 = 15.
        scrollPastEnd(table);
        QTRY_COMPARE(picker->list().dataList().size(), 15);
        QCOMPARE(m_server->lastRequest().queryValue("page"), QString("2"));

        // Typing blanks the list; an empty search is refused without a request.
        ui::SearchBar *bar = picker->search().searchBar();
        picker->search().searchBarTextDidBeginEditing(bar);
        QVERIFY(table->isHidden());
        // Taken after editing has begun, so that the comparison below covers the refused search
        // alone.
        const int asked = m_server->requestCount();
        picker->search().searchBarSearchButtonClicked(bar);
        QCOMPARE(alertMessage(), QString("请输入要搜索的食物名称"));
        dismissAlerts();
        QCOMPARE(m_server->requestCount(), asked);

        bar->setText(QStringLiteral("苹"));
        picker->search().searchBarSearchButtonClicked(bar);
        QTRY_COMPARE(picker->list().dataList().size(), 11);
        QVERIFY(!table->isHidden());
        QCOMPARE(m_server->lastRequest().path, kFoodPath);
        QCOMPARE(m_server->lastRequest().queryValue("keyword"), QString("苹"));
        QCOMPARE(picker->list().dataList().first().title(), QString("苹果1"));
        scrollPastEnd(table);
        QTRY_COMPARE(picker->list().dataList().size(), 13);
        QCOMPARE(m_server->lastRequest().queryValue("page"), QString("2"));
        QCOMPARE(m_server->lastRequest().queryValue("keyword"), QString("苹"));
        // Page 3 has no items, which sets isPageOver(). Cancelling from this state shows whether
        // the flag is cleared again.
        scrollPastEnd(table);
        QTRY_VERIFY(picker->list().isPageOver());

        // Cancel: page 1 of the favourites again, with paging open.
        picker->search().searchBarTextDidBeginEditing(bar);
        picker->search().searchBarCancelButtonClicked(bar);
        QTRY_COMPARE(picker->list().dataList().size(), 12);
        QCOMPARE(m_server->lastRequest().path, kFavPath);
        QCOMPARE(m_server->lastRequest().queryValue("page"), QString("1"));
        QCOMPARE(bar->text(), QString());
        // Left set by the finished search, the flag would keep the favourites from loading their
        // page 2, which is tried below.
        QVERIFY(!picker->list().isPageOver());
        QCOMPARE(picker->list().dataList().first().title(), QString("收藏1"));
        scrollPastEnd(table);
        QTRY_COMPARE(picker->list().dataList().size(), 15);
        QCOMPARE(m_server->lastRequest().path, kFavPath);
    }

    // A word typed and left without pressing search never leaks into the
    // pages of the list on screen.
    void nextPagesKeepTheWordOfTheListShown()
    {
        // Both lists have a second page, so the word can be checked on a next page of the
        // favourites as well as of a search.
        m_server->route("GET", kFoodPath, pagedRoute("Foods", "果", {11, 2}));
        basescreen::Stage stage(new RootViewController);
        FoodSearchViewController *picker = openPicker(stage);
        ui::TableView *table = picker->tableView();
        ui::SearchBar *bar = picker->search().searchBar();
        QTRY_COMPARE(picker->list().dataList().size(), 12);

        picker->search().searchBarTextDidBeginEditing(bar);
        bar->setText(QStringLiteral("梨"));
        // Editing ends without a search, as when the keyboard is put away. The word 梨 stays in the
        // bar while the favourites go on paging on their own path.
        picker->search().searchBarTextDidEndEditing(bar);
        scrollPastEnd(table);
        QTRY_COMPARE(picker->list().dataList().size(), 15);
        QCOMPARE(m_server->lastRequest().path, kFavPath);

        bar->setText(QStringLiteral("苹"));
        picker->search().searchBarSearchButtonClicked(bar);
        QTRY_COMPARE(picker->list().dataList().size(), 11);
        picker->search().searchBarTextDidBeginEditing(bar);
        bar->setText(QStringLiteral("香蕉"));
        picker->search().searchBarTextDidEndEditing(bar);
        // Ending the edit brings back the table that beginning it had hidden, still with the
        // results for 苹.
        QVERIFY(!table->isHidden());
        scrollPastEnd(table);
        QTRY_COMPARE(picker->list().dataList().size(), 13);
        QCOMPARE(m_server->lastRequest().path, kFoodPath);
        QCOMPARE(m_server->lastRequest().queryValue("page"), QString("2"));
        QCOMPARE(m_server->lastRequest().queryValue("keyword"), QString("苹"));
        // Page 2 numbers on from the 11 items before it, so its two items are 12 and 13. The title
        // also carries the keyword the server received, 苹 and not 香蕉.
        QCOMPARE(picker->list().dataList().last().title(), QString("苹果13"));

        // Pressing search with the new word starts its own list from page 1.
        picker->search().searchBarSearchButtonClicked(bar);
        QTRY_COMPARE(m_server->lastRequest().queryValue("keyword"), QString("香蕉"));
        QCOMPARE(m_server->lastRequest().queryValue("page"), QString("1"));
        QTRY_COMPARE(picker->list().dataList().size(), 11);
    }

    void pickerOpensTheAdderAndReportsASaveWhenLeft()
    {
        serveDetail(false);
        // Declared before the stage and so destroyed after it: the opener outlives the screens
        // that were given its address.
        RecordingOpener opener;
        basescreen::Stage stage(new RootViewController);
        FoodSearchViewController *picker = openPicker(stage, &opener);
        QTRY_COMPARE(picker->list().dataList().size(), 12);
        // Row 2 is the third favourite, whose Id and number in the title are both 3.
        picker->tableView()->delegate()->tableViewDidSelectRowAtIndexPath(picker->tableView(), {0, 2});
        auto *adder = qobject_cast<FoodAddViewController *>(stage.nav->topViewController());
        QVERIFY(adder);
        QCOMPARE(adder->title(), QString("收藏3"));
        QCOMPARE(adder->foodId(), 3);
        QCOMPARE(adder->type(), 2);
        QCOMPARE(adder->dateTime(), QString("2015-03-02"));
        // A save before the page is built sends nothing, so the adder would never close.
        QTRY_VERIFY(adder->isBuilt());
        adder->handleRightItemClickEvent();
        QTRY_COMPARE(stage.nav->topViewController(), static_cast<ui::ViewController *>(picker));
        QVERIFY(opener.told.isEmpty()); // the picker only notes it
        // Leaving the picker passes the noted save on, once; the adder reported to the picker and
        // not to this opener.
        picker->handleLeftItemClickEvent(nullptr);
        QCOMPARE(opener.told, QList<bool>{true});
    }

    // Expected weights are in grams whichever unit is picked. The unit tag is the gram button's or
    // the unit's position in the served list.
    void adderSavesGramsOrServings_data()
    {
        QTest::addColumn<int>("unitTag");
        QTest::addColumn<int>("offset"); // -1: the ruler is not moved
        QTest::addColumn<QString>("weight");
        QTest::newRow("untouched") << int(AmountPanel::kGramButtonTag) << -1 << "100";
        // Ten of offset make one gram, so 2503 stands at 250.3 and is saved as a whole 250.
        QTest::newRow("grams moved") << int(AmountPanel::kGramButtonTag) << 2503 << "250";
        QTest::newRow("one serving of 200 g") << 0 << -1 << "200";
        // With a serving unit 100 of offset make one serving: 250 is 2.5 servings, and 2.5 × 50 g
        // = 125 g.
        QTest::newRow("2.5 servings of 50 g") << 1 << 250 << "125";
    }
    void adderSavesGramsOrServings()
    {
        QFETCH(int, unitTag);
        QFETCH(int, offset);
        QFETCH(QString, weight);
        serveDetail(true);
        RecordingOpener opener;
        basescreen::Stage stage(new RootViewController);
        FoodAddViewController *adder = openAdder(stage, &opener);
        QTRY_VERIFY(adder->isBuilt());
        AmountPanel &panel = adder->amountPanel();
        panel.selectUnit(unitTag);
        // Moved after the unit is picked, because picking one puts the amount back to its start
        // and gives the ruler another scale.
        if (offset >= 0)
            panel.ruler().sv()->setContentOffset(QPointF(offset, 0));
        adder->handleRightItemClickEvent();
        // Saving a food that is not yet a favourite also adds it to the favourites, without a tap
        // on that button. The wait is for this second POST; the record's own must be in by then,
        // as it is counted without waiting.
        QTRY_COMPARE(requests(*m_server, "POST", kFavPath).size(), 1);
        const QList<zt::RecordedRequest> posts = requests(*m_server, "POST", kRecordPath);
        QCOMPARE(posts.size(), 1);
        const zt::RecordedRequest &post = posts.first();
        QCOMPARE(post.formValue("Weight"), weight);
        QCOMPARE(post.formValue("FoodId"), QString("103"));
        QCOMPARE(post.formValue("Datetime"), QString("2015-03-02"));
        // Stays 0 for servings too, since the amount has already been turned into grams.
        QCOMPARE(post.formValue("Unitid"), QString("0"));
        QCOMPARE(post.formValue("Type"), QString("1"));
        QCOMPARE(requests(*m_server, "POST", kFavPath).first().formValue("FoodId"), QString("103"));
        // The adder closed itself (and is gone once its replies are in).
        QCOMPARE(opener.told, QList<bool>{true});
    }

    void adderRulerAndUnitsShowTheAmount()
    {
        serveDetail(true);
        basescreen::Stage stage(new RootViewController);
        FoodAddViewController *adder = openAdder(stage, nullptr);
        QTRY_VERIFY(adder->isBuilt());
        AmountPanel &panel = adder->amountPanel();
        // 210 with the row of unit buttons; without units the panel is 170 high.
        QCOMPARE(panel.panel()->frame().height(), 210.0);
        QCOMPARE(panel.numberLabel()->text(), QString("100"));
        // Hidden while the amount is itself in grams; it appears with a serving unit to show what
        // the servings weigh.
        QVERIFY(panel.gramLabel()->isHidden());
        QVERIFY(panel.unitButton(AmountPanel::kGramButtonTag));
        QCOMPARE(panel.unitButton(1)->titleForState(ui::ControlState::Normal), QString("片"));
        panel.ruler().sv()->setContentOffset(QPointF(2500, 0));
        QCOMPARE(panel.numberLabel()->text(), QString("250"));
        // A unit starts at one serving; grams come back to 100, not 250.
        panel.selectUnit(0);
        QCOMPARE(panel.numberLabel()->text(), QString("1.0"));
        QCOMPARE(panel.unitLabel()->text(), QString("个"));
        // 1.0 serving × 200 g.
        QCOMPARE(panel.gramLabel()->text(), QString("200克"));
        QVERIFY(!panel.gramLabel()->isHidden());
        panel.selectUnit(AmountPanel::kGramButtonTag);
        QCOMPARE(panel.numberLabel()->text(), QString("100"));
        QCOMPARE(panel.unitLabel()->text(), QString("克"));
        zt::shoot(&stage.window, "food_adder_units");
    }

    // The food's reply is held back so that both screens can be tapped before it arrives; such a
    // tap must neither send a record nor be kept for later.
    void saveWaitsForTheFoodsPage()
    {
        serveDetail(false, false, true);
        basescreen::Stage stage(new RootViewController);
        FoodAddViewController *adder = openAdder(stage, nullptr);
        FoodEditViewController *editor = openEditor(stage, nullptr);
        QVERIFY(!adder->saveItem()->contentBarItem()->isEnabled());
        QVERIFY(!editor->saveItem()->contentBarItem()->isEnabled());
        // The handlers are called directly, which gets past the disabled buttons and tests the
        // handlers' own check.
        adder->handleRightItemClickEvent();
        editor->handleRightItemClickEvent();
        m_server->release();
        QTRY_VERIFY(editor->isBuilt());
        QTRY_VERIFY(adder->isBuilt());
        // Looked at after both pages are built, so a save put off until the reply would be noticed
        // as well.
        QVERIFY(requests(*m_server, "POST", kRecordPath).isEmpty());
        QVERIFY(requests(*m_server, "PUT", kRecordPath).isEmpty());
        QVERIFY(editor->saveItem()->contentBarItem()->isEnabled());
        // Without units: no unit buttons and the short panel.
        QVERIFY(!editor->amountPanel().unitButtonView());
        QCOMPARE(editor->amountPanel().panel()->frame().height(), 170.0);
    }

    void favouriteTogglesAndTurnsBackWhenRefused()
    {
        serveDetail(false, false);
        basescreen::Stage stage(new RootViewController);
        FoodAddViewController *adder = openAdder(stage, nullptr);
        QTRY_VERIFY(adder->isBuilt());
        QVERIFY(!adder->isFav());
        adder->handleShoucangButtonClickEvent();
        QVERIFY(adder->isFav()); // at once
        QCOMPARE(adder->shoucangButton()->currentImage().name(), QString("food_shoucang_ok"));
        QTRY_COMPARE(requests(*m_server, "POST", kFavPath).size(), 1);
        // Waits for the reply to be dealt with; before that, the check below would only see the
        // state set by the tap.
        QTRY_VERIFY(networkIdle());
        QVERIFY(adder->isFav());

        // From here removal is refused. The favourite added above makes the next tap a DELETE.
        m_server->json("DELETE", kFavPath, basescreen::refused({{"ErrorMessage", "稍后再试"}, {"ErrorType", 0}}));
        adder->handleShoucangButtonClickEvent();
        // No event loop runs between the tap and these two checks, so they see the change made
        // ahead of the server's answer.
        QVERIFY(!adder->isFav());
        QCOMPARE(adder->shoucangButton()->currentImage().name(), QString("food_shoucang_no"));
        QTRY_COMPARE(alertMessage(), QString("稍后再试"));
        // The removal carries the id in the query as foodId, while adding sends it in the form as
        // FoodId.
        QCOMPARE(requests(*m_server, "DELETE", kFavPath).first().queryValue("foodId"), QString("103"));
        // The refusal puts both the flag and the picture back, and the alert shows the server's
        // own message.
        QVERIFY(adder->isFav());
        QCOMPARE(adder->shoucangButton()->currentImage().name(), QString("food_shoucang_ok"));
    }

    void editorChangesWithItsUnitAndDeletesAfterConfirming()
    {
        serveDetail(true);
        RecordingOpener opener;
        basescreen::Stage stage(new RootViewController);
        FoodEditViewController *editor = openEditor(stage, &opener);
        QTRY_VERIFY(editor->isBuilt());
        // The editor starts from the entry's 150 g and not from the adder's 100, and shows it in
        // grams even though the entry has unit id 3.
        QCOMPARE(editor->summaryLabel()->text(), QString("150克"));
        QCOMPARE(editor->amountPanel().numberLabel()->text(), QString("150"));

        // A unit of 50 g at 2.5 servings: 125 g, the entry keeps its unit id.
        editor->amountPanel().selectUnit(1);
        editor->amountPanel().ruler().sv()->setContentOffset(QPointF(250, 0));
        QCOMPARE(editor->summaryLabel()->text(), QString("125克"));
        editor->handleRightItemClickEvent();
        QTRY_COMPARE(requests(*m_server, "PUT", kRecordPath).size(), 1);
        // Held as a copy, since first() refers into the temporary list that requests() returns.
        const zt::RecordedRequest put = requests(*m_server, "PUT", kRecordPath).first();
        QCOMPARE(put.queryValue("foodRecordItemId"), QString("501"));
        QCOMPARE(put.queryValue("calRecordId"), QString("7"));
        QCOMPARE(put.formValue("Weight"), QString("125"));
        // Unlike the adder, which sends 0, the editor returns the id it was opened with, though
        // another unit was picked on the panel.
        QCOMPARE(put.formValue("Unitid"), QString("3"));
        QTRY_COMPARE(opener.told, QList<bool>{true});

        // Opens the same entry in a new editor for the deletion; its answer is added behind the
        // first in `told`.
        FoodEditViewController *again = openEditor(stage, &opener);
        QTRY_VERIFY(again->isBuilt());
        again->handleDelButtonClickEvent();
        QCOMPARE(ui::AlertView::visibleAlerts().last()->title(), QString("确定要删除这条记录吗？"));
        ui::AlertView::visibleAlerts().last()->pressButtonAtIndex(0);
        // Lets pending events run, so that a deletion started from the event loop would be
        // recorded before the check for none.
        QTest::qWait(0);
        QVERIFY(requests(*m_server, "DELETE", kRecordPath).isEmpty());
        again->handleDelButtonClickEvent();
        // Button 0 above backs out, button 1 confirms.
        ui::AlertView::visibleAlerts().last()->pressButtonAtIndex(1);
        QTRY_COMPARE(requests(*m_server, "DELETE", kRecordPath).size(), 1);
        const zt::RecordedRequest del = requests(*m_server, "DELETE", kRecordPath).first();
        QCOMPARE(del.queryValue("foodRecordItemId"), QString("501"));
        QCOMPARE(del.queryValue("calRecordId"), QString("7"));
        QVERIFY(del.body.isEmpty());
        // A deletion counts as a change for the opener just as a save does, hence a second true.
        QTRY_COMPARE(opener.told, (QList<bool>{true, true}));
    }

    void leavingWithoutSavingTellsNo()
    {
        serveDetail(false);
        RecordingOpener opener;
        basescreen::Stage stage(new RootViewController);
        FoodEditViewController *editor = openEditor(stage, &opener);
        QTRY_VERIFY(editor->isBuilt());
        // Marks the pop as a drag back, which does not go through the left button's handler; the
        // opener must still hear false. The flag is cleared again before the adder is opened.
        stage.nav->setDragBackInProgress(true);
        stage.nav->popViewControllerAnimated(false);
        stage.nav->setDragBackInProgress(false);
        FoodAddViewController *adder = openAdder(stage, &opener);
        // The adder leaves by its left button instead, without waiting for the food's page.
        adder->handleLeftItemClickEvent(nullptr);
        // One false from each screen: leaving reports once, not twice, on either way out.
        QCOMPARE(opener.told, (QList<bool>{false, false}));
    }
};

// Registers the class with the test runner's list; the moc include after it is needed because the
// Q_OBJECT class is defined in this source file.
ZELVARA_TEST(FoodPathTest)

#include "tst_FoodPath.moc"
