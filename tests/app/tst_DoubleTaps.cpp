// Every screen that sends a change, double-tapped as a quick finger on a busy
// phone does: both taps before any event is handled, and 60 ms apart with the
// animations running; each time through the window where the button shows and
// straight on the button. Where the first tap's answer brings or takes a layer
// (a sheet, an alert, a new root) or turns a toggle, the second tap also comes
// as that answer shows, before the layer has drawn a frame. Either way the
// change is sent once, the screen closes once (the screen beneath it stays),
// its opener is told once, what it sent shows once, and the second tap lands
// nowhere.
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"
#include "discover/TestKeys.h"

#include "BackArrow.h"
#include "HeldFrames.h"

#include "account/LoginViewController.h"
#include "account/MyEditPasswordViewController.h"
#include "account/MyInfoEditViewController.h"
#include "body/MCConfigViewController.h"
#include "body/RecordWeiduViewController.h"
#include "body/RenwuRecordWeightViewController.h"
#include "circles/FindFriendViewController.h"
#include "circles/JuBaoInformationViewController.h"
#include "circles/QuanziPubViewController.h"
#include "circles/QuanziReplyViewController.h"
#include "circles/QuanziShowViewController.h"
#include "circles/QuanziViewController.h"
#include "circles/SpaceHeaderView.h"
#include "circles/SpaceViewController.h"
#include "diary/FoodAddViewController.h"
#include "diary/FoodEditViewController.h"
#include "diary/SportAddViewController.h"
#include "diary/SportEditViewController.h"
#include "discover/PelmorBuyViewController.h"
#include "discover/PelmorViewController.h"
#include "forum/BBSPostAndReviewViewController.h"
#include "forum/BBSPubViewController.h"
#include "forum/BBSReplyViewController.h"
#include "messages/MySixinDetailViewController.h"
#include "plans/Period.h"
#include "plans/RenwuAddViewController.h"
#include "plans/RenwuClockViewController.h"
#include "plans/RenwuFangfaDetailViewController.h"
#include "plans/RenwuZhouqiViewController.h"
#include "plans/Task.h"

#include "app/server/AppConfiguration.h"

#include "platform/net/NetworkActivity.h"
#include "platform/sys/Config.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/InteractionPause.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <QAbstractButton>
#include <QFile>
#include <QPropertyAnimation>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

// The screen under the screen double-tapped: a plain screen (a tap that
// reaches it does nothing) that counts what it is told.
class Opener : public RootViewController,
               public ReloadTheDataDelegate
{
public:
    Opener() { setTitle(QStringLiteral("打开者")); }
    // Both delegate callbacks add to this one count, so a screen that reported a single change
    // through reloadTheData and again through reloadThePage would leave 2 here and fail a row that
    // expects 1.
    int told = 0;
    bool reloadTheData(bool) override
    {
        ++told;
        return true;
    }
    bool reloadThePage(bool) override
    {
        ++told;
        return true;
    }
};

// Whether a fade runs on any view of the window.
bool fading(QWidget *window)
{
    // findChildren searches the whole tree under the window, so a fade counts when its animation
    // object is owned by some descendant of the window. A paused or finished animation is not
    // Running and does not count, nor does an animation of a property other than "alpha".
    for (QPropertyAnimation *animation : window->findChildren<QPropertyAnimation *>())
        if (animation->propertyName() == "alpha" && animation->state() == QAbstractAnimation::Running)
            return true;
    return false;
}

// A window with a plain root screen and the opener pushed on it; the row
// pushes or presents its screen above the opener.
struct Fixture
{
    // The server is held by reference and has to outlive the fixture; the test's m_server does,
    // since it is released in cleanup. After this constructor the navigation stack reads root,
    // opener, so a pushed screen sits third: closing it once uncovers the opener, and closing
    // twice would uncover the root, which the stack comparison at the end notices.
    explicit Fixture(zt::FakeServer &fakeServer) : server(fakeServer), stage(new RootViewController)
    {
        opener = new Opener;
        stage.nav->pushViewControllerAnimated(opener, false);
    }
    // The screens come to rest before the window goes, also after a failed
    // check, so the test itself never deletes a view that is fading.
    ~Fixture()
    {
        (void)zt::waitFor([this] { return !fading(&stage.window) && !ui::InteractionPause::isActive(); });
    }

    // Puts the row's screen on the stack without animation and remembers it in `screen`, which
    // shown() and the Pop check read later. view() is called for its effect, the result being
    // dropped. Some rows set ids and titles on the returned pointer afterwards, others configure
    // the screen first and pass it in complete.
    template <class S> S *push(S *pushed)
    {
        pushed->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(pushed, false);
        pushed->view();
        screen = pushed;
        return pushed;
    }
    // The screen is wrapped in a navigation controller of its own, and that wrapper is what the
    // opener presents. `screen` still points at the inner screen, so buttons are looked up on it,
    // while the Dismiss check asks the opener whether it still presents something. The stage's own
    // stack does not change, so it must read the same before and after such a row.
    template <class S> S *present(S *presented)
    {
        auto *nav = new ui::NavigationController(presented);
        RootViewController::applyNavigationStyle(nav);
        opener->presentViewController(nav, false);
        presented->view();
        screen = presented;
        return presented;
    }
    // Gives null once the screen has been deleted or when it is of another class. The rows'
    // lambdas use the result without checking it, so they may run only while their screen is
    // alive: before the taps, or afterwards for a screen that stays.
    template <class S> S *shown() const { return qobject_cast<S *>(screen.data()); }

    // A null nav gives an empty list. The pointers are plain ones, so a list kept from before the
    // taps may name a screen deleted since; compare such a list, but do not dereference its
    // entries.
    QList<ui::ViewController *> stack() const
    {
        return stage.nav ? stage.nav->viewControllers() : QList<ui::ViewController *>();
    }

    zt::FakeServer &server;
    basescreen::Stage stage;
    // The opener and the screen are guarded pointers because closing a screen or replacing the
    // window's root can delete them in the middle of a test. They read null from then on, and the
    // checks test the opener before using it.
    QPointer<Opener> opener;
    QPointer<ui::ViewController> screen;
    // The payment fake of the rows that order (none: the stand-in sheet).
    std::shared_ptr<zt::FakePaymentService> payment;
};

// How the screen goes once its change is answered.
enum class Close { Pop, Dismiss, Stays, NewTabs };

// One entry of the table. The test calls serve, open and button without testing them, so a row has
// to set all three, with an empty lambda where there is nothing to do; `answered` is needed as
// well when close is Stays. An unset std::function throws when called. The others, shown, between
// and secondAt, are tested first and may stay empty. Left at its defaults, a row expects the
// screen to pop, checks no opener count, and wants no alert and no sheet at the end.
struct Row
{
    // The fake server's answers the screen needs.
    std::function<void(zt::FakeServer &)> serve;
    // Opens the screen, filled so that it can send; false when it did not open.
    std::function<bool(Fixture &)> open;
    // What the finger taps.
    std::function<QWidget *(Fixture &)> button;
    // The change sent once (no path: the screen keeps it on the phone).
    QByteArray method;
    // Requests are counted by this path together with the method, so a screen may load from the
    // same path with GET without disturbing the count of its PUT or DELETE. An empty path switches
    // both request counts off.
    QString path;
    Close close = Close::Pop;
    // Times the opener is told (-1: the screen has no opener to tell).
    int told = -1;
    // For a screen that stays: when its answer has been taken in.
    std::function<bool(Fixture &)> answered;
    // Times what was sent shows, for a screen that shows it.
    std::function<int(Fixture &)> shown;
    // Alerts up at the end (-1: not counted).
    int alerts = 0;
    // Action sheets up at the end.
    int sheets = 0;
    // For a first tap whose answer brings or takes a layer or turns a toggle:
    // that answer has shown, and the second tap comes now.
    std::function<bool(Fixture &)> between;
    // Where the second tap goes when not on the button (a back arrow), in
    // the window; such a row is tapped only as the answer shows.
    std::function<QPoint(Fixture &)> secondAt;
};

// The two taps: at once (no event handled between them), 60 ms apart, or the
// second as the first's answer shows (the row's `between`), every animation
// held at its first frame meanwhile; or the second long after the answer by
// the animations' clock, on a phone so busy it has not drawn a frame since
// the first tap.
enum class Gap { AtOnce, Apart, AsItAnswers, BeforeDrawn };

// This is also true before the first request has started, so a row that uses it to tell that an
// answer is in pairs it with a second sign, such as a request already recorded or a list that has
// changed.
bool networkIdle()
{
    return net::NetworkActivity::instance()->activeCount() == 0;
}

// Counts the requests to the path that used exactly this method. The review delete, for example,
// loads its page with GET from the path it sends DELETE to, and the GET adds nothing here.
int sent(const zt::FakeServer &server, const QByteArray &method, const QString &path)
{
    int count = 0;
    for (const zt::RecordedRequest &request : server.requests(path))
        count += request.method == method ? 1 : 0;
    return count;
}

