// Every list a composer returns to, as the user meets it after sending: she
// scrolled down the list (past its first page), wrote at that place, and
// once the composer is gone the list shows what she wrote, on screen, with
// its rows painted (never an empty screen between the bars because the
// reload left the list scrolled past its new end). The fake server keeps
// what she sends, as a real one does.
#include "ForumFixtures.h"
#include "TestRegistry.h"
#include "ListGestures.h"
#include "Pixels.h"
#include "Shots.h"
#include "app/tst_BaseScreenHelpers.h"

#include "forum/BBSComposerViewController.h"
#include "forum/BBSShowViewController.h"

#include "circles/QuanziPubViewController.h"
#include "circles/QuanziReplyViewController.h"
#include "circles/QuanziShowViewController.h"
#include "circles/TopicViewController.h"
#include "messages/MyAtReplyViewController.h"
#include "messages/MyAtViewController.h"

#include "app/store/SaveData.h"
#include "app/util/Function.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"

#include <QMutex>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The id that basescreen::logIn signs in, as init notes. Items she sends are stored under it, and
// the thread and circle handlers turn it into the author name 我, so it has to match the login.
constexpr int kMe = 1024;
// The fake server cuts its pages to this length, and the list openers wait for exactly this many
// items before a journey starts. A different number here has to suit both sides.
constexpr int kPageSize = 10;
// With pages of ten this makes pages of 10, 10 and 5, so the last one is short. The rows the
// journeys go to (15, 20 and 22) therefore lie beyond the first page.
constexpr int kItems = 25;
const QString kHerText = QStringLiteral("我也坚持打卡了");

// A field of a request, url-encoded or a multipart part.
QString field(const zt::RecordedRequest &r, const QString &name)
{
    // The form value wins, then a multipart part of that name. When the request has neither, the
    // result is an empty string, which toInt() turns into 0 in the handlers that expect an id.
    if (r.hasFormField(name))
        return r.formValue(name);
    const zt::RecordedPart *part = r.part(name);
    return part ? QString::fromUtf8(part->data) : QString();
}

// The list is taken by value, so reversing it leaves the World's own order alone. With 25 items,
// page 2 newest first is mid(10, 10) of 25..1, which is ids 15 to 6. Page 3 holds five items, and
// a page past the end is empty.
template <class T> QList<T> pageOf(QList<T> items, const zt::RecordedRequest &r, bool newestFirst)
{
    if (newestFirst)
        std::reverse(items.begin(), items.end());
    // A missing or unreadable page parameter gives 0 from toInt(), which is raised to 1, so such a
    // request gets the first page.
    const int page = std::max(1, r.queryValue("page").toInt());
    return items.mid((page - 1) * kPageSize, kPageSize);
}

// What the server holds, oldest first; the handlers run on its thread.
struct World
{
    // One shape serves thread floors, circle reviews and feed posts. Only floors fill `reviews`;
    // the others leave it empty.
    struct Item
    {
        int id;
        int userId;
        QString text;
        QList<Item> reviews;
    };
    // Guards the lists, the notice flags and nextId. Each handler holds it for its whole run,
    // either directly or through addTo, so a reload never reads a list while a send is appending
    // to it.
    QMutex mutex;
    // Starts above the seeded ids (1 to 25, and 150 for the one seeded review) and is shared by
    // the lists, so nothing she sends repeats an id already in use.
    int nextId = 1000;
    QList<Item> floors, circleReviews, posts;
    QList<bool> answered; // the notices, by position

    World()
    {
        for (int i = 1; i <= kItems; ++i) {
            Item floor{i, 2000 + i, QStringLiteral("第%1楼的心得，每天坚持走路一万步，晚饭少吃一点").arg(i), {}};
            // The first journey answers a review of this floor, so it needs one from somebody else
            // before she writes. The other floors start without any.
            if (i == 15)
                floor.reviews.append({150, 3003, QStringLiteral("说得真好"), {}});
            floors.append(floor);
            circleReviews.append({i, 2000 + i, QStringLiteral("第%1条回复，加油").arg(i), {}});
            posts.append({i, 7, QStringLiteral("第%1条动态，今天跑了五公里").arg(i), {}});
            answered.append(false);
        }
    }

