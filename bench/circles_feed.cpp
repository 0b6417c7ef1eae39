// The circle feed (QuanziViewController with its post cards) holding 1000
// posts of mixed text, photos, likes and reviews, as the fake server sends
// them: times the row heights of all 1000 posts computed from the model
// (target: under 50 ms), then scrolls the feed end to end offscreen and
// times each frame, layout of the new offset plus painting the window
// (target: every frame under 8.3 ms, 120 frames a second).
//
//   build/bench/bench_circles_feed [--smoke]
#include "BenchSupport.h"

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

QString postText(int n)
{
    static const QStringList texts{
        QStringLiteral("今天打卡"),
        QStringLiteral("第%1天，早餐一个鸡蛋一杯牛奶，午餐半碗米饭和青菜，晚上跑步三十分钟 @小美 #打卡#"),
        QStringLiteral("体重又掉了0.5公斤！坚持就是胜利，大家一起加油 http://example.com/a 明天继续。"
                       "说说我的方法：少吃多动，不喝饮料，早睡早起，每周称两次体重，记下来，看得见进步就有动力。"),
        QStringLiteral("Week %1: 52.3 kg, down from 58. Salad, tea and a long walk every evening."),
    };
    const QString &text = texts.at(n % texts.size());
    return text.contains(QLatin1String("%1")) ? text.arg(n) : text;
}

// Post n: 0-9 photos in turn, some likes and reviews on every third one.
QJsonObject post(int n, const QString &photoUrl)
{
    QJsonArray images, likes, reviews;
    for (int i = 0; i < (n * 7) % 10; ++i)
        images.append(QJsonObject{{"Id", i + 1}, {"SmallImage", photoUrl}, {"BigImage", photoUrl}});
    for (int i = 0; i < (n % 3 == 0 ? 6 : 0); ++i)
        likes.append(
            QJsonObject{{"Id", i + 1}, {"UserBase", QJsonObject{{"Username", QStringLiteral("粉丝%1").arg(i)}}}});
    for (int i = 0; i < (n % 3 == 0 ? 4 : 0); ++i)
        reviews.append(QJsonObject{{"Id", i + 1},
                                   {"Content", "加油哦，一起坚持！"},
                                   {"UserBase", QJsonObject{{"Username", QStringLiteral("路人%1").arg(i)}}}});
    const QJsonObject flat{{"Id", n},
                           {"UserId", 7 + n % 5},
                           {"Content", postText(n)},
                           {"Like", likes.size() + 3},
                           {"Reviews", reviews.size() + 4},
                           {"Datetime", "2015-03-03T10:00:00"},
                           {"From", 1},
                           {"UserBase", QJsonObject{{"Username", "小雨"}, {"Sex", "女"}}},
                           {"DataCount", QJsonObject{{"Level", 3}}},
                           {"NewBodyParam", QJsonObject{{"Weight", 50}, {"Shengao", 160}}},
                           {"Images", images}};
    return {{"WeiBo", flat}, {"IsLike", n % 2 == 0}, {"Likes", likes}, {"Reviews", reviews}};
}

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
                items.append(post(n, photoUrl));
        return zt::Reply::json(basescreen::ok(QJsonObject{{"WeiBos", items}}));
    });
    server->route("GET", "/photo.png", zt::Reply::text(photoPng(), 200, "image/png"));

    basescreen::Stage stage(new RootViewController);
    auto *feed = new QuanziViewController;
    stage.nav->pushViewControllerAnimated(feed, false);
    if (!bench::waitFor([feed, posts] { return feed->list().dataList().size() == posts; })) {
        std::fprintf(stderr, "the feed did not load\n");
        return 1;
    }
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
    const std::vector<double> frames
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
