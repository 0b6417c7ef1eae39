// A page of 10,000 records on the lists whose rows are as tall as their
// texts: the circle feed, a forum thread and a private conversation. For
// each, the fake server answers page 1 with all of them (later pages empty)
// and the benchmark times
//   - first rows: from the server handing out the reply to the screen's
//     first rows painted (HTTP on loopback included), and
//   - the worst stall: the longest the event loop stays blocked while the
//     whole list is scrolled, a screen at a time, to its far end and past
//     it (the pull that asks for the next page, and that page's answer).
// Targets (plain build): first rows within 300 ms, no stall over 50 ms.
// Exits 1 when a target is missed, except with --smoke (60 records), which
// only walks the code paths. --all-heights turns the tables' estimated row
// heights off, so that every height is asked on each reload: the figures
// to compare with.
//
//   build/bench/bench_long_pages [--smoke] [--all-heights]
#include "BenchSupport.h"
#include "FeedPosts.h"
#include "../tests/forum/ForumFixtures.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/QuanziViewController.h"
#include "forum/BBSShowViewController.h"
#include "messages/MySixinDetailViewController.h"

#include "app/server/AFAppDotNetAPIClient.h"
#include "app/server/AppConfiguration.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Config.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>

#include <atomic>
#include <cstring>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRecords = 10000;
constexpr int kSmokeRecords = 60;
constexpr double kFirstRowsTargetMs = 300;
constexpr double kStallTargetMs = 50;

// ---- The pages ------------------------------------------------------------------

QByteArray feedPage(int count)
{
    QJsonArray items;
    for (int n = 1; n <= count; ++n)
        items.append(bench::feedPost(n, QString()));
    return QJsonDocument(basescreen::ok(QJsonObject{{"WeiBos", items}})).toJson(QJsonDocument::Compact);
}

QByteArray threadPage(int count)
{
    QJsonArray floors;
    for (int n = 1; n <= count; ++n) {
        const QJsonArray reviews{forumfx::review(n * 10, 3000 + n % 7, "小美", "加油，一起坚持"),
                                 forumfx::review(n * 10 + 1, 1024, "我", "谢谢鼓励，明天继续打卡")};
        floors.append(
            forumfx::floor(n, 2000 + n % 50, bench::postText(n), n % 3 == 0 ? 1 + n % 9 : 0, reviews, n % 5 == 0));
    }
    return QJsonDocument(basescreen::ok(forumfx::thread(floors))).toJson(QJsonDocument::Compact);
}

// Newest first, as the server sends them; every third is the user's own.
QByteArray conversationPage(int count)
{
    QJsonArray items;
    for (int n = count; n > 0; --n)
        items.append(QJsonObject{{"Id", n},
                                 {"Content", bench::postText(n)},
                                 {"SendUserId", n % 3 ? 10087 : 1024},
                                 {"Datetime", "2015-03-03T08:00:00"}});
    return QJsonDocument(basescreen::ok(QJsonObject{{"PrivateMessagePosts", items}})).toJson(QJsonDocument::Compact);
}

// ---- Timing ---------------------------------------------------------------------

// Serves one long page 1 (and empty later pages) and notes when it handed
// page 1 out.
struct Server
{
    zt::FakeServer fake;
    QElapsedTimer clock;
    std::atomic<qint64> servedAtNs{-1};

    Server() { clock.start(); }

    void serve(const QString &path, const QByteArray &page1, const QByteArray &empty)
    {
        fake.route("GET", path, [this, page1, empty](const zt::RecordedRequest &r) {
            if (r.queryValue("page") != "1")
                return zt::Reply::jsonText(empty);
            servedAtNs = clock.nsecsElapsed();
            return zt::Reply::jsonText(page1);
        });
    }
};

struct Result
{
    const char *name;
    int records = 0;
    double firstRowsMs = -1;
    double worstStallMs = -1;
    double worstStallCpuMs = -1; // the worst turn in this thread's CPU time
    int frames = 0;
    bool scrolledToEnd = false;
};

// One turn of the loop as the screen lives it: the frame's own work, then
// every event that came in meanwhile; its length is how long nothing else
// could be drawn.
void turn(bench::Frames &turns, QWidget *window, QImage &image, const std::function<void()> &frame = {})
{
    turns.time([&] {
        if (frame)
            frame();
        window->render(&image);
        QCoreApplication::processEvents();
    });
}