    zt::Reply thread(const zt::RecordedRequest &r)
    {
        QMutexLocker lock(&mutex);
        QJsonArray out;
        // Only the exact text "True" asks for newest first; any other value, or none, gives oldest
        // first. In that order her new floor is the 26th item and comes on page 3, not on page 1.
        for (const Item &f : pageOf(floors, r, r.queryValue("isDesc") == "True")) {
            QJsonArray reviews;
            // A floor carries at most its first three reviews, and the flag passed last to
            // forumfx::floor is true only when it holds more. Floor 15 has one seeded review, so
            // after hers it sends both with the flag false.
            for (const Item &v : f.reviews.mid(0, 3))
                reviews.append(forumfx::review(v.id, v.userId, v.userId == kMe ? "我" : "可可", v.text));
            out.append(forumfx::floor(f.id, f.userId, f.text, 0, reviews, f.reviews.size() > 3));
        }
        return zt::Reply::json(basescreen::ok(forumfx::thread(out)));
    }
    // Her new item at the end of `items`.
    zt::Reply addTo(QList<Item> &items, const zt::RecordedRequest &r)
    {
        // The lock is taken here, so the one-line handlers that forward to addTo must not take it
        // as well: QMutex is not recursive by default and a second lock on the same thread would
        // hang.
        QMutexLocker lock(&mutex);
        // Appending makes her item the newest: the last one in oldest-first order and the first
        // one in newest-first order.
        items.append({nextId++, kMe, field(r, "Content"), {}});
        return zt::Reply::json(basescreen::ok(QJsonValue::Null));
    }
    zt::Reply addFloor(const zt::RecordedRequest &r) { return addTo(floors, r); }
    zt::Reply addFloorReview(const zt::RecordedRequest &r)
    {
        QMutexLocker lock(&mutex);
        // An id that matches no floor, or a missing field read as 0, stores nothing and still gets
        // an ok answer. Such a mistake shows up only later, when the reloaded list lacks her text.
        for (Item &f : floors)
            if (f.id == field(r, "BBSPostId").toInt())
                f.reviews.append({nextId++, kMe, field(r, "Content"), {}});
        return zt::Reply::json(basescreen::ok(QJsonValue::Null));
    }

    // Answers with the same post, id 9, whatever id was asked for, together with one page of its
    // reviews. Only the reviews change during a test.
    zt::Reply circlePost(const zt::RecordedRequest &r)
    {
        QMutexLocker lock(&mutex);
        QJsonArray reviews;
        for (const Item &v : pageOf(circleReviews, r, r.queryValue("isDesc") == "True"))
            reviews.append(QJsonObject{{"Id", v.id},
                                       {"UserId", v.userId},
                                       {"WeiBoId", 9},
                                       {"Content", v.text},
                                       {"UserBase", QJsonObject{{"Username", v.userId == kMe ? "我" : "评论者"}}}});
        // "Reviews" inside the post is the total number held, not the length of the page sent
        // beside it: 25 at first and 26 once she has written, while a page brings ten at most.
        const QJsonObject weibo{{"Id", 9},
                                {"UserId", 7},
                                {"Content", "今天跑了五公里"},
                                {"Reviews", int(circleReviews.size())},
                                {"UserBase", QJsonObject{{"Username", "作者"}}}};
        return zt::Reply::json(basescreen::ok(QJsonObject{
            {"WeiBo", weibo}, {"IsFav", false}, {"IsLike", false}, {"Likes", QJsonArray()}, {"Reviews", reviews}}));
    }
    zt::Reply addCircleReview(const zt::RecordedRequest &r) { return addTo(circleReviews, r); }

