// Web pages as a hostile server or content sends them, each loaded into a
// phone-sized web view while every turn of the screen's event loop is timed
// (the events that came in, then a paint) from the request to the page
// painted: the worst turn is the longest the screen stood still.
//  - By address, 1 MB and 8 MB of text (paragraphs, one run with no markup at
//    all, one long table) and of binary bytes, as "text/html", plain and
//    gzip-encoded.
//  - Nested tables of 16, 22 and 30 levels, and 200 tables of 10 levels each,
//    as text and by address, each with a second page loading in another view
//    at the same time (its load time says whether it waited).
//  - 200 and 1,000 pictures on a 100 KB page by address, the pictures served
//    by the same local server, and 100,000 picture tags to distinct addresses.
//  - Markup Qt's parser reads as costly (see runMarkupCases), with the time
//    until shown, the peak memory and how long a left page's work goes on.
// Text too long to lay out in a moment shows in part with a note; binary is
// refused with the view's error page; what each showed is printed.
// Target (plain build): no turn over 250 ms. Exits 1 when it is missed,
// except with --smoke (1 MB only, one run each), which only walks the paths.
//
//   build/bench/bench_web_page [--smoke]
#include "BenchSupport.h"
#include "FakeServer.h"
#include "Pngs.h"

#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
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
    double loadMs = 0;   // request to the page (or the error page) painted
    double secondMs = 0; // the second view's page, when there is one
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

// Hears a view's load end, finished or failed, and when.
struct Ending : ui::WebViewDelegate
{
    QElapsedTimer *clock = nullptr;
    double atMs = -1;
    bool done() const { return atMs >= 0; }
    void end()
    {
        if (!done())
            atMs = double(clock->nsecsElapsed()) / 1.0e6;
    }
    void webViewDidFinishLoad(ui::WebView *) override { end(); }
    void webViewDidFailLoadWithError(ui::WebView *, const QString &) override { end(); }
};

// Loads a page into a view through `start`, and `second` by address into
// another view at the same time when it is valid.
Run loadOnce(const std::function<void(ui::WebView &)> &start, const QUrl &second = QUrl())
{
    ui::WebView web(QRectF(0, 0, 320, 568));
    web.show();
    ui::WebView other(QRectF(0, 0, 320, 568));
    QImage image(web.size(), QImage::Format_ARGB32_Premultiplied);
    web.render(&image); // fonts and the first paint, as a screen that is already up
    QElapsedTimer clock;
    Ending first;
    Ending next;
    first.clock = next.clock = &clock;
    web.setDelegate(&first);
    other.setDelegate(&next);

    bench::Frames turns;
    clock.start();
    turns.time([&] {
        start(web);
        if (second.isValid())
            other.loadRequest(second);
        web.render(&image);
    });
    const auto allDone = [&] { return first.done() && (!second.isValid() || next.done()); };
    while (!allDone() && clock.elapsed() < 120000)
        turns.time([&] {
            QCoreApplication::processEvents();
            web.render(&image);
        });
    Run run;
    run.loadMs = first.done() ? first.atMs : double(clock.nsecsElapsed()) / 1.0e6;
    run.secondMs = next.atMs;
    // What the page set off once shown.
    for (int i = 0; i < 5; ++i)
        turns.time([&] {
            QCoreApplication::processEvents();
            web.render(&image);
        });
    // With BENCH_SLOW set, every turn over a fifth of the target, and when.
    if (qEnvironmentVariableIsSet("BENCH_SLOW"))
        for (size_t i = 0; i < turns.size(); ++i)
            if (turns.wall[i] > kStallTargetMs / 5 || turns.cpu[i] > kStallTargetMs / 5)
                std::printf("  slow turn %zu of %zu: wall %.1f ms, CPU %.1f ms, %ld preemptions\n", i, turns.size(),
                            turns.wall[i], turns.cpu[i], turns.preempted[i]);
    run.worstWallMs = bench::worst(turns.wall);
    run.worstCpuMs = bench::worst(turns.cpu);
    run.shown = first.done() ? whatShows(web) : QStringLiteral("never finished");
    web.setDelegate(nullptr);
    other.setDelegate(nullptr);
    return run;
}

