// A web page by address as a hostile server sends it: 1 MB and 8 MB of text
// (paragraphs, one run with no markup at all, one long table: the costliest
// markup to lay out) and of binary bytes, all as "text/html", plain and
// gzip-encoded. For each the benchmark loads the page into a phone-sized
// web view and times every turn of the screen's event
// loop (the events that came in, then a paint) from the request to the page
// painted: the worst turn is the longest the screen stood still. Text too
// long to lay out in a moment shows in part with a note; binary is refused
// with the view's error page; what each showed is printed.
// Target (plain build): no turn over 250 ms. Exits 1 when it is missed,
// except with --smoke (1 MB only, one run each), which only walks the paths.
//
//   build/bench/bench_web_page [--smoke]
#include "BenchSupport.h"
#include "FakeServer.h"

#include "platform/ui/WebView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>

#include <cstdio>
#include <vector>

namespace {

constexpr double kStallTargetMs = 250;
constexpr qsizetype kMiB = 1024 * 1024;

enum class Body { Paragraphs, NoMarkup, Table, Binary };

const char *bodyName(Body body)
{
    switch (body) {
    case Body::Paragraphs:
        return "text, paragraphs";
    case Body::NoMarkup:
        return "text, no markup";
    case Body::Table:
        return "text, one long table";
    case Body::Binary:
        return "binary";
    }
    return "";
}

// About `size` bytes (within the view's 8 MB limit).
QByteArray makeBody(Body body, qsizetype size)
{
    const QByteArray sentence
        = QStringLiteral("每天喝八杯水，早睡早起，坚持运动。Drink eight glasses of water a day. ").toUtf8();
    QByteArray bytes;
    bytes.reserve(size);
    switch (body) {
    case Body::Paragraphs:
        for (int n = 1; bytes.size() + 4 * sentence.size() < size; ++n)
            bytes += "<p>" + QByteArray::number(n) + ". " + sentence + sentence + sentence + "</p>\n";
        break;
    case Body::NoMarkup:
        while (bytes.size() + sentence.size() < size)
            bytes += sentence;
        break;
    case Body::Table:
        bytes += "<table>";
        for (int n = 1; bytes.size() + sentence.size() + 40 < size; ++n)
            bytes += "<tr><td>" + QByteArray::number(n) + "</td><td>" + sentence + "</td></tr>";
        bytes += "</table>";
        break;
    case Body::Binary: {
        QRandomGenerator random(44);
        bytes.resize(size);
        for (char &b : bytes)
            b = char(random.bounded(256));
        break;
    }
    }
    return bytes;
}

struct Run
{
    double worstWallMs = 0;
    double worstCpuMs = 0;
    double loadMs = 0; // request to the page (or the error page) painted
    QString shown;
};

QString whatShows(const ui::WebView &web)
{
    const QString text = web.plainText();
    if (text.startsWith(QStringLiteral("网页无法打开")))
        return QStringLiteral("refused: ") + text.section('\n', 1, 1);
    if (text.endsWith(ui::WebView::partNote()))
        return QStringLiteral("in part, %1 characters").arg(text.size());
    return QStringLiteral("whole, %1 characters").arg(text.size());
}

Run loadOnce(const QUrl &url)
{
    ui::WebView web(QRectF(0, 0, 320, 568));
    web.show();
    QImage image(web.size(), QImage::Format_ARGB32_Premultiplied);
    web.render(&image); // fonts and the first paint, as a screen that is already up
    bool done = false;
    web.onLoadFinished([&done](qreal) { done = true; });
    struct Failed : ui::WebViewDelegate
    {
        bool *done;
        explicit Failed(bool *d) : done(d) { }
        void webViewDidFailLoadWithError(ui::WebView *, const QString &) override { *done = true; }
    } failed(&done);
    web.setDelegate(&failed);

    bench::Frames turns;
    QElapsedTimer clock;
    clock.start();
    turns.time([&] {
        web.loadRequest(url);
        web.render(&image);
    });
    while (!done && clock.elapsed() < 120000)
        turns.time([&] {
            QCoreApplication::processEvents();
            web.render(&image);
        });
    Run run;
    run.loadMs = double(clock.nsecsElapsed()) / 1.0e6;
    // What the page set off once shown.
    for (int i = 0; i < 5; ++i)
        turns.time([&] {
            QCoreApplication::processEvents();
            web.render(&image);
        });
    run.worstWallMs = bench::worst(turns.wall);
    run.worstCpuMs = bench::worst(turns.cpu);
    run.shown = done ? whatShows(web) : QStringLiteral("never finished");
    web.setDelegate(nullptr);
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::isSmoke(argc, argv);
    const auto home = bench::prepareProcess();
    QApplication app(argc, argv);
    zt::FakeServer server;
    if (!server.isListening())
        return 1;
    const int runs = smoke ? 1 : 5;
    const std::vector<qsizetype> sizes
        = smoke ? std::vector<qsizetype>{kMiB} : std::vector<qsizetype>{kMiB, 8 * kMiB - 64 * 1024};
    std::printf("web_page: target for the plain build: no turn of the screen's loop over %.0f ms; "
                "median and worst of %d runs\n",
                kStallTargetMs, runs);
    bool met = true;
    for (const qsizetype size : sizes) {
        for (const Body body : {Body::Paragraphs, Body::NoMarkup, Body::Table, Body::Binary}) {
            const QByteArray bytes = makeBody(body, size);
            for (const bool gzip : {false, true}) {
                const QString path = QStringLiteral("/page-%1-%2-%3").arg(size).arg(int(body)).arg(gzip);
                zt::Reply reply = zt::Reply::text(bytes, 200, "text/html");
                // As given, or gzip-encoded (the server would pack a text page by itself).
                server.route("GET", path, gzip ? reply.gzipped() : reply.encodedAs("identity"));
                std::vector<double> wall, cpu, load;
                QString shown;
                for (int i = 0; i < runs; ++i) {
                    const Run run = loadOnce(server.url(path));
                    wall.push_back(run.worstWallMs);
                    cpu.push_back(run.worstCpuMs);
                    load.push_back(run.loadMs);
                    shown = run.shown;
                }
                const bool ok = bench::worst(wall) <= kStallTargetMs;
                met = met && ok;
                std::printf("%.1f MB %s%s: worst turn median %.1f ms, worst %.1f ms (CPU median %.1f ms, worst "
                            "%.1f ms); loaded in %.0f ms; %s; target: %s\n",
                            double(bytes.size()) / double(kMiB), bodyName(body), gzip ? ", gzip" : "",
                            bench::median(wall), bench::worst(wall), bench::median(cpu), bench::worst(cpu),
                            bench::median(load), qPrintable(shown), ok ? "met" : "NOT met");
                std::fflush(stdout);
            }
        }
    }
    bench::printPeakMemory("web_page");
    return smoke || met ? 0 : 1;
}