    zt::Reply feed(const zt::RecordedRequest &r)
    {
        QMutexLocker lock(&mutex);
        QJsonArray out;
        // The feed is newest first whatever the request says, so the post she just sent is the
        // first item of page 1.
        for (const Item &p : pageOf(posts, r, true))
            out.append(QJsonObject{{"WeiBo", QJsonObject{{"Id", p.id},
                                                         {"UserId", p.userId},
                                                         {"Content", p.text},
                                                         {"Datetime", "2015-03-01T10:00:00"},
                                                         {"UserBase", QJsonObject{{"Username", "小雨"}}}}}});
        return zt::Reply::json(basescreen::ok(QJsonObject{{"WeiBos", out}}));
    }
    zt::Reply addPost(const zt::RecordedRequest &r) { return addTo(posts, r); }

    zt::Reply notices(const zt::RecordedRequest &r)
    {
        QMutexLocker lock(&mutex);
        // Subject and Post have the same shape and differ only in id, author and text, so one
        // lambda builds both.
        auto part = [](int id, int userId, const QString &name, const QString &content) {
            return QJsonObject{{"Id", id},
                               {"UserId", userId},
                               {"Content", content},
                               {"Datetime", "2015-03-03T08:00:00"},
                               {"UserBase", QJsonObject{{"Id", userId}, {"Username", name}, {"Face", ""}}}};
        };
        // Notices have no stored items, only a flag for each position. Paging over the positions 0
        // to 24 lets pageOf cut them as it does the real lists, and position i then becomes notice
        // id 900 + i.
        QList<int> ids;
        for (int i = 0; i < kItems; ++i)
            ids << i;
        QJsonArray out;
        // Position order is kept, so an answered notice stays in its place after the reload and
        // only its IsReply flag differs.
        for (int i : pageOf(ids, r, false))
            out.append(QJsonObject{{"Id", 900 + i},
                                   {"NoticeType", 1},
                                   {"IsRead", true},
                                   {"IsReply", answered.at(i)},
                                   {"Datetime", "2015-03-03T08:59:00"},
                                   {"ContentJson", QJsonObject{{"Subject", part(300 + i, kMe, "我", "早餐吃什么")},
                                                               {"Post", part(400 + i, 2003, "大熊", "@我 试试燕麦")},
                                                               {"Review", QJsonValue::Null},
                                                               {"Quote", QJsonValue::Null}}}});
        return zt::Reply::json(basescreen::ok(QJsonObject{{"Notices", out}}));
    }
    zt::Reply answer(const zt::RecordedRequest &r)
    {
        QMutexLocker lock(&mutex);
        // Undoes the 900 + i numbering of notices(): NoticeId 915 gives position 15. A missing
        // field gives 0 - 900 = -900, which the range check below turns away before the list is
        // touched.
        const int index = field(r, "NoticeId").toInt() - 900;
        if (index >= 0 && index < answered.size())
            answered[index] = true;
        return zt::Reply::json(basescreen::ok(QJsonValue::Null));
    }
};

// Gives null instead of failing when no alert is up, so a QTRY_VERIFY can poll it until one
// appears. The last alert of the list is taken as the top one.
ui::AlertView *topAlert()
{
    const QList<ui::AlertView *> alerts = ui::AlertView::visibleAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}

// The row's cell, scrolled to the top of the list's view.
ui::TableViewCell *scrollTo(ui::TableView *table, const ui::IndexPath &path)
{
    // The jump is not animated, and the layout is run by hand straight after it, so the cell is
    // asked for at the new offset and not halfway there. Callers that go on to use the cell check
    // it for null first.
    table->scrollToRowAtIndexPathAtScrollPositionAnimated(path, ui::TableViewScrollPosition::Top, false);
    table->layoutSubviews();
    return table->cellForRowAtIndexPath(path);
}

