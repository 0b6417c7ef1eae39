// The circle feed (QuanziViewController) of 20 posts, each with one photo
// as phones take them: upright 3024 x 4032 and 4000 x 3000 JPEGs, a 4000 x
// 4000 and a 50 megapixel one, and 16-bit PNGs, served on loopback. Scrolls
// the feed end to end while the photos come, timing the screen's thread:
// every turn of the run loop while photos arrive, and every frame. Then
// visits each post and waits for its photo: every photo must show. Each
// photo's arrival is timed with its first draw: the CPU of the turn that
// puts it on screen plus that of the first frame drawing it (target: under
// 16 ms, so a photo's arrival never costs a frame). Peak memory target:
// under 300 MB.
//
// The photos are made by a child run of this program (--make-photos), so
// making them counts in neither the timings nor the peak memory.
//
//   build/bench/bench_photo_feed [--smoke]
#include "BenchSupport.h"
#include "FeedPosts.h"

#include "app/tst_BaseScreenHelpers.h"

#include "circles/QuanziTableViewCell.h"
#include "circles/QuanziViewController.h"

#include "app/server/AFAppDotNetAPIClient.h"
#include "app/server/AppConfiguration.h"
#include "app/widgets/WebImage.h"

#include "platform/net/HttpClient.h"
#include "platform/sys/Config.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PictureWorker.h"
#include "platform/ui/TableView.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>