// Changes of any method to the path (a like and its undo are both counted).
int changesSent(const zt::FakeServer &server, const QString &path)
{
    // Complements sent(), which sees one method at a time. If a second tap undid a follow, sent()
    // would still find one POST, while this count would be 2 for the POST and the DELETE, and the
    // test would fail as it should.
    int count = 0;
    for (const zt::RecordedRequest &request : server.requests(path))
        count += request.method != "GET" ? 1 : 0;
    return count;
}

// Aims at the middle of the part that shows, since the middle of the full rectangle may be clipped
// away. For a button 100 wide with its left 40 pixels showing, the region spans x 0 to 39 and the
// point is x 19, where the full rectangle would give 49, out of sight. A widget with no visible
// region falls back to its full rectangle.
QPoint centreInWindow(QWidget *window, QWidget *widget)
{
    const QRect shown = widget->visibleRegion().boundingRect();
    return widget->mapTo(window, (shown.isEmpty() ? widget->rect() : shown).center());
}

// Whether a tap at the widget's centre reaches it (or what it holds).
bool takesTap(QWidget *window, QWidget *widget)
{
    // childAt returns the deepest child under the point, which may be a label or image inside the
    // button, hence the ancestor test. A sheet, alert or other layer lying over the button is hit
    // instead of it and makes the answer false. Null and hidden widgets are refused before their
    // geometry is read.
    if (!widget || !widget->isVisible())
        return false;
    QWidget *hit = window->childAt(centreInWindow(window, widget));
    return hit && (hit == widget || widget->isAncestorOf(hit));
}

// The button showing `text` that a tap at its centre reaches.
QWidget *buttonShowing(QWidget *window, const QString &text)
{
    // Looks through the whole window, including the screens beneath the top one. The caption alone
    // is not enough: takesTap drops buttons that are covered, so a "保存" on a hidden screen is
    // passed over. Widgets of neither button class keep an empty title, so the text searched for
    // must not be empty, or a plain widget would match. With several matches the first in tree
    // order wins.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        QString title;
        if (auto *button = qobject_cast<ui::Button *>(widget))
            title = button->currentTitle();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            title = button->text();
        if (title == text && takesTap(window, widget))
            return widget;
    }
    return nullptr;
}

// Lets the rows' button lambdas search the fixture's window by caption alone.
QWidget *buttonShowing(Fixture &f, const QString &text)
{
    return buttonShowing(&f.stage.window, text);
}

// The last entry of the list is taken as the alert in front. Rows call this both to find what to
// tap and, inside a wait, to learn whether a follow-up question has replaced a menu.
ui::AlertView *topAlert()
{
    const QList<ui::AlertView *> alerts = ui::AlertView::visibleAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}

// The confirmation's "确定" (button 1), once its screen asked.
QWidget *confirmButton(Fixture &)
{
    // The fixture parameter is unused and is there so that the function fits Row::button directly.
    // With no alert up it returns null, and the test stops at its check of the button instead of
    // tapping nothing.
    ui::AlertView *alert = topAlert();
    return alert ? alert->buttonAtIndex(1) : nullptr;
}

// Alerts and sheets left by one row would be counted among the next row's visible ones, so cleanup
// closes them here, without animation. Alerts go by button 0, sheets by whatever index they give
// as their cancel button.
void closeOverlays()
{
    for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndexAnimated(0, false);
    for (ui::ActionSheet *sheet : ui::ActionSheet::visibleActionSheets())
        sheet->dismissWithClickedButtonIndexAnimated(sheet->cancelButtonIndex(), false);
}

// ---- The screens ------------------------------------------------------------------

const QString kFoodPath = QStringLiteral("/api/Mobile_Food");
const QString kFoodRecordPath = QStringLiteral("/api/Mobile_CalRecordFood");
const QString kSportRecordPath = QStringLiteral("/api/Mobile_CalRecordSport");
const QString kBodyPath = QStringLiteral("/api/Mobile_BodyParam");
const QString kStatePath = QStringLiteral("/api/Mobile_ReadUserInfo");
const QString kReviewPath = QStringLiteral("/api/Mobile_WeiBoReview");
const QString kMessagePath = QStringLiteral("/api/Mobile_PrivateMessage");
const QString kPlanPath = QStringLiteral("/api/Mobile_UserFitnessWay");
const QString kOrderPath = QStringLiteral("/api/ZelvaraCreateOrder");
const QString kInquiryPath = QStringLiteral("/api/ZelvaraCheckOrder");
const QString kMessageText = QStringLiteral("一起跳绳");
const QString kPaidTitle = QStringLiteral("订单支付成功！");
// Her own user id. Posts and reviews carrying it count as hers, which is what brings up the menus
// with a delete entry; the other authors here use ids such as 7 and 8.
constexpr int kMe = 1024;
const QString kFeedPath = QStringLiteral("/api/Mobile_WeiBo");
const QString kFansPath = QStringLiteral("/api/Mobile_Fans");
const QString kLoginPath = QStringLiteral("/api/Mobile_Login");
// The feed row waits for this many posts before opening the menu and for one fewer, 5, after the
// delete.
constexpr int kFeedPosts = 6;

// A topic's feed of six posts, the first her own, that fill the screen.
void serveFeed(zt::FakeServer &server)
{
    // Post 1 carries kMe and posts 2 to 6 carry user 7, so exactly one of them can bring up the
    // menu for her own posts.
    QJsonArray posts;
    for (int id = 1; id <= kFeedPosts; ++id) {
        const QJsonObject post{{"Id", id},
                               {"UserId", id == 1 ? kMe : 7},
                               {"Content", QStringLiteral("第%1天打卡，轻断食继续").arg(id)},
                               {"Like", 2},
                               {"Reviews", 1},
                               {"Datetime", "2015-03-02T10:00:00"},
                               {"UserBase", QJsonObject{{"Username", "小雨"}}}};
        posts.append(
            QJsonObject{{"WeiBo", post}, {"IsLike", false}, {"Likes", QJsonArray()}, {"Reviews", QJsonArray()}});
    }
    // The array is captured by value because the handler runs long after this function has
    // returned. Posts come for page 1 and an empty list for other pages, so the feed has an end.
    // The handler does not react to a DELETE: a later load of page 1 would again bring six posts,
    // so the drop to five has to come from the screen's own list.
    server.route("GET", kFeedPath, [posts](const zt::RecordedRequest &r) {
        return zt::Reply::json(
            basescreen::ok(QJsonObject{{"WeiBos", r.queryValue("page") == "1" ? posts : QJsonArray()}}));
    });
    server.json("DELETE", kFeedPath, basescreen::ok(QJsonObject{}));
}

QWidget *findFriendFollowButton(FindFriendViewController *page)
{
    // Every step may be missing while the page is loading: the page, its table, the first row's
    // cell, the tagged button. Each case gives null, so the row can use this function as the
    // condition of a wait and, once the row of the list is there, as the way to the button.
    ui::TableViewCell *cell = page && page->tableView() ? page->tableView()->cellForRowAtIndexPath({0, 0}) : nullptr;
    return cell ? cell->viewWithTag(FindFriendViewController::kFollowButtonTag) : nullptr;
}

void serveFood(zt::FakeServer &server)
{
    server.json("GET", kFoodPath,
                basescreen::ok(QJsonObject{
                    {"Food", QJsonObject{{"Title", "苹果"}, {"Heat", 52}, {"瘦身指数", 59}, {"BigImage", ""}}},
                    {"IsFav", false}}));
    // Adding, changing and deleting a record go to one path and differ by method. All three are
    // answered here, so the adder, the editor and the delete row can share this function.
    for (const char *method : {"POST", "PUT", "DELETE"})
        server.json(method, kFoodRecordPath, basescreen::ok(QJsonValue()));
    server.json("POST", "/api/Mobile_FoodFav", basescreen::ok(QJsonValue()));
}

// Used by the editor row and by the delete row, which goes on from here to the confirmation. The
// ids and the weight are set after the push, and the wait for isBuilt ends once the editor is
// ready for a tap; a timeout gives false and fails the row at its open step.
bool openFoodEditor(Fixture &f)
{
    auto *editor = f.push(new FoodEditViewController);
    editor->setTitle(QStringLiteral("苹果"));
    editor->setFoodRecordItemId(501);
    editor->setCalRecordId(7);
    editor->setWeight(150);
    editor->setUnitId(3);
    editor->setFoodId(103);
    editor->setDelegateReload(f.opener);
    return zt::waitFor([editor] { return editor->isBuilt(); });
}

void serveSport(zt::FakeServer &server)
{
    for (const char *method : {"POST", "PUT", "DELETE"})
        server.json(method, kSportRecordPath, basescreen::ok(QJsonValue()));
}