// Scrolls past the end until the list holds `rows` rows in `section`.
bool loadRows(ui::TableView *table, int rows, int section = 0)
{
    // Five rounds are the limit, so a list that never reaches the count cannot loop for ever. A
    // list starting at 10 rows gets to 25 in two rounds: 10, 20, 25.
    for (int i = 0; i < 5 && table->numberOfRowsInSection(section) < rows; ++i) {
        const int before = table->numberOfRowsInSection(section);
        zt::scrollPastEnd(table);
        // Each round waits until the row count really grows before scrolling again. If the wait
        // runs out, no further page came and the caller's QVERIFY fails.
        if (!zt::waitFor([&] { return table->numberOfRowsInSection(section) > before; }))
            return false;
    }
    return table->numberOfRowsInSection(section) >= rows;
}

// The composer the list presented, once it is on screen.
template <class T> T *presentedComposer(ui::ViewController *list)
{
    // The composer sits on top of a navigation controller that the list presents, so both casts
    // must succeed. The wait's own result is dropped because a timeout, or a composer of another
    // type, leaves this pointer null, and the callers verify that.
    T *composer = nullptr;
    (void)zt::waitFor([&] {
        auto *nav = qobject_cast<ui::NavigationController *>(list->presentedViewController());
        composer = nav ? qobject_cast<T *>(nav->topViewController()) : nullptr;
        return composer != nullptr;
    });
    return composer;
}

// Goes by the custom view: a right bar item whose view is a ui::Button is pressed, and an item
// without one is passed over.
void tapRightBarItem(ui::ViewController *screen)
{
    for (ui::BarButtonItem *item : screen->navigationItem()->rightBarButtonItems())
        if (auto *button = qobject_cast<ui::Button *>(item->customView()))
            button->sendActionsForTouchUpInside();
}

// Title and tag must both match, since a cell can hold one such button for each review and the tag
// tells them apart. Index 0 is the first review; the result is null when nothing fits.
ui::Button *reviewReplyButton(ui::TableViewCell *cell, int index)
{
    for (ui::Button *b : cell->findChildren<ui::Button *>())
        if (b->titleForState(ui::ControlState::Normal) == QStringLiteral("回复") && b->tag() == index)
            return b;
    return nullptr;
}

// Writes `text` after what the composer holds and sends it.
template <class T> void send(T *composer, ui::TextView *content, const QString &text)
{
    QTRY_VERIFY(content);
    // The text is appended, not replaced, because a composer may open with something already in
    // it, such as the mention of the person being answered.
    content->setText(content->text() + text);
    composer->handleRightItemClickEvent();
}

// One return: opens the list, goes down it and writes there; `shown` is
// what her row then shows.
struct Journey
{
    // This is her own text where the list repeats it. The mentions list only marks the notice as
    // answered, so there it is the mark's text.
    QString shown;
    // Waits for the first page before it returns, and leaves the list as the top controller of the
    // stage, where the test then picks it up.
    std::function<ui::TableView *(basescreen::Stage &)> openList;
    // A failed QVERIFY in here returns from this function alone. The caller has to ask
    // QTest::currentTestFailed() before it goes on.
    std::function<void(ui::ViewController *list, ui::TableView *table)> write;
};

