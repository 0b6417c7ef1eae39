/*
 * Drives the base screen of the app through its widgets and a fake server, and checks what the
 * user would see: tab badges, back item, loading HUD, log-in prompt, foreground refresh, requests
 * and pushes. Each test function builds a stage that puts sample screens in a window, pushes, pops
 * or presses on them, then reads the resulting widget state. Stored user state, fake services and
 * the system version are shared between tests, so each class resets the stage in init(). Anything
 * read while a screen loads or appears must be set before the stage is built. Replies and animated
 * pops finish in the event loop, so those results are awaited with the QTRY macros.
 */
#include "TestRegistry.h"
#include "app/store/CurrentUser.h"
#include "tst_BaseScreenHelpers.h"

#include "account/LoginViewController.h"
#include "app/server/AFAppDotNetAPIClient.h"
#include "app/screens/AppShell.h"
#include "app/server/ApiRequest.h"
#include "app/widgets/CustomBarItem.h"
#include "app/util/Function.h"
#include "app/widgets/LoadingView.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/TabBarItem.h"
#include "platform/sys/LocalNotification.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using basescreen::SampleScreen;
using basescreen::Stage;
using basescreen::TabStage;

namespace {

// The post the community-tab dot compares with "lastWeiboDatetime".
QJsonObject post(const QString &datetime)
{
    // Id and Content are fixed fillers; the badge rows vary nothing but Datetime, so a changed dot
    // can come from the date alone.
    return QJsonObject{{"Id", 9}, {"Content", "今天瘦了"}, {"Datetime", datetime}};
}

// Finds the button that pops a pushed screen. The base screen sets two left items, a spacer of
// width -5 and then the item holding the button, so any other count gives null. A custom view that
// is missing or is no Button gives null too, through the cast.
ui::Button *backButton(ui::ViewController *screen)
{
    const QList<ui::BarButtonItem *> left = screen->navigationItem()->leftBarButtonItems();
    if (left.size() != 2)
        return nullptr;
    return qobject_cast<ui::Button *>(left.at(1)->customView());
}

// A record of the kind later subsystems add, with its class operations. Every
// reply its operations get is counted, so a test knows a dropped reply came.
struct Thing
{
    QString name;
    // Shared by every Thing operation and kept between tests, so BaseScreenRequestTest::init()
    // sets it back to 0; without that, waiting for an exact count would start from an earlier
    // test's total.
    static inline int replies = 0;
    static Thing initWithAttributes(const QJsonObject &o) { return {Json::stringValue(o, "Name")}; }

    // Wraps the block it is given and counts before passing the reply on. The request helper
    // decides inside that block whether a reply is stale, so the count rises for dropped replies
    // as well: five replies may leave just three names loaded.
    template <class R> static ApiRequest::RecordBlock<R> counted(ApiRequest::RecordBlock<R> block)
    {
        return [block = std::move(block)](const std::optional<R> &r, const net::Error &e) {
            ++replies;
            block(r, e);
        };
    }
    static void getWithParameters(const QVariantMap &p, QObject *ctx, ApiRequest::RecordBlock<Thing> block)
    {
        ApiRequest::sendRecord<Thing>(ApiRequest::Method::Get, "/api/Mobile_Thing", p, ctx, counted(std::move(block)));
    }
    static void getListWithParameters(const QVariantMap &p, QObject *ctx, ApiRequest::ListBlock<Thing> block)
    {
        ApiRequest::sendList<Thing>(ApiRequest::Method::Get, "/api/Mobile_Things", p, ctx, counted(std::move(block)));
    }
    // Passes its block on uncounted, so Thing::replies covers record and list replies but not
    // deletions; tests of deletions count in their own continuation.
    static void deleteWithParameters(const QVariantMap &p, QObject *ctx, ApiRequest::ErrorBlock block)
    {
        ApiRequest::sendChange(ApiRequest::Method::Delete, "/api/Mobile_Thing", p, ctx, std::move(block));
    }
};

// A screen that sends and pushes the way subsystem screens do.
class RequestingScreen : public SampleScreen
{
public:
    // Names in the order their replies were accepted, not the order they were asked for. The tests
    // that send several requests at once sort it or expect a single entry.
    QStringList loaded;
    int failures = 0;

    void load(const QString &name) // one call site: one kind
    {
        request(&Thing::getWithParameters, {{"name", name}}, [this](const Thing &thing) { loaded << thing.name; });
    }
    // Repeats the body of load() on purpose. The kind of an unnamed request comes from its call
    // site, so a newer request made here must not make one from load() stale. Merging the two
    // functions would take away the case the staleness test checks.
    void loadElsewhere(const QString &name)
    {
        request(&Thing::getWithParameters, {{"name", name}}, [this](const Thing &thing) { loaded << thing.name; });
    }
    void search(const QString &name) // two call sites sharing a named kind
    {
        request(
            &Thing::getWithParameters, {{"name", name}}, [this](const Thing &thing) { loaded << thing.name; },
            "search");
    }
    // Passes the same "search" name as search(), which makes both one kind in spite of their
    // different call sites: a reply to search() that comes after searchAgain() was called is
    // dropped.
    void searchAgain(const QString &name)
    {
        request(
            &Thing::getWithParameters, {{"name", name}}, [this](const Thing &thing) { loaded << thing.name; },
            "search");
    }
    // Counts and then hands on to the base, so the alert still appears. A test can therefore check
    // both that the display was reached once and what it said; a count of 0 shows that a failure
    // was swallowed before this point.
    void handleError(const net::Error &error) override
    {
        ++failures;
        SampleScreen::handleError(error);
    }

    using RootViewController::BottomBar;
    using RootViewController::pushScreen;
    using RootViewController::request;
};

// Answers "/api/Mobile_Thing" with the name it was asked for.
zt::Reply echoName(const zt::RecordedRequest &request)
{
    // Because the reply carries the name from its own query, a test can tell which request a
    // loaded result belongs to, whatever order the replies come in.
    return zt::Reply::json(basescreen::ok(QJsonObject{{"Name", request.queryValue("name")}}));
}

} // namespace

