#include "TestRegistry.h"
#include "ListGestures.h"
#include "app/tst_BaseScreenHelpers.h"

#include "forum/BBSListViewController.h"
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

using zt::scrollPastEnd;
using zt::pullDown;

constexpr int kPageSize = 10;

// How the fake server pages a list of records with ids 1..records.
struct PagingServer
{
    enum Mode { Pages, Overlapping, IgnoresPage };
    std::atomic<int> records{25};
    std::atomic<int> mode{Pages};

    // The ids of a page: ten a page; overlapping pages start five back;
    // a server that ignores "page" sends the first page every time.
    QList<int> idsOf(int page) const
    {
        int first = (page - 1) * kPageSize + 1;
        if (mode == Overlapping && page > 1)
            first -= kPageSize / 2;
        if (mode == IgnoresPage)
            first = 1;
        QList<int> ids;
        for (int id = first; id < first + kPageSize && id <= records; ++id)
            ids << id;
        return ids;
    }
};

// A list screen as the table drives it: where its records come from and how
// they are shown.
struct ListScreen
{
    QString path;
    // Where the records sit in "Content" (empty: "Content" is the list).
    QString key;
    std::function<QJsonObject(int id)> record;
    std::function<RootViewController *()> make;
    std::function<const PagedListCore *(RootViewController *)> list;
    std::function<QList<int>(RootViewController *)> ids;
};

template <class Screen> QList<int> idsOf(RootViewController *screen)
{
    QList<int> ids;
    for (const auto &item : static_cast<Screen *>(screen)->list().dataList())
        ids << item.thisId();
    return ids;
}

template <class Screen> ListScreen listScreen(const QString &path, const QString &key,
                                             std::function<QJsonObject(int)> record)
{
    return ListScreen{path,
                      key,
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
            [](int id) {
                return QJsonObject{{"Title", QStringLiteral("计划%1").arg(id)},
                                   {"UserFitnessWay", QJsonObject{{"Id", id},
                                                                  {"StartDateTime", "2015-03-01T00:00:00"},
                                                                  {"EndDateTime", "2015-03-21T00:00:00"}}}};
            }),
        listScreen<BBSListViewController>("/api/Mobile_BBSSubject", "BBSSubjects",
                                          [](int id) {
                                              return QJsonObject{{"Id", id},
                                                                 {"Title", QStringLiteral("第%1帖").arg(id)},
                                                                 {"UserId", 2000 + id},
                                                                 {"LastDatetime", "2015-03-01T09:00:00"}};
                                          }),
        listScreen<MySixinViewController>("/api/Mobile_PrivateMessage", "PrivateMessageTopics",
                                          [](int id) {
                                              return QJsonObject{{"Id", id},
                                                                 {"FriendUserId", 3000 + id},
                                                                 {"FriendUsername", QStringLiteral("好友%1").arg(id)},
                                                                 {"Content", "你好"},
                                                                 {"Datetime", "2015-03-01T09:00:00"}};
                                          }),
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

    RootViewController *open(basescreen::Stage &stage, const ListScreen &entry)
    {
        auto paging = m_paging;
        m_server->route("GET", entry.path, [paging, entry](const zt::RecordedRequest &r) {
            QJsonArray items;
            for (int id : paging->idsOf(r.queryValue("page").toInt()))
                items.append(entry.record(id));
            return zt::Reply::json(basescreen::ok(entry.key.isEmpty() ? QJsonValue(items)
                                                                     : QJsonValue(QJsonObject{{entry.key, items}})));
        });
        RootViewController *screen = entry.make();
        screen->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(screen, false);
        return screen;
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
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<int>("requests");
        // Pages 1-10, 6-15 and 16-25 each repeat five, then an empty page ends it.
        QTest::newRow("overlapping pages") << int(PagingServer::Overlapping) << range(1, 25) << 4;
        // Page 2 is page 1 again: nothing new, so no page 3.
        QTest::newRow("page ignored") << int(PagingServer::IgnoresPage) << range(1, 10) << 2;
    }
    void repeatedRecordsAreShownOnceAndEndPaging()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, shown);
        QFETCH(int, requests);
        m_paging->mode = mode;
        const ListScreen &entry = screens().at(2);
        basescreen::Stage stage(new RootViewController);
        RootViewController *list = open(stage, entry);
        QTRY_COMPARE(entry.ids(list), range(1, 10));
        ui::TableView *table = entry.list(list)->tableView();

        // Scroll past the end until the list says paging is over, with a
        // bound so a list that never ends fails instead of looping.
        for (int scrolls = 0; scrolls < 8 && !entry.list(list)->isPageOver(); ++scrolls) {
            const int asked = m_server->requestCount(entry.path);
            scrollPastEnd(table);
            QTRY_COMPARE(m_server->requestCount(entry.path), asked + 1);
            QTRY_VERIFY(!entry.list(list)->isLoading());
        }
        QVERIFY(entry.list(list)->isPageOver());
        QCOMPARE(entry.ids(list), shown);
        QCOMPARE(table->numberOfRowsInSection(0), int(shown.size()));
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
};

ZELVARA_TEST(PagedListTest)
#include "tst_PagedList.moc"
