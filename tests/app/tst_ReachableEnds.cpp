/*
 * Opens nine screens on a small phone and checks that the end of the main list can be touched once
 * it is scrolled as far as it goes. Each data row gets a fresh stage, a fixed clock and a fake
 * server whose replies fill the lists. App then builds the tab bar, selects a tab or pushes a
 * screen, and the test waits where content has to load first. After that mainList picks the list
 * and checkLastRowReachable probes its last row point by point. The stage must be set up before
 * App is built, because the screens load from it.
 */
#include "TestRegistry.h"
#include "tst_BaseScreenHelpers.h"

#include "account/MySetViewController.h"
#include "app/server/StaticData.h"
#include "account/MyViewController.h"
#include "circles/MyFollowViewController.h"
#include "circles/TopicViewController.h"
#include "diary/CalorieCalculatorViewController.h"
#include "discover/FindViewController.h"
#include "discover/PelmorBuyViewController.h"
#include "messages/MessageViewController.h"
#include "plans/RenwuDefaultViewController.h"
#include "shell/RootTabBarController.h"

#include "platform/sys/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

#include <QTest>

namespace {

using namespace basescreen;

// A circle post whose text takes a few lines.
QJsonObject post(int id)
{
    // The id goes into the text as well, so the eight posts can be told apart in a screenshot.
    return {{"WeiBo", QJsonObject{{"Id", id},
                                  {"UserId", 7},
                                  {"Content", QStringLiteral("今天走了一万步，晚饭只吃了半碗饭。第%1天").arg(id)},
                                  {"Datetime", "2015-03-03T10:00:00"},
                                  {"UserBase", QJsonObject{{"Username", "小雨"}}},
                                  {"Images", QJsonArray()}}}};
}

QJsonObject follow(int id)
{
    return {{"UserId", id}, {"State", 1}, {"UserBase", QJsonObject{{"Id", id}, {"Username", QString("用户%1").arg(id)}}}};
}

// A diary day whose sport group is the last and holds one entry.
QJsonObject diaryDay()
{
    QJsonArray foods;
    // Types run 1, 2, 3, 4, one food for each. With the sport group this makes the five sections
    // the diary row waits for.
    for (int i = 0; i < 4; ++i)
        foods.append(QJsonObject{{"Id", 500 + i}, {"Type", 1 + i % 4}, {"Title", "米饭"}, {"ShowHeat", 250}});
    return {{"CalRecord", QJsonObject{{"Id", 7}, {"Bmr", 1300}, {"Datetime", "2015-03-03T00:00:00"}}},
            {"FoodItems", foods},
            {"SportItems", QJsonArray{QJsonObject{{"Id", 88}, {"Title", "慢跑"}, {"Heat", 120}, {"Time", 30}}}}};
}

QJsonObject product()
{
    return {{"Id", 12},          {"Image", QJsonValue::Null}, {"Title", "代餐奶昔"}, {"Price", 98.0},
            {"NetWeight", "500克/盒"}, {"PostagePrice", 10.0},      {"NotesText", "有什么特别要求，请告诉我们"}};
}

QRect inWindow(const QWidget *widget, const QWidget *window, const QRect &rect)
{
    // Maps a rectangle from the widget's own coordinates to those of the window, so that
    // rectangles of different widgets can be compared or intersected.
    return rect.translated(widget->mapTo(window, QPoint(0, 0)));
}

// Where the list's content ends: the last row of a table (or the last
// group's header when that group is empty), else the content's last strip.
QRectF lastRow(ui::ScrollView *list)
{
    if (auto *table = qobject_cast<ui::TableView *>(list)) {
        // Goes backwards so that the first section with something to show is the lowest one. With
        // row counts 3, 2, 0 and no header on the last section, the result is row 1 of section 1.
        for (int s = table->numberOfSections() - 1; s >= 0; --s) {
            const int rows = table->numberOfRowsInSection(s);
            if (rows > 0)
                return table->rectForRowAtIndexPath({s, rows - 1});
            const QRectF header = table->rectForHeaderInSection(s);
            if (header.height() > 0)
                return header;
        }
    }
    // Reached by plain scroll views, and by tables with neither rows nor headers. The strip is the
    // lowest 20 units of the content: for a height of 900 it covers 880 to 900.
    const qreal bottom = list->contentSize().height();
    return QRectF(0, bottom - 20, list->contentSize().width(), 20);
}

// The list scrolled as far as a drag can take it: every part of its last
// row answers a tap there (nothing lies over it: no tab bar, bottom bar or
// floating button, and no parent cuts it off).
void checkLastRowReachable(ui::ScrollView *list)
{
    // A failed check in this helper returns from the helper only; the calling test function goes
    // on with its next statement.
    QVERIFY(list);
    QWidget *window = list->window();
    list->setContentOffset(list->maximumContentOffset());
    // Handles the events the scroll has queued before positions are read and widgets are looked
    // up.
    QCoreApplication::processEvents();
    // Row rectangles are in content coordinates, so the offset is taken off to get the place
    // within the list: a row at 900 with an offset of 500 lies at 400.
    const QRectF row = lastRow(list).translated(-list->contentOffset());
    QVERIFY2(row.height() > 0, "the list is empty");
    // Rounding to whole pixels can grow the rectangle outwards. The inset of 3 keeps the probes
    // off the borders, where a neighbour may rightly answer.
    const QRect r = inWindow(list, window, row.toAlignedRect()).adjusted(3, 3, -3, -3);
    QList<QPoint> points;
    // Steps of 8 with the end clamped, so the right edge is probed whatever the width. From 3 to
    // 316 the steps reach 315, then 323, which is clamped to 316.
    for (int x = r.left(); x <= r.right() + 7; x += 8) {
        for (int y : {r.top(), r.center().y(), r.bottom()})
            points << QPoint(std::min(x, r.right()), y);
    }
    for (const QPoint &p : std::as_const(points)) {
        // childAt gives the innermost visible child under the point, or null. A bar lying over the
        // row, or a parent that cuts it off, therefore shows up as a widget outside the list.
        QWidget *hit = window->childAt(p);
        const bool inList = hit && (hit == list || list->isAncestorOf(hit));
        QVERIFY2(inList, qPrintable(QStringLiteral("the point (%1, %2) of the last row (%3) shows %4")
                                        .arg(p.x())
                                        .arg(p.y())
                                        .arg(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()))
                                        .arg(hit ? QString::fromLatin1(hit->metaObject()->className()) : "nothing")));
    }
}