// The five tab badges, recomputed from the stored user state whenever a
// screen that shows the tab bar appears.
class BaseScreenBadgesTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row too, so a row starts without the log-in or the last
    // seen date that the row before it stored.
    void init() { basescreen::resetStage(); }

    // The badges column has one text per tab, left to right: "" means no badge, "0" is the plain
    // dot and any other number is shown as a count.
    void badgesFollowTheStoredUserState_data()
    {
        QTest::addColumn<QJsonObject>("content");
        QTest::addColumn<QString>("lastSeen"); // "" = nothing stored
        QTest::addColumn<QStringList>("badges");

        // The counters give 1 + 0 + 2 + 0 + 0 + 0 + 3 + 4 = 10, shown on the third tab. The 5 new
        // fans are not shown as a number: the last tab gets "0", the dot.
        QTest::newRow("eight counters add up, new fans dot the me tab")
            << basescreen::userStateContent({1, 0, 2, 0, 0, 0, 3, 4}, 5) << QString()
            << QStringList({"", "", "10", "", "0"});
        // Two known red point names light the fourth and fifth tabs between them, while zero
        // counters leave the third tab without a badge, not with a "0".
        QTest::newRow("video show and avatar red points") << basescreen::userStateContent({}, 0, {"Dorvik", "上传头像"})
                                                          << QString() << QStringList({"", "", "", "0", "0"});
        // The known name dots the fourth tab; "Other" belongs to no tab and must change nothing,
        // so a new name sent by the server does no harm to the other badges.
        QTest::newRow("shop red point, an unknown name ignored")
            << basescreen::userStateContent({}, 0, {"Pelmor", "Other"}) << QString()
            << QStringList({"", "", "", "0", ""});
        // The comparison is strict: a post with exactly the stored time has been seen already and
        // gives no dot.
        QTest::newRow("newest post equal to the one seen")
            << basescreen::userStateContent({}, 0, {}, post("2015-03-03T10:00:00")) << QString("2015-03-03T10:00:00")
            << QStringList({"", "", "", "", ""});
        // One second is the smallest step these texts can express, so together with the row above
        // this pins the boundary: 10:00:00 against 10:00:00 gives no dot, 10:00:01 does.
        QTest::newRow("newest post one second later")
            << basescreen::userStateContent({}, 0, {}, post("2015-03-03T10:00:01")) << QString("2015-03-03T10:00:00")
            << QStringList({"", "0", "", "", ""});
        // The stored text here has a space where the other rows have a "T". The post is a day
        // older, so no dot may appear for a stored date in that form either.
        QTest::newRow("newest post earlier than the one seen")
            << basescreen::userStateContent({}, 0, {}, post("2015-03-02T10:00:00")) << QString("2015-03-03 10:00:00")
            << QStringList({"", "", "", "", ""});
        // With no date stored, any newest post counts as unseen and the second tab gets its dot.
        QTest::newRow("newest post, nothing seen yet")
            << basescreen::userStateContent({}, 0, {}, post("2015-03-03T10:00:00")) << QString()
            << QStringList({"", "0", "", "", ""});
        QTest::newRow("no newest post") << basescreen::userStateContent() << QString("2015-03-03T10:00:00")
                                        << QStringList({"", "", "", "", ""});
    }

    void badgesFollowTheStoredUserState()
    {
        QFETCH(QJsonObject, content);
        QFETCH(QString, lastSeen);
        QFETCH(QStringList, badges);

        basescreen::logIn(content);
        // An empty column leaves the setting untouched instead of storing an empty text, since
        // "nothing stored" is the case those rows are about. This comes before the stage is built,
        // because building it already makes a screen appear and computes the badges.
        if (!lastSeen.isEmpty())
            SaveData::setValueToSettingWithName(SaveData::kLastWeiboDatetime, lastSeen);
        TabStage stage;
        // Tab 1 never has one, even when something had set it.
        stage.tabs->viewControllers().at(0)->tabBarItem()->setBadgeValue("7");
        // Going to the second tab and back makes screens appear again, which recomputes the badges
        // and has to clear the "7" planted on the first tab. Without the switch the planted value
        // would still stand.
        stage.tabs->setSelectedIndex(1);
        stage.tabs->setSelectedIndex(0);
        QCOMPARE(stage.badges(), badges);
    }

    // Recomputing is tied to the appearance of a screen that shows the bar, not to the change of
    // the state itself. The test changes the state under a pushed screen and expects old badges
    // until the root is back.
    void aScreenThatHidesTheBarLeavesTheBadgesAlone()
    {
        basescreen::logIn(basescreen::userStateContent({1, 0, 0, 0, 0, 0, 0, 0}, 0));
        TabStage stage;
        QCOMPARE(stage.badges(), QStringList({"", "", "1", "", ""}));

        // The state changes while a pushed screen that hides the bar shows.
        CurrentUser::setStateContent(basescreen::userStateContent({9, 0, 0, 0, 0, 0, 0, 0}, 3, {"Pelmor"}));
        auto *detail = new SampleScreen("详情");
        // Must be set before the push, because the badge decision is taken while the pushed screen
        // appears.
        detail->setHidesBottomBarWhenPushed(true);
        stage.nav(0)->pushViewController(detail, false);
        QVERIFY(detail->isOnScreen());
        // The stored state already says 9 messages, 3 fans and a red point; the old "1" shows that
        // the appearance of the detail screen recomputed nothing.
        QCOMPARE(stage.badges(), QStringList({"", "", "1", "", ""}));

        // Back on the tab's root the badges catch up.
        stage.nav(0)->popViewController(false);
        QCOMPARE(stage.badges(), QStringList({"", "", "9", "0", "0"}));
    }

    // Plants a "3" and makes another screen appear with nobody logged in. Logged out means "leave
    // alone" here, not "clear": the base has no state to count from, as the null userState()
    // confirms.
    void loggedOutTheBadgesAreLeftAsTheyAre()
    {
        TabStage stage;
        stage.tabs->viewControllers().at(2)->tabBarItem()->setBadgeValue("3");
        stage.tabs->setSelectedIndex(1);
        QCOMPARE(stage.badge(2), QString("3"));
        QVERIFY(!stage.screens.at(1)->userState());
    }
};

