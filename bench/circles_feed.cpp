// The circle feed (QuanziViewController with its post cards) holding 1000
// posts of mixed text, photos, likes and reviews, as the fake server sends
// them: times the row heights of all 1000 posts computed from the model
// (target: under 50 ms), then scrolls the feed end to end offscreen and
// times each frame, layout of the new offset plus painting the window
// (target: every frame under 8.3 ms, 120 frames a second).
//
//   build/bench/bench_circles_feed [--smoke]
#include "BenchSupport.h"
#include "FeedPosts.h"

#include "app/tst_BaseScreenHelpers.h"

#include "circles/QuanziTableViewCell.h"
#include "circles/QuanziViewController.h"

#include "app/server/AFAppDotNetAPIClient.h"
#include "app/server/AppConfiguration.h"

#include "platform/sys/Config.h"
#include "platform/ui/TableView.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>

#include <limits>

namespace {

constexpr int kPosts = 1000;
constexpr double kFrameBudgetMs = 8.3;
constexpr double kHeightBudgetMs = 50;

QByteArray photoPng()
{
    QImage photo(160, 160, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    return png;
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::isSmoke(argc, argv);
    const auto home = bench::prepareProcess();
    QApplication app(argc, argv);
    basescreen::resetStage();
    basescreen::logIn();

    auto server = std::make_unique<zt::FakeServer>();
    sys::Config::setOverride(AppConfiguration::kApiBase, server->baseUrl().toString());
    AFAppDotNetAPIClient::resetSharedClient();
    const int posts = smoke ? 20 : kPosts;
    const QString photoUrl = server->url("/photo.png").toString();
    server->route("GET", "/api/Mobile_WeiBo", [posts, photoUrl](const zt::RecordedRequest &r) {
        QJsonArray items;
        if (r.queryValue("page") == "1")
            for (int n = 1; n <= posts; ++n)
                items.append(bench::feedPost(n, photoUrl));
        return zt::Reply::json(basescreen::ok(QJsonObject{{"WeiBos", items}}));
    });
    server->route("GET", "/photo.png", zt::Reply::text(photoPng(), 200, "image/png"));

    basescreen::Stage stage(new RootViewController);
    QuanziViewController *feed = bench::openFeed(stage, posts);
    if (!feed)
        return 1;
    const QList<Quanzi> &list = feed->list().dataList();

    // The heights as the table asks for them on a reload: every post, from
    // the model alone. The first pass measures every text afresh.
    std::vector<double> heightPasses;
    qreal total = 0;
    for (int pass = 0; pass < (smoke ? 1 : 5); ++pass) {
        QElapsedTimer timer;
        timer.start();
        total = 0;
        for (const Quanzi &p : list)
            total += QuanziTableViewCell::heightForCellWithPost(p);
        heightPasses.push_back(timer.nsecsElapsed() / 1.0e6);
    }

    ui::TableView *table = feed->tableView();
    // Between frames the run loop decodes the photos that arrived.
    const bench::Frames frames
        = bench::scrollFrames(table, &stage.window, 0, std::numeric_limits<qreal>::max(), 0, true);
    const qreal end = table->contentOffset().y();

    std::printf("circles_feed: %d posts, %.0f points of rows (sum of heights %.0f), %zu frames\n", posts, end, total,
                frames.size());
    std::printf("  heights of %d posts: first pass %.3f ms, later passes median %.3f ms; target under %.0f ms: %s\n",
                posts, heightPasses.front(), bench::median(heightPasses), kHeightBudgetMs,
                heightPasses.front() < kHeightBudgetMs ? "met" : "NOT met");
    bench::printFrames("  scroll frames", frames, kFrameBudgetMs);
    bench::printPeakMemory("circles_feed");
    return 0;
}