// Post 9 by user 7 with two likes and three reviews, the second the user's own.
void servePost(zt::FakeServer &server)
{
    // The page test sits in the loop condition, so page 1 gets reviews 1, 2 and 3 and other pages
    // get none, while the post itself comes with each page. The figures in the post are baselines
    // for the rows: Like 2 is subtracted in the like row, and Reviews 3 matches the three reviews
    // listed, so that list and count can be compared after a delete.
    server.route("GET", kReviewPath, [](const zt::RecordedRequest &r) {
        QJsonArray reviews;
        for (int id = 1; r.queryValue("page") == "1" && id <= 3; ++id)
            reviews.append(QJsonObject{{"Id", id},
                                       {"UserId", id == 2 ? kMe : 8},
                                       {"WeiBoId", 9},
                                       {"Content", QStringLiteral("第%1条回复").arg(id)},
                                       {"UserBase", QJsonObject{{"Username", "评论者"}}}});
        const QJsonObject post{{"Id", 9},   {"UserId", 7},  {"Content", "今天跑了五公里"},
                               {"Like", 2}, {"Reviews", 3}, {"UserBase", QJsonObject{{"Username", "作者"}}}};
        return zt::Reply::json(basescreen::ok(QJsonObject{
            {"WeiBo", post}, {"IsFav", false}, {"IsLike", false}, {"Likes", QJsonArray()}, {"Reviews", reviews}}));
    });
    server.json("DELETE", kReviewPath, basescreen::ok(QJsonObject{}));
    server.json("POST", "/api/Mobile_WeiBoLike", basescreen::ok(QJsonObject{}));
}

QuanziShowViewController *openPost(Fixture &f)
{
    // The page counts as open when all three reviews are listed; if they do not come in time the
    // result is null. Waiting for them matters to the delete row, which addresses a review by its
    // position.
    auto *page = f.push(new QuanziShowViewController);
    page->setTitle(QStringLiteral("详情"));
    page->setWeiboId(9);
    page->setDelegateReload(f.opener);
    return zt::waitFor([page] { return page->dataList().size() == 3; }) ? page : nullptr;
}

// The answers fit together: a price of 98 and postage of 10 make the 108 that both the order and
// the inquiry carry, and the two name the same order number. Change one of them and the others
// have to follow.
void serveShop(zt::FakeServer &server)
{
    server.json("GET", "/api/ZelvaraProduct",
                basescreen::ok(QJsonObject{{"Id", 12},
                                           {"Image", QJsonValue::Null},
                                           {"Title", "Pelmor代餐奶昔"},
                                           {"Price", 98.0},
                                           {"NetWeight", "500克/盒"},
                                           {"PostagePrice", 10.0},
                                           {"NotesText", "有什么特别要求，请在这里告诉我们"},
                                           {"CasBackMoney", 0}}));
    server.json("POST", kOrderPath,
                basescreen::ok(QJsonObject{{"OrderNumber", "ZV20150701120000001"}, {"PayPrice", 108}}));
    server.json("GET", kInquiryPath,
                basescreen::ok(QJsonArray{QJsonObject{{"Id", 70001},
                                                      {"OrderNumber", "ZV20150701120000001"},
                                                      {"OrderPrice", 108.0},
                                                      {"OrderState", 3},
                                                      {"Phone", "13800138000"},
                                                      {"OrderItems", QJsonArray()}}}));
}

// The product page with the order form over it, the receiver filled in.
PelmorBuyViewController *openOrderForm(Fixture &f)
{
    // The form is opened through the shop's own handler and looked for at once, without a wait, so
    // the handler has to push it before returning. The stack is then root, opener, shop, form.
    auto *shop = f.push(new PelmorViewController);
    shop->handleBuyButtonClickEvent();
    auto *form = qobject_cast<PelmorBuyViewController *>(f.stage.nav->topViewController());
    if (!form || !zt::waitFor([form] { return form->sumMoneyLabel() != nullptr; }))
        return nullptr;
    // push() left `screen` on the shop. It has to point at the form now, because the rows find
    // their button through shown<PelmorBuyViewController>(), which would give null for the shop.
    f.screen = form;
    form->nameTextField()->setText(QStringLiteral("陈小姐"));
    form->phoneTextField()->setText(QStringLiteral("13800138000"));
    form->addressTextView()->setText(QStringLiteral("广东省深圳市南山区科技园"));
    return form;
}

// Counts by exact title, so an alert about something else neither satisfies the payment row nor
// adds to its count.
int alertsTitled(const QString &title)
{
    int count = 0;
    for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
        count += alert->title() == title ? 1 : 0;
    return count;
}

// A composer presented over the opener: "发送" posts to `path`, the opener
// hears of it once and the composer goes.
Row composerRow(const QString &path, std::function<void(Fixture &)> fill)
{
    // Builds what five composer rows have in common. `fill` creates the composer, presents it
    // through the fixture and types the text; path and fill are captured by value because the row
    // is run long after this call. open reports true whatever fill did, so a fill that presents
    // nothing is caught by the test's check of f.screen. No `answered` is needed, since Dismiss is
    // recognised by the opener no longer presenting.
    Row r;
    r.serve = [path](zt::FakeServer &server) { server.json("POST", path, basescreen::ok(QJsonValue::Null)); };
    r.open = [fill](Fixture &f) {
        fill(f);
        return true;
    };
    r.button = [](Fixture &f) { return buttonShowing(f, QStringLiteral("发送")); };
    r.method = "POST";
    r.path = path;
    r.close = Close::Dismiss;
    r.told = 1;
    return r;
}

