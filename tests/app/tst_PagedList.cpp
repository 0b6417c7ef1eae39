#include "TestRegistry.h"
#include "ListGestures.h"
#include "app/tst_BaseScreenHelpers.h"

#include "body/MyGirthListViewController.h"
#include "body/MyWeightListViewController.h"
#include "forum/BBSListViewController.h"
#include "forum/BBSShowCellAllViewController.h"
#include "forum/BBSShowViewController.h"
#include "forum/ForumFixtures.h"
#include "messages/MySixinViewController.h"
#include "plans/RenwuAllZhouqiViewController.h"

#include "app/screens/PagedList.h"
#include "platform/ui/Animation.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

#include <QTest>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using zt::pullDown;
using zt::scrollPastEnd;

constexpr int kPageSize = 10;

// How the fake server pages a list of records with ids 1..records.
struct PagingServer
{
    enum Mode { Pages, Overlapping, IgnoresPage, Doubled };
    std::atomic<int> records{25};
    std::atomic<int> mode{Pages};

    // The ids of a page: ten a page; overlapping pages start five back;
    // a server that ignores "page" sends the first page every time; a
    // doubling one sends each record of the page twice.
    QList<int> idsOf(int page) const
    {
        int first = (page - 1) * kPageSize + 1;
        if (mode == Overlapping && page > 1)
            first -= kPageSize / 2;
        if (mode == IgnoresPage)
            first = 1;
        QList<int> ids;
        for (int id = first; id < first + kPageSize && id <= records; ++id) {
            ids << id;
            if (mode == Doubled)
                ids << id;
        }
        return ids;
    }
};

// Body records have no id: record n is of day n after this one.
const QDate kDayZero(2015, 1, 1);

// The n-th copy of record id in a body history: the same day, at another hour.
QString dayText(int id, int copy)
{
    return QStringLiteral("%1T%2:00:00")
        .arg(kDayZero.addDays(id).toString(Qt::ISODate))
        .arg(8 + copy, 2, 10, QLatin1Char('0'));
}

// A list screen as the table drives it: where its records come from and how
// they are shown.
struct ListScreen
{
    QString path;
    // "Content" of a page of records.
    std::function<QJsonValue(const QJsonArray &records)> content;
    // The record of an id, for the copy-th time in the page.
    std::function<QJsonObject(int id, int copy)> record;
    std::function<RootViewController *()> make;
    std::function<const PagedListCore *(RootViewController *)> list;
    std::function<QList<int>(RootViewController *)> ids;
    // Rows above the records (a thread's subject, the floor of its reviews).
    int headRows = 0;
};

// The id a row was made from.
template <class T> int rowId(const T &item)
{
    return item.thisId();
}
int rowId(const WeightChart &item)
{
    return int(kDayZero.daysTo(item.date().date()));
}
int rowId(const Weidu &item)
{
    return int(kDayZero.daysTo(item.day()));
}

template <class Screen> QList<int> idsOf(RootViewController *screen)
{
    QList<int> ids;
    for (const auto &item : static_cast<Screen *>(screen)->list().dataList())
        ids << rowId(item);
    return ids;
}

// "Content" holding the records under key (empty: "Content" is the list).
std::function<QJsonValue(const QJsonArray &)> under(const QString &key)
{
    return [key](const QJsonArray &records) {
        return key.isEmpty() ? QJsonValue(records) : QJsonValue(QJsonObject{{key, records}});
    };
}

template <class Screen>
ListScreen listScreen(const QString &path, const QString &key, std::function<QJsonObject(int, int)> record)
{
    return ListScreen{path,
                      under(key),
                      std::move(record),
                      [] { return new Screen; },
                      [](RootViewController *s) -> const PagedListCore * { return &static_cast<Screen *>(s)->list(); },
                      &idsOf<Screen>};
}