const QByteArray kSentence = QStringLiteral("每天喝八杯水，早睡早起，坚持运动。").toUtf8();

// Tables nested `levels` deep, each level a cell of text beside the next.
QByteArray nestedTables(int levels)
{
    QByteArray page;
    for (int level = 1; level <= levels; ++level)
        page += "<table border=\"1\"><tr><td>" + QByteArray::number(level) + ". " + kSentence + "</td><td>";
    page += kSentence;
    for (int level = 0; level < levels; ++level)
        page += "</td></tr></table>";
    return page;
}

// `count` pictures on a page of about `size` bytes, each at an address of
// its own on `server`.
QByteArray picturePage(zt::FakeServer &server, int count, qsizetype size, bool routed)
{
    static const QByteArray png = zt::pngBytes(64, 48, Qt::darkGreen);
    QByteArray page;
    const qsizetype text = std::max<qsizetype>(0, size / count - 60);
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("/pic/%1-%2.png").arg(count).arg(i);
        if (routed)
            server.route("GET", path, zt::Reply::text(png, 200, "image/png"));
        QByteArray words;
        while (words.size() < text)
            words += kSentence;
        page += "<p>" + words + "</p><img src=\"" + path.toUtf8() + "\">";
    }
    return page;
}

struct Case
{
    QString name;
    std::function<void(ui::WebView &)> start;
    QUrl second;
};

// ---- Markup Qt's parser reads as costly ---------------------------------------
// Tables nested 25 levels in each spelling Qt's parser reads as a table
// (white space after '<', an entity or quotes in the name, a tag whose
// attributes end it at a later '>', a closing tag the parser does not take,
// a cell with no row above it after a caption), 200 paragraphs of 100,000 px
// margins and 10,000 nested <font>, as text and by address. Each with the
// screen's worst turn, the time until shown or refused, the peak memory of
// its runs and how long its page's work goes on once the view is left at
// once. Targets: no turn over 250 ms, shown or refused within 5 s, a left
// page's work over within a second.

constexpr double kShownTargetMs = 5000;
constexpr double kLeftTargetMs = 1000;

// The resident memory's peak since the last reset (Linux), in MB.
void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return bench::peakResidentMb();
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return bench::peakResidentMb();
}

// How long a page's work goes on after its view, loading it, is gone.
double leftPageEndsMs(const std::function<void(ui::WebView &)> &start)
{
    auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 568));
    start(*web);
    // By address the page is first fetched: it is left once its work began.
    bench::waitFor([] { return ui::WebPageLoader::pagesUnderWay() > 0; }, 5000);
    QElapsedTimer clock;
    clock.start();
    web.reset();
    bench::waitFor([] { return ui::WebPageLoader::pagesUnderWay() == 0; }, 60000);
    return double(clock.nsecsElapsed()) / 1.0e6;
}

QString markupSentence(int level)
{
    return QStringLiteral("第%1层，每天喝八杯水。").arg(level);
}

// 25 levels of tables opened as `open` gives them ("%1" the level's text).
QString spelledTables(const QString &open, const QString &close = QStringLiteral("</td></tr></table>"))
{
    QString page;
    for (int level = 1; level <= 25; ++level)
        page += open + QStringLiteral("<tr><td>%1</td><td>").arg(markupSentence(level));
    return page + close.repeated(25);
}

QString captionPage(const QString &part)
{
    QString page = QStringLiteral("<table><tr><td>0</td></tr>") + part;
    for (int level = 1; level <= 25; ++level)
        page += QStringLiteral("<caption>%1<td>").arg(markupSentence(level));
    return page;
}