// The names do more than label the rows: the test finds a journey by its name, picks the root
// screen by the prefix "community" and builds the screenshot's name from it. Renaming one can
// therefore change how it runs.
QMap<QString, Journey> journeys()
{
    QMap<QString, Journey> out;
    // Shared by the two thread journeys. It waits on the controller's floors, not on the table's
    // rows, since the table may show rows that are not floors.
    auto openThread = [](basescreen::Stage &stage) {
        auto *page = new BBSShowViewController;
        page->setBbsSubjectId(500);
        stage.nav->pushViewControllerAnimated(page, false);
        (void)zt::waitFor([page] { return page->list().floors().size() == kPageSize; });
        return page->tableView();
    };
    out.insert("forum thread: a review of 15楼",
               {kHerText, openThread, [](ui::ViewController *list, ui::TableView *table) {
                    auto *page = static_cast<BBSShowViewController *>(list);
                    // Row index 15 exists only once there are 16 rows, which takes more than the
                    // first page.
                    QVERIFY(loadRows(table, 16));
                    ui::TableViewCell *cell = scrollTo(table, {0, 15});
                    QVERIFY(cell);
                    ui::Button *reply = reviewReplyButton(cell, 0);
                    QVERIFY(reply);
                    // The handler is called directly with the button and its cell. The static_cast
                    // relies on row 15 being a floor's cell, which the review button found in it
                    // bears out.
                    page->bbsHuifuHandleReviewButtonClickEvent(reply, static_cast<BBSHuifuTableViewCell *>(cell));
                    QTRY_VERIFY(topAlert());
                    topAlert()->pressButtonAtIndex(1); // 回复
                    // The shared base class is asked for, so this accepts whichever forum composer
                    // the list presents.
                    auto *composer = presentedComposer<BBSComposerViewController>(list);
                    QVERIFY(composer);
                    send(composer, composer->contentView(), kHerText);
                }});
    out.insert("forum thread: a reply to the thread",
               {kHerText, openThread, [](ui::ViewController *list, ui::TableView *table) {
                    QVERIFY(loadRows(table, 16));
                    // The position matters here, not the cell: the reply goes to the whole thread,
                    // but the list is left far down when the composer opens.
                    scrollTo(table, {0, 15});
                    static_cast<BBSShowViewController *>(list)->bottomBarHuifuButtonClickEvent();
                    auto *composer = presentedComposer<BBSComposerViewController>(list);
                    QVERIFY(composer);
                    send(composer, composer->contentView(), kHerText);
                }});
    auto openPost = [](basescreen::Stage &stage) {
        auto *page = new QuanziShowViewController;
        page->setWeiboId(9);
        stage.nav->pushViewControllerAnimated(page, false);
        (void)zt::waitFor([page] { return page->dataList().size() == kPageSize; });
        return page->tableView();
    };
    out.insert("circle post: a review",
               {kHerText, openPost, [](ui::ViewController *list, ui::TableView *table) {
                    // Row 20 is the 21st review, the first one of page 3, so the full 25 are
                    // loaded; two pages would end at row 19.
                    QVERIFY(loadRows(table, kItems, QuanziShowViewController::kReviewsSection));
                    scrollTo(table, {QuanziShowViewController::kReviewsSection, 20});
                    static_cast<QuanziShowViewController *>(list)->huifuButtonClick();
                    auto *composer = presentedComposer<QuanziReplyViewController>(list);
                    QVERIFY(composer);
                    send(composer, composer->content(), kHerText);
                }});
    out.insert("circle post: a reply to a review",
               {kHerText, openPost, [](ui::ViewController *list, ui::TableView *table) {
                    QVERIFY(loadRows(table, kItems, QuanziShowViewController::kReviewsSection));
                    const ui::IndexPath row{QuanziShowViewController::kReviewsSection, 20};
                    scrollTo(table, row);
                    // Selecting the row, as a tap would, opens the composer for that review; the
                    // journey above goes through the post's own reply button instead.
                    static_cast<QuanziShowViewController *>(list)->tableViewDidSelectRowAtIndexPath(table, row);
                    auto *composer = presentedComposer<QuanziReplyViewController>(list);
                    QVERIFY(composer);
                    send(composer, composer->content(), kHerText);
                }});
    out.insert("community feed: a new post",
               {kHerText,
                [](basescreen::Stage &stage) {
                    // The feed's controller is the root of the stage here, so it is looked up and
                    // not pushed as in the other journeys.
                    auto *tab = qobject_cast<TopicViewController *>(stage.nav->topViewController());
                    (void)zt::waitFor([tab] { return tab->feed().dataList().size() == kPageSize; });
                    return tab->tableViewZelvarian();
                },
                [](ui::ViewController *list, ui::TableView *table) {
                    QVERIFY(loadRows(table, kItems));
                    // Row 22 is on the third page, while her post comes back at the very top of
                    // page 1. The list has to end up there, not at the offset she left.
                    scrollTo(table, {0, 22});
                    tapRightBarItem(list);
                    auto *composer = presentedComposer<QuanziPubViewController>(list);
                    QVERIFY(composer);
                    send(composer, composer->content(), kHerText);
                }});
    // Here the list does not repeat her text. The server sets IsReply on the notice, and the row
    // is expected to read 已回复 after the reload.
    out.insert("mentions: a reply to a notice",
               {QStringLiteral("已回复"),
                [](basescreen::Stage &stage) {
                    auto *list = new MyAtViewController;
                    stage.nav->pushViewControllerAnimated(list, false);
                    (void)zt::waitFor([list] { return list->list().dataList().size() == kPageSize; });
                    return list->tableView();
                },
                [](ui::ViewController *list, ui::TableView *table) {
                    QVERIFY(loadRows(table, 16));
                    ui::TableViewCell *cell = scrollTo(table, {0, 15});
                    QVERIFY(cell);
                    // The button is found by its tag within the cell's content view, so the press
                    // belongs to the notice in row 15 and to no other.
                    qobject_cast<ui::Button *>(ui::View::viewWithTag(cell->contentView(), MyAtViewController::ReplyTag))
                        ->sendActionsForTouchUpInside();
                    auto *composer = presentedComposer<MyAtReplyViewController>(list);
                    QVERIFY(composer);
                    send(composer, composer->contentView(), kHerText);
                }});
    return out;
}