// Load and appearance: HUD, back item, title, background, drag-back,
// foreground observation, page logging and the requests left behind.
class BaseScreenFrameTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { basescreen::resetStage(); }

    void theFirstScreenHasNoBackItemAndAWhiteTitle()
    {
        auto *root = new SampleScreen("减肥");
        Stage stage(root);
        // Both checks are needed: an empty list shows that the base added no item of its own, and
        // the hidden back button that the navigation bar does not supply one in its place.
        QVERIFY(root->navigationItem()->leftBarButtonItems().isEmpty());
        QVERIFY(root->navigationItem()->hidesBackButton());

        // The title is a button inside a holder view, not a plain label, so the test looks for the
        // button among the holder's children. The pointer is used again after setTitle(), which
        // means the base must update this button and not build a new title view.
        auto *holder = qobject_cast<ui::View *>(root->navigationItem()->titleView());
        QVERIFY(holder);
        auto *title = holder->findChild<ui::Button *>();
        QVERIFY(title);
        QCOMPARE(title->titleForState(ui::ControlState::Normal), QString("减肥"));
        QCOMPARE(title->titleColorForState(ui::ControlState::Normal), QColor(Qt::white));
        QCOMPARE(title->titleLabel()->font().pointSize(), 20.0);
        // A later title shows too.
        root->setTitle("计划");
        QCOMPARE(title->titleForState(ui::ControlState::Normal), QString("计划"));

        QCOMPARE(root->view()->backgroundColor(), QColor("#f5f0eb"));
        QCOMPARE(root->mlNavigationController(), stage.nav.data());
        // The hidden placeholder stands first among the subviews.
        auto *first = qobject_cast<ui::View *>(root->view()->subviews().value(0));
        QVERIFY(first && first->isHidden());
    }

    // The HUD hangs on the navigation controller's view and not on the screen's own, so it would
    // stay visible over the next screen if leaving did not hide it. That is why the last check
    // follows the push directly, without waiting.
    void theHudWaitsHiddenOnTheNavigationView()
    {
        auto *root = new SampleScreen;
        Stage stage(root);
        ui::ProgressHud *hud = root->HUD();
        QVERIFY(hud);
        QCOMPARE(hud->parentWidget(), static_cast<QWidget *>(stage.nav->view()));
        QVERIFY(!hud->isShowing());
        QCOMPARE(hud->mode(), ui::ProgressHud::Mode::CustomView);
        auto *loading = qobject_cast<LoadingView *>(hud->customView());
        QVERIFY(loading);
        QCOMPARE(loading->frame().size(), QSizeF(60, 100));
        QCOMPARE(hud->labelText(), QString("努力加载中"));
        QCOMPARE(hud->labelColor(), QColor("#b78655"));
        QCOMPARE(hud->labelFont().pointSize(), 14.0);
        // A fully transparent panel: the user sees the loading view and its label with no box
        // behind them.
        QCOMPARE(hud->color().alpha(), 0);
        // The animation must not run while the HUD is hidden; showHud() starts it, as the check
        // after the call confirms.
        QVERIFY(!loading->isFlipping());

        root->showHud();
        QVERIFY(hud->isShowing());
        QVERIFY(loading->isFlipping());
        // Leaving hides it at once.
        stage.nav->pushViewController(new SampleScreen("下一页"), false);
        QVERIFY(!hud->isShowing());
    }

    void aPushedScreenGetsTheBackItemThatPopsIt()
    {
        auto *root = new SampleScreen;
        Stage stage(root);
        auto *child = new SampleScreen("详情");
        // Becomes null when the screen is deleted, which lets the end of the test check that
        // popping also frees the child and does not merely take it off the stack.
        QPointer<SampleScreen> guard(child);
        stage.nav->pushViewController(child, false);

        const QList<ui::BarButtonItem *> left = child->navigationItem()->leftBarButtonItems();
        QCOMPARE(left.size(), 2);
        QCOMPARE(left.at(0)->width(), -5.0);
        ui::Button *back = backButton(child);
        QVERIFY(back);
        QCOMPARE(back->frame().size(), QSizeF(22, 20));
        QCOMPARE(back->imageForState(ui::ControlState::Normal).name(), QString("nav_back"));

        // Taken over by the screen: stays.
        child->takesOverBackItem = true;
        // The delegate is asked on every press, whichever way it answers: the count goes to 1 here
        // and to 2 in the second half. Its answer alone decides whether the base pops.
        back->sendActionsForTouchUpInside();
        QCOMPARE(child->leftItemPresses, 1);
        QCOMPARE(stage.nav->topViewController(), child);

        // Not taken over: popped (animated).
        child->takesOverBackItem = false;
        back->sendActionsForTouchUpInside();
        QCOMPARE(child->leftItemPresses, 2);
        // The pop is animated, so both the new top screen and the deletion of the old one have to
        // be awaited.
        QTRY_COMPARE(stage.nav->topViewController(), root);
        QTRY_VERIFY(guard.isNull());
    }

    void anotherDelegateMayTakeOverTheBackItem()
    {
        // Declared before the stage, so it is destroyed after it: the screen holds the bare
        // address of its delegate, and the owner has to outlive that screen. The handler counts
        // and answers true in one expression, since ++presses is at least 1.
        struct Owner : RootViewDelegate
        {
            int presses = 0;
            bool handleLeftItemClickEvent(QObject *) override { return ++presses > 0; }
        } owner;
        auto *root = new SampleScreen;
        Stage stage(root);
        auto *child = new RootViewController;
        child->setTitle("编辑");
        child->setDelegate(&owner);
        stage.nav->pushViewController(child, false);
        backButton(child)->sendActionsForTouchUpInside();
        QCOMPARE(owner.presses, 1);
        QCOMPARE(stage.nav->topViewController(), child);

        // A delegate that does not answer leaves the pop to the base.
        child->setDelegate(nullptr);
        // The press works with no delegate set at all, so the base must allow for a null one and
        // fall back to popping the screen.
        backButton(child)->sendActionsForTouchUpInside();
        QTRY_COMPARE(stage.nav->topViewController(), root);
    }

    // Covers two switches of different strength. setStopBack() removes the back item and blocks
    // the drag; setStopDragBack() blocks just the drag and leaves the button usable.
    void stopBackAndStopDragBack()
    {
        auto *root = new SampleScreen;
        Stage stage(root);

        auto *locked = new SampleScreen("计划已结束");
        locked->setStopBack(true);
        stage.nav->pushViewController(locked, false);
        QVERIFY(locked->navigationItem()->leftBarButtonItems().isEmpty());
        QVERIFY(locked->navigationItem()->hidesBackButton());
        QVERIFY(!locked->canDragBack());
        // A refused drag reports false, and the check that follows makes sure it also left the
        // stack as it was.
        QVERIFY(!stage.nav->performDragBack());
        QCOMPARE(stage.nav->topViewController(), locked);

        auto *noDrag = new SampleScreen("编辑");
        noDrag->setStopDragBack(true);
        stage.nav->pushViewController(noDrag, false);
        QVERIFY(backButton(noDrag));
        QVERIFY(!noDrag->canDragBack());
        QVERIFY(!stage.nav->performDragBack());

        // Switched back on while on screen.
        noDrag->setStopDragBack(false);
        QVERIFY(noDrag->canDragBack());
        QVERIFY(stage.nav->performDragBack());
        // The screen below is the locked one, so dragging away from an unlocked screen may land on
        // a locked one: the switch governs leaving a screen, not arriving at it.
        QTRY_COMPARE(stage.nav->topViewController(), locked);
    }

    // The navigation controller marks a drag-back as in progress, and the screen that appears
    // afterwards has to clear the mark. If it stayed set, later departures would look like drags.
    void appearingClearsTheDragBackMark()
    {
        auto *root = new SampleScreen;
        Stage stage(root);
        auto *child = new SampleScreen("详情");
        bool markedWhileLeaving = false;
        // Reads the mark at the moment the child is leaving. The flag is checked right after
        // performDragBack(), so this callback has to run inside that call; the locals it captures
        // by reference outlive it.
        child->onWillDisappear = [&] { markedWhileLeaving = stage.nav->isDragBackInProgress(); };
        stage.nav->pushViewController(child, false);
        QVERIFY(stage.nav->performDragBack());
        QVERIFY(markedWhileLeaving);
        QTRY_COMPARE(stage.nav->topViewController(), root);
        QVERIFY(!stage.nav->isDragBackInProgress());
    }

    void everyAppearanceLogsPageOne()
    {
        // Installed before the stage is built, otherwise the "begin" of the first appearance would
        // be missing from the list.
        auto analytics = zt::FakeServices::installAnalytics();
        auto *root = new SampleScreen;
        Stage stage(root);
        stage.nav->pushViewController(new SampleScreen("详情"), false);
        stage.nav->popViewController(false);
        // Two screens and three appearances share one page name: root begins, the push ends it and
        // begins the detail screen, the pop ends that and begins root again. That makes five
        // entries, with each end ahead of the next begin.
        QCOMPARE(analytics->calls,
                 QStringList({"begin PageOne", "end PageOne", "begin PageOne", "end PageOne", "begin PageOne"}));
    }

    // The screen keeps its own user state. An appearance fills it when a stored state exists, but
    // finding none does not empty it, so code on an open screen can go on using what it had after
    // a log-out elsewhere.
    void theUserStateIsReadOnLoadAndEveryAppearanceButNeverDropped()
    {
        auto *root = new SampleScreen;
        Stage stage(root);
        QVERIFY(!root->userState());

        basescreen::logIn(basescreen::userStateContent({}, 0, {}, QJsonValue::Null, 7));
        // Pushing a screen and popping it again is the way to make the root appear once more; the
        // log-in alone does not reach a screen that is already showing.
        stage.nav->pushViewController(new SampleScreen("详情"), false);
        stage.nav->popViewController(false);
        QVERIFY(root->userState());
        QCOMPARE(root->userState()->userInfo().thisId(), 7);

        // Logging out elsewhere: the screen keeps what it had until told.
        CurrentUser::logout();
        stage.nav->pushViewController(new SampleScreen("详情"), false);
        stage.nav->popViewController(false);
        QVERIFY(root->userState());
    }

    // Asking twice must leave one tip carrying the later text, not two on top of each other. The
    // tip's top edge is 177: 647 - 44 - 49 - 200 = 354 points are left over, and half of them go
    // above it.
    void noDataTipShowsOnceInTheMiddle()
    {
        TabStage stage;
        SampleScreen *root = stage.screens.at(0);
        root->showNoDataTips();
        root->showNoDataTipsWithText("还没有收藏");

        QList<ui::View *> tips;
        // Counts the direct subviews that contain a label, which skips the hidden placeholder the
        // base puts first and would reveal a second tip left behind.
        for (QWidget *w : root->view()->subviews())
            if (auto *v = qobject_cast<ui::View *>(w); v && v->findChild<ui::Label *>())
                tips << v;
        QCOMPARE(tips.size(), 1);
        ui::View *tip = root->noDataTipsView();
        QCOMPARE(tips.first(), tip);
        // The tip spans the full width, so it must let touches through to whatever lies beneath
        // it.
        QVERIFY(!tip->isUserInteractionEnabled());

        // 100 x 100 picture: 200 high, centred in the 647 points under the
        // status bar less the navigation bar and the tab bar.
        QCOMPARE(tip->frame(), QRectF(0, (647.0 - 44 - 49 - 200) / 2, 375, 200));
        auto *label = tip->findChild<ui::Label *>();
        QCOMPARE(label->text(), QString("还没有收藏"));
        // The label starts 15 points below the 100 point picture, hence 115, and its height of 20
        // ends well inside the 200 point tip.
        QCOMPARE(label->frame(), QRectF(0, 115, 375, 20));
        QCOMPARE(label->textColor(), QColor("#999999"));
        QCOMPARE(label->font().pointSize(), 14.0);
        QCOMPARE(int(label->textAlignment()), int(ui::TextAlignment::Center));
        auto *picture = tip->findChild<ui::ImageView *>();
        QCOMPARE(picture->image().name(), QString("nodata"));
        // Centred across the width: (375 - 100) / 2 = 137.5.
        QCOMPARE(picture->frame(), QRectF(137.5, 0, 100, 100));

        root->clearNoDataTips();
        QVERIFY(!root->noDataTipsView());
        // A second clear finds no tip and must do nothing, so callers need not ask first whether
        // one is showing.
        root->clearNoDataTips();
    }

    void theSampleScreenWithItsTipAndTheLoadingHud()
    {
        auto *root = new SampleScreen("减肥");
        Stage stage(root);
        // The app's bar colour (set up by the main screen).
        stage.nav->navigationBar()->setBarTintColor(Function::getColorForNavBg());
        auto *child = new SampleScreen("我的收藏");
        stage.nav->pushViewController(child, false);
        child->showNoDataTips();
        zt::shoot(&stage.window, "base_screen_nodata");
        child->clearNoDataTips();
        child->showHud();
        QTRY_VERIFY(child->HUD()->isShowing());
        // Waits for the fade-in to finish and for the loading view to have a picture; a shot taken
        // sooner could catch a half transparent or empty HUD.
        QTRY_COMPARE(child->HUD()->alpha(), 1.0);
        QTRY_VERIFY(!qobject_cast<LoadingView *>(child->HUD()->customView())->imageView()->image().isNull());
        zt::shoot(&stage.window, "base_screen_loading");
    }

    void theSuccessTipShowsTheMarkOverTheRootAndGoes()
    {
        auto *root = new SampleScreen;
        Stage stage(root);
        auto *child = new SampleScreen("绑定");
        stage.nav->pushViewController(child, false);
        child->successTipsWithText("绑定成功");
        ui::ProgressHud *tip = nullptr;
        // The success mark comes in a HUD of its own. Direct children of the navigation view also
        // include the waiting HUD of either screen, so both are ruled out and what remains is the
        // temporary one.
        for (auto *hud : stage.nav->view()->findChildren<ui::ProgressHud *>(Qt::FindDirectChildrenOnly))
            if (hud != root->HUD() && hud != child->HUD())
                tip = hud;
        QVERIFY(tip);
        QPointer<ui::ProgressHud> guard(tip);
        QVERIFY(tip->isShowing());
        auto *mark = qobject_cast<ui::ImageView *>(tip->customView());
        QVERIFY(mark);
        QCOMPARE(mark->image().name(), QString("success"));
        // The text handed to successTipsWithText() is not displayed: the tip shows the mark alone.
        QCOMPARE(tip->labelText(), QString());
        zt::shoot(&stage.window, "base_screen_success");
        // Nobody hides the tip in this test; it has to go away and delete itself, which empties
        // the guard.
        QTRY_VERIFY(guard.isNull());
    }
};