const QList<ListScreen> &screens()
{
    static const QList<ListScreen> all{
        listScreen<RenwuAllZhouqiViewController>(
            "/api/Mobile_UserFitnessWay", QString(),
            [](int id, int) {
                return QJsonObject{{"Title", QStringLiteral("计划%1").arg(id)},
                                   {"UserFitnessWay", QJsonObject{{"Id", id},
                                                                  {"StartDateTime", "2015-03-01T00:00:00"},
                                                                  {"EndDateTime", "2015-03-21T00:00:00"}}}};
            }),
        listScreen<BBSListViewController>("/api/Mobile_BBSSubject", "BBSSubjects",
                                          [](int id, int) {
                                              return QJsonObject{{"Id", id},
                                                                 {"Title", QStringLiteral("第%1帖").arg(id)},
                                                                 {"UserId", 2000 + id},
                                                                 {"LastDatetime", "2015-03-01T09:00:00"}};
                                          }),
        listScreen<MySixinViewController>("/api/Mobile_PrivateMessage", "PrivateMessageTopics",
                                          [](int id, int) {
                                              return QJsonObject{{"Id", id},
                                                                 {"FriendUserId", 3000 + id},
                                                                 {"FriendUsername", QStringLiteral("好友%1").arg(id)},
                                                                 {"Content", "你好"},
                                                                 {"Datetime", "2015-03-01T09:00:00"}};
                                          }),
        listScreen<MyWeightListViewController>(
            "/api/Mobile_Weight", "Weight",
            [](int id, int copy) {
                return QJsonObject{{"Datetime", dayText(id, copy)}, {"Value", 50 + id / 10.0}};
            }),
        listScreen<MyGirthListViewController>("/api/Mobile_WeiDu", "WeiDus",
                                              [](int id, int copy) {
                                                  return QJsonObject{{"Datetime", dayText(id, copy)},
                                                                     {"Xiongwei", 80},
                                                                     {"Yaowei", 60 + id / 10.0},
                                                                     {"Tunwei", 90},
                                                                     {"Datuiwei", 50},
                                                                     {"Xiaotuiwei", 35},
                                                                     {"Shoubiwei", 25}};
                                              }),
        // Lists of their own kind: a thread's floors under its subject, and
        // all reviews of a floor.
        ListScreen{"/api/Mobile_BBSSubject",
                   [](const QJsonArray &floors) { return QJsonValue(forumfx::thread(floors)); },
                   [](int id, int) { return forumfx::floor(id, 2000 + id, QStringLiteral("第%1条").arg(id)); },
                   [] {
                       auto *thread = new BBSShowViewController;
                       thread->setBbsSubjectId(500);
                       return thread;
                   },
                   [](RootViewController *s) -> const PagedListCore * {
                       return &static_cast<BBSShowViewController *>(s)->list();
                   },
                   [](RootViewController *s) {
                       QList<int> ids;
                       for (const BBSHuifu &floor : static_cast<BBSShowViewController *>(s)->list().floors())
                           ids << floor.bbsPost().thisId();
                       return ids;
                   },
                   1},
        ListScreen{"/api/Mobile_BBSReview", under("Reviews"),
                   [](int id, int) { return forumfx::review(id, 3000 + id, QStringLiteral("用户%1").arg(id), "顶"); },
                   [] {
                       auto *reviews = new BBSShowCellAllViewController;
                       reviews->setBbsPost(
                           BBSPost::initWithAttributes(forumfx::floor(9, 77, "这一层")["BBSPost"].toObject()));
                       return reviews;
                   },
                   [](RootViewController *s) -> const PagedListCore * {
                       return &static_cast<BBSShowCellAllViewController *>(s)->list();
                   },
                   [](RootViewController *s) {
                       QList<int> ids;
                       for (const BBSReview &review : static_cast<BBSShowCellAllViewController *>(s)->list().reviews())
                           ids << review.thisId();
                       return ids;
                   },
                   1},
    };
    return all;
}

QList<int> range(int first, int last)
{
    QList<int> ids;
    for (int id = first; id <= last; ++id)
        ids << id;
    return ids;
}

} // namespace

// What every paged list does with what its server sends, driven through a few
// of the app's list screens.
class PagedListTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;
    std::shared_ptr<PagingServer> m_paging;

    // Pushes the screen; its pages come from `pages`, or by default from m_paging.
    RootViewController *open(basescreen::Stage &stage, const ListScreen &entry,
                             std::function<QJsonArray(int page)> pages = {})
    {
        if (!pages) {
            pages = [paging = m_paging, entry](int page) {
                QJsonArray items;
                QHash<int, int> copies;
                for (int id : paging->idsOf(page))
                    items.append(entry.record(id, copies[id]++));
                return items;
            };
        }
        m_server->route("GET", entry.path, [pages, entry](const zt::RecordedRequest &r) {
            return zt::Reply::json(basescreen::ok(entry.content(pages(r.queryValue("page").toInt()))));
        });
        RootViewController *screen = entry.make();
        screen->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(screen, false);
        return screen;
    }

    // Scrolls past the end until the list says paging is over, with a bound
    // so a list that never ends fails instead of looping.
    void scrollUntilPageOver(const ListScreen &entry, RootViewController *list)
    {
        ui::TableView *table = entry.list(list)->tableView();
        for (int scrolls = 0; scrolls < 8 && !entry.list(list)->isPageOver(); ++scrolls) {
            const int asked = m_server->requestCount(entry.path);
            scrollPastEnd(table);
            QTRY_COMPARE(m_server->requestCount(entry.path), asked + 1);
            QTRY_VERIFY(!entry.list(list)->isLoading());
        }
        QVERIFY(entry.list(list)->isPageOver());
    }