// The biggest list of a screen that the user sees.
ui::ScrollView *mainList(ui::ViewController *screen)
{
    ui::ScrollView *best = nullptr;
    qint64 bestArea = 0;
    QWidget *window = screen->view()->window();
    for (ui::ScrollView *list : screen->view()->findChildren<ui::ScrollView *>()) {
        if (!list->isVisible())
            continue;
        // Only the part that is left after clipping by each parent counts. A tall list inside a
        // small container is thus measured by what shows, not by its full size.
        QRect seen = inWindow(list, window, list->rect());
        for (QWidget *a = list->parentWidget(); a && a != window; a = a->parentWidget())
            seen &= inWindow(a, window, a->rect());
        const qint64 area = qint64(seen.width()) * seen.height();
        // Strictly greater, so the first of two equal lists wins and a fully hidden list with area
        // 0 is not chosen. The result is null when no list qualifies.
        if (area > bestArea) {
            bestArea = area;
            best = list;
        }
    }
    return best;
}

// The test maps each value to a screen in its switch; the values themselves are not used as tab
// indexes.
enum class Screen { PlansTab, CommunityTab, MessagesTab, DiscoverTab, MeTab, Follows, Settings, DiaryDay, OrderForm };

// The five tabs as the app builds them, logged in, on the smallest phone.
struct App
{
    App()
    {
        tabs = new RootTabBarController;
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
    }
    ui::NavigationController *nav(int tab) const
    {
        // The cast gives null if a tab holds another kind of controller, and root() uses the
        // result unchecked. Every tab asked for must therefore be a navigation controller.
        return qobject_cast<ui::NavigationController *>(tabs->viewControllers().at(tab));
    }
    ui::ViewController *root(int tab) const { return nav(tab)->viewControllers().first(); }
    ui::ViewController *select(int tab)
    {
        tabs->setSelectedIndex(tab);
        QCoreApplication::processEvents();
        return root(tab);
    }
    // A screen pushed over the me tab as the app pushes: no tab bar.
    ui::ViewController *push(ui::ViewController *screen)
    {
        // The me tab is shown first, so the push lands on the stack that is on screen.
        select(4);
        screen->setTitle(QStringLiteral("样例"));
        // Set ahead of the push, so the flag is already in place when the navigation controller
        // takes the screen.
        screen->setHidesBottomBarWhenPushed(true);
        nav(4)->pushViewControllerAnimated(screen, false);
        QCoreApplication::processEvents();
        return screen;
    }
    ui::Window window;
    // QPointer does not own the controller; it only turns null once the controller is destroyed.
    QPointer<RootTabBarController> tabs;
};

} // namespace