// The log-in check on the old and the new system, phone and tablet.
class BaseScreenLoginTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { basescreen::resetStage(); }

    // A passed check must return true without opening either form of prompt, so both the newer and
    // the older kind are looked for.
    void loggedInTheCheckPassesSilently()
    {
        basescreen::logIn();
        auto *root = new SampleScreen;
        Stage stage(root);
        QVERIFY(root->checkLogin());
        QVERIFY(ui::AlertController::visibleAlertControllers().isEmpty());
        QVERIFY(ui::ActionSheet::visibleActionSheets().isEmpty());
    }

    void loginPushesTheLoginScreenWithoutTheBar()
    {
        auto *root = new SampleScreen;
        Stage stage(root);
        root->login();
        auto *login = qobject_cast<LoginViewController *>(stage.nav->topViewController());
        QVERIFY(login);
        QCOMPARE(login->title(), QString("登录"));
        // The flag belongs to the login screen and has to be set before the push for the tab bar
        // to go away with it.
        QVERIFY(login->hidesBottomBarWhenPushed());
    }

    // The button column is an index into the sheet: 0 logs in and 1 cancels. The alert controller
    // test below has them the other way round.
    void beforeSystem8ASheetAsks_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("opensLogin");
        QTest::newRow("phone, log in") << false << 0 << true;
        QTest::newRow("phone, cancel") << false << 1 << false;
        QTest::newRow("tablet, log in") << true << 0 << true;
    }

    void beforeSystem8ASheetAsks()
    {
        QFETCH(bool, tablet);
        QFETCH(int, button);
        QFETCH(bool, opensLogin);
        // Repeats the reset from init() with a system version and device type. It has to come
        // before the stage, so that the screen is built and asked under the system being tested.
        basescreen::resetStage("7.1", tablet ? sys::Idiom::Pad : sys::Idiom::Phone);

        auto *root = new SampleScreen;
        Stage stage(root);
        QVERIFY(!root->checkLogin());
        const QList<ui::ActionSheet *> sheets = ui::ActionSheet::visibleActionSheets();
        QCOMPARE(sheets.size(), 1);
        ui::ActionSheet *sheet = sheets.first();
        QCOMPARE(sheet->tag(), 80002);
        QCOMPARE(sheet->title(), QString("您好，此功能需要登录后才能进行相关操作。"));
        QCOMPARE(sheet->buttonTitleAtIndex(0), QString("登录 / 注册"));
        QCOMPARE(sheet->cancelButtonIndex(), 1);
        QCOMPARE(sheet->buttonTitleAtIndex(1), QString("取消"));
        // The sheet reports its buttons through the delegate, so the press below reaches the login
        // screen only if the screen itself is set here.
        QCOMPARE(sheet->delegate(), static_cast<ui::ActionSheetDelegate *>(root));
        // On a tablet the sheet is shown from the screen's own view, on a phone from the whole
        // window.
        if (tablet)
            QCOMPARE(sheet->hostView(), static_cast<QWidget *>(root->view()));
        else
            QCOMPARE(sheet->hostView(), static_cast<QWidget *>(&stage.window));

        sheet->pressButtonAtIndex(button);
        // Compares a found-or-not flag with the column, so the cancel row also checks that no
        // login screen was opened. There is no wait: the press is handled before
        // pressButtonAtIndex() returns.
        QCOMPARE(qobject_cast<LoginViewController *>(stage.nav->topViewController()) != nullptr, opensLogin);
    }

    // Here the action column counts cancel as 0 and log in as 1, the order in which the alert
    // controller lists its actions.
    void fromSystem8AnAlertControllerAsks_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("opensLogin");
        QTest::newRow("phone, cancel") << false << 0 << false;
        QTest::newRow("phone, log in") << false << 1 << true;
        QTest::newRow("tablet, log in") << true << 1 << true;
    }

    void fromSystem8AnAlertControllerAsks()
    {
        QFETCH(bool, tablet);
        QFETCH(int, action);
        QFETCH(bool, opensLogin);
        basescreen::resetStage("8.0", tablet ? sys::Idiom::Pad : sys::Idiom::Phone);

        auto *root = new SampleScreen;
        Stage stage(root);
        QVERIFY(!root->checkLogin());
        QVERIFY(ui::ActionSheet::visibleActionSheets().isEmpty());
        const QList<ui::AlertController *> prompts = ui::AlertController::visibleAlertControllers();
        QCOMPARE(prompts.size(), 1);
        ui::AlertController *prompt = prompts.first();
        QCOMPARE(prompt->title(), QString("您好，此功能需要登录后才能进行相关操作。"));
        QVERIFY(prompt->message().isEmpty());
        // The same prompt takes a different style by device: a centred alert on a tablet, an
        // action sheet on a phone.
        QCOMPARE(prompt->preferredStyle(),
                 tablet ? ui::AlertController::Style::Alert : ui::AlertController::Style::ActionSheet);
        const QList<ui::AlertAction *> actions = prompt->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(0)->title(), QString("取消"));
        QCOMPARE(actions.at(0)->style(), ui::AlertAction::Style::Cancel);
        QCOMPARE(actions.at(1)->title(), QString("登录 / 注册"));
        QCOMPARE(actions.at(1)->style(), ui::AlertAction::Style::Default);
        if (!tablet)
            zt::shoot(&stage.window, "base_screen_login_prompt");

        QVERIFY(prompt->pressActionAtIndex(action));
        // The prompt closes after the press, not during it, so its disappearance and the login
        // screen are both awaited.
        QTRY_VERIFY(ui::AlertController::visibleAlertControllers().isEmpty());
        QTRY_COMPARE(qobject_cast<LoginViewController *>(stage.nav->topViewController()) != nullptr, opensLogin);
        // The exact depth also catches a login screen pushed twice: 2 after logging in, 1 after
        // cancelling.
        QCOMPARE(stage.nav->viewControllers().size(), opensLogin ? 2 : 1);
    }
};