// The visible label or button title within the table showing `text`, in
// the table's coordinates (null when none shows it).
QRectF shownAt(ui::TableView *table, const QString &text)
{
    // The search runs over the live widgets on each call, so a polling caller also sees cells that
    // a reload has created since the last try.
    for (QWidget *w : table->findChildren<QWidget *>()) {
        QString shown;
        if (auto *label = qobject_cast<ui::Label *>(w))
            shown = label->text();
        else if (auto *button = qobject_cast<ui::Button *>(w))
            shown = button->currentTitle();
        // A substring is enough, because a row may put a mention or a name around her text.
        // Widgets hidden within the table are skipped: they may still hold text that nobody sees.
        if (!shown.contains(text) || !w->isVisibleTo(table))
            continue;
        const QRectF rect(w->mapTo(table, QPoint(0, 0)), w->size());
        // On screen and on top: no pinned header or bar over it.
        QWidget *top = table->window()->childAt(w->mapTo(table->window(), w->rect().center()));
        // The whole rectangle has to fit inside the table, so a row cut off at an edge does not
        // count as shown.
        if (QRectF(table->rect()).contains(rect) && (top == w || w->isAncestorOf(top)))
            return rect;
    }
    return QRectF();
}

} // namespace

class ComposerReturnsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;
    // Shared with the routes set up in init, which hold their own reference to it.
    std::shared_ptr<World> m_world;