// Scrolls `table` a screen at a time towards its end (down, or up when
// `upwards`) and past it by `pull` points, then lets the next page come and
// go; returns the turns. Each step goes on from where the table stands, as
// a finger would from what it sees.
bench::Frames scrollThrough(ui::TableView *table, QWidget *window, bool upwards, qreal pull,
                            const std::function<bool()> &settled, bool &reachedEnd)
{
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    bench::Frames turns;
    const qreal step = table->bounds().height() * 0.9;
    reachedEnd = false;
    for (int i = 0; i < 1000000; ++i) {
        const qreal y = table->contentOffset().y();
        const qreal end = upwards ? table->minimumContentOffset().y() : table->maximumContentOffset().y();
        const qreal next = upwards ? std::max(end, y - step) : std::min(end, y + step);
        if (next == y) {
            reachedEnd = true;
            break;
        }
        turn(turns, window, image, [table, next] { table->setContentOffset(QPointF(0, next)); });
    }
    if (!reachedEnd)
        return turns;
    // Past the end and back, as a drag that asks for the next page.
    const qreal end = table->contentOffset().y();
    turn(turns, window, image,
         [table, end, upwards, pull] { table->setContentOffset(QPointF(0, end + (upwards ? -pull : pull))); });
    turn(turns, window, image, [table, end] { table->setContentOffset(QPointF(0, end)); });
    QElapsedTimer waited;
    waited.start();
    while (!settled() && waited.elapsed() < 20000)
        turn(turns, window, image);
    // A few more turns: whatever the answer set off.
    for (int i = 0; i < 5; ++i)
        turn(turns, window, image);
    return turns;
}

// From page 1 handed out to the first rows painted, the screen's turns
// taken one by one.
double firstRows(Server &server, QWidget *window, const std::function<bool()> &shown)
{
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer waited;
    waited.start();
    while (!shown() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!shown() || server.servedAtNs < 0)
        return -1;
    window->render(&image);
    return (server.clock.nsecsElapsed() - server.servedAtNs) / 1.0e6;
}

void connectTo(Server &server)
{
    sys::Config::setOverride(AppConfiguration::kApiBase, server.fake.baseUrl().toString());
    AFAppDotNetAPIClient::resetSharedClient();
}

// The screen's first rows are up: its table holds the page and shows cells.
// Set by --all-heights.
bool g_allHeights = false;

// The screen's table as the screen made it, or asking every height.
void prepare(ui::TableView *table)
{
    if (g_allHeights && table)
        table->setEstimatedRowHeight(0);
}

bool showsRows(ui::TableView *table, int rows)
{
    return table && table->numberOfSections() > 0 && table->numberOfRowsInSection(0) >= rows
           && !table->visibleCells().isEmpty();
}

// How one list is served and walked.
template <class Screen> struct Walk
{
    const char *name;
    QString path;
    QByteArray page;
    QByteArray emptyPage;
    std::function<Screen *()> make;
    std::function<bool(Screen *)> shown;   // its first rows are up
    std::function<bool(Screen *)> settled; // no page on its way
    bool upwards = false;                  // walked towards its top
    qreal pull = PagedListCore::kLoadMoreDistance + 10;
};

template <class Screen> Result measure(int records, const Walk<Screen> &walk)
{
    Result result{walk.name, records};
    Server server;
    server.serve(walk.path, walk.page, walk.emptyPage);
    connectTo(server);
    basescreen::Stage stage(new RootViewController);
    QImage warm(stage.window.size(), QImage::Format_ARGB32_Premultiplied);
    stage.window.render(&warm); // fonts and glyph caches: the app already running
    Screen *screen = walk.make();
    stage.nav->pushViewControllerAnimated(screen, false);
    prepare(screen->tableView());
    result.firstRowsMs = firstRows(server, &stage.window, [&walk, screen] { return walk.shown(screen); });
    if (result.firstRowsMs < 0)
        return result;
    const auto turns = scrollThrough(
        screen->tableView(), &stage.window, walk.upwards, walk.pull, [&walk, screen] { return walk.settled(screen); },
        result.scrolledToEnd);
    result.worstStallMs = bench::worst(turns.wall);
    result.worstStallCpuMs = bench::worst(turns.cpu);
    result.frames = int(turns.size());
    return result;
}