namespace {

constexpr int kPosts = 20;
constexpr double kArrivalBudgetMs = 16;
constexpr double kPeakBudgetMb = 300;

struct PhotoKind
{
    const char *name;
    QSize size;
    bool sixteenBits;
};

// The photos the feed cycles through (smoke: small ones of each kind).
QList<PhotoKind> kinds(bool smoke)
{
    if (smoke)
        return {{"portrait.jpg", {600, 800}, false},
                {"landscape.jpg", {800, 600}, false},
                {"square.png", {500, 500}, true}};
    return {{"portrait.jpg", {3024, 4032}, false},  {"landscape.jpg", {4000, 3000}, false},
            {"square.jpg", {4000, 4000}, false},    {"fifty.jpg", {8160, 6120}, false},
            {"portrait16.png", {3024, 4032}, true}, {"landscape16.png", {4000, 3000}, true}};
}

// A photo with something of a photo's detail: a gradient and a few hundred
// soft shapes.
QImage paintPhoto(const PhotoKind &kind, quint32 seed)
{
    QImage image(kind.size, kind.sixteenBits ? QImage::Format_RGBX64 : QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, kind.size.height());
    sky.setColorAt(0, QColor(120, 170, 230));
    sky.setColorAt(1, QColor(230, 200, 150));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QRandomGenerator random(seed);
    const int side = std::min(kind.size.width(), kind.size.height());
    for (int i = 0; i < 300; ++i) {
        painter.setBrush(QColor::fromHsv(int(random.bounded(360)), 120 + int(random.bounded(100)),
                                         120 + int(random.bounded(120)), 160));
        painter.setPen(Qt::NoPen);
        const int r = side / 40 + int(random.bounded(quint32(side / 8)));
        painter.drawEllipse(
            QPoint(int(random.bounded(quint32(kind.size.width()))), int(random.bounded(quint32(kind.size.height())))),
            r, r);
    }
    return image;
}

int makePhotos(int argc, char **argv, const QString &folder, bool smoke)
{
    QGuiApplication app(argc, argv);
    QDir().mkpath(folder);
    quint32 seed = 1;
    for (const PhotoKind &kind : kinds(smoke)) {
        QImageWriter writer(QDir(folder).filePath(QLatin1String(kind.name)), kind.sixteenBits ? "png" : "jpeg");
        writer.setQuality(kind.sixteenBits ? -1 : 90);
        if (!writer.write(paintPhoto(kind, seed++)))
            return 1;
    }
    return 0;
}

// The thumbnail of the cell showing post `id`, if that cell is on screen.
ui::ImageView *thumbnailOf(ui::TableView *table, int id)
{
    for (ui::TableViewCell *cell : table->visibleCells()) {
        auto *card = qobject_cast<QuanziTableViewCell *>(cell);
        if (card && card->quanzi().thisId() == id)
            return qobject_cast<ui::ImageView *>(
                ui::View::viewWithTag(card->picView(), QuanziTableViewCell::kThumbnailTagBase));
    }
    return nullptr;
}

bool showsPhoto(ui::ImageView *thumb)
{
    // The placeholder is a named picture; a photo has no name.
    return thumb && !thumb->image().isNull() && thumb->image().name().isEmpty();
}

bool allCame()
{
    return ui::PictureWorker::jobsUnderWay() == 0 && WebImage::client()->runningCount() == 0
           && WebImage::client()->queuedCount() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::isSmoke(argc, argv);
    if (argc >= 3 && !std::strcmp(argv[1], "--make-photos"))
        return makePhotos(argc, argv, QString::fromLocal8Bit(argv[2]), smoke);

    const auto home = bench::prepareProcess();
    QApplication app(argc, argv);
    const QString folder = home->path() + QStringLiteral("/photos");
    QStringList makeArgs{QStringLiteral("--make-photos"), folder};
    if (smoke)
        makeArgs << QStringLiteral("--smoke");
    QElapsedTimer making;
    making.start();
    if (QProcess::execute(QCoreApplication::applicationFilePath(), makeArgs) != 0) {
        std::fprintf(stderr, "the photos could not be made\n");
        return 1;
    }
    const double makingMs = double(making.elapsed());

    basescreen::resetStage();
    basescreen::logIn();
    auto server = std::make_unique<zt::FakeServer>();
    sys::Config::setOverride(AppConfiguration::kApiBase, server->baseUrl().toString());
    AFAppDotNetAPIClient::resetSharedClient();

    const QList<PhotoKind> photoKinds = kinds(smoke);
    QList<QByteArray> photos;
    qint64 photoBytes = 0;
    for (const PhotoKind &kind : photoKinds) {
        QFile file(QDir(folder).filePath(QLatin1String(kind.name)));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "no photo %s\n", kind.name);
            return 1;
        }
        photos << file.readAll();
        photoBytes += photos.last().size();
    }
    const int posts = smoke ? 4 : kPosts;
    QStringList urls;
    for (int n = 1; n <= posts; ++n) {
        const int k = (n - 1) % int(photoKinds.size());
        const QString path = QStringLiteral("/photo/%1-%2").arg(n).arg(QLatin1String(photoKinds.at(k).name));
        server->route("GET", path,
                      zt::Reply::text(photos.at(k), 200, photoKinds.at(k).sixteenBits ? "image/png" : "image/jpeg"));
        urls << server->url(path).toString();
    }
    server->route("GET", "/api/Mobile_WeiBo", [urls](const zt::RecordedRequest &r) {
        QJsonArray items;
        if (r.queryValue("page") == "1") {
            for (int n = 1; n <= urls.size(); ++n) {
                QJsonObject post = bench::feedPost(n, QString());
                QJsonObject weibo = post.value("WeiBo").toObject();
                const QString url = urls.at(n - 1);
                weibo.insert("Images", QJsonArray{QJsonObject{{"Id", 1}, {"SmallImage", url}, {"BigImage", url}}});
                post.insert("WeiBo", weibo);
                items.append(post);
            }
        }
        return zt::Reply::json(basescreen::ok(QJsonObject{{"WeiBos", items}}));
    });

    basescreen::Stage stage(new RootViewController);
    QuanziViewController *feed = bench::openFeed(stage, posts);
    if (!feed)
        return 1;
    ui::TableView *table = feed->tableView();
    QImage frame(stage.window.size(), QImage::Format_ARGB32_Premultiplied);
    stage.window.render(&frame);

    // Down the feed 12 points a frame while the photos come: each frame
    // (layout and painting) and each turn of the run loop between frames,
    // then the turns until every photo came and was decoded.
    QElapsedTimer wall;
    wall.start();
    bench::Frames frames;
    bench::Frames turns;
    // Each photo's arrival: the turn that put it on screen, then the first
    // frame that draws it (one frame may draw several: each counts it whole).
    std::vector<double> arrivals;
    QSet<int> arrived;
    std::vector<double> waiting; // the turns that brought photos not yet drawn (CPU)
    const auto lastTurnBrought = [&](const bench::Frames &timed) {
        for (int n = 1; n <= posts; ++n)
            if (!arrived.contains(n) && showsPhoto(thumbnailOf(table, n))) {
                arrived.insert(n);
                waiting.push_back(timed.cpu.back());
            }
    };
    const auto drawn = [&](const bench::Frames &timed) {
        for (const double turn : waiting)
            arrivals.push_back(turn + timed.cpu.back());
        waiting.clear();
    };
    bench::Frames arrivalFrames;
    const auto drawArrivals = [&] {
        if (waiting.empty())
            return;
        arrivalFrames.time([&] { stage.window.render(&frame); });
        drawn(arrivalFrames);
    };
    qreal y = 0;
    for (int i = 0; !smoke || i < 40; ++i) {
        frames.time([&] {
            table->setContentOffset(QPointF(0, y));
            stage.window.render(&frame);
        });
        drawn(frames);
        turns.time([] { QCoreApplication::processEvents(); });
        lastTurnBrought(turns);
        const qreal end = table->maximumContentOffset().y();
        if (table->contentOffset().y() >= end)
            break;
        y = std::min(table->contentOffset().y() + 12, end);
    }
    drawArrivals();
    const bool came = bench::waitFor([&] {
        turns.time([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
        lastTurnBrought(turns);
        drawArrivals();
        return allCame();
    });
    const double allCameMs = double(wall.elapsed());

    // Each post in turn, from the top: its photo shows. A jump repaints the
    // whole screen, so these turns are timed apart.
    bench::Frames visits;
    int shown = 0;
    QList<int> missing;
    for (int n = 1; n <= posts; ++n) {
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(ui::IndexPath::indexPathForRowInSection(n - 1, 0),
                                                              ui::TableViewScrollPosition::Top, false);
        const bool ok = bench::waitFor([&] {
            visits.time([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
            lastTurnBrought(visits);
            return showsPhoto(thumbnailOf(table, n));
        });
        // Whatever this jump brought is drawn here for the first time.
        arrivalFrames.time([&] { stage.window.render(&frame); });
        drawn(arrivalFrames);
        if (ok)
            ++shown;
        else
            missing << n;
    }

    const double worstTurn = bench::worst(turns.cpu);
    const double worstArrival = bench::worst(arrivals);
    const double worstFrame = bench::worst(frames.cpu);
    const double peak = bench::peakResidentMb();
    std::printf("photo_feed: %d posts, one photo each, %lld KB of photos served (made in %.0f ms by a child run)\n",
                posts, photoBytes / 1024, makingMs);
    for (const PhotoKind &kind : photoKinds)
        std::printf("  %-16s %5d x %-5d %s\n", kind.name, kind.size.width(), kind.size.height(),
                    kind.sixteenBits ? "16-bit PNG" : "JPEG");
    std::printf("  %-44s %10s %10s %s\n", "measure", "value", "target", "");
    std::printf("  %-44s %7.2f ms %7.0f ms %s\n", "a photo's arrival with its first draw, worst", worstArrival,
                kArrivalBudgetMs, worstArrival < kArrivalBudgetMs ? "met" : "NOT met");
    std::printf("  %-44s %7.2f ms %10s (%zu photos)\n", "a photo's arrival with its first draw, median",
                bench::median(arrivals), "", arrivals.size());
    std::printf("  %-44s %7.2f ms %10s\n", "screen thread, worst turn while photos came (CPU)", worstTurn, "");
    std::printf("  %-44s %7.2f ms %10s\n", "screen thread, median turn (CPU)", bench::median(turns.cpu), "");
    std::printf("  %-44s %7.2f ms %10s\n", "scroll frame, worst (CPU)", worstFrame, "");
    std::printf("  %-44s %7.2f ms %10s\n", "visiting each post, worst turn (CPU)", bench::worst(visits.cpu), "");
    std::printf("  %-44s %7.0f ms %10s %s\n", "until every photo came and was decoded (wall)", allCameMs, "",
                came ? "" : "(gave up)");
    std::printf("  %-44s %7d/%-2d %8s %s\n", "photos shown", shown, posts, "all", shown == posts ? "met" : "NOT met");
    std::printf("  %-44s %7.1f MB %7.0f MB %s\n", "peak resident memory", peak, kPeakBudgetMb,
                peak < kPeakBudgetMb ? "met" : "NOT met");
    bench::printFrames("  scroll frames", frames, 8.3);
    if (qEnvironmentVariableIsSet("BENCH_SLOW")) {
        for (size_t i = 0; i < arrivals.size(); ++i)
            std::printf("  arrival %zu: turn and first draw %.3f ms\n", i, arrivals[i]);
        for (size_t i = 0; i < turns.size(); ++i)
            if (turns.cpu[i] >= kArrivalBudgetMs)
                std::printf("  slow turn %zu: CPU %.3f ms, wall %.3f ms, %ld page faults\n", i, turns.cpu[i],
                            turns.wall[i], turns.faults[i]);
    }
    for (int n : missing)
        std::printf("  post %d: its photo never showed\n", n);
    std::fflush(stdout);
    return shown == posts && came ? 0 : 1;
}