private slots:
    // A closing header moves the content at once, as a phone set to reduce motion does.
    void initTestCase() { ui::Animation::setEnabled(false); }
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_paging = std::make_shared<PagingServer>();
        m_server = zt::FakeServices::serve();
    }
    void cleanup()
    {
        m_server.reset();
        zt::FakeServices::reset();
    }

    void shorterFirstPageAfterAPull_data()
    {
        QTest::addColumn<int>("screen");
        QTest::newRow("plan history") << 0;
        QTest::newRow("board") << 1;
        QTest::newRow("private messages") << 2;
    }
    void shorterFirstPageAfterAPull()
    {
        // Two pages on screen, then a pull-down whose page 1 holds fewer rows
        // than the table shows: closing the header must lay out the new list.
        QFETCH(int, screen);
        const ListScreen &entry = screens().at(screen);
        basescreen::Stage stage(new RootViewController);
        RootViewController *list = open(stage, entry);
        QTRY_COMPARE(entry.ids(list), range(1, 10));
        ui::TableView *table = entry.list(list)->tableView();
        scrollPastEnd(table);
        QTRY_COMPARE(entry.ids(list), range(1, 20));

        m_paging->records = 2;
        pullDown(table);
        QVERIFY(entry.list(list)->isReloading());
        QTRY_COMPARE(entry.ids(list), range(1, 2));
        QTRY_COMPARE(entry.list(list)->refreshHeader()->state(), ui::RefreshState::Normal);
        QCOMPARE(table->numberOfRowsInSection(0), 2);
        QVERIFY(table->cellForRowAtIndexPath({0, 1}));
        QVERIFY(!table->cellForRowAtIndexPath({0, 2}));
        zt::shoot(&stage.window, QStringLiteral("paged_list_shorter_%1").arg(screen));
    }

    void repeatedRecordsAreShownOnceAndEndPaging_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<int>("requests");
        // Every kind of identity: a server id, and a body record's day.
        const QList<std::pair<int, const char *>> lists{{2, "private messages"},
                                                        {3, "weight history"},
                                                        {4, "girth history"},
                                                        {5, "thread floors"},
                                                        {6, "all reviews"}};
        for (const auto &[screen, name] : lists) {
            // Pages 1-10, 6-15 and 16-25 each repeat five, then an empty page ends it.
            QTest::addRow("%s, overlapping pages", name)
                << screen << int(PagingServer::Overlapping) << range(1, 25) << 4;
            // Page 2 is page 1 again: nothing new, so no page 3.
            QTest::addRow("%s, page ignored", name) << screen << int(PagingServer::IgnoresPage) << range(1, 10) << 2;
            // Each record twice in its page (a body record at another hour of its day).
            QTest::addRow("%s, records doubled", name) << screen << int(PagingServer::Doubled) << range(1, 25) << 4;
        }
    }
    void repeatedRecordsAreShownOnceAndEndPaging()
    {
        QFETCH(int, screen);
        QFETCH(int, mode);
        QFETCH(QList<int>, shown);
        QFETCH(int, requests);
        m_paging->mode = mode;
        const ListScreen &entry = screens().at(screen);
        basescreen::Stage stage(new RootViewController);
        RootViewController *list = open(stage, entry);
        QTRY_COMPARE(entry.ids(list), range(1, 10));
        ui::TableView *table = entry.list(list)->tableView();

        scrollUntilPageOver(entry, list);
        QCOMPARE(entry.ids(list), shown);
        QCOMPARE(table->numberOfRowsInSection(0), entry.headRows + int(shown.size()));
        QCOMPARE(m_server->requestCount(entry.path), requests);

        scrollPastEnd(table);
        QCoreApplication::processEvents();
        QCOMPARE(m_server->requestCount(entry.path), requests);

        // A pull-down starts over, still without doubles.
        pullDown(table);
        QTRY_COMPARE(m_server->requestCount(entry.path), requests + 1);
        QTRY_VERIFY(!entry.list(list)->isLoading());
        QCOMPARE(entry.ids(list), range(1, 10));
        QVERIFY(!entry.list(list)->isPageOver());
    }

    void daylessBodyRecordsAreDroppedAndEndPaging_data()
    {
        QTest::addColumn<int>("screen");
        QTest::newRow("weight history") << 3;
        QTest::newRow("girth history") << 4;
    }
    void daylessBodyRecordsAreDroppedAndEndPaging()
    {
        // Every page the same: days 1-5 and five records whose day cannot be
        // read. Those have nothing to show, so page 2 adds nothing and ends it.
        QFETCH(int, screen);
        const ListScreen &entry = screens().at(screen);
        basescreen::Stage stage(new RootViewController);
        RootViewController *list = open(stage, entry, [entry](int) {
            QJsonArray items;
            for (int id = 1; id <= kPageSize; ++id) {
                QJsonObject record = entry.record(id, 0);
                if (id > 5)
                    record["Datetime"] = id % 2 ? "not a day" : "";
                items.append(record);
            }
            return items;
        });
        QTRY_COMPARE(entry.ids(list), range(1, 5));
        ui::TableView *table = entry.list(list)->tableView();
        scrollUntilPageOver(entry, list);
        QCOMPARE(entry.ids(list), range(1, 5));
        QCOMPARE(table->numberOfRowsInSection(0), 5);
        QCOMPARE(m_server->requestCount(entry.path), 2);
    }
};

ZELVARA_TEST(PagedListTest)
#include "tst_PagedList.moc"
