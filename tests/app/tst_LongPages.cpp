// A long page on every list whose rows are as tall as their texts: the rows
// are measured only near sight and each once, the rows in sight have their
// exact heights, and the last row is reachable straight away.
#include "TestRegistry.h"
#include "tst_BaseScreenHelpers.h"
#include "../forum/ForumFixtures.h"

#include "circles/QuanziViewController.h"
#include "forum/BBSListViewController.h"
#include "forum/BBSShowViewController.h"
#include "messages/MySixinDetailViewController.h"

#include "platform/sys/Clock.h"
#include "platform/ui/TableView.h"

#include <QTest>

#include <functional>

namespace {

using namespace basescreen;

// Large enough that measuring the whole table cannot pass for measuring near sight: the test
// allows 40 measured rows out of these 1000, and also derives the expected row count from this
// number.
constexpr int kRecords = 1000;

// Cycles through three texts of very different length by n % 3, so neighbouring rows differ in
// height and one guessed height cannot fit them all. text(3) is the short one, text(4) the middle
// one reading "第4天…", text(5) the longest. n must not be negative, as the remainder is used as a
// list index.
QString text(int n)
{
    static const QStringList texts{
        QStringLiteral("今天打卡"),
        QStringLiteral("第%1天，早餐一个鸡蛋一杯牛奶，午餐半碗米饭和青菜，晚上跑步三十分钟 @小美 #打卡#"),
        QStringLiteral("体重又掉了0.5公斤！坚持就是胜利，大家一起加油，明天继续。"
                       "说说我的方法：少吃多动，不喝饮料，早睡早起，每周称两次体重，记下来，看得见进步就有动力。"),
    };
    const QString &t = texts.at(n % texts.size());
    // Only the middle text has a place for the number; QString::arg on a text without one would
    // print a warning for each such row.
    return t.contains(QLatin1String("%1")) ? t.arg(n) : t;
}

// Zero to three images by n % 4, against three texts by n % 3, so the mix of text and images
// repeats only after twelve posts. post(7) has the middle text and three images.
QJsonObject post(int n)
{
    QJsonArray images;
    for (int i = 0; i < n % 4; ++i)
        images.append(QJsonObject{{"Id", i + 1}, {"SmallImage", ""}, {"BigImage", ""}});
    return {{"WeiBo", QJsonObject{{"Id", n},
                                  {"UserId", 7},
                                  {"Content", text(n)},
                                  {"Datetime", "2015-03-03T10:00:00"},
                                  {"UserBase", QJsonObject{{"Username", "小雨"}}},
                                  {"Images", images}}}};
}

QJsonObject subject(int n)
{
    // Title and content are neighbours in the text cycle: subject(1) has the middle text as title
    // and the longest as content. UserId and UserBase are computed from the same expression and
    // must stay equal.
    return {{"Id", n},
            {"BBSCategoryId", 3},
            {"Title", text(n)},
            {"Content", text(n + 1)},
            {"UserId", 2000 + n % 7},
            {"Datetime", "2015-03-01T08:00:00"},
            {"Images", forumfx::photos(n % 3)},
            {"UserBase", forumfx::user(2000 + n % 7, "小鹿")}};
}

// A list screen: where its page comes from, the page's content for n
// records, the screen, and how many rows n records make.
struct LongList
{
    QString path;
    // Called with kRecords for the first page and with 0 for the others, so it has to give a valid
    // page with an empty list for 0.
    std::function<QJsonValue(int records)> content;
    std::function<ui::ViewController *()> make;
    // Rows the table shows beyond one per record. The forum thread has 1, so its 1000 floors make
    // 1001 expected rows.
    int extraRows = 0;
    // The conversation opens at its newest message, the bottom.
    bool opensAtEnd = false;
};

// The key is used three times: as the name of the test's data row, to look the list up again in
// the test, and as the screen's title.
const QMap<QString, LongList> &lists()
{
    static const QMap<QString, LongList> all{
        {"circle feed",
         {"/api/Mobile_WeiBo",
          [](int n) {
              QJsonArray items;
              for (int i = 1; i <= n; ++i)
                  items.append(post(i));
              return QJsonObject{{"WeiBos", items}};
          },
          [] { return new QuanziViewController; }}},
        {"forum thread",
         {"/api/Mobile_BBSSubject",
          [](int n) {
              QJsonArray floors;
              // Each floor carries a review two steps further on in the text cycle, so the two
              // texts differ in length: floor 3 has the short text and its review, text(5), the
              // longest.
              for (int i = 1; i <= n; ++i)
                  floors.append(forumfx::floor(i, 2000 + i % 50, text(i), i % 3,
                                               {forumfx::review(i * 10, 3000, "小美", text(i + 2))}, i % 5 == 0));
              return forumfx::thread(floors);
          },
          [] {
              auto *screen = new BBSShowViewController;
              screen->setBbsSubjectId(500);
              return screen;
          },
          1}},
        {"forum board",
         {"/api/Mobile_BBSSubject",
          [](int n) {
              QJsonArray items;
              for (int i = 1; i <= n; ++i)
                  items.append(subject(i));
              return QJsonObject{{"BBSSubjects", items}};
          },
          [] { return new BBSListViewController; }}},
        {"private conversation",
         {"/api/Mobile_PrivateMessage",
          [](int n) {
              QJsonArray items;
              // Ids run down from n to 1, the reverse of the other lists. Two messages in three
              // come from 10087, the friend set on the screen below, and the third from 1024, so
              // both senders' rows occur.
              for (int i = n; i > 0; --i)
                  items.append(QJsonObject{{"Id", i},
                                           {"Content", text(i)},
                                           {"SendUserId", i % 3 ? 10087 : 1024},
                                           {"Datetime", "2015-03-03T08:00:00"}});
              return QJsonObject{{"PrivateMessagePosts", items}};
          },
          [] {
              auto *screen = new MySixinDetailViewController;
              screen->setPrivateMessageTopicId(7001);
              screen->setFriendUserId(10087);
              return screen;
          },
          0, true}},
    };
    return all;
}

// Finds the list among the tables a screen may hold by its row count in section 0; on a tie the
// first one found stays. Gives null while no table is visible, which the caller's polling relies
// on.
ui::TableView *biggestTable(ui::ViewController *screen)
{
    ui::TableView *best = nullptr;
    for (ui::TableView *table : screen->view()->findChildren<ui::TableView *>())
        if (table->isVisible() && (!best || table->numberOfRowsInSection(0) > best->numberOfRowsInSection(0)))
            best = table;
    return best;
}

// The rows in sight are as tall as the screen says, one after the other.
void checkRowsInSightExact(ui::TableView *table)
{
    const QList<ui::IndexPath> paths = table->indexPathsForVisibleRows();
    // With no rows in sight the loop below would check nothing and pass.
    QVERIFY(!paths.isEmpty());
    for (const ui::IndexPath &path : paths) {
        const QRectF rect = table->rectForRowAtIndexPath(path);
        // The height the table laid out is compared with a fresh answer from the delegate, so an
        // estimate left in place for a visible row shows up here.
        QCOMPARE(rect.height(), table->delegate()->tableViewHeightForRowAtIndexPath(table, path));
        if (path.row + 1 < table->numberOfRowsInSection(path.section))
            QCOMPARE(table->rectForRowAtIndexPath({path.section, path.row + 1}).top(), rect.bottom());
    }
}

} // namespace