bool runMarkupCases(zt::FakeServer &server, int runs, const QString &only)
{
    std::vector<std::pair<QString, QString>> pages;
    for (const auto &[name, open] :
         std::vector<std::pair<const char *, QString>>{{"< table>", QStringLiteral("< table>")},
                                                       {"<\\ntable>", QStringLiteral("<\ntable>")},
                                                       {"<\\ttable>", QStringLiteral("<\ttable>")},
                                                       {"<U+00A0table>", QStringLiteral("<\u00a0table>")},
                                                       {"<U+3000table>", QStringLiteral("<\u3000table>")},
                                                       {"<&#116;able>", QStringLiteral("<&#116;able>")},
                                                       {"<\"table\">", QStringLiteral("<\"table\">")},
                                                       {"<b =\">\"<table>", QStringLiteral("<b =\">\"<table>")}})
        pages.emplace_back(QStringLiteral("25 levels of %1").arg(QLatin1String(name)), spelledTables(open));
    pages.emplace_back(QStringLiteral("25 levels closed by </table/x>"),
                       spelledTables(QStringLiteral("<table>"), QStringLiteral("</td></tr></table/x>")));
    for (const char *part : {"", "<tbody>", "<thead>", "<tfoot>"})
        pages.emplace_back(QStringLiteral("caption page%1%2").arg(*part ? " after " : "", QLatin1String(part)),
                           captionPage(QLatin1String(part)));
    QString margins;
    for (int n = 1; n <= 200; ++n)
        margins += QStringLiteral("<p style=\"margin:100000px\">%1</p>").arg(markupSentence(n));
    pages.emplace_back(QStringLiteral("200 paragraphs of 100,000 px margins"), margins);
    pages.emplace_back(QStringLiteral("10,000 nested <font>"),
                       QStringLiteral("<font color=\"red\">字").repeated(10000));

    bool met = true;
    for (size_t i = 0; i < pages.size(); ++i) {
        const auto &[name, page] = pages[i];
        const QString path = QStringLiteral("/markup-%1").arg(i);
        server.html("GET", path, page.toUtf8());
        const QUrl url = server.url(path);
        for (const bool byAddress : {false, true}) {
            const QString title = QStringLiteral("%1 (%2 KB) %3")
                                      .arg(name)
                                      .arg(double(page.toUtf8().size()) / 1024, 0, 'f', 1)
                                      .arg(byAddress ? "by address" : "as text");
            if (!title.contains(only))
                continue;
            const std::function<void(ui::WebView &)> start = [&](ui::WebView &web) {
                if (byAddress)
                    web.loadRequest(url);
                else
                    web.loadHTMLStringBaseURL(page);
            };
            resetPeakMemory();
            std::vector<double> wall, load;
            QString shown;
            for (int r = 0; r < runs; ++r) {
                const Run run = loadOnce(start);
                wall.push_back(run.worstWallMs);
                load.push_back(run.loadMs);
                shown = run.shown;
            }
            const double peak = peakMemoryMb();
            const double leftMs = leftPageEndsMs(start);
            const bool ok = bench::worst(wall) <= kStallTargetMs && bench::worst(load) <= kShownTargetMs
                            && leftMs <= kLeftTargetMs;
            met = met && ok;
            std::printf("%s: worst turn median %.1f ms, worst %.1f ms; shown or refused in %.0f ms (worst %.0f ms); "
                        "peak %.0f MB; left at once, its work over in %.0f ms; %s; target: %s\n",
                        qPrintable(title), bench::median(wall), bench::worst(wall), bench::median(load),
                        bench::worst(load), peak, leftMs, qPrintable(shown), ok ? "met" : "NOT met");
            std::fflush(stdout);
        }
    }
    return met;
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
    std::vector<Case> cases;
    for (const qsizetype size : sizes) {
        for (const Body body : {Body::Paragraphs, Body::NoMarkup, Body::Table, Body::Binary}) {
            const QByteArray bytes = makeBody(body, size);
            for (const bool gzip : {false, true}) {
                const QString path = QStringLiteral("/page-%1-%2-%3").arg(size).arg(int(body)).arg(gzip);
                zt::Reply reply = zt::Reply::text(bytes, 200, "text/html");
                // As given, or gzip-encoded (the server would pack a text page by itself).
                server.route("GET", path, gzip ? reply.gzipped() : reply.encodedAs("identity"));
                const QUrl url = server.url(path);
                cases.push_back({QStringLiteral("%1 MB %2%3")
                                     .arg(double(bytes.size()) / double(kMiB), 0, 'f', 1)
                                     .arg(bodyName(body), gzip ? ", gzip" : ""),
                                 [url](ui::WebView &web) { web.loadRequest(url); }, QUrl()});
            }
        }
    }
    // Costly markup, with a plain page loading in a second view meanwhile.
    server.html("GET", "/second", "<p>" + kSentence + "</p>");
    const QUrl second = server.url("/second");
    std::vector<std::pair<QString, QByteArray>> tables;
    for (const int levels : {16, 22, 30})
        tables.emplace_back(QStringLiteral("tables nested %1 levels").arg(levels), nestedTables(levels));
    tables.emplace_back(QStringLiteral("200 tables of 10 levels"), nestedTables(10).repeated(200));
    for (const auto &[name, page] : tables) {
        const QString path = QStringLiteral("/tables-%1").arg(cases.size());
        server.html("GET", path, page);
        const QUrl url = server.url(path);
        const QString text = QString::fromUtf8(page);
        cases.push_back({QStringLiteral("%1 (%2 KB) as text, a second view loading")
                             .arg(name)
                             .arg(double(page.size()) / 1024, 0, 'f', 0),
                         [text](ui::WebView &web) { web.loadHTMLStringBaseURL(text); }, second});
        cases.push_back({QStringLiteral("%1 by address, a second view loading").arg(name),
                         [url](ui::WebView &web) { web.loadRequest(url); }, second});
    }
    // Pictures: each case its own addresses, so none comes from the cache.
    for (const int count : {200, 1000}) {
        const QString path = QStringLiteral("/pictures-%1").arg(count);
        const QByteArray page = picturePage(server, count, 100 * 1024, true);
        server.html("GET", path, page);
        const QUrl url = server.url(path);
        cases.push_back({QStringLiteral("%1 pictures on a %2 KB page").arg(count).arg(page.size() / 1024),
                         [url](ui::WebView &web) {
                             ui::WebView::clearPictureCache();
                             web.loadRequest(url);
                         },
                         QUrl()});
    }
    {
        const QByteArray page = picturePage(server, 100000, 0, false);
        server.html("GET", "/tags", page);
        const QUrl url = server.url("/tags");
        cases.push_back(
            {QStringLiteral("100,000 picture tags (%1 MB)").arg(double(page.size()) / double(kMiB), 0, 'f', 1),
             [url](ui::WebView &web) {
                 ui::WebView::clearPictureCache();
                 web.loadRequest(url);
             },
             QUrl()});
    }

    // --only TEXT runs the cases whose name holds TEXT.
    QString only;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--only"))
            only = QString::fromUtf8(argv[i + 1]);
    bool met = true;
    for (const Case &c : cases) {
        if (!c.name.contains(only))
            continue;
        std::vector<double> wall, cpu, load, secondLoad;
        QString shown;
        for (int i = 0; i < runs; ++i) {
            const Run run = loadOnce(c.start, c.second);
            wall.push_back(run.worstWallMs);
            cpu.push_back(run.worstCpuMs);
            load.push_back(run.loadMs);
            secondLoad.push_back(run.secondMs);
            shown = run.shown;
        }
        const bool ok = bench::worst(wall) <= kStallTargetMs;
        met = met && ok;
        QString second;
        if (c.second.isValid())
            second = QStringLiteral("; second view's page in %1 ms").arg(bench::median(secondLoad), 0, 'f', 0);
        std::printf("%s: worst turn median %.1f ms, worst %.1f ms (CPU median %.1f ms, worst %.1f ms); loaded in "
                    "%.0f ms%s; %s; target: %s\n",
                    qPrintable(c.name), bench::median(wall), bench::worst(wall), bench::median(cpu), bench::worst(cpu),
                    bench::median(load), qPrintable(second), qPrintable(shown), ok ? "met" : "NOT met");
        std::fflush(stdout);
    }
    met = runMarkupCases(server, runs, only) && met;
    bench::printPeakMemory("web_page");
    return smoke || met ? 0 : 1;
}