// The return to the foreground: only the screen on screen refreshes, once.
class BaseScreenForegroundTest : public QObject
{
    Q_OBJECT
private slots:
    // Every test here starts in the background, so that its enterForeground() is a real change of
    // state and notifies the observers.
    void init()
    {
        basescreen::resetStage();
        m_server = zt::FakeServices::serve();
        ui::Application::sharedApplication()->enterBackground();
    }
    void cleanup() { m_server.reset(); }

    void withoutATicketNothingHappens()
    {
        auto *root = new SampleScreen;
        Stage stage(root);
        ui::Application::sharedApplication()->enterForeground();
        // The client is asked as well as the server, because a request just sent might not have
        // arrived yet; nothing queued and nothing running rules that out.
        QCOMPARE(AFAppDotNetAPIClient::sharedClient()->queuedCount(), 0);
        QCOMPARE(AFAppDotNetAPIClient::sharedClient()->runningCount(), 0);
        QVERIFY(!root->HUD()->isShowing());
        QCOMPARE(root->foregroundCalls, 0);
        QCOMPARE(m_server->requestCount(), 0);
    }

    void onlyTheVisibleScreenRefreshesAndTellsItsDelegate()
    {
        basescreen::logIn();
        // Must be in place before the return to the foreground, since the refresh is sent from
        // there and the delegate is told after a good reply.
        m_server->json("GET", "/api/Mobile_ReadUserInfo", basescreen::ok(basescreen::userStateContent()));
        auto *root = new SampleScreen;
        Stage stage(root);
        auto *child = new SampleScreen("详情");
        stage.nav->pushViewController(child, false);
        // Appearing again must not observe twice.
        stage.nav->popViewController(false);
        // The first child has been popped, so the variable is pointed at a fresh screen. Both have
        // appeared on the same stack, as has the root, and of the three just the one on top may
        // answer.
        stage.nav->pushViewController(child = new SampleScreen("详情"), false);
        // Makes the visible screen appear a second time with no departure in between. If appearing
        // simply added another observer, the delegate would be told twice and two requests would
        // go out.
        child->viewWillAppear(false);

        ui::Application::sharedApplication()->enterForeground();
        QTRY_COMPARE(child->foregroundCalls, 1);
        QCOMPARE(m_server->requestCount("/api/Mobile_ReadUserInfo"), 1);
        QCOMPARE(root->foregroundCalls, 0);
    }

    // The server's own message is shown and the delegate is not called, so a screen's foreground
    // handler can rely on a refreshed state.
    void aFailedRefreshShowsTheErrorAndSkipsTheDelegate()
    {
        basescreen::logIn();
        m_server->json("GET", "/api/Mobile_ReadUserInfo",
                       basescreen::refused({{"ErrorMessage", "服务器忙"}, {"ErrorType", 2}}));
        auto *root = new SampleScreen;
        Stage stage(root);
        ui::Application::sharedApplication()->enterForeground();
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("服务器忙"));
        QCOMPARE(root->foregroundCalls, 0);
    }