// Every list and long form shows its last row, whatever lies at the bottom
// of the screen: the tab bar, a bottom bar, a floating button.
class ReachableEndsTest : public QObject
{
    Q_OBJECT
private:
    // Made anew in init() and dropped in cleanup(), so no replies or routes carry over from one
    // data row to the next.
    std::unique_ptr<zt::FakeServer> m_server;

private slots:
    void init()
    {
        resetStage();
        sys::DeviceProfile small;
        small.screenSize = QSizeF(320, 568);
        sys::Device::setProfile(small);
        // The same day as the dates in the diary and post replies.
        sys::Clock::setNow(QDateTime(QDate(2015, 3, 3), QTime(9, 0)));
        QJsonObject state = userStateContent();
        // The version named for the recommended apps: the me tab's longest list.
        state.insert("DefaultTextAndImages", QJsonArray{QJsonObject{{"Id", 7},
                                                                    {"Title", MyViewController::kRecommendedAppsEntry},
                                                                    {"Content", StaticData::getLocalVersion()}}});
        logIn(state);
        SaveData::setAllTabbarNeedRefresh();
        m_server = zt::FakeServices::serve();
        m_server->json("GET", "/api/Mobile_Home",
                       ok(QJsonObject{{"FoodHeat", 1200}, {"SportHeat", 300}, {"AllTaskCount", 5}}));
        // Page 1 has eight posts and any later page is empty, so loading more ends there and the
        // last row stays the last.
        m_server->route("GET", "/api/Mobile_WeiBo", [](const zt::RecordedRequest &r) {
            QJsonArray posts;
            for (int i = 1; r.queryValue("page") == "1" && i <= 8; ++i)
                posts.append(post(i));
            return zt::Reply::json(ok(QJsonObject{{"WeiBos", posts}}));
        });
        // Paged in the same way: twenty users on page 1, none after it.
        m_server->route("GET", "/api/Mobile_Fans", [](const zt::RecordedRequest &r) {
            QJsonArray rows;
            for (int i = 1; r.queryValue("page") == "1" && i <= 20; ++i)
                rows.append(follow(i));
            return zt::Reply::json(ok(QJsonObject{{"Users", rows}}));
        });
        m_server->json("GET", "/api/Mobile_CalRecord", ok(diaryDay()));
        m_server->json("GET", "/api/ZelvaraProduct", ok(product()));
    }
    void cleanup()
    {
        // Runs after each data row, also a failed one, so an alert left open cannot cover the next
        // screen. The App of the test body is already destroyed here, before the server goes.
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        sys::Clock::reset();
    }

    void lastRowIsReachable_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::newRow("plans tab") << Screen::PlansTab;
        QTest::newRow("community tab") << Screen::CommunityTab;
        QTest::newRow("messages tab") << Screen::MessagesTab;
        QTest::newRow("discover tab") << Screen::DiscoverTab;
        QTest::newRow("me tab") << Screen::MeTab;
        QTest::newRow("follows list") << Screen::Follows;
        QTest::newRow("settings form") << Screen::Settings;
        QTest::newRow("diary day") << Screen::DiaryDay;
        QTest::newRow("order form") << Screen::OrderForm;
    }
    void lastRowIsReachable()
    {
        QFETCH(Screen, screen);
        App app;
        ui::ViewController *shown = nullptr;
        switch (screen) {
        case Screen::PlansTab: {
            auto *home = qobject_cast<RenwuDefaultViewController *>(app.select(0));
            // Waits with the event loop running, because the scroll view may not exist yet right
            // after the tab is selected.
            QTRY_VERIFY(home->rootScrollView());
            shown = home;
            break;
        }
        case Screen::CommunityTab: {
            shown = app.select(1);
            // Waits for all eight posts of page 1; measuring sooner would test the end of a list
            // still being filled. The null check comes first because there may be no visible list
            // yet.
            QTRY_VERIFY(mainList(shown) && qobject_cast<ui::TableView *>(mainList(shown))->numberOfRowsInSection(0) == 8);
            break;
        }
        case Screen::MessagesTab:
            shown = app.select(2);
            break;
        case Screen::DiscoverTab:
            shown = app.select(3);
            break;
        case Screen::MeTab:
            shown = app.select(4);
            break;
        case Screen::Follows:
            shown = app.push(new MyFollowViewController);
            QTRY_COMPARE(qobject_cast<ui::TableView *>(mainList(shown))->numberOfRowsInSection(0), 20);
            break;
        case Screen::Settings:
            shown = app.push(new MySetViewController);
            break;
        case Screen::DiaryDay:
            shown = app.push(new CalorieCalculatorViewController);
            // Four food groups and the sport group, as diaryDay() supplies them.
            QTRY_COMPARE(qobject_cast<ui::TableView *>(mainList(shown))->numberOfSections(), 5);
            break;
        case Screen::OrderForm: {
            auto *form = qobject_cast<PelmorBuyViewController *>(app.push(new PelmorBuyViewController));
            QTRY_VERIFY(form->scrollView());
            shown = form;
            break;
        }
        }
        QCoreApplication::processEvents();
        // Spaces in the row name become underscores: "plans tab" gives reachable_plans_tab.
        zt::shoot(&app.window, QStringLiteral("reachable_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
        // The shot below is still taken when this check fails, since the failure leaves only the
        // helper. It then shows what covers the row.
        checkLastRowReachable(mainList(shown));
        zt::shoot(&app.window, QStringLiteral("reachable_%1_end").arg(QTest::currentDataTag()).replace(' ', '_'));
    }
};

ZELVARA_TEST(ReachableEndsTest)
#include "tst_ReachableEnds.moc"