QList<QPair<QString, Row>> rows()
{
    // The names become the start of the data tags, so they have to differ from one another for a
    // failing case to be picked out and run alone. Building the list opens no screen and sends
    // nothing; that happens when the test calls a row's lambdas.
    QList<QPair<QString, Row>> out;

    // ---- The diary ------------------------------------------------------------------
    {
        Row r;
        r.serve = serveFood;
        r.open = [](Fixture &f) {
            auto *adder = f.push(new FoodAddViewController);
            adder->setTitle(QStringLiteral("苹果"));
            adder->setType(1);
            adder->setDateTime(QStringLiteral("2015-03-02"));
            adder->setFoodId(103);
            adder->setDelegateReload(f.opener);
            return zt::waitFor([adder] { return adder->isBuilt(); });
        };
        // The save button is reached through the screen's bar item, so this row does not depend on
        // its caption. Closing by Pop is the default of Row and is not set here; the opener is to
        // be told once on top of it.
        r.button
            = [](Fixture &f) -> QWidget * { return f.shown<FoodAddViewController>()->saveItem()->contentBarItem(); };
        r.method = "POST";
        r.path = kFoodRecordPath;
        r.told = 1;
        out.append({QStringLiteral("food adder"), r});
    }
    {
        Row r;
        r.serve = serveFood;
        r.open = openFoodEditor;
        r.button
            = [](Fixture &f) -> QWidget * { return f.shown<FoodEditViewController>()->saveItem()->contentBarItem(); };
        r.method = "PUT";
        r.path = kFoodRecordPath;
        r.told = 1;
        out.append({QStringLiteral("food editor"), r});
    }
    {
        Row r;
        r.serve = serveFood;
        // The handler is called directly because the button under test is the confirmation's, not
        // the delete button that leads to it. The alert is looked for without a wait, so it has to
        // be up when the handler returns.
        r.open = [](Fixture &f) {
            if (!openFoodEditor(f))
                return false;
            f.shown<FoodEditViewController>()->handleDelButtonClickEvent();
            return topAlert() != nullptr;
        };
        r.button = confirmButton;
        r.method = "DELETE";
        r.path = kFoodRecordPath;
        r.told = 1;
        out.append({QStringLiteral("food entry delete"), r});
    }
    {
        // A toggle: the second tap must not take the favourite back while the
        // first is on its way.
        Row r;
        r.serve = serveFood;
        r.open = [](Fixture &f) {
            auto *adder = f.push(new FoodAddViewController);
            adder->setTitle(QStringLiteral("苹果"));
            adder->setFoodId(103);
            return zt::waitFor([adder] { return adder->isBuilt(); });
        };
        r.button = [](Fixture &f) -> QWidget * { return f.shown<FoodAddViewController>()->shoucangButton(); };
        r.method = "POST";
        r.path = QStringLiteral("/api/Mobile_FoodFav");
        r.close = Close::Stays;
        // Idle alone would hold before the request has started, and a recorded request alone would
        // hold while its answer is still on the way. Both together mean the favourite has been
        // sent and answered, which is also the moment a second tap could take it back; `between`
        // therefore reuses it.
        r.answered = [](Fixture &f) {
            return sent(f.server, "POST", QStringLiteral("/api/Mobile_FoodFav")) > 0 && networkIdle();
        };
        r.shown = [](Fixture &f) { return f.shown<FoodAddViewController>()->isFav() ? 1 : 0; };
        r.between = r.answered;
        out.append({QStringLiteral("food favourite"), r});
    }
    {
        Row r;
        r.serve = serveSport;
        // Here the screen is configured before it is pushed, so the sport, its date and its opener
        // are in place by the time it is shown. There is no wait: open returns true at once, and
        // the test's check that the button is reachable covers a screen that did not come up.
        r.open = [](Fixture &f) {
            auto *adder = new SportAddViewController;
            adder->setTitle(QStringLiteral("慢跑"));
            adder->setSport(Sport::initWithAttributes(QJsonObject{{"Id", 4}, {"Title", "慢跑"}, {"Meituo", 0.06}}));
            adder->setDateTime(QStringLiteral("2015-03-03"));
            adder->setDelegateReload(f.opener);
            f.push(adder);
            return true;
        };
        r.button = [](Fixture &f) { return buttonShowing(f, QStringLiteral("保存")); };
        r.method = "POST";
        r.path = kSportRecordPath;
        r.told = 1;
        out.append({QStringLiteral("sport adder"), r});
    }
    {
        Row r;
        r.serve = serveSport;
        r.open = [](Fixture &f) {
            auto *editor = new SportEditViewController;
            editor->setTitle(QStringLiteral("慢跑"));
            editor->setSportRecordItemId(88);
            editor->setCalRecordId(7);
            editor->setTime(30);
            editor->setDelegateReload(f.opener);
            f.push(editor);
            return true;
        };
        r.button = [](Fixture &f) { return buttonShowing(f, QStringLiteral("修改")); };
        r.method = "PUT";
        r.path = kSportRecordPath;
        r.told = 1;
        out.append({QStringLiteral("sport editor"), r});
    }

    // ---- The body records -----------------------------------------------------------
    {
        Row r;
        // Two answers are served, one for the PUT of the weight and one for reading the user's
        // state. The state answer holds 57.0 while the user starts at 58.6, so the two cannot be
        // mistaken for each other.
        r.serve = [](zt::FakeServer &server) {
            server.json("PUT", kBodyPath, basescreen::ok(QJsonValue::Null));
            server.json("GET", kStatePath, basescreen::ok(basescreen::userStateContentWeighing(57.0)));
        };
        r.open = [](Fixture &f) {
            // The state is set before the screen is created, so the screen starts from 58.6
            // whatever an earlier row left there.
            CurrentUser::setStateContent(basescreen::userStateContentWeighing(58.6));
            auto *screen = new RenwuRecordWeightViewController;
            screen->setTitle(RenwuRecordWeightViewController::kTitle);
            screen->setDelegateReload(f.opener);
            f.push(screen);
            return true;
        };
        r.button = [](Fixture &f) { return buttonShowing(f, QStringLiteral("保存")); };
        r.method = "PUT";
        r.path = kBodyPath;
        r.close = Close::Stays;
        r.told = 0; // told on leaving
        // The screen stays open and sets this flag when its save has been taken in. The opener's
        // count is then still expected to be 0, because leaving the screen is what tells it and
        // the row does not leave.
        r.answered = [](Fixture &f) { return f.shown<RenwuRecordWeightViewController>()->backRefreshPage(); };
        out.append({QStringLiteral("weight record"), r});
    }
    {
        Row r;
        r.serve = [](zt::FakeServer &server) { server.json("PUT", kBodyPath, basescreen::ok(QJsonValue::Null)); };
        r.open = [](Fixture &f) {
            auto *form = new RecordWeiduViewController;
            form->setTitle(RecordWeiduViewController::kTitle);
            form->setDelegateReload(f.opener);
            f.push(form);
            const QStringList girths{"86", "68.5", "92", "52", "34", "26"};
            // The list has to hold at least kGirthCount entries, as at() does not allow an index
            // past the end. A girth added to Weidu needs a value here too, in the order of the
            // enum.
            for (int i = 0; i < Weidu::kGirthCount; ++i)
                form->field(Weidu::Girth(i))->setText(girths.at(i));
            return true;
        };
        r.button = [](Fixture &f) -> QWidget * { return f.shown<RecordWeiduViewController>()->saveButton(); };
        r.method = "PUT";
        r.path = kBodyPath;
        r.told = 1;
        out.append({QStringLiteral("girth record"), r});
    }
    {
        // Kept on the phone: no change goes out, the sheet closes once.
        Row r;
        // Nothing is requested, but the test calls serve for every row, so it must be a callable
        // that does nothing.
        r.serve = [](zt::FakeServer &) {};
        r.open = [](Fixture &f) {
            // The settings outlive a screen, and this row runs six times, for three timings and
            // two ways of tapping. Without removing the three keys, a later run would open with
            // what an earlier one saved.
            for (const QString &key : {SaveData::kMcLastData, SaveData::kMcCycle, SaveData::kMcDays})
                SaveData::removeValueFromSettingWithName(key);
            auto *screen = new MCConfigViewController;
            screen->setTitle(MCConfigViewController::kTitle);
            screen->setDelegateReload(f.opener);
            f.present(screen);
            screen->mcLastDate()->setText(QStringLiteral("2015-03-01"));
            return true;
        };
        r.button = [](Fixture &f) { return buttonShowing(f, QStringLiteral("保存")); };
        r.close = Close::Dismiss;
        r.told = 1;
        out.append({QStringLiteral("cycle settings"), r});
    }

    // ---- The circle -------------------------------------------------------------------
    out.append({QStringLiteral("post composer"), composerRow(QStringLiteral("/api/Mobile_WeiBo"), [](Fixture &f) {
                    // After setting the text the row also calls the composer's text delegate
                    // method itself, so the composer is told of the change the way it would be for
                    // typed text. This has to follow setText, since the method is handed the view
                    // that now holds the text.
                    auto *composer = new QuanziPubViewController;
                    composer->setDelegateReload(f.opener);
                    f.present(composer);
                    composer->content()->setText(QStringLiteral("跑步打卡"));
                    composer->textViewDidChange(composer->content());
                })});
    out.append({QStringLiteral("review composer"), composerRow(kReviewPath, [](Fixture &f) {
                    auto *composer = new QuanziReplyViewController;
                    composer->setQuanziId(9);
                    composer->setFollowUserId(kMe); // her own post: no follow box to wait for
                    composer->setDelegateReload(f.opener);
                    f.present(composer);
                    composer->content()->setText(QStringLiteral("同意同意"));
                })});
    {
        Row r;
        r.serve = servePost;
        r.open = [](Fixture &f) { return openPost(f) != nullptr; };
        r.button = [](Fixture &f) -> QWidget * { return f.shown<QuanziShowViewController>()->likeButton(); };
        r.method = "POST";
        r.path = QStringLiteral("/api/Mobile_WeiBoLike");
        r.close = Close::Stays;
        r.told = 0; // told on leaving
        // This is also true before the first tap, so it means something only where the test asks
        // for it: after both taps, when the like is either still under way or done.
        r.answered = [](Fixture &f) { return !f.shown<QuanziShowViewController>()->actions().isLiking(9); };
        // Two likes before hers.
        r.shown = [](Fixture &f) { return f.shown<QuanziShowViewController>()->quanzi()->like() - 2; };
        out.append({QStringLiteral("like"), r});
    }
    {
        Row r;
        r.serve = [](zt::FakeServer &server) {
            servePost(server);
            // The DELETE is answered too, though the row expects none. A second tap that took the
            // favourite back would then go through like a real one and be counted as a second
            // change.
            for (const char *method : {"POST", "DELETE"})
                server.json(method, "/api/Mobile_WeiBoFav", basescreen::ok(QJsonObject{}));
        };
        r.open = [](Fixture &f) { return openPost(f) != nullptr; };
        r.button = [](Fixture &f) -> QWidget * { return f.shown<QuanziShowViewController>()->shoucangButton(); };
        r.method = "POST";
        r.path = QStringLiteral("/api/Mobile_WeiBoFav");
        r.close = Close::Stays;
        r.told = 0; // told on leaving
        r.answered = [](Fixture &f) { return f.shown<QuanziShowViewController>()->shoucangButton()->isEnabled(); };
        r.shown = [](Fixture &f) { return f.shown<QuanziShowViewController>()->quanzi()->isFav() ? 1 : 0; };
        out.append({QStringLiteral("post favourite"), r});
    }
    {
        Row r;
        r.serve = servePost;
        r.open = [](Fixture &f) {
            QuanziShowViewController *page = openPost(f);
            if (!page)
                return false;
            // Row 1 counts from zero and is therefore review 2, the one carrying kMe. The tag
            // check right after makes sure it was the menu for her own reviews that came up,
            // before a button in it is pressed by index.
            page->userMessageCheckWithCellRow(1);
            ui::AlertView *menu = topAlert();
            if (!menu || menu->tag() != QuanziShowViewController::kOwnReviewMenuTag)
                return false;
            menu->pressButtonAtIndex(3);
            // The menu may still be the front alert for a moment after its button is pressed, so
            // the wait checks the tag and not merely that an alert is up. Without that the row
            // could tap button 1 of the menu instead of the confirmation.
            return zt::waitFor(
                [] { return topAlert() && topAlert()->tag() == QuanziShowViewController::kDeleteReviewTag; });
        };
        r.button = confirmButton;
        r.method = "DELETE";
        r.path = kReviewPath;
        r.close = Close::Stays;
        r.told = 0; // told on leaving
        r.answered = [](Fixture &f) { return f.shown<QuanziShowViewController>()->dataList().size() < 3; };
        // The review is gone from the list and from the post's count, once
        // (a count taken off twice shows as its negative).
        r.shown = [](Fixture &f) {
            // Compares the list with the post's own count. One delete leaves 2 reviews and a count
            // of 2: removed 1, counted 1, result 1. If the count dropped twice, to 1, counted is 2
            // while removed is 1, and the result is -2. If the count did not drop at all the
            // result is 0. Only the first passes.
            auto *page = f.shown<QuanziShowViewController>();
            const int removed = 3 - int(page->dataList().size());
            const int counted = 3 - page->quanzi()->reviews();
            return removed == counted ? removed : -counted;
        };
        out.append({QStringLiteral("review delete"), r});
    }
    {
        // "确定" of the delete question over a feed: the post goes once, and
        // the second tap opens none of the posts beneath.
        Row r;
        r.serve = serveFeed;
        r.open = [](Fixture &f) {
            auto *feed = f.push(new QuanziViewController);
            feed->setTitle(QStringLiteral("打卡"));
            feed->setTopicTitle(QStringLiteral("打卡"));
            if (!zt::waitFor([feed] { return feed->list().dataList().size() == kFeedPosts; }))
                return false;
            // The tag check below confirms that the argument 1 reached her own post, as the five
            // others would not bring up the menu for own posts. As with the review, the row then
            // waits for the confirmation by its tag, so that a menu still on its way out is not
            // taken for it.
            feed->actions().showMenu(1);
            ui::AlertView *menu = topAlert();
            if (!menu || menu->tag() != QuanziPostActions::kOwnMenuTag)
                return false;
            menu->pressButtonAtIndex(QuanziPostActions::kMenuDeleteOrFollow);
            return zt::waitFor([] { return topAlert() && topAlert()->tag() == QuanziPostActions::kDeleteConfirmTag; });
        };
        r.button = confirmButton;
        r.method = "DELETE";
        r.path = kFeedPath;
        r.close = Close::Stays;
        // Five posts left shows that the delete has reached the list, and an idle network that
        // nothing follows it. At that moment the confirmation goes and the feed beneath is
        // uncovered, which makes it the right time for the second tap. A post opened by mistake
        // would lengthen the stack and fail the comparison.
        r.answered = [](Fixture &f) {
            return f.shown<QuanziViewController>()->list().dataList().size() == kFeedPosts - 1 && networkIdle();
        };
        r.between = r.answered;
        out.append({QStringLiteral("feed post delete"), r});
    }
    {
        Row r;
        r.serve
            = [](zt::FakeServer &server) { server.json("POST", "/api/Mobile_Report", basescreen::ok(QJsonObject{})); };
        r.open = [](Fixture &f) {
            auto *form = new JuBaoInformationViewController;
            form->setChannelType(JuBaoInformationViewController::kChannelPost);
            form->setInfoId(31);
            form->setBadUserId(7);
            form->setUsername(QStringLiteral("作者"));
            form->setContent(QStringLiteral("今天跑了五公里"));
            f.push(form);
            if (!zt::waitFor([form] { return form->submitButton() != nullptr; }))
                return false;
            // A reason has to be chosen before the report can go, and the form's parts have to
            // exist before one can be chosen, hence the wait for the submit button first.
            form->handleReasonButtonClickEvent(5);
            return true;
        };
        r.button = [](Fixture &f) -> QWidget * { return f.shown<JuBaoInformationViewController>()->submitButton(); };
        r.method = "POST";
        r.path = QStringLiteral("/api/Mobile_Report");
        r.close = Close::Stays;
        // The button's caption changing to the reported title is the sign that the answer was
        // taken in; the form itself stays open.
        r.answered = [](Fixture &f) {
            return f.shown<JuBaoInformationViewController>()->submitButton()->currentTitle()
                   == JuBaoInformationViewController::kReportedTitle;
        };
        out.append({QStringLiteral("report"), r});
    }
    {
        Row r;
        r.serve = [](zt::FakeServer &server) {
            // The space opens with follow state 0 and the POST is answered with 1, so `answered`
            // can tell the two apart. The DELETE is served so that an unfollow set off by the
            // second tap would succeed and show up in the count of changes.
            QJsonObject record{{"Id", 7},
                               {"FansAndFollowState", 0},
                               {"UserBase", QJsonObject{{"Id", 7}, {"Username", "小雨"}, {"Sex", "女"}}},
                               {"DataCount", QJsonObject{{"Follow", 12}, {"Fans", 34}, {"Like", 56}, {"Level", 5}}}};
            server.json("GET", kStatePath, basescreen::ok(record));
            server.json("GET", "/api/Mobile_WeiBo", basescreen::ok(QJsonObject{{"WeiBos", QJsonArray()}}));
            server.json("POST", kFansPath, basescreen::ok(QJsonObject{{"FansAndFollowState", 1}}));
            server.json("DELETE", kFansPath, basescreen::ok(QJsonObject{}));
        };
        r.open = [](Fixture &f) {
            auto *page = new SpaceViewController;
            page->setUserId(7);
            page->setTitle(QStringLiteral("小雨"));
            f.push(page);
            return zt::waitFor([page] { return page->headerView() && page->headerView()->followButton(); });
        };
        r.button = [](Fixture &f) -> QWidget * { return f.shown<SpaceViewController>()->headerView()->followButton(); };
        r.method = "POST";
        r.path = kFansPath;
        r.close = Close::Stays;
        r.answered
            = [](Fixture &f) { return f.shown<SpaceViewController>()->userSpaceInfo()->fansAndFollowState() == 1; };
        // Once followed, the second tap would ask "确定不再关注此人？".
        r.between = r.answered;
        out.append({QStringLiteral("follow from a space"), r});
    }
    {
        // "+ 加关注" on a row of 找朋友: followed once, never followed and then
        // unfollowed.
        Row r;
        r.serve = [](zt::FakeServer &server) {
            const QJsonObject user{{"User", QJsonObject{{"UserBase", QJsonObject{{"Id", 7}, {"Username", "小雨"}}},
                                                        {"FansAndFollowState", 0}}}};
            server.json("GET", "/api/Mobile_FindFriend", basescreen::ok(QJsonObject{{"Users", QJsonArray{user}}}));
            server.json("POST", kFansPath, basescreen::ok(QJsonObject{{"FansAndFollowState", 1}}));
            server.json("DELETE", kFansPath, basescreen::ok(QJsonObject{}));
        };
        r.open = [](Fixture &f) {
            auto *page = f.push(new FindFriendViewController);
            page->setTitle(QStringLiteral("找朋友"));
            return zt::waitFor([page] { return findFriendFollowButton(page) != nullptr; });
        };
        r.button = [](Fixture &f) -> QWidget * { return findFriendFollowButton(f.shown<FindFriendViewController>()); };
        r.method = "POST";
        r.path = kFansPath;
        r.close = Close::Stays;
        // Reads the state from the page's data and not from the button, whose cell belongs to the
        // table. The list is tested for being empty before first() is used, which needs at least
        // one entry.
        r.answered = [](Fixture &f) {
            const auto &rows = f.shown<FindFriendViewController>()->dataList();
            return !rows.isEmpty() && rows.first().findUserInfo().fansAndFollowState() == 1 && networkIdle();
        };
        r.between = r.answered;
        out.append({QStringLiteral("follow from find friends"), r});
    }

    // ---- The forum -------------------------------------------------------------------
    out.append({QStringLiteral("forum composer"), composerRow(QStringLiteral("/api/Mobile_BBSSubject"), [](Fixture &f) {
                    auto *composer = new BBSPubViewController;
                    composer->setBbsCategoryId(3);
                    composer->setDelegateReload(f.opener);
                    f.present(composer);
                    composer->titleField()->setText(QStringLiteral("一周瘦两斤的早餐"));
                    composer->contentView()->setText(QStringLiteral("燕麦、鸡蛋和一杯豆浆，坚持了七天。"));
                })});
    out.append({QStringLiteral("forum reply"), composerRow(QStringLiteral("/api/Mobile_BBSPost"), [](Fixture &f) {
                    auto *composer = new BBSReplyViewController;
                    composer->setBbsSubjectId(500);
                    // Her own id as the author, as in the review composer, so that no follow box
                    // has to be waited for. The forum review below does the same.
                    composer->setFollowUserId(kMe);
                    composer->setDelegateReload(f.opener);
                    f.present(composer);
                    composer->contentView()->setText(QStringLiteral("同意楼主的做法"));
                })});
    out.append({QStringLiteral("forum review"), composerRow(QStringLiteral("/api/Mobile_BBSReview"), [](Fixture &f) {
                    auto *composer = new BBSPostAndReviewViewController;
                    composer->setBbsPostId(31);
                    composer->setFollowUserId(kMe);
                    composer->setDelegateReload(f.opener);
                    f.present(composer);
                    composer->contentView()->setText(QStringLiteral("说得好"));
                })});

    // ---- Messages ---------------------------------------------------------------------
    {
        Row r;
        r.serve = [](zt::FakeServer &server) {
            server.json("GET", kMessagePath,
                        basescreen::ok(QJsonObject{
                            {"PrivateMessagePosts",
                             QJsonArray{QJsonObject{{"Id", 1}, {"Content", "在吗"}, {"SendUserId", 10087}}}}}));
            server.json("POST", kMessagePath, basescreen::ok(QJsonValue::Null));
        };
        r.open = [](Fixture &f) {
            auto *chat = new MySixinDetailViewController;
            chat->setPrivateMessageTopicId(7001);
            chat->setFriendUserId(10087);
            chat->setTitle(QStringLiteral("小雨"));
            f.push(chat);
            // The one message served has to be listed before the text is entered, because
            // `answered` takes a list longer than 1 as the sign that the sent message has arrived.
            if (!zt::waitFor([chat] { return chat->dataList().size() == 1; }))
                return false;
            chat->contentTextField()->setText(kMessageText);
            return true;
        };
        r.button = [](Fixture &f) -> QWidget * { return f.shown<MySixinDetailViewController>()->sendButton(); };
        r.method = "POST";
        r.path = kMessagePath;
        r.close = Close::Stays;
        r.answered = [](Fixture &f) { return f.shown<MySixinDetailViewController>()->dataList().size() > 1; };
        // Counts by content, so the friend's opening message is left out. One sent message that
        // showed both as a local bubble and again from the answer would give 2 and fail.
        r.shown = [](Fixture &f) {
            int bubbles = 0;
            for (const SixinDetail &message : f.shown<MySixinDetailViewController>()->dataList())
                bubbles += message.content() == kMessageText ? 1 : 0;
            return bubbles;
        };
        out.append({QStringLiteral("private message"), r});
    }

    // ---- Plans -------------------------------------------------------------------------
    {
        Row r;
        r.serve = [](zt::FakeServer &server) {
            server.json("POST", "/api/Mobile_DefineTask", basescreen::ok(QJsonObject{}));
            server.json("GET", kStatePath, basescreen::ok(basescreen::userStateContent()));
        };
        r.open = [](Fixture &f) {
            auto *editor = new RenwuAddViewController;
            editor->setThisId(0);
            editor->setTitle(QStringLiteral("自定义任务"));
            editor->setDelegateReload(f.opener);
            f.push(editor);
            editor->titleField()->setText(QStringLiteral("早起喝水"));
            editor->summaryBox()->setText(QStringLiteral("每天一次"));
            editor->contentBox()->setText(QStringLiteral("起床后空腹喝一杯温水"));
            return true;
        };
        r.button = [](Fixture &f) { return buttonShowing(f, QStringLiteral("保存")); };
        r.method = "POST";
        r.path = QStringLiteral("/api/Mobile_DefineTask");
        r.told = 1;
        out.append({QStringLiteral("own task"), r});
    }
    {
        Row r;
        r.serve = [](zt::FakeServer &server) {
            server.json("PUT", "/api/Mobile_Task", basescreen::ok(QJsonObject{}));
            server.json("GET", kStatePath, basescreen::ok(basescreen::userStateContent()));
        };
        r.open = [](Fixture &f) {
            // The clock details are a JSON text held inside a JSON string, so they are parsed
            // separately from the object around them. ClockNumber 1 matches the single entry in
            // that text; keep the two in step when adding a reminder.
            auto task = std::make_shared<Task>(Task::initWithAttributes(
                QJsonObject{{"Id", 5}, {"Title", "三餐定时"}, {"Summary", "概要"}, {"SelectedTask", true}}));
            task->setClock(TaskClock::initWithAttributes(
                QJsonObject{{"ClockEnable", true},
                            {"ClockNumber", 1},
                            {"ClockWeeks", "周一,周二,周三,周四,周五"},
                            {"ClockDetails", R"([{"Time":"7:30","Title":"早餐","Content":"吃早餐"}])"}}));
            auto *editor = new RenwuClockViewController;
            editor->setThisId(5);
            editor->setTask(task);
            editor->setTitle(QStringLiteral("提醒设置"));
            editor->setDelegateReload(f.opener);
            f.push(editor);
            return zt::waitFor([editor] { return editor->clockView() != nullptr; });
        };
        r.button = [](Fixture &f) { return buttonShowing(f, QStringLiteral("保存提醒设置")); };
        r.method = "PUT";
        r.path = QStringLiteral("/api/Mobile_Task");
        r.close = Close::Stays;
        r.told = 0; // told on leaving
        r.answered = [](Fixture &f) { return f.shown<RenwuClockViewController>()->backRefresh(); };
        out.append({QStringLiteral("reminder"), r});
    }
    {
        Row r;
        r.serve = [](zt::FakeServer &server) {
            server.json("GET", "/api/Mobile_FitnessWay",
                        basescreen::ok(QJsonObject{{"Id", 31},
                                                   {"Title", "21天轻断食"},
                                                   {"Image", QJsonValue::Null},
                                                   {"Time", 21},
                                                   {"Effect", 3},
                                                   {"Difficulty", 2},
                                                   {"Health", 1},
                                                   {"JoinPersonNumber", 5230},
                                                   {"Content", "<p>每周五天正常吃</p>"},
                                                   {"PreviewTasks", QJsonArray()}}));
            server.json("POST", kPlanPath, basescreen::ok(QJsonObject{}));
            // The user state served after the start already contains the plan. Its FitnessWayId 31
            // is the id of the plan opened here, so the new tabs load a state that agrees with
            // what was just started.
            QJsonObject state = basescreen::userStateContent();
            state["UserFitnessWay"] = QJsonObject{{"UserFitnessWayId", 99},
                                                  {"FitnessWayId", 31},
                                                  {"FitnessWayTitle", "21天轻断食"},
                                                  {"ThisDay", 1},
                                                  {"Days", 21}};
            server.json("GET", kStatePath, basescreen::ok(state));
        };
        r.open = [](Fixture &f) {
            auto *detail = new RenwuFangfaDetailViewController;
            detail->setThisId(31);
            detail->setTitle(QStringLiteral("详情"));
            f.push(detail);
            if (!zt::waitFor([detail] { return detail->startButton() != nullptr; }))
                return false;
            // Calls the start handler directly and expects its question at once, recognised by its
            // tag. The finger then taps the question's button 1, which is the action under test.
            detail->handleButtonClickEvent();
            return topAlert() && topAlert()->tag() == RenwuFangfaDetailViewController::kStartAlertTag;
        };
        r.button = confirmButton; // "马上开始"
        r.method = "POST";
        r.path = kPlanPath;
        r.close = Close::NewTabs;
        r.alerts = -1; // the new tabs ask this fake server for pages it does not serve
        // The detail's stack is deleted as the tabs come, its HUD still
        // fading out: the fade's end must not reach the half-destroyed view.
        out.append({QStringLiteral("plan start"), r});
    }
    {
        Row r;
        r.serve = [](zt::FakeServer &server) {
            server.json(
                "GET", kPlanPath,
                basescreen::ok(QJsonObject{
                    {"ExecuteTaskCounts",
                     QJsonArray{QJsonObject{
                         {"Datetime", "2015-03-01T00:00:00"}, {"Weight", 58.25}, {"Good", 3}, {"GoodPercent", 75}}}}}));
            server.json("DELETE", kPlanPath, basescreen::ok(QJsonObject{}));
        };
        r.open = [](Fixture &f) {
            auto *page = new RenwuZhouqiViewController;
            // The period's UserFitnessWay holds the id of the plan to delete. The page's list
            // comes from the server's one day, and the row waits for that single entry before
            // asking for the delete.
            page->setPeriod(Period::initWithAttributes(
                QJsonObject{{"Title", "轻断食"},
                            {"UserFitnessWay", QJsonObject{{"Id", 501},
                                                           {"StartDateTime", "2015-03-01T00:00:00"},
                                                           {"EndDateTime", "2015-03-03T00:00:00"},
                                                           {"LossWeight", 1.25}}}}));
            page->setTitle(QStringLiteral("执行情况"));
            page->setDelegateReload(f.opener);
            f.push(page);
            if (!zt::waitFor([page] { return page->dataList().size() == 1; }))
                return false;
            page->handleRightItemClickEvent();
            return topAlert() != nullptr;
        };
        r.button = confirmButton;
        r.method = "DELETE";
        r.path = kPlanPath;
        r.told = 1;
        out.append({QStringLiteral("plan delete"), r});
    }

    // ---- Me ------------------------------------------------------------------------------
    {
        Row r;
        r.serve = [](zt::FakeServer &server) {
            server.json("PUT", kStatePath, basescreen::ok(QJsonValue::Null));
            server.json("GET", kStatePath,
                        basescreen::ok(zt::jsonFixtureValue(QStringLiteral("me/userstate_me.json"))));
        };
        // This second login replaces the plain one made in init and has to come before the editor
        // is created. The server answers the state request from the same fixture, so a reload
        // after saving does not change the profile under the editor.
        r.open = [](Fixture &f) {
            // Her whole profile, as the editor shows it.
            basescreen::logIn(zt::jsonFixtureValue(QStringLiteral("me/userstate_me.json")).toObject());
            auto *edit = new MyInfoEditViewController;
            edit->setDelegateReload(f.opener);
            f.push(edit);
            return true;
        };
        r.button = [](Fixture &f) { return buttonShowing(f, QStringLiteral("保存")); };
        r.method = "PUT";
        r.path = kStatePath;
        r.close = Close::Stays;
        r.told = 0; // told on leaving
        r.answered = [](Fixture &f) { return f.shown<MyInfoEditViewController>()->backRefresh(); };
        out.append({QStringLiteral("profile"), r});
    }
    {
        Row r;
        r.serve = [](zt::FakeServer &server) {
            server.json("PUT", "/api/Mobile_ModifyPassword",
                        basescreen::ok(QJsonObject{{"Ticket", "ticket-new"}, {"UserId", kMe}}));
        };
        r.open = [](Fixture &f) {
            // With isNewAdd set, the row fills in the two fields for the new password, with the
            // same text in both, and gives no old one.
            auto *form = new MyEditPasswordViewController;
            form->setIsNewAdd(true);
            form->setDelegateReload(f.opener);
            f.push(form);
            form->newPassword1()->setText(QStringLiteral("secret1"));
            form->newPassword2()->setText(QStringLiteral("secret1"));
            return true;
        };
        r.button = [](Fixture &f) { return buttonShowing(f, QStringLiteral("保存")); };
        r.method = "PUT";
        r.path = QStringLiteral("/api/Mobile_ModifyPassword");
        r.told = 1;
        out.append({QStringLiteral("password"), r});
    }

    {
        // The tabs take the login's place at once: her next tap, on the back
        // arrow just after "登录", must not open the home's invitation sheet.
        Row r;
        r.serve = [](zt::FakeServer &server) {
            server.json("GET", kLoginPath, basescreen::ok(QJsonObject{{"Ticket", "t-10086"}, {"UserId", 10086}}));
            server.json("GET", kStatePath, basescreen::ok(basescreen::userStateContent()));
        };
        r.open = [](Fixture &f) {
            auto *login = f.push(new LoginViewController);
            login->setTitle(QStringLiteral("登录"));
            login->username()->setText(QStringLiteral("演示用户"));
            login->password()->setText(QStringLiteral("123456"));
            return login->loginButton() != nullptr;
        };
        r.button = [](Fixture &f) -> QWidget * { return f.shown<LoginViewController>()->loginButton(); };
        // The test asks for this point before the first tap, while the arrow is still there; once
        // the tabs have taken over there would be nothing to measure. A missing arrow gives (-1,
        // -1), which lies outside the window and fails the row with its own message.
        r.secondAt = [](Fixture &f) {
            QWidget *back = zt::backArrow(f.stage.nav);
            return back ? centreInWindow(&f.stage.window, back) : QPoint(-1, -1);
        };
        // The login is a GET, so the count of changes, which leaves GETs out, is not checked for
        // this row. The count by method and path still requires exactly one login request.
        r.method = "GET";
        r.path = kLoginPath;
        r.close = Close::NewTabs;
        r.between = [](Fixture &f) {
            return qobject_cast<RootTabBarController *>(f.stage.window.rootViewController()) != nullptr;
        };
        r.alerts = -1; // the new tabs ask this fake server for pages it does not serve
        out.append({QStringLiteral("login"), r});
    }

    // ---- The shop ------------------------------------------------------------------------
    {
        Row r;
        r.serve = serveShop;
        r.open = [](Fixture &f) {
            // The fake is installed before the form is opened and kept in the fixture, where the
            // lambdas below can look at the orders it received. The order reaching it is the end
            // of the chain: form, server, payment.
            f.payment = zt::FakeServices::installPayment();
            return openOrderForm(f) != nullptr;
        };
        r.button = [](Fixture &f) -> QWidget * { return f.shown<PelmorBuyViewController>()->buyButton(); };
        r.method = "POST";
        r.path = kOrderPath;
        r.close = Close::Stays;
        r.answered = [](Fixture &f) { return !f.payment->orders.isEmpty(); };
        r.shown = [](Fixture &f) { return int(f.payment->orders.size()); };
        out.append({QStringLiteral("shop order"), r});
    }
    {
        // Without a payment app the order brings up the stand-in payment
        // sheet: the second tap must not land on its backdrop as it rises
        // (there a tap is "取消", and the order would stay unpaid).
        Row r;
        r.serve = serveShop;
        // Differs from the row above in installing no payment fake, and so the order ends in a
        // sheet. The sheet being up with the network idle is both the sign of the answer and the
        // moment for the second tap, and one sheet must still be there at the end.
        r.open = [](Fixture &f) { return openOrderForm(f) != nullptr; };
        r.button = [](Fixture &f) -> QWidget * { return f.shown<PelmorBuyViewController>()->buyButton(); };
        r.method = "POST";
        r.path = kOrderPath;
        r.close = Close::Stays;
        r.answered = [](Fixture &) { return !ui::ActionSheet::visibleActionSheets().isEmpty() && networkIdle(); };
        r.between = r.answered;
        r.sheets = 1;
        out.append({QStringLiteral("shop order to the payment sheet"), r});
    }
    {
        // The stand-in payment sheet's "支付": the shop is asked once about
        // the order and says once that it is paid.
        Row r;
        r.serve = serveShop;
        // The order is placed here, before the test takes its starting counts, and it goes to a
        // different path from the inquiry. The taps are thus measured on the inquiry alone.
        r.open = [](Fixture &f) {
            PelmorBuyViewController *form = openOrderForm(f);
            if (!form)
                return false;
            form->handleBuyButtonClickEvent();
            return zt::waitFor([] { return !ui::ActionSheet::visibleActionSheets().isEmpty(); });
        };
        r.button = [](Fixture &) -> QWidget * {
            // last() needs a sheet to be up, which open has waited for. The button is found by its
            // caption, so the order of the sheet's buttons does not matter; null for a missing one
            // fails the test's check.
            ui::ActionSheet *sheet = ui::ActionSheet::visibleActionSheets().last();
            for (int i = 0; i < sheet->numberOfButtons(); ++i)
                if (sheet->buttonTitleAtIndex(i) == QStringLiteral("支付"))
                    return sheet->buttonAtIndex(i);
            return nullptr;
        };
        r.method = "GET";
        r.path = kInquiryPath;
        r.close = Close::Stays;
        r.answered = [](Fixture &) { return alertsTitled(kPaidTitle) > 0; };
        r.shown = [](Fixture &) { return alertsTitled(kPaidTitle); };
        // The alert saying the order is paid remains as the one alert at the end. The number of
        // sheets is left at 0, so the payment sheet itself must have gone.
        r.alerts = 1;
        out.append({QStringLiteral("payment sheet"), r});
    }
    return out;
}