private slots:
    // Runs before each data row, so each journey starts with a new World: 25 items in each list
    // and no notice answered.
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn(); // the user is 1024
        m_world = std::make_shared<World>();
        m_server = zt::FakeServices::serve();
        // The routes capture this copy and not the test object, so a handler on the server's
        // thread keeps its World alive even after m_world has been given a new one.
        auto world = m_world;
        // Turns a World member function into a route. One path can serve twice, since GET reads a
        // list and POST adds to it.
        auto on = [this, world](const char *method, const char *path,
                                zt::Reply (World::*handler)(const zt::RecordedRequest &)) {
            m_server->route(method, QString::fromLatin1(path),
                            [world, handler](const zt::RecordedRequest &r) { return ((*world).*handler)(r); });
        };
        on("GET", "/api/Mobile_BBSSubject", &World::thread);
        on("POST", "/api/Mobile_BBSPost", &World::addFloor);
        on("POST", "/api/Mobile_BBSReview", &World::addFloorReview);
        on("GET", "/api/Mobile_WeiBoReview", &World::circlePost);
        on("POST", "/api/Mobile_WeiBoReview", &World::addCircleReview);
        on("GET", "/api/Mobile_WeiBo", &World::feed);
        on("POST", "/api/Mobile_WeiBo", &World::addPost);
        on("GET", "/api/Mobile_AtMe", &World::notices);
        on("POST", "/api/Mobile_AtMe", &World::answer);
        // Authors are followed already: no follow box in the way.
        m_server->json("GET", "/api/Mobile_ReadUserInfo",
                       basescreen::ok(QJsonObject{{"Id", 2003},
                                                  {"FansAndFollowState", 1},
                                                  {"UserBase", QJsonObject{{"Id", 2003}, {"Username", "大熊"}}}}));
    }
    void cleanup()
    {
        // Alerts are closed between rows so that the next row's topAlert() cannot pick up an old
        // one.
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    void theListShowsWhatSheWroteWhereSheWroteIt_data()
    {
        QTest::addColumn<QString>("journey");
        // One row per journey, in the map's sorted key order; only the names are used here.
        for (const QString &name : journeys().keys())
            QTest::newRow(name.toUtf8().constData()) << name;
    }
    void theListShowsWhatSheWroteWhereSheWroteIt()
    {
        QFETCH(QString, journey);
        const Journey j = journeys().value(journey);
        SaveData::setAllTabbarNeedRefresh(); // the community tab loads its feed
        // The community feed is a root screen itself, while the other lists are pushed over a
        // plain one. The cast gives both branches of the conditional a common pointer type.
        basescreen::Stage stage(journey.startsWith("community")
                                    ? static_cast<ui::ViewController *>(new TopicViewController)
                                    : new RootViewController);
        ui::TableView *table = j.openList(stage);
        QVERIFY(table);
        auto *list = qobject_cast<ui::ViewController *>(stage.nav->topViewController());
        // A check that fails inside write() only leaves that function, so the question below is
        // what stops the test from going on and reporting later failures that merely follow from
        // the first.
        j.write(list, table);
        if (QTest::currentTestFailed())
            return;

        // The composer goes; the list has read again what the server holds.
        QTRY_VERIFY(!list->presentedViewController());
        // The send, the reload and the layout finish at their own pace, so this polls until her
        // row is fully visible and not covered.
        QTRY_VERIFY2(!shownAt(table, j.shown).isNull(), "what she wrote is on screen");
        table->layoutSubviews();
        // After a reload from three pages to one the old offset can lie below the new end. Finding
        // the text does not measure that, so the offset is compared with the furthest one allowed.
        QVERIFY2(table->contentOffset().y() <= table->maximumContentOffset().y(), "not scrolled past the rows");
        QVERIFY(!table->visibleCells().isEmpty());
        const QImage shot = stage.window.grab().toImage();
        // The picture is saved before the pixel check, so it is there to look at when that check
        // fails. Runs of characters outside \w become one underscore: "circle post: a review"
        // gives composer_return_circle_post_a_review.
        zt::shoot(
            shot,
            QStringLiteral("composer_return_%1").arg(QString(journey).replace(QRegularExpression("[^\\w]+"), "_")));
        // The grabbed image is in device pixels and the widget geometry is not, so position and
        // size are both scaled. At a ratio of 2, a table at y 64 starts at y 128 in the image.
        const QRect viewport(table->mapTo(&stage.window, QPoint(0, 0)) * shot.devicePixelRatio(),
                             table->size() * shot.devicePixelRatio());
        // The checks above read the widget tree, which can be right while the screen is blank.
        // This one looks at the picture: over 500 pixels in the table's area must differ from the
        // root background.
        QVERIFY2(zt::pixelsApartFrom(shot, viewport, Function::getColorForRootBg()) > 500, "rows are painted");
    }
};

ZELVARA_TEST(ComposerReturnsTest)
#include "tst_ComposerReturns.moc"