class LongPagesTest : public QObject
{
    Q_OBJECT
private:
    // Made anew in init and dropped in cleanup, so a route set for one list does not answer for
    // the next.
    std::unique_ptr<zt::FakeServer> m_server;

private slots:
    void init()
    {
        resetStage();
        logIn();
        // The clock is global state: it is pinned close to the fixtures' dates so that a run does
        // not depend on the day, and cleanup has to release it for other tests.
        sys::Clock::setNow(QDateTime(QDate(2015, 3, 3), QTime(9, 0)));
        m_server = zt::FakeServices::serve();
    }
    void cleanup()
    {
        m_server.reset();
        sys::Clock::reset();
    }

    void rowsAreMeasuredNearSightAndOnce_data()
    {
        QTest::addColumn<QString>("list");
        for (const QString &name : lists().keys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void rowsAreMeasuredNearSightAndOnce()
    {
        QFETCH(QString, list);
        // value() returns a copy; binding it to a const reference keeps that copy alive to the end
        // of the function.
        const LongList &l = lists().value(list);
        const QJsonObject page1 = ok(l.content(kRecords));
        const QJsonObject empty = ok(l.content(0));
        // Only page 1 has records. Any further page is empty, so a list that loads more near its
        // end still has exactly the expected rows. The pages are captured by value because the
        // handler runs later, when requests arrive.
        m_server->route("GET", l.path, [page1, empty](const zt::RecordedRequest &r) {
            return zt::Reply::json(r.queryValue("page") == "1" ? page1 : empty);
        });
        Stage stage(new RootViewController);
        ui::ViewController *screen = l.make();
        screen->setTitle(list);
        stage.nav->pushViewControllerAnimated(screen, false);
        const int rows = kRecords + l.extraRows;
        ui::TableView *table = nullptr;
        // The table is looked up again on each poll, since it may appear only once the reply is
        // in. The assignment comes first, so the null check guards the calls after it.
        QTRY_VERIFY((table = biggestTable(screen)) && table->numberOfRowsInSection(0) == rows
                    && !table->visibleCells().isEmpty());
        // Lets work already queued run before counting, so that late measuring is counted too.
        QCoreApplication::processEvents();

        // Only the rows near sight were measured, and they exactly.
        QVERIFY2(table->measuredRowCount() <= 40, qPrintable(QString::number(table->measuredRowCount())));
        checkRowsInSightExact(table);
        if (l.opensAtEnd) {
            QCOMPARE(table->indexPathsForVisibleRows().last().row, rows - 1);
            QCOMPARE(table->contentOffset().y(), table->maximumContentOffset().y());
        }

        // Straight to the end: the last row shows whole, at the bottom.
        table->setContentOffset(table->maximumContentOffset());
        // Both values are read after the jump: if measuring the last rows changed the content's
        // height, the offset must have followed the new end.
        QCOMPARE(table->contentOffset().y(), table->maximumContentOffset().y());
        // From content to screen coordinates: a row at 50000 with the offset at 49500 is 500 below
        // the table's top.
        const QRectF last = table->rectForRowAtIndexPath({0, rows - 1}).translated(0, -table->contentOffset().y());
        QVERIFY(table->cellForRowAtIndexPath({0, rows - 1}));
        QVERIFY(last.top() >= 0);
        QVERIFY2(last.bottom() <= table->bounds().height() - table->contentInset().bottom,
                 qPrintable(QString::number(last.bottom())));
        checkRowsInSightExact(table);

        // Back to the top a screen at a time: every row is measured, once.
        const qreal step = table->bounds().height() * 0.9;
        // Steps of nine tenths of the height overlap, so no row is jumped over. The max stops the
        // last step exactly at the top, which ends the loop: with a minimum of 0, an offset of 300
        // and a step of 450 it gives 0, not -150.
        while (table->contentOffset().y() > table->minimumContentOffset().y())
            table->setContentOffset(
                QPointF(0, std::max(table->minimumContentOffset().y(), table->contentOffset().y() - step)));
        QCOMPARE(table->measuredRowCount(), rows);
        checkRowsInSightExact(table);
    }
};

ZELVARA_TEST(LongPagesTest)
#include "tst_LongPages.moc"