// Animations on for one row, as on the phone, and back off after it.
class AnimationsFor
{
public:
    // The old setting is read in the initialiser, before the body changes it. The destructor puts
    // it back also when a failed check returns from the test function early, so one row's setting
    // does not leak into the next.
    explicit AnimationsFor(bool on) : m_was(ui::Animation::isEnabled()) { ui::Animation::setEnabled(on); }
    ~AnimationsFor() { ui::Animation::setEnabled(m_was); }

private:
    bool m_was;
};

} // namespace

// QTest's data columns carry their values as QVariant, which needs both types declared as
// metatypes. The macro has to stand at global scope, outside the unnamed namespace that holds the
// types.
Q_DECLARE_METATYPE(Row)
Q_DECLARE_METATYPE(Gap)

class DoubleTapsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;
    testkeys::Key m_key;
    // Lives as long as the test object, so the key file written once in initTestCase is there for
    // each row's override and is removed with the directory at the end.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // A merchant key of the test's own, for the shop's orders.
        m_key.reset(EVP_RSA_gen(1024));
        QVERIFY(m_key);
        // The file is a local object, and its destructor flushes and closes it when this function
        // returns. The key is therefore complete on disk before the first row can read it.
        QFile file(m_dir.filePath(QStringLiteral("merchant.pem")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(testkeys::pem(m_key.get(), true));
    }
    // Runs before each data row, so a row starts with a fresh stage, a logged-in user and a new
    // server that has recorded nothing. A row that needs another user state replaces it in its
    // open step.
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        sys::Config::setOverride(AppConfiguration::kPaymentPartner, QStringLiteral("7315004962718843"));
        sys::Config::setOverride(AppConfiguration::kPaymentSeller, QStringLiteral("shop@example.com"));
        sys::Config::setOverride(AppConfiguration::kPaymentKeyFile, m_dir.filePath(QStringLiteral("merchant.pem")));
    }
    void cleanup()
    {
        // Runs after each data row, also one that failed. Overlays are closed first, while the
        // server is still there, because a row that stopped half way may have left an alert or
        // sheet up.
        closeOverlays();
        m_server.reset();
        for (const QString &key :
             {AppConfiguration::kPaymentPartner, AppConfiguration::kPaymentSeller, AppConfiguration::kPaymentKeyFile})
            sys::Config::setOverride(key, QString());
        zt::FakeServices::reset();
    }

    // Without a second place to tap, a row gives 3 timings times 2 ways of tapping, 6 cases; with
    // `between` it gives 2 more. The food adder thus runs 6 times, the food favourite 8, and the
    // login, which has a secondAt, just the 2 that wait for its answer.
    void aDoubleTapIsOneAction_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<Gap>("gap");
        QTest::addColumn<bool>("animated");
        QTest::addColumn<bool>("onTheButton"); // straight on the button, not through the window
        const struct
        {
            const char *name;
            Gap gap;
            bool animated;
        } timings[] = {{"at once", Gap::AtOnce, false},
                       {"at once, animated", Gap::AtOnce, true},
                       {"60 ms apart, animated", Gap::Apart, true}};
        for (const auto &[name, row] : rows()) {
            for (const auto &timing : timings)
                for (bool onTheButton : {false, true})
                    if (!row.secondAt)
                        QTest::addRow("%s, %s%s", qPrintable(name), timing.name, onTheButton ? ", on the button" : "")
                            << row << timing.gap << timing.animated << onTheButton;
            if (row.between) {
                // These two cases go through the window: the second tap must meet whatever lies at
                // that point by then, so sending it to the button would defeat them. Animations
                // are on, since the held frames concern a layer that is about to animate in or
                // out.
                QTest::addRow("%s, the second tap as it answers", qPrintable(name))
                    << row << Gap::AsItAnswers << true << false;
                QTest::addRow("%s, the second tap before the answer is drawn", qPrintable(name))
                    << row << Gap::BeforeDrawn << true << false;
            }
        }
    }
    // The answers are set before the fixture exists, so a screen finds them at its first request.
    // The fixture comes to rest in its destructor, which also runs when a check returns early.
    void aDoubleTapIsOneAction()
    {
        QFETCH(Row, row);
        QFETCH(Gap, gap);
        QFETCH(bool, animated);
        QFETCH(bool, onTheButton);
        row.serve(*m_server);
        Fixture f(*m_server);
        QVERIFY(row.open(f));
        QVERIFY(f.screen);
        // The screen and what it asked are at rest before the finger comes,
        // whatever the animations were while they opened.
        QTRY_VERIFY(!fading(&f.stage.window) && !ui::InteractionPause::isActive());
        // Guarded because the first tap may delete the button along with its screen. The tap
        // lambda below tests it again before a tap straight on the button.
        QPointer<QWidget> button = row.button(f);
        QVERIFY(button);
        QWidget *window = &f.stage.window;
        QVERIFY2(takesTap(window, button), "the button is not where a finger reaches it");
        // Taken once, before the first tap, and used again for the second: a finger comes down at
        // the same place even if the button has moved or gone by then. The rows with secondAt
        // replace the second point, and the check below makes sure that it lies inside the window.
        const QPoint at = centreInWindow(window, button);
        const QPoint secondAt = row.secondAt ? row.secondAt(f) : at;
        QVERIFY2(window->rect().contains(secondAt), "nowhere for the second tap");
        const QList<ui::ViewController *> before = f.stack();
        // Counts are taken as differences, since opening the screen may already have sent requests
        // to the same path. They are read after open has finished and before the first tap.
        const int sentBefore = row.path.isEmpty() ? 0 : sent(*m_server, row.method, row.path);
        const int changesBefore = row.path.isEmpty() ? 0 : changesSent(*m_server, row.path);

        {
            AnimationsFor animations(animated);
            // A screen that stays would take a second tap after its answer as
            // a second action: its answer waits until both taps are in.
            const bool holdAnswer = gap == Gap::Apart && row.close == Close::Stays;
            // Concerns the 60 ms gap, in which events are handled and an answer could arrive
            // between the taps. With both taps at once there is no such moment, and a screen that
            // closes leaves no button to act on a second time.
            if (holdAnswer)
                m_server->hold();
            // The two ways test different guards. A click on the window is routed to whatever
            // widget lies at the point, so a layer or a pause in front can swallow it. A click on
            // the widget is delivered to the button itself, so the button or its screen has to
            // refuse the second one.
            auto tap = [&] {
                if (!onTheButton)
                    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
                else if (button && button->isVisible()) // a hidden button takes no finger
                    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            };
            if (gap == Gap::AsItAnswers || gap == Gap::BeforeDrawn) {
                // No frame is drawn from the first tap until after the second.
                zt::HeldFrames frames;
                // Engaged for BeforeDrawn alone, where painting is held back as well as the
                // animation frames. Being declared after `frames`, it is released first at the end
                // of the block.
                std::optional<zt::HeldPaint> busy;
                if (gap == Gap::BeforeDrawn)
                    busy.emplace(window);
                tap();
                // The wait handles events, which lets the request go out and its answer come in
                // while the frames stay held. When it ends, the layer has come or gone, or the
                // toggle has turned, without a frame having been drawn.
                QTRY_VERIFY(row.between(f));
                // Longer than any move takes, by the animations' clock.
                for (int i = 0; busy && i < 20; ++i) {
                    // Twenty steps of 100 make 2000 ms on the animations' clock, with events
                    // handled after each so that whatever hangs on an animation's end can run.
                    // Without `busy` the loop does not start, and the second tap comes with the
                    // animations still at their first frame.
                    frames.advanceBy(100);
                    QCoreApplication::processEvents();
                }
                zt::secondTapOfDoubleTap(window->windowHandle(), secondAt);
            } else {
                tap();
                if (gap == Gap::Apart)
                    QTest::qWait(60);
                // With no gap this follows the first tap directly. It uses the same lambda, so it
                // goes the same way, through the window or straight to the button, and lands at
                // the same point.
                tap();
            }
            // Both taps are in, so the held answer may come now. Without the release, the wait for
            // `answered` below would time out.
            if (holdAnswer)
                m_server->release();

            switch (row.close) {
            case Close::Pop:
                // A screen already deleted makes f.screen null, which differs from the controller
                // now on top, so the wait ends in that case as well. Whether it closed just once
                // is settled by the stack comparison further down.
                QTRY_VERIFY(f.stage.nav->topViewController() != f.screen.data());
                break;
            case Close::Dismiss:
                QTRY_VERIFY(f.opener && !f.opener->presentedViewController());
                break;
            case Close::Stays:
                QTRY_VERIFY(row.answered(f));
                break;
            case Close::NewTabs:
                QTRY_VERIFY(qobject_cast<RootTabBarController *>(f.stage.window.rootViewController()));
                break;
            }
            // A wrongly sent second request could still be under way when the first is answered.
            // Waiting for the network to fall idle, and then for the interaction pause to end,
            // lets it finish and show its effects before anything is counted.
            QTRY_VERIFY(networkIdle());
            QTRY_VERIFY(!ui::InteractionPause::isActive());
        }

        if (!row.path.isEmpty())
            QCOMPARE(sent(*m_server, row.method, row.path) - sentBefore, 1);
        // Catches an undo sent with another method, which the count above would miss. Rows whose
        // request is a GET are left out, because changesSent skips GETs and would give 0.
        if (!row.path.isEmpty() && row.method != "GET")
            QCOMPARE(changesSent(*m_server, row.path) - changesBefore, 1);
        // Closed once: the screens beneath are all there, nothing else opened.
        QList<ui::ViewController *> expected = before;
        // Starting from root, opener, screen, one close leaves root, opener. A second close would
        // leave the root alone, and a screen opened by the second tap would add an entry; both
        // differ from the expected list. Screens that stay or were presented keep the whole list.
        if (row.close == Close::Pop)
            expected.removeLast();
        // When new tabs replace the window's root, the old stack goes with it, so there is nothing
        // left to compare and the nav must not be used.
        if (row.close != Close::NewTabs) {
            QCOMPARE(f.stack(), expected);
            QVERIFY(!f.stage.nav->topViewController()->presentedViewController());
        }
        // A told of 0 is a real check: the screen stays open and must not have told its opener
        // yet. -1 skips the check, for rows with no opener to tell or whose opener may have gone
        // with the old root.
        if (row.told >= 0) {
            QVERIFY(f.opener);
            QCOMPARE(f.opener->told, row.told);
        }
        // The callbacks are written so that exactly 1 means shown once, whether they count
        // bubbles, alerts or orders, or turn a flag or a difference into a number. A `shown` added
        // to a new row has to keep to that.
        if (row.shown)
            QCOMPARE(row.shown(f), 1);
        if (row.alerts >= 0)
            QCOMPARE(ui::AlertView::visibleAlerts().size(), row.alerts);
        // Checked for every row, the ones that bring new tabs included: a sheet that the second
        // tap opened on the new home would be found here, as neither their alerts nor their stack
        // are compared.
        QCOMPARE(ui::ActionSheet::visibleActionSheets().size(), row.sheets);
    }
};

// The class with Q_OBJECT is defined in this .cpp and not in a header, so the generated moc code
// has to be included here, after the class.
ZELVARA_TEST(DoubleTapsTest)
#include "tst_DoubleTaps.moc"