private:
    std::unique_ptr<zt::FakeServer> m_server;
};

// Leaving a screen drops only what still waits for a connection; what the
// next screen, the opener or a refresh started in the same turn goes out.
class BaseScreenLeavingTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        basescreen::resetStage();
        m_server = zt::FakeServices::serve();
        // Answers any method on this path, so the tests here are about whether a request goes out,
        // not about what it carries.
        m_server->json("*", "/api/Mobile_Load", basescreen::ok(QJsonObject{{"n", 1}}));
    }
    void cleanup() { m_server.reset(); }

    void theNextScreensFirstLoadSurvivesThePush()
    {
        auto *root = new SampleScreen;
        Stage stage(root);
        bool loaded = false;
        auto *child = new SampleScreen("列表");
        // Runs during the push, while the root is on its way out. The request is sent in the
        // child's name, so the clean-up for the departing root must not take it along.
        child->onViewDidLoad = [&] {
            ApiRequest::send(ApiRequest::Method::Get, "/api/Mobile_Load", {}, child,
                             [&](const QJsonValue &, const net::Error &error) { loaded = !error; });
        };
        stage.nav->pushViewController(child, true);
        QTRY_VERIFY(loaded);
    }

    void theOpenersReloadSurvivesTheChildsPop()
    {
        auto *root = new SampleScreen;
        Stage stage(root);
        auto *child = new SampleScreen("编辑");
        stage.nav->pushViewController(child, false);
        bool reloaded = false;
        // What a child does after a save: the opener reloads, the child pops.
        ApiRequest::send(ApiRequest::Method::Get, "/api/Mobile_Load", {}, root,
                         [&](const QJsonValue &, const net::Error &error) { reloaded = !error; });
        // The waiting request has the root as its context, so dropping the child's leftovers must
        // pass it by although it was sent just before the pop.
        stage.nav->popViewController(true);
        QTRY_VERIFY(reloaded);
    }

    void requestsWaitingForAConnectionAreDroppedSilently()
    {
        auto *root = new SampleScreen;
        Stage stage(root);
        auto *child = new SampleScreen("列表");
        stage.nav->pushViewController(child, false);
        // One round trip first, so only this test's requests are counted.
        bool settled = false;
        ApiRequest::send(ApiRequest::Method::Get, "/api/Mobile_Load", {}, child,
                         [&](const QJsonValue &, const net::Error &) { settled = true; });
        QTRY_VERIFY(settled);
        // Forgets the settling request; otherwise waitForRequests() would count it and return one
        // request too early.
        m_server->clearRequests();

        // Replies are held back so that the connections stay busy; without this the first ones
        // would be answered and the queue would empty before the pop.
        m_server->hold();
        int answered = 0;
        int failed = 0;
        const int sent = 6; // what the client runs at once
        // Eight requests against six connections: six reach the server and two wait in the client,
        // which the queue count of 2 confirms before the screen leaves.
        for (int i = 0; i < sent + 2; ++i)
            ApiRequest::send(ApiRequest::Method::Get, "/api/Mobile_Load", {}, child,
                             [&](const QJsonValue &, const net::Error &error) { error ? ++failed : ++answered; });
        QVERIFY(m_server->waitForRequests(sent));
        QCOMPARE(AFAppDotNetAPIClient::sharedClient()->queuedCount(), 2);

        stage.nav->popViewController(false);
        QTRY_COMPARE(AFAppDotNetAPIClient::sharedClient()->queuedCount(), 0);
        m_server->release();
        // Requests already under way are not cancelled: all six are answered although their screen
        // has gone. The two that waited end without any callback, so neither counter moves for
        // them and no alert appears.
        QTRY_COMPARE(answered, sent);
        QCOMPARE(failed, 0);
        QCOMPARE(m_server->requestCount("/api/Mobile_Load"), sent);
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
    }

    // Every connection busy: what the screen on top asks for after the one
    // below left waits its turn and is answered; the leaving screen's own
    // last request, made as it pops, goes out as well.
    void requestsOfOtherScreensSurviveALeaving()
    {
        auto *root = new SampleScreen;
        Stage stage(root);
        m_server->hold();
        int answered = 0;
        int failed = 0;
        // Sends one request for the given context and counts its outcome. The counters are locals
        // captured by reference, so the test has to wait for the replies before it returns.
        auto load = [&](QObject *context) {
            ApiRequest::send(ApiRequest::Method::Get, "/api/Mobile_Load", {}, context,
                             [&](const QJsonValue &, const net::Error &error) { error ? ++failed : ++answered; });
        };
        auto *child = new SampleScreen("列表");
        stage.nav->pushViewController(child, false);
        for (int i = 0; i < 8; ++i)
            load(child);
        // Besides filling the connections, this wait lets the event loop turn, which sets the two
        // requests still queued apart from the one made just before the pop.
        QVERIFY(m_server->waitForRequests(6));
        QCOMPARE(AFAppDotNetAPIClient::sharedClient()->queuedCount(), 2);

        // The child refreshes its opener's state and pops in the same turn.
        load(child);
        stage.nav->popViewController(false);
        // Three were waiting: two from an earlier turn and the one just made. The pop drops the
        // older two at once and leaves the last, so 6 under way + 1 queued gives the 7 answers
        // expected below.
        QCOMPARE(AFAppDotNetAPIClient::sharedClient()->queuedCount(), 1);
        m_server->release();
        QTRY_COMPARE(answered, 7);
        QTRY_COMPARE(m_server->requestCount("/api/Mobile_Load"), 7);
        QCOMPARE(failed, 0);
    }

private:
    std::unique_ptr<zt::FakeServer> m_server;
};