Result feed(int records)
{
    Walk<QuanziViewController> walk{
        "circle feed",
        "/api/Mobile_WeiBo",
        feedPage(records),
        QJsonDocument(basescreen::ok(QJsonObject{{"WeiBos", QJsonArray()}})).toJson(),
        [] { return new QuanziViewController; },
        [records](QuanziViewController *s) { return showsRows(s->tableView(), records); },
        [](QuanziViewController *s) { return !s->list().isLoading(); },
    };
    return measure(records, walk);
}

Result thread(int records)
{
    Walk<BBSShowViewController> walk{
        "forum thread",
        "/api/Mobile_BBSSubject",
        threadPage(records),
        QJsonDocument(basescreen::ok(forumfx::thread(QJsonArray()))).toJson(),
        [] {
            auto *screen = new BBSShowViewController;
            screen->setBbsSubjectId(500);
            return screen;
        },
        [records](BBSShowViewController *s) { return showsRows(s->tableView(), records + 1); },
        [](BBSShowViewController *s) { return !s->list().isLoading(); },
    };
    return measure(records, walk);
}

Result conversation(int records)
{
    Walk<MySixinDetailViewController> walk{
        "private conversation",
        "/api/Mobile_PrivateMessage",
        conversationPage(records),
        QJsonDocument(basescreen::ok(QJsonObject{{"PrivateMessagePosts", QJsonArray()}})).toJson(),
        [] {
            auto *screen = new MySixinDetailViewController;
            screen->setPrivateMessageTopicId(7001);
            screen->setFriendUserId(10087);
            screen->setTitle(QStringLiteral("小雨"));
            return screen;
        },
        // Opened at the newest message, the bottom.
        [records](MySixinDetailViewController *s) {
            ui::TableView *table = s->tableView();
            return showsRows(table, records) && table->indexPathsForVisibleRows().last().row == records - 1;
        },
        [](MySixinDetailViewController *s) { return !s->isLoading(); },
        // Up to the oldest, and the pull past the top that asks for older ones.
        true,
        MySixinDetailViewController::kPullDistance + 10,
    };
    return measure(records, walk);
}

bool report(const Result &r, bool smoke)
{
    const bool firstMet = r.firstRowsMs >= 0 && r.firstRowsMs <= kFirstRowsTargetMs;
    const bool stallMet = r.worstStallMs >= 0 && r.worstStallMs <= kStallTargetMs && r.scrolledToEnd;
    std::printf("%s, %d records:\n", r.name, r.records);
    if (r.firstRowsMs < 0) {
        std::printf("  the first rows never showed\n");
        return false;
    }
    std::printf("  first rows painted %.1f ms after the reply left the server; target <= %.0f ms: %s\n", r.firstRowsMs,
                kFirstRowsTargetMs, firstMet ? "met" : "NOT met");
    std::printf("  scrolled %s in %d turns%s; worst stall %.1f ms (worst in this thread's CPU %.1f ms); "
                "target <= %.0f ms: %s\n",
                r.scrolledToEnd ? "to the end and past it" : "part of the way", r.frames, smoke ? " (smoke)" : "",
                r.worstStallMs, r.worstStallCpuMs, kStallTargetMs, stallMet ? "met" : "NOT met");
    std::fflush(stdout);
    return smoke || (firstMet && stallMet);
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::isSmoke(argc, argv);
    for (int i = 1; i < argc; ++i)
        g_allHeights = g_allHeights || !std::strcmp(argv[i], "--all-heights");
    const auto home = bench::prepareProcess();
    QApplication app(argc, argv);
    basescreen::resetStage();
    basescreen::logIn();
    sys::Clock::setNow(QDateTime(QDate(2015, 3, 3), QTime(9, 0)));
    const int records = smoke ? kSmokeRecords : kRecords;
    std::printf("long_pages: targets for the plain build: first rows <= %.0f ms, worst stall <= %.0f ms%s\n",
                kFirstRowsTargetMs, kStallTargetMs, g_allHeights ? " (every row height asked: --all-heights)" : "");
    bool met = true;
    met = report(feed(records), smoke) && met;
    met = report(thread(records), smoke) && met;
    met = report(conversation(records), smoke) && met;
    bench::printPeakMemory("long_pages");
    return met ? 0 : 1;
}
