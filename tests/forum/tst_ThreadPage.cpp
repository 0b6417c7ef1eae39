// The thread page as a reader meets it, against the fake server: both floor
// orders with their parameter and the floor labels by position, paging and a
// failed later page, the floating title header (back only on the reader's
// own scroll up, not on a spring back from the end), the favourite toggle
// (one request at a time, turned back on failure), the rows' frames for
// photos and reviews, and the floor and review menus with deletions by id.
#include "ForumFixtures.h"
#include "TestRegistry.h"
#include "ListGestures.h"
#include "app/tst_BaseScreenHelpers.h"

#include "forum/BBSShowCellAllViewController.h"
#include "forum/BBSShowViewController.h"

#include "app/server/AFAppDotNetAPIClient.h"

#include "circles/JuBaoInformationViewController.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/NavigationController.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/TableViewCell.h"

#include <QTest>

namespace {

using zt::scrollPastEnd;

// Serves two purposes: GET loads the thread, and DELETE on the same path removes the subject.
// Routes are told apart by method.
const QString kPath = QStringLiteral("/api/Mobile_BBSSubject");

// Ten floors of a page; ids count down when newest come first.
QJsonArray pageOfFloors(int page, bool desc, int total = 25)
{
    // With the default total of 25, pages 1 and 2 are full, page 3 has five floors and page 4 is
    // empty. The paging tests rely on that empty page as the end of the thread.
    QJsonArray floors;
    for (int i = 0; i < 10; ++i) {
        // The position in the whole thread, counted from 1: the first floor of page 2 is 11.
        const int n = (page - 1) * 10 + i + 1;
        if (n > total)
            break;
        // Turns a position into an id when newest come first: with 25 floors, position 1 is id 25
        // and position 25 is id 1.
        const int id = desc ? total + 1 - n : n;
        // Floor 3 belongs to the logged-in user 1024 and the others to strangers. Each floor gets
        // two reviews, the user's own first: floor 2 has review 20 by the user and 21 by someone
        // else. The deletion tests depend on these ids.
        floors.append(forumfx::floor(
            id, id == 3 ? 1024 : 2000 + id, QStringLiteral("第%1条").arg(id), 0,
            {forumfx::review(id * 10, 1024, "我", "顶"), forumfx::review(id * 10 + 1, 3000, "小美", "加油")}));
    }
    return floors;
}

zt::Reply threadReply(const zt::RecordedRequest &r)
{
    const int page = r.queryValue("page").toInt();
    // Just the exact text "True" selects newest first; a different value, or none, gives the
    // oldest-first order.
    const bool desc = r.queryValue("isDesc") == "True";
    return zt::Reply::json(basescreen::ok(forumfx::thread(pageOfFloors(page, desc))));
}

// The cell of a row, scrolled into view first (tall rows leave few on screen).
ui::TableViewCell *cellAt(ui::TableView *table, int row)
{
    // Scrolls without animation and lays out at once, so the row's cell exists when it is asked
    // for. This moves the table, so a cell fetched earlier may have left the screen and should be
    // fetched again before it is used.
    table->scrollToRowAtIndexPathAtScrollPositionAnimated({0, row}, ui::TableViewScrollPosition::Top, false);
    table->layoutSubviews();
    return table->cellForRowAtIndexPath({0, row});
}

QString floorLabelAt(BBSShowViewController *page, int row)
{
    // Row 0 holds the subject and the later rows hold floors, each with its own cell class. A
    // missing cell fails both casts and gives a null string, which shows up as a failed comparison
    // and not as a crash.
    ui::TableViewCell *cell = cellAt(page->tableView(), row);
    if (auto *first = qobject_cast<BBSDetailSubjectTableViewCell *>(cell))
        return first->floorLabel()->text();
    if (auto *floor = qobject_cast<BBSHuifuTableViewCell *>(cell))
        return floor->floorLabel()->text();
    return QString();
}

ui::AlertView *topAlert()
{
    // The last alert in the list is taken as the one in front. Null while none is shown, so tests
    // can poll this until an alert appears.
    const QList<ui::AlertView *> alerts = ui::AlertView::visibleAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}

// The floating title header is where the reader sees it: shown and not
// parked above the page.
bool headerInSight(BBSShowViewController *page)
{
    const BBSDetailTitleView *header = page->fixHeadView();
    // A header 60 points high parked at y -60 has its bottom at 0 and counts as out of sight; at
    // -59 it counts as seen. A header that does not exist yet counts as out of sight too.
    return header && !header->isHidden() && header->frame().bottom() > 0;
}

// The reader turns the wheel back up, notch by notch, until the header
// floats in; false when the top of the thread came first.
bool wheelUpUntilTheHeaderShows(BBSShowViewController *page)
{
    ui::TableView *table = page->tableView();
    // Stops at the first notch that shows the header, so the offset afterwards tells how far the
    // reader had to scroll. The offset test ends the loop at the top of the thread.
    while (!headerInSight(page) && table->contentOffset().y() > 0)
        zt::turnWheel(table, 1);
    return headerInSight(page);
}

// The screen that opened the thread: what it was told.
struct Opener : ReloadTheDataDelegate
{
    // Keeps each call in order, so comparing the whole list checks how often the opener was told
    // as well as what.
    QList<bool> reloads;
    bool reloadTheData(bool flag) override
    {
        reloads << flag;
        return true;
    }
};

} // namespace

class ThreadPageTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;

    // Builds the page on a new stage and hands the stage back through the reference. The caller
    // owns it and keeps it in a unique_ptr until the test ends, because the page is used through a
    // bare pointer. Routes for the first load have to be registered before this call.
    BBSShowViewController *open(basescreen::Stage *&stage)
    {
        auto *page = new BBSShowViewController;
        page->setBbsSubjectId(500);
        page->setTitle("详情");
        stage = new basescreen::Stage(page);
        return page;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn(); // the user is 1024
        m_server = zt::FakeServices::serve();
    }
    void cleanup()
    {
        // An alert left open by a failed test would be returned by topAlert() in the next one, so
        // all of them are closed before the server goes.
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    void bothOrdersLabelFloorsByPosition()
    {
        m_server->route("GET", kPath, threadReply);
        basescreen::Stage *stage = nullptr;
        BBSShowViewController *page = open(stage);
        std::unique_ptr<basescreen::Stage> owner(stage);
        // Eleven rows are the subject and the ten floors of page 1.
        QTRY_COMPARE(page->tableView()->numberOfRowsInSection(0), 11);
        const zt::RecordedRequest first = m_server->lastRequest();
        QCOMPARE(first.queryValue("isDesc"), QString("False"));
        QCOMPARE(first.queryValue("bbsSubjectId"), QString("500"));
        // An empty value alone could also mean that the parameter is absent, so its presence is
        // checked first.
        QVERIFY(first.hasQueryItem("userId") && first.queryValue("userId").isEmpty());
        QCOMPARE(page->list().floors().first().bbsPost().thisId(), 1);
        zt::shoot(&stage->window, "forum_thread");

        // Newest first: the newest floor is row 1 and still the 沙发.
        page->didSelectItemAtIndex(1);
        QTRY_COMPARE(page->list().floors().first().bbsPost().thisId(), 25);
        QCOMPARE(m_server->lastRequest().queryValue("isDesc"), QString("True"));
        QCOMPARE(m_server->lastRequest().queryValue("page"), QString("1"));
        // The labels follow the row and not the id: floor 25 in row 1 is "沙发", and numbers start
        // with row 3. The extra parentheses keep the commas inside the braces from splitting the
        // macro's arguments.
        QCOMPARE(
            (QStringList{floorLabelAt(page, 0), floorLabelAt(page, 1), floorLabelAt(page, 2), floorLabelAt(page, 3)}),
            (QStringList{"楼主", "沙发", "板凳", "3楼"}));

        // The order in force chosen again reloads page 1 as well.
        const int before = m_server->requestCount(kPath);
        page->didSelectItemAtIndex(1);
        QTRY_COMPARE(m_server->requestCount(kPath), before + 1);
    }

    void quickOrderSwitchShowsOnlyTheLastChoice()
    {
        // The oldest-first answer is slow; the newest-first one wins whatever the arrival order.
        m_server->route("GET", kPath, [](const zt::RecordedRequest &r) {
            zt::Reply reply = threadReply(r);
            // Holding back the first answer by 300 milliseconds makes the replies arrive in the
            // opposite order to the requests, which is the case that could overwrite the newer
            // choice.
            if (r.queryValue("isDesc") == "False")
                reply.withDelay(300);
            return reply;
        });
        basescreen::Stage *stage = nullptr;
        BBSShowViewController *page = open(stage);
        std::unique_ptr<basescreen::Stage> owner(stage);
        page->didSelectItemAtIndex(1);
        QTRY_COMPARE(page->list().floors().size(), 10);
        QCOMPARE(page->list().floors().first().bbsPost().thisId(), 25);
        // Both requests must have reached the server. Otherwise the final check would hold simply
        // because there was no older request to ignore.
        QVERIFY(m_server->waitForRequests(2));
        QTRY_VERIFY(!page->list().isLoading());
        // The late reply arrives (or its request was dropped): it must change nothing.
        QTRY_COMPARE(AFAppDotNetAPIClient::sharedClient()->runningCount(), 0);
        // Handles events still queued after the last request ended, so a late reply would have had
        // its chance to change the floors before they are read again.
        QCoreApplication::processEvents();
        QCOMPARE(page->list().floors().first().bbsPost().thisId(), 25);
    }

    void pagesUntilEmptyAndKeepsTheThreadWhenALaterPageFails()
    {
        m_server->route("GET", kPath, threadReply);
        basescreen::Stage *stage = nullptr;
        BBSShowViewController *page = open(stage);
        std::unique_ptr<basescreen::Stage> owner(stage);
        QTRY_COMPARE(page->list().floors().size(), 10);

        scrollPastEnd(page->tableView());
        QTRY_COMPARE(page->list().floors().size(), 20);
        QCOMPARE(m_server->lastRequest().queryValue("page"), QString("2"));

        // Page 3 fails: the thread stays, the error is shown, nothing is popped.
        m_server->json("GET", kPath, basescreen::refused({{"ErrorMessage", "服务器忙"}}));
        scrollPastEnd(page->tableView());
        QTRY_VERIFY(topAlert());
        QCOMPARE(topAlert()->message(), QString("服务器忙"));
        QCOMPARE(page->list().floors().size(), 20);
        QCOMPARE(stage->nav->viewControllers().size(), 1);
        // The alert has to go before the next steps, since the checks look at whichever alert is
        // in front.
        topAlert()->pressButtonAtIndex(0);

        // Asked again, the last page arrives, then an empty one ends paging.
        m_server->route("GET", kPath, threadReply);
        scrollPastEnd(page->tableView());
        // 20 floors plus the five of page 3. The failed attempt must not have moved the page
        // number on: asking for page 4 would bring an empty page and leave the list at 20.
        QTRY_COMPARE(page->list().floors().size(), 25);
        scrollPastEnd(page->tableView());
        QTRY_VERIFY(page->list().isPageOver());
        // Taken after the empty page has ended paging, so one more pull past the end has to leave
        // this number as it is.
        const int requests = m_server->requestCount(kPath);
        scrollPastEnd(page->tableView());
        QCoreApplication::processEvents();
        QVERIFY(!page->list().isLoading());
        QCOMPARE(m_server->requestCount(kPath), requests);
    }

    // Past the end of the thread the list springs back by itself: that is
    // not the reader going back up, and the header stays out of sight;
    // the reader's own turn of the wheel up brings it back.
    void headerComesBackOnlyWhenTheReaderScrollsUp_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("a wheel notch past the end") << "wheel";
        QTest::newRow("a finger let go past the end") << "finger";
    }
    void headerComesBackOnlyWhenTheReaderScrollsUp()
    {
        QFETCH(QString, gesture);
        // One page of ten floors: paging ends before the gestures, so no
        // page arrives under them.
        m_server->route("GET", kPath, [](const zt::RecordedRequest &r) {
            // With a total of ten, page 1 is full and page 2 empty, so a single pull past the end
            // finishes paging.
            return zt::Reply::json(
                basescreen::ok(forumfx::thread(pageOfFloors(r.queryValue("page").toInt(), false, 10))));
        });
        basescreen::Stage *stage = nullptr;
        BBSShowViewController *page = open(stage);
        std::unique_ptr<basescreen::Stage> owner(stage);
        QTRY_COMPARE(page->list().floors().size(), 10);
        ui::TableView *table = page->tableView();
        scrollPastEnd(table);
        QTRY_VERIFY(page->list().isPageOver() && !page->list().isLoading());

        // Back up in the middle of the thread, then reading on to its end.
        table->setContentOffset(QPointF(0, 400));
        // The header is brought in first on purpose. Its absence at the end then shows that
        // reading on has hidden it, and not that it had yet to appear.
        QVERIFY(wheelUpUntilTheHeaderShows(page));
        QTRY_VERIFY(!table->isDragging());
        table->setContentOffset(table->maximumContentOffset());
        QVERIFY(!headerInSight(page));

        // Can be remembered as the resting place because paging is over and the content no longer
        // grows during the gesture.
        const QPointF end = table->maximumContentOffset();
        if (gesture == "wheel") {
            zt::wheelOneNotchAtTheEnd(table);
        } else {
            table->beginDrag(QPointF(100, 300));
            // Ten moves of 20 points take the finger from 300 up to 100, pulling the content past
            // its end.
            for (int y = 280; y >= 100; y -= 20)
                table->dragTo(QPointF(100, y));
            // Without real overscroll there would be no spring back, and the check that follows
            // would prove nothing.
            QVERIFY(table->contentOffset().y() > end.y());
            table->endDrag();
        }
        // Waits for the list to be at rest exactly at its end. Looking sooner could miss a header
        // that appears late in the spring back.
        QTRY_VERIFY(!table->isDragging() && !table->isDecelerating() && table->contentOffset() == end);
        zt::shoot(&stage->window, "forum_thread_end_after_spring_back_" + gesture);
        QVERIFY2(!headerInSight(page), "the spring back from past the end is no scroll up");

        QVERIFY(wheelUpUntilTheHeaderShows(page));
        // The header must come in within 400 points of the end, so it answers the reader's turn
        // and does not wait until the top is near.
        QVERIFY(table->contentOffset().y() > end.y() - 400);
        QTRY_VERIFY(!table->isDragging());
        zt::shoot(&stage->window, "forum_thread_header_after_wheel_up_" + gesture);
    }

    void failedFirstLoadGoesThroughTheErrorDisplay()
    {
        // The refusal with ErrorType 1 brings up the alert with the login tag. Since the first
        // load failed, not even the subject's row is there, and the favourite button stays off
        // because no thread is loaded.
        m_server->json("GET", kPath, basescreen::refused({{"ErrorMessage", "登录已失效"}, {"ErrorType", 1}}));
        basescreen::Stage *stage = nullptr;
        BBSShowViewController *page = open(stage);
        std::unique_ptr<basescreen::Stage> owner(stage);
        QTRY_VERIFY(topAlert());
        QCOMPARE(topAlert()->tag(), RootViewController::kLoginAlertTag);
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 0);
        QVERIFY(!page->favouriteButton()->isEnabled());
    }

    void favouriteWaitsForTheAnswerAndTurnsBackOnFailure()
    {
        m_server->route("GET", kPath, threadReply);
        // The delay of 150 milliseconds keeps the first request open while the second tap and the
        // disabled button are checked.
        m_server->route("POST", "/api/Mobile_BBSFav", zt::Reply::json(basescreen::ok(QJsonObject())).withDelay(150));
        basescreen::Stage *stage = nullptr;
        BBSShowViewController *page = open(stage);
        std::unique_ptr<basescreen::Stage> owner(stage);
        QTRY_VERIFY(page->favouriteButton()->isEnabled());
        QVERIFY(!page->isFav());

        // Two quick taps: one request, the button off until the answer.
        page->favouriteButton()->sendActionsForTouchUpInside();
        page->favouriteButton()->sendActionsForTouchUpInside();
        QVERIFY(!page->favouriteButton()->isEnabled());
        // The state turns before the answer arrives, which is why a failure later has to turn it
        // back.
        QVERIFY(page->isFav());
        QTRY_VERIFY(page->favouriteButton()->isEnabled());
        QCOMPARE(m_server->requestCount("/api/Mobile_BBSFav"), 1);
        QCOMPARE(m_server->lastRequest().formValue("BBSSubjectId"), QString("500"));
        QVERIFY(page->backRefresh());

        // Removing fails: the star and the state turn back, the button works again.
        m_server->json("DELETE", "/api/Mobile_BBSFav", basescreen::refused({{"ErrorMessage", "网络不好"}}));
        page->favouriteButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(topAlert());
        QVERIFY(page->isFav());
        QVERIFY(page->favouriteButton()->isEnabled());
        QCOMPARE(m_server->lastRequest().queryValue("bbsSubjectId"), QString("500"));
    }

    void leavingTellsTheOpenerWhetherTheFavouriteChanged()
    {
        m_server->route("GET", kPath, threadReply);
        m_server->json("POST", "/api/Mobile_BBSFav", basescreen::ok(QJsonObject()));
        auto *root = new RootViewController;
        basescreen::Stage stage(root);
        Opener opener;
        // Two visits with one opener: the first leaves the favourite alone and the second changes
        // it. Each page is popped before the next is pushed, so the reports arrive in that order.
        for (bool favourite : {false, true}) {
            auto *page = new BBSShowViewController;
            page->setBbsSubjectId(500);
            page->setDelegateReload(&opener);
            stage.nav->pushViewController(page, false);
            QTRY_VERIFY(page->favouriteButton() && page->favouriteButton()->isEnabled());
            if (favourite) {
                page->favouriteButton()->sendActionsForTouchUpInside();
                // Waits for the change to be recorded and the button to work again before leaving,
                // so the page goes back with the answer already in.
                QTRY_VERIFY(page->backRefresh());
                QTRY_VERIFY(page->favouriteButton()->isEnabled());
            }
            page->handleLeftItemClickEvent(nullptr);
            QTRY_COMPARE(stage.nav->viewControllers().size(), 1);
        }
        QCOMPARE(opener.reloads, (QList<bool>{false, true}));
    }

    void rowFramesForPhotosAndReviews()
    {
        const QJsonArray reviews{forumfx::review(1, 2, "小美", "加油"), forumfx::review(2, 3, "阿强", "同意"),
                                 forumfx::review(3, 4, "米粒", "一起")};
        // Three floors cover the layouts: four photos with reviews and a "more" flag, text alone,
        // and one photo with the "more" flag but no reviews.
        m_server->json("GET", kPath,
                       basescreen::ok(forumfx::thread({forumfx::floor(1, 7, "四张图", 4, reviews, true),
                                                       forumfx::floor(2, 8, "只有字"),
                                                       forumfx::floor(3, 9, "一张图", 1, {}, true)})));
        basescreen::Stage *stage = nullptr;
        BBSShowViewController *page = open(stage);
        std::unique_ptr<basescreen::Stage> owner(stage);
        QTRY_COMPARE(page->tableView()->numberOfRowsInSection(0), 4);
        auto *four = qobject_cast<BBSHuifuTableViewCell *>(cellAt(page->tableView(), 1));
        QVERIFY(four);

        // Four photos: rows of three and one, 144 high; the box with three
        // reviews and "点击查看更多" right under them; the reply control below.
        QCOMPARE(four->photoGrid()->frame().height(), 144.0);
        QCOMPARE(four->photoGrid()->findChildren<TapImageView *>().size(), 4);
        // Text and review heights depend on the font, so they are measured. The fixed distances
        // around them are what the test pins down.
        const qreal t = four->textLabel()->frame().height();
        const qreal r = four->reviewHolder()->frame().height();
        // The 154 is the photo grid's 144 plus a gap of 10. Text 20 points high puts the box at 20
        // + 65 + 154 = 239.
        QCOMPARE(four->reviewHolder()->frame().top(), t + 65 + 154);
        QVERIFY(r > 3 * 48 + 40);
        const QList<ui::Button *> buttons = four->reviewHolder()->findChildren<ui::Button *>();
        QCOMPARE(std::count_if(buttons.begin(), buttons.end(),
                               [](ui::Button *b) {
                                   return b->titleForState(ui::ControlState::Normal)
                                          == BBSHuifuTableViewCell::kMoreText;
                               }),
                 1);
        QCOMPARE(four->replyArea()->frame().top(), four->reviewHolder()->frame().bottom());
        // With text of 20 and a box of 200 the row is 20 + 154 + 200 + 10 + 97 = 481 high. The
        // static height method has to agree with the frames of the laid-out cell, or rows would
        // overlap or leave gaps.
        QCOMPARE(BBSHuifuTableViewCell::heightForCellWithClass(four->bbsHuifu()), t + 154 + r + 10 + 97);
        zt::shoot(&stage->window, "forum_thread_rows");

        // Text only: the reply control directly under the text.
        auto *plain = qobject_cast<BBSHuifuTableViewCell *>(cellAt(page->tableView(), 2));
        // Without photos and reviews their terms drop out entirely: text of 20 gives a row of 117.
        QCOMPARE(BBSHuifuTableViewCell::heightForCellWithClass(plain->bbsHuifu()),
                 plain->textLabel()->frame().height() + 97);
        QVERIFY(plain->reviewHolder()->isHidden());
        // One photo, 150 square; more reviews without any shows no box.
        auto *one = qobject_cast<BBSHuifuTableViewCell *>(cellAt(page->tableView(), 3));
        QCOMPARE(one->photoGrid()->findChild<TapImageView *>()->frame().size(), QSizeF(150, 150));
        QVERIFY(one->reviewHolder()->isHidden());
        // The last row has 10 points more room below it.
        QCOMPARE(page->tableView()->rectForRowAtIndexPath({0, 3}).height(),
                 BBSHuifuTableViewCell::heightForCellWithClass(one->bbsHuifu()) + 10);

        // "点击查看更多" opens the floor's reviews titled with its row.
        four = qobject_cast<BBSHuifuTableViewCell *>(cellAt(page->tableView(), 1));
        for (ui::Button *b : four->reviewHolder()->findChildren<ui::Button *>())
            if (b->titleForState(ui::ControlState::Normal) == BBSHuifuTableViewCell::kMoreText)
                b->sendActionsForTouchUpInside();
        QTRY_COMPARE(stage->nav->viewControllers().size(), 2);
        auto *all = qobject_cast<BBSShowCellAllViewController *>(stage->nav->topViewController());
        QVERIFY(all);
        // The title uses the row number even for row 1, which the thread itself labels "沙发".
        QCOMPARE(all->title(), QString("1楼"));
        QCOMPARE(all->bbsPost().thisId(), 1);
    }

    void ownFloorsOfferDeleteAndDeletionFollowsTheId()
    {
        m_server->route("GET", kPath, threadReply);
        m_server->json("DELETE", "/api/Mobile_BBSPost", basescreen::ok(QJsonObject()));
        basescreen::Stage *stage = nullptr;
        BBSShowViewController *page = open(stage);
        std::unique_ptr<basescreen::Stage> owner(stage);
        QTRY_COMPARE(page->list().floors().size(), 10);

        // Someone else's floor: 取消, 回复, 举报.
        auto *other = qobject_cast<BBSHuifuTableViewCell *>(cellAt(page->tableView(), 1));
        other->replyButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(topAlert());
        // Three buttons here and four on the user's own floor: the delete entry is added at the
        // end, at index 3, and the others keep their places.
        QCOMPARE(topAlert()->numberOfButtons(), 3);
        topAlert()->pressButtonAtIndex(0);

        // The user's own floor (id 3, row 3) offers 删除.
        auto *own = qobject_cast<BBSHuifuTableViewCell *>(cellAt(page->tableView(), 3));
        // Confirms that row 3 holds floor 3 in the current order, so the later request for id 3
        // can be traced to this cell.
        QCOMPARE(own->bbsHuifu().bbsPost().thisId(), 3);
        own->replyButton()->sendActionsForTouchUpInside();
        QTRY_COMPARE(topAlert()->numberOfButtons(), 4);
        topAlert()->pressButtonAtIndex(3);
        QTRY_COMPARE(topAlert()->title(), QString("您确定要删除此回复吗？"));
        // Kept by pointer so that the very same question can be answered after the list under it
        // has changed.
        ui::AlertView *confirm = topAlert();

        // The order flips before the answer (a shorter thread newest first):
        // floor 3 now sits in row 6, and row 3 holds floor 6.
        m_server->route("GET", kPath, [](const zt::RecordedRequest &r) {
            return zt::Reply::json(
                basescreen::ok(forumfx::thread(pageOfFloors(r.queryValue("page").toInt(), true, 8))));
        });
        page->didSelectItemAtIndex(1);
        QTRY_COMPARE(page->list().floors().first().bbsPost().thisId(), 8);
        confirm->pressButtonAtIndex(1);
        QTRY_COMPARE(m_server->requestCount("/api/Mobile_BBSPost"), 1);
        // Deleting by the remembered row would send 6 here, the floor now sitting in row 3.
        QCOMPARE(m_server->lastRequest().queryValue("bbsPostId"), QString("3"));
        // The server would still send all eight floors, so seven means that the page removed the
        // floor from its own list and did not load the thread again.
        QTRY_COMPARE(page->list().floors().size(), 7);
        QList<int> ids;
        for (const BBSHuifu &f : page->list().floors())
            ids << f.bbsPost().thisId();
        QCOMPARE(ids, (QList<int>{8, 7, 6, 5, 4, 2, 1}));
    }

    void ownReviewOffersDeleteAndCancelKeepsIt()
    {
        m_server->route("GET", kPath, threadReply);
        m_server->json("DELETE", "/api/Mobile_BBSReview", basescreen::ok(QJsonObject()));
        basescreen::Stage *stage = nullptr;
        BBSShowViewController *page = open(stage);
        std::unique_ptr<basescreen::Stage> owner(stage);
        QTRY_COMPARE(page->list().floors().size(), 10);
        auto *cell = qobject_cast<BBSHuifuTableViewCell *>(cellAt(page->tableView(), 2));
        QList<ui::Button *> replies;
        for (ui::Button *b : cell->reviewHolder()->findChildren<ui::Button *>())
            if (b->titleForState(ui::ControlState::Normal) == "回复")
                replies << b;
        // The tags put the buttons in the order of the reviews, so index 0 is review 20 and index
        // 1 is review 21. The order in which findChildren returns them is not relied on.
        std::sort(replies.begin(), replies.end(), [](auto *a, auto *b) { return a->tag() < b->tag(); });
        QCOMPARE(replies.size(), 2);

        // The second review is someone else's; the first is the user's.
        replies.at(1)->sendActionsForTouchUpInside();
        QTRY_COMPARE(topAlert()->numberOfButtons(), 3);
        topAlert()->pressButtonAtIndex(0);
        replies.at(0)->sendActionsForTouchUpInside();
        QTRY_COMPARE(topAlert()->numberOfButtons(), 4);
        topAlert()->pressButtonAtIndex(3);
        QTRY_COMPARE(topAlert()->title(), QString("您确定要删除2楼的此评论吗？"));
        topAlert()->pressButtonAtIndex(0); // 取消
        // Cancelling must send nothing. This is checked before the same menu is opened again, so
        // the single request counted later belongs to the confirmed deletion.
        QCOMPARE(m_server->requestCount("/api/Mobile_BBSReview"), 0);

        replies.at(0)->sendActionsForTouchUpInside();
        QTRY_COMPARE(topAlert()->numberOfButtons(), 4);
        topAlert()->pressButtonAtIndex(3);
        QTRY_COMPARE(topAlert()->title(), QString("您确定要删除2楼的此评论吗？"));
        topAlert()->pressButtonAtIndex(1);
        QTRY_COMPARE(m_server->requestCount("/api/Mobile_BBSReview"), 1);
        // Floor 2's first review has id 2 * 10 = 20; the one left in the list is 21.
        QCOMPARE(m_server->lastRequest().queryValue("bbsReviewId"), QString("20"));
        QTRY_COMPARE(page->list().floors().at(1).bbsReviews().size(), 1);
        QCOMPARE(page->list().floors().at(1).bbsReviews().first().thisId(), 21);
    }

    void photoViewerOpensAtTheTappedPhotoAndGoesWithThePage()
    {
        m_server->json("GET", kPath, basescreen::ok(forumfx::thread({forumfx::floor(1, 7, "四张图", 4)})));
        auto *root = new RootViewController;
        basescreen::Stage stage(root);
        auto *page = new BBSShowViewController;
        page->setBbsSubjectId(500);
        stage.nav->pushViewController(page, false);
        QTRY_COMPARE(page->tableView()->numberOfRowsInSection(0), 2);
        auto *cell = qobject_cast<BBSHuifuTableViewCell *>(cellAt(page->tableView(), 1));
        // The photos are tagged from 5000 upwards, so 5002 is the third one and the viewer has to
        // open at index 2.
        auto *third = qobject_cast<TapImageView *>(ui::View::viewWithTag(cell->photoGrid(), 5002));
        QVERIFY(third);
        third->t_delegate()->tappedWithObject(third);
        QVERIFY(page->scrollPanel());
        QCOMPARE(page->currentIndex(), 2);
        const qreal w = page->photoPager()->frame().width();
        // Each photo takes one pager width: at 375 points the third starts at 750 and the content
        // of four is 1500 wide.
        QCOMPARE(page->photoPager()->contentOffset().x(), 2 * w);
        QCOMPARE(page->photoPager()->contentSize().width(), 4 * w);
        QCOMPARE(page->photoPager()->findChildren<ImgScrollView *>().size(), 4);

        // Tapping the shown photo closes the viewer.
        page->tapImageViewTappedWithObject(page->photoPager()->findChild<ImgScrollView *>());
        QTRY_VERIFY(!page->scrollPanel());

        // Opened again and the page popped: the panel does not stay behind.
        third = qobject_cast<TapImageView *>(ui::View::viewWithTag(cell->photoGrid(), 5000));
        third->t_delegate()->tappedWithObject(third);
        // A QPointer turns null when its object is destroyed. It allows the check after the pop
        // without asking the page, which may be gone by then.
        QPointer<ui::View> panel = page->scrollPanel();
        QVERIFY(panel);
        stage.nav->popViewControllerAnimated(false);
        QTRY_VERIFY(!panel);
    }

    void ownSubjectDeletesThenPopsAndTellsTheOpener()
    {
        // The last argument makes the logged-in user the author of the subject, which is what
        // brings up the menu with a delete entry.
        m_server->json("GET", kPath, basescreen::ok(forumfx::thread({}, false, 1024)));
        m_server->json("DELETE", kPath, basescreen::ok(QJsonObject()));
        auto *root = new RootViewController;
        basescreen::Stage stage(root);
        Opener opener;
        auto *page = new BBSShowViewController;
        page->setBbsSubjectId(500);
        page->setDelegateReload(&opener);
        stage.nav->pushViewController(page, false);
        // A subject without floors is one row, and no further page is asked for.
        QTRY_COMPARE(page->tableView()->numberOfRowsInSection(0), 1);
        QVERIFY(page->list().isPageOver());

        page->handleRightItemClickEvent();
        QTRY_VERIFY(!ui::ActionSheet::visibleActionSheets().isEmpty());
        ui::ActionSheet *sheet = ui::ActionSheet::visibleActionSheets().last();
        QCOMPARE(sheet->tag(), BBSShowViewController::kOwnSubjectMenuTag);
        // The entry is found by its title, so the test does not depend on the order of the menu.
        // The -1 remains if there is no such entry.
        int deleteIndex = -1;
        for (int i = 0; i < sheet->numberOfButtons(); ++i)
            if (sheet->buttonTitleAtIndex(i) == "删除")
                deleteIndex = i;
        QVERIFY(deleteIndex >= 0);
        sheet->pressButtonAtIndex(deleteIndex);
        QTRY_COMPARE(topAlert()->title(), QString("您确定要删除此帖子吗？"));
        topAlert()->pressButtonAtIndex(1);
        QTRY_COMPARE(stage.nav->viewControllers().size(), 1);
        // With DELETE as the last request, the page has not loaded the thread again after removing
        // it.
        QCOMPARE(m_server->lastRequest().method, QByteArray("DELETE"));
        QCOMPARE(m_server->lastRequest().queryValue("bbsSubjectId"), QString("500"));
        // The opener is told once, with true, although the favourite was not touched: deleting the
        // subject counts as a change as well.
        QCOMPARE(opener.reloads, (QList<bool>{true}));
    }

    void othersSubjectIsReportedWithItsTitle()
    {
        m_server->json("GET", kPath, basescreen::ok(forumfx::thread({})));
        basescreen::Stage *stage = nullptr;
        BBSShowViewController *page = open(stage);
        std::unique_ptr<basescreen::Stage> owner(stage);
        QTRY_COMPARE(page->tableView()->numberOfRowsInSection(0), 1);
        page->handleRightItemClickEvent();
        QTRY_VERIFY(!ui::ActionSheet::visibleActionSheets().isEmpty());
        ui::ActionSheet *sheet = ui::ActionSheet::visibleActionSheets().last();
        QCOMPARE(sheet->tag(), BBSShowViewController::kSubjectMenuTag);
        int reportIndex = -1;
        for (int i = 0; i < sheet->numberOfButtons(); ++i) {
            // Checked for each button, so a delete entry fails the test wherever it stands in the
            // menu.
            QVERIFY(sheet->buttonTitleAtIndex(i) != "删除");
            if (sheet->buttonTitleAtIndex(i) == "举报")
                reportIndex = i;
        }
        sheet->pressButtonAtIndex(reportIndex);
        QTRY_COMPARE(stage->nav->viewControllers().size(), 2);
        auto *form = qobject_cast<JuBaoInformationViewController *>(stage->nav->topViewController());
        QVERIFY(form);
        QCOMPARE(form->title(), QString("举报"));
        // The report form receives the subject's title as its content, while its own title is the
        // fixed "举报".
        QCOMPARE(form->content(), QString("一个月瘦了四斤，分享我的早餐"));
        QCOMPARE(form->channelType(), 1);
    }
};

ZELVARA_TEST(ThreadPageTest)

#include "tst_ThreadPage.moc"