// The base screen's request helper: the HUD, the error display and stale
// replies, for every kind of class operation; and the push helper.
class BaseScreenRequestTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        basescreen::resetStage();
        Thing::replies = 0;
        m_server = zt::FakeServices::serve();
        // The default answer for reading a Thing. Tests that need a failure register another reply
        // for the same method and path, which takes its place.
        m_server->route("GET", "/api/Mobile_Thing", echoName);
    }
    void cleanup() { m_server.reset(); }

    void aReadHandsOnlyItsResultToTheContinuation()
    {
        auto *screen = new RequestingScreen;
        Stage stage(screen);
        screen->load("体重秤");
        // The HUD must be up as soon as the request is made, not when the connection opens, so
        // there is no wait here.
        QVERIFY(screen->HUD()->isShowing());
        QTRY_COMPARE(screen->loaded, QStringList{"体重秤"});
        // Checked without waiting once the name has arrived: the HUD has to be gone in the same
        // turn that delivers the result.
        QVERIFY(!screen->HUD()->isShowing());
        QCOMPARE(screen->failures, 0);
        QCOMPARE(m_server->lastRequest().queryValue("name"), QString("体重秤"));
    }

    void listsChangesAndPlainCallsGoThroughTheSameHelper()
    {
        m_server->json("GET", "/api/Mobile_Things", basescreen::ok(QJsonArray{QJsonObject{{"Name", "a"}}}));
        m_server->json("DELETE", "/api/Mobile_Thing", basescreen::ok(QJsonValue()));
        m_server->json("POST", "/api/Mobile_Plain", basescreen::ok(QJsonObject{{"n", 3}}));
        auto *screen = new RequestingScreen;
        Stage stage(screen);
        QStringList names;
        bool deleted = false;
        int plain = 0;
        // Three forms of the helper run side by side. A list operation hands over the list, a
        // change calls a continuation without arguments, and the plain form takes a method and
        // path and hands over the raw content.
        screen->request(&Thing::getListWithParameters, {}, [&](const QList<Thing> &list) {
            for (const Thing &thing : list)
                names << thing.name;
        });
        screen->request(&Thing::deleteWithParameters, {{"id", 7}}, [&] { deleted = true; });
        screen->request(ApiRequest::Method::Post, "/api/Mobile_Plain", {{"n", 3}},
                        [&](const QJsonValue &content) { plain = Json::intValue(content.toObject(), "n"); });
        // Waits for all three together, since their replies may come in any order; by then the
        // shared HUD has to be down as well.
        QTRY_VERIFY(deleted && plain == 3 && names == QStringList{"a"});
        QVERIFY(!screen->HUD()->isShowing());
        // Parameters of a POST travel as form fields, so the number 3 arrives as the text "3".
        QCOMPARE(m_server->requests("/api/Mobile_Plain").first().formValue("n"), QString("3"));
    }

    // The rows cover three kinds of failure: a refusal, whose own message is shown, a bad status,
    // and a success whose content has the wrong shape. The last two give one general message.
    void failuresGoToTheErrorDisplayNeverToTheContinuation_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString fault = QStringLiteral("服务器暂时无法响应，请稍后再试。");
        QTest::newRow("refusal") << QByteArray(R"({"Result":false,"Content":{"ErrorMessage":"不存在"}})") << 200
                                 << "不存在";
        // The body claims success, but the status of 500 decides: its empty content must not be
        // read as a record.
        QTest::newRow("status 500") << QByteArray(R"({"Result":true,"Content":{}})") << 500 << fault;
        QTest::newRow("a list where a record is read")
            << QByteArray(R"({"Result":true,"Content":[{"Name":"a"}]})") << 200 << fault;
        QTest::newRow("a text where a record is read")
            << QByteArray(R"({"Result":true,"Content":"ok"})") << 200 << fault;
    }

    void failuresGoToTheErrorDisplayNeverToTheContinuation()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, message);
        m_server->jsonText("GET", "/api/Mobile_Thing", reply, status);
        auto *screen = new RequestingScreen;
        Stage stage(screen);
        screen->load("x");
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), message);
        // One alert and one call of the error handler, with nothing loaded: a failure is reported
        // once and the continuation is not run with an empty record.
        QCOMPARE(screen->failures, 1);
        QVERIFY(screen->loaded.isEmpty());
        QVERIFY(!screen->HUD()->isShowing());
    }

    // Five requests make three kinds: load() twice, the named "search" twice and loadElsewhere()
    // once. The older of each pair is dropped, so five replies leave three names.
    void aReplyOlderThanTheNewestOfItsKindIsDropped()
    {
        auto *screen = new RequestingScreen;
        Stage stage(screen);
        m_server->hold();
        screen->load("旧");
        screen->load("新");
        screen->search("甲");
        screen->searchAgain("乙");
        screen->loadElsewhere("别处");
        // All five must be with the server before any is answered; a reply that came before the
        // newer request was sent would be accepted rightly and spoil the count.
        QVERIFY(m_server->waitForRequests(5));
        // Released together, the replies arrive in any order.
        m_server->release();
        // Waits for the replies and not for the loaded names, so the dropped ones have certainly
        // arrived when the list is compared.
        QTRY_COMPARE(Thing::replies, 5);
        QStringList loaded = screen->loaded;
        loaded.sort();
        QStringList expected{"新", "乙", "别处"};
        expected.sort();
        QCOMPARE(loaded, expected);
        // Dropped replies must still release the HUD, otherwise it would go on showing after the
        // last answer.
        QVERIFY(!screen->HUD()->isShowing());
    }

    // A double tap: the same call with the same parameters while the first
    // is under way sends nothing, and the first reply is not taken for a
    // stale one. A change from anywhere on the screen goes once too.
    void theSameRequestUnderWayIsNotSentAgain()
    {
        m_server->json("DELETE", "/api/Mobile_Thing", basescreen::ok(QJsonValue()));
        auto *screen = new RequestingScreen;
        Stage stage(screen);
        int deleted = 0;
        int sentDirectly = 0;
        m_server->hold();
        // Each round makes three calls: a read, a deletion of id 7 through the helper and one of
        // id 8 sent directly. The differing ids keep the two deletions apart, so six calls amount
        // to three distinct requests.
        for (int tap = 0; tap < 2; ++tap) {
            screen->load("甲");
            screen->request(&Thing::deleteWithParameters, {{"id", 7}}, [&] { ++deleted; });
            ApiRequest::sendChange(ApiRequest::Method::Delete, "/api/Mobile_Thing", {{"id", 8}}, screen,
                                   [&](const net::Error &) { ++sentDirectly; });
        }
        QVERIFY(m_server->waitForRequests(3));
        m_server->release();
        // Each callback runs once although each call was made twice: the repeated call is ignored
        // together with its continuation, not attached to the first.
        QTRY_VERIFY(screen->loaded == QStringList{"甲"} && deleted == 1 && sentDirectly == 1);
        QVERIFY(!screen->HUD()->isShowing());
        QCOMPARE(m_server->requests("/api/Mobile_Thing").size(), 3);

        // Answered, each may be sent again.
        screen->load("甲");
        screen->request(&Thing::deleteWithParameters, {{"id", 7}}, [&] { ++deleted; });
        QTRY_VERIFY(screen->loaded.size() == 2 && deleted == 2);
        // Three from the double taps and two more sent after the answers. The block on repeats
        // ends with the reply, so a later tap works as usual.
        QCOMPARE(m_server->requests("/api/Mobile_Thing").size(), 5);
    }

    void aStaleFailureIsNotShown()
    {
        auto *screen = new RequestingScreen;
        Stage stage(screen);
        // Replaces the default route: the first name gets a 500 with an HTML body, any other is
        // echoed. The failure thus belongs to the older of the two requests.
        m_server->route("GET", "/api/Mobile_Thing", [](const zt::RecordedRequest &request) {
            return request.queryValue("name") == "坏" ? zt::Reply::html("<h1>oops</h1>", 500) : echoName(request);
        });
        m_server->hold();
        screen->load("坏");
        screen->load("好");
        QVERIFY(m_server->waitForRequests(2));
        m_server->release();
        QTRY_COMPARE(Thing::replies, 2);
        QCOMPARE(screen->loaded, QStringList{"好"});
        // The counted replies show that the failure did arrive; staleness is therefore judged
        // before errors are displayed, and a newer success is not followed by an alert for
        // something already replaced.
        QCOMPARE(screen->failures, 0);
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
    }

    void aWrongShapedRefreshKeepsTheStoredStateAndTheReminders()
    {
        basescreen::logIn();
        auto *screen = new RequestingScreen;
        Stage stage(screen);
        // A good refresh comes first, to give a stored text and a set of reminders that the bad
        // replies could damage.
        m_server->json("GET", "/api/Mobile_ReadUserInfo", basescreen::ok(basescreen::userStateContent()));
        QList<bool> results;
        screen->updateLatestUserStateWithBlock([&](bool ok) { results << ok; });
        QTRY_COMPARE(results, QList<bool>{true});
        const QString stored = SaveData::stringValue(SaveData::kUserState);
        const int reminders = ui::Application::sharedApplication()->scheduledLocalNotifications().size();
        // Guards the last comparison: with no reminders at the start, an unchanged count would
        // prove nothing.
        QVERIFY(reminders > 0);

        // A list, a text and a null, each wrapped in a successful reply, so it is the shape of the
        // content that has to be refused.
        for (const QJsonValue &content : {QJsonValue(QJsonArray{1, 2}), QJsonValue("用户"), QJsonValue()}) {
            m_server->json("GET", "/api/Mobile_ReadUserInfo", basescreen::ok(content));
            screen->updateLatestUserStateWithBlock([&](bool ok) { results << ok; });
            QTRY_COMPARE(results.size(), 2);
            QCOMPARE(results.last(), false);
            // Takes the false result off again, so the list is back to the one good entry and the
            // next round can wait for size 2 as this one did.
            results.removeLast();
            QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
            QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("服务器暂时无法响应，请稍后再试。"));
            // Closes the alert before the next round, which expects to find exactly one.
            ui::AlertView::visibleAlerts().first()->pressButtonAtIndex(0);
            QTRY_VERIFY(ui::AlertView::visibleAlerts().isEmpty());
        }
        QCOMPARE(SaveData::stringValue(SaveData::kUserState), stored);
        // One entry, from the good refresh: a refused reply must not record a rebuild, as that
        // would mean the reminders had been built again from a bad state.
        QCOMPARE(screen->storedTextAtRebuild.size(), 1);
        QCOMPARE(ui::Application::sharedApplication()->scheduledLocalNotifications().size(), reminders);
    }

    void pushTitlesHidesTheBarWhereAskedAndPushes()
    {
        auto *screen = new RequestingScreen;
        Stage stage(screen);
        auto *hidden = new SampleScreen;
        // Leaves out the last argument: hiding the tab bar is the default, and a screen that
        // should keep it has to ask with BottomBar::Shown as below.
        screen->pushScreen(hidden, "找回密码");
        QCOMPARE(stage.nav->topViewController(), hidden);
        QCOMPARE(hidden->title(), QString("找回密码"));
        QVERIFY(hidden->hidesBottomBarWhenPushed());

        auto *shown = new SampleScreen;
        screen->pushScreen(shown, "详情", RequestingScreen::BottomBar::Shown);
        QCOMPARE(stage.nav->topViewController(), shown);
        QVERIFY(!shown->hidesBottomBarWhenPushed());
    }

    void pushWithoutAStackDropsTheScreenInARelease()
    {
#ifdef QT_NO_DEBUG
        // Stands alone without a stage, so it has no navigation controller to push on.
        // pushScreen() takes ownership even then and deletes the screen it cannot show before
        // returning, which the guard reports as null.
        RequestingScreen screen;
        QPointer<SampleScreen> orphan = new SampleScreen;
        screen.pushScreen(orphan, "无处可去");
        QVERIFY(orphan.isNull());
#else
        QSKIP("a debug build asserts there is a navigation stack");
#endif
    }

private:
    std::unique_ptr<zt::FakeServer> m_server;
};

ZELVARA_TEST(BaseScreenBadgesTest)
// What a screen asks of the shell above it, seen through a recording fake.
class BaseScreenShellTest : public QObject
{
    Q_OBJECT

    class RecordingShell : public AppShell
    {
    public:
        // Records the request and pushes nothing, so the tests see what the screen asked for
        // without a real login screen being built.
        void pushLogin(ui::ViewController *from) override
        {
            calls << "login";
            loginFrom = from;
        }
        // The flag is folded into the recorded text, so a comparison of the call list checks it
        // too.
        void enterMainTabs(bool check, ui::ViewController *) override { calls << (check ? "tabs+check" : "tabs"); }
        void checkLockscreen(ui::ViewController *) override { calls << "lock"; }
        void updateTabBadges(ui::TabBarController *tabs, const UserState &state) override
        {
            calls << "badges";
            badgeTabs = tabs;
            // Copies the id out during the call, because the state comes by reference and need not
            // exist when the test looks at it.
            badgeUserId = state.userInfo().thisId();
        }
        QStringList calls;
        ui::ViewController *loginFrom = nullptr;
        ui::TabBarController *badgeTabs = nullptr;
        long long badgeUserId = 0;
    };

private slots:
    void init()
    {
        basescreen::resetStage();
        // A new recorder for each test. The shell installation and the fixture share it, so the
        // test can read what was recorded through its own pointer.
        m_shell = std::make_shared<RecordingShell>();
        AppShell::install(m_shell);
    }
    // Takes the recorder out again, so that tests of other classes do not send their log-ins and
    // badge updates to it.
    void cleanup() { AppShell::install(nullptr); }

    void everyAppearanceInTabsAsksForTheBadgesWithTheCurrentState()
    {
        basescreen::logIn(basescreen::userStateContent({}, 0, {}, QJsonValue::Null, 7));
        auto *screen = new ui::TabBarController;
        auto *sample = new basescreen::SampleScreen;
        // The sample screen sits in a navigation controller inside the tabs, as in the app; it has
        // to find the tab controller above it and pass that one to the shell.
        screen->setViewControllers({new ui::NavigationController(sample)});
        ui::Window window;
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
        QTRY_VERIFY(m_shell->calls.contains("badges"));
        QCOMPARE(m_shell->badgeTabs, screen);
        // The id 7 comes from the state stored at the top of the test, which shows that the shell
        // is handed the current state and not an empty one.
        QCOMPARE(m_shell->badgeUserId, 7);

        // Without a user state there is nothing to count.
        m_shell->calls.clear();
        CurrentUser::logout();
        basescreen::Stage stage(new basescreen::SampleScreen);
        QVERIFY(!m_shell->calls.contains("badges"));
    }

    void theLoginScreenComesFromTheShell()
    {
        auto *screen = new basescreen::SampleScreen;
        basescreen::Stage stage(screen);
        screen->login();
        // The whole list is compared, so this also checks that showing the screen logged out and
        // outside any tabs asked nothing of the shell before login() did.
        QCOMPARE(m_shell->calls, QStringList{"login"});
        QCOMPARE(m_shell->loginFrom, screen);
    }

private:
    std::shared_ptr<RecordingShell> m_shell;
};

// The generated moc file is included at the very end because the Q_OBJECT classes are defined in
// this source file and their definitions must come before it. A new test class needs its own
// registration here.
ZELVARA_TEST(BaseScreenFrameTest)
ZELVARA_TEST(BaseScreenShellTest)
ZELVARA_TEST(BaseScreenLoginTest)
ZELVARA_TEST(BaseScreenForegroundTest)
ZELVARA_TEST(BaseScreenLeavingTest)
ZELVARA_TEST(BaseScreenRequestTest)
#include "tst_RootViewController.moc"
