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
//  - 2,000 and 8,000 pictures in one paragraph, and pages whose whole
//    document follows their first screens (see runPictureBlockCases and
//    runArrivalCases), with the worst turn's CPU.
//  - Markup Qt's parser reads as costly (see runMarkupCases), with the time
//    until shown, the peak memory and how long a left page's work goes on.
//  - Style attributes that name long or unknown font families, long
//    list-number prefixes, emoji in a light face, a 1-pixel font (see
//    runStylePageCases), with the worst turn's CPU.
//  - Long pages of text, about 300 K characters each (paragraphs, 100,000
//    <br>, 150,000 emoji as entities, a long <pre> listing, nested lists), as
//    the app's own text with its height asked when loaded (see
//    runLongPageCases): the worst turn until laid out whole and 2 s after,
//    the first screen, and a finger's way to the page's end a screen a turn.
//  - Photos (see the block "Photos" below), each case in a process of its own
//    for its memory and its time to quit: 200 photos of 4000 x 4000 at 8 and
//    16 bits a channel; 50 pages of them opened and left; 12 pictures coming
//    a byte a second, then a second page from the same host.
//  - The first page in each of a dozen scripts (see runScriptCases), in
//    order, in a process of its own: the worst turn in CPU, which no font
//    lookup may hold for long.
//  - 1,000 pictures placed: 50 addresses 20 times each through a page of
//    about 300 KB, read to its end or in a view not shown yet (see
//    runPlacedCases): the worst turn's CPU until every picture is in.
//  - With --pages FOLDER, instead: every .html page under the folder of up
//    to 2 MB (real documentation pages: the machine has Rust's, Node's,
//    valgrind's ...), each by address three times in a fresh 375-point view
//    (see runRealPages).
//  - The page a fuzz found holding the screen for good, "the spans table",
//    and tables as heavy as the bound keeps (see runSpansTableCases), with
//    the worst turn's CPU.
// Text past what a page shows (2 MB of markup, 320 K positions of the
// parsed page) shows in part with a note; binary is refused with the view's
// error page; what each showed is printed.
// Target (plain build): no turn over 250 ms. Exits 1 when it is missed,
// except with --smoke (1 MB only, one run each), which only walks the paths.
//
//   build/bench/bench_web_page [--smoke] [--only TEXT] [--pages FOLDER]
#include "BenchSupport.h"
#include "FakeServer.h"
#include "Pngs.h"
#include "ProcessMemory.h"
#include "platform/TallPages.h"

#include "platform/sys/ExitStatus.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebPictureLoader.h"
#include "platform/ui/WebView.h"

#include <QApplication>
#include <QDirIterator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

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

// `runs` loads by loadOnce, their figures side by side.
struct Runs
{
    std::vector<double> wall, cpu, load, second;
    QString shown; // the last run's
};

Runs loadTimes(int runs, const std::function<void(ui::WebView &)> &start, const QUrl &second = QUrl())
{
    Runs times;
    for (int r = 0; r < runs; ++r) {
        const Run run = loadOnce(start, second);
        times.wall.push_back(run.worstWallMs);
        times.cpu.push_back(run.worstCpuMs);
        times.load.push_back(run.loadMs);
        times.second.push_back(run.secondMs);
        times.shown = run.shown;
    }
    return times;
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

// The resident memory's peak is counted afresh from here (Linux).
void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// A memory figure of /proc/self/status ("VmRSS", "VmHWM": the peak since
// the last reset), in MB; 0 where there is none.
double residentMb(const char *field)
{
    return zt::processMemoryMb("status").value(field, 0);
}

double peakMemoryMb()
{
    const double peak = residentMb("VmHWM");
    return peak > 0 ? peak : bench::peakResidentMb();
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

// Serves each of `pages` at "/<prefix>-N" and measures it as text and by
// address (`measure(title, start)`), those whose title holds `only`; whether
// every one measured met its target.
using PageStart = std::function<void(ui::WebView &)>;
bool measureBothWays(zt::FakeServer &server, const std::vector<std::pair<QString, QString>> &pages,
                     const QString &prefix, int kbDecimals, const QString &only,
                     const std::function<bool(const QString &, const PageStart &)> &measure)
{
    bool met = true;
    for (size_t i = 0; i < pages.size(); ++i) {
        const auto &[name, page] = pages[i];
        const QByteArray bytes = page.toUtf8();
        server.html("GET", QStringLiteral("/%1-%2").arg(prefix).arg(i), bytes);
        const QUrl url = server.url(QStringLiteral("/%1-%2").arg(prefix).arg(i));
        for (const bool byAddress : {false, true}) {
            const QString title = QStringLiteral("%1 (%2 KB) %3")
                                      .arg(name)
                                      .arg(double(bytes.size()) / 1024, 0, 'f', kbDecimals)
                                      .arg(byAddress ? "by address" : "as text");
            if (!title.contains(only))
                continue;
            const QString &text = page;
            met = measure(title, [byAddress, url, &text](ui::WebView &web) {
                      if (byAddress)
                          web.loadRequest(url);
                      else
                          web.loadHTMLStringBaseURL(text);
                  })
                  && met;
        }
    }
    return met;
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

    return measureBothWays(server, pages, QStringLiteral("markup"), 1, only,
                           [runs](const QString &title, const PageStart &start) {
                               resetPeakMemory();
                               const Runs times = loadTimes(runs, start);
                               const std::vector<double> &wall = times.wall, &load = times.load;
                               const QString &shown = times.shown;
                               const double peak = peakMemoryMb();
                               const double leftMs = leftPageEndsMs(start);
                               const bool ok = bench::worst(wall) <= kStallTargetMs
                                               && bench::worst(load) <= kShownTargetMs && leftMs <= kLeftTargetMs;
                               std::printf("%s: worst turn median %.1f ms, worst %.1f ms; shown or refused in %.0f ms "
                                           "(worst %.0f ms); peak %.0f MB; left at once, its work over in %.0f ms; "
                                           "%s; target: %s\n",
                                           qPrintable(title), bench::median(wall), bench::worst(wall),
                                           bench::median(load), bench::worst(load), peak, leftMs, qPrintable(shown),
                                           ok ? "met" : "NOT met");
                               std::fflush(stdout);
                               return ok;
                           });
}

// ---- Hostile style attributes -----------------------------------------------------
// About 2 MB of markup whose style attributes name long font-family lists
// (f0 to f999 on 1,200 elements), a 100,000-character family, 1,200
// distinct unknown families, or long list-number prefixes and suffixes, as
// the app's own text; and three short pages, 20,000 emoji in a light face,
// 20,000 characters no font has and a page in a 1-pixel font. Each with the screen's worst turn of CPU from the
// request to the page shown. Target: no turn over 50 ms of CPU.

constexpr double kStyleTurnTargetMs = 50;

std::vector<std::pair<QString, QString>> stylePages(bool smoke)
{
    QStringList thousand;
    for (int n = 0; n < 1000; ++n)
        thousand << QStringLiteral("f%1").arg(n);
    const QString list = thousand.join(u',');
    std::vector<std::pair<QString, QString>> pages;
    QString page;
    for (int n = 0; n < 1200; ++n)
        page += QStringLiteral("<p style=\"font-family:%1\">%2</p>").arg(list, markupSentence(n));
    pages.emplace_back(QStringLiteral("f0 to f999 on 1,200 elements"), page);
    page.clear();
    for (int n = 0; n < 20; ++n)
        page += QStringLiteral("<p style=\"font-family:%1%2\">%3</p>")
                    .arg(QString(100000, u'x'))
                    .arg(n)
                    .arg(markupSentence(n));
    pages.emplace_back(QStringLiteral("100,000-character family names"), page);
    page.clear();
    for (int n = 0; n < 1200; ++n)
        page += QStringLiteral("<p style=\"font-family:u%1%2\">%3</p>")
                    .arg(n)
                    .arg(QString(1600, u'z'))
                    .arg(markupSentence(n));
    pages.emplace_back(QStringLiteral("1,200 distinct unknown families"), page);
    page.clear();
    const QString affix(4000, u'p');
    for (int n = 0; page.size() < 2 * kMiB; ++n)
        page += QStringLiteral("<ol style=\"-qt-list-number-prefix:%1%2;-qt-list-number-suffix:%1\">"
                               "<li>%3</li><li>%3</li></ol>")
                    .arg(affix)
                    .arg(n)
                    .arg(markupSentence(n));
    pages.emplace_back(QStringLiteral("long list-number prefixes and suffixes"), page);
    // Emoji in a light face, which has none, so each comes from the colour
    // emoji font (Qt measures each of its glyphs anew, every time).
    // A smoke run only walks the path: a tenth of them.
    page.clear();
    const QString smiles = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(40);
    const int emojiParagraphs = smoke ? 50 : 500;
    for (int n = 0; n < emojiParagraphs; ++n)
        page += QStringLiteral("<p style=\"font-weight:200\">%1 %2</p>").arg(smiles, markupSentence(n));
    pages.emplace_back(smoke ? QStringLiteral("2,000 emoji in a light face") : QStringLiteral("20,000 emoji in a light face"), page);
    // Characters no font has (unassigned, private), each sending Qt through
    // every fallback face.
    page.clear();
    const QString unknown = QString::fromUcs4(U"\u0378\U0010FFFD\U0002FFFD\uFDD0").repeated(10);
    for (int n = 0; n < emojiParagraphs; ++n)
        page += QStringLiteral("<p>%1 %2</p>").arg(unknown, markupSentence(n));
    pages.emplace_back(smoke ? QStringLiteral("2,000 characters no font has")
                             : QStringLiteral("20,000 characters no font has"),
                       page);
    // A page in a 1-pixel font: Qt lays out 2,000 points of height at a time.
    page = QStringLiteral("<style>p { font-size: 1px }</style>");
    for (int n = 0; n < 3000; ++n)
        page += QStringLiteral("<p>%1</p>").arg(markupSentence(n));
    pages.emplace_back(QStringLiteral("a page in a 1-pixel font"), page);
    return pages;
}

bool runStylePageCases(int runs, bool smoke, const QString &only)
{
    bool met = true;
    for (const auto &[name, page] : stylePages(smoke)) {
        const QString title = QStringLiteral("style attributes: %1 (%2 MB)")
                                  .arg(name)
                                  .arg(double(page.size()) / double(kMiB), 0, 'f', 1);
        if (!title.contains(only))
            continue;
        const Runs times = loadTimes(runs, [&page = page](ui::WebView &web) { web.loadHTMLStringBaseURL(page); });
        const std::vector<double> &cpu = times.cpu, &load = times.load;
        const QString &shown = times.shown;
        const bool ok = bench::worst(cpu) <= kStyleTurnTargetMs;
        met = met && ok;
        std::printf("%s: worst turn of CPU median %.1f ms, worst %.1f ms; shown in %.0f ms; %s; target: %s\n",
                    qPrintable(title), bench::median(cpu), bench::worst(cpu), bench::median(load), qPrintable(shown),
                    ok ? "met" : "NOT met");
        std::fflush(stdout);
    }
    return met;
}

// ---- Real pages ----------------------------------------------------------------
// Every page of a folder, by address from the local server, opened three
// times, each in a fresh view painted every turn; at the third she reads on
// as soon as the page shows, to the end of what is laid out each turn, until
// the whole page comes in under her (a long page shows its first screens
// first). Targets for every page
// up to 2 MB of markup: the same text at each opening, its first screen (the
// page's document painted) within 500 ms of the request, no turn of the
// screen's loop over 50 ms of its CPU, and the process's peak memory over
// its openings under 300 MB. The worst of each is printed, and every page
// that misses one, with what it missed.

constexpr double kFirstScreenTargetMs = 500;
constexpr double kTurnCpuTargetMs = 50;
constexpr double kPagesPeakTargetMb = 300;

struct Opening
{
    QString text;
    double firstScreenMs = -1;
    double worstCpuMs = 0;
    double worstWallMs = 0;
};

// Loads `url` into `web` (shown) a turn of the screen's loop at a time, each
// turn painted and timed in `turns`, until loaded and five turns more (a
// minute at most); `afterTurn` gets each turn's painting CPU. When the page
// ended (ms from the start, -1 if never).
double loadTurnByTurn(ui::WebView &web, const QUrl &url, QElapsedTimer &clock, bench::Frames &turns,
                      const std::function<void(double paintMs)> &afterTurn)
{
    QImage image(web.size(), QImage::Format_ARGB32_Premultiplied);
    web.render(&image);
    Ending done;
    done.clock = &clock;
    web.setDelegate(&done);
    const auto turn = [&](const std::function<void()> &work) {
        double paintMs = 0;
        turns.time([&] {
            work();
            const double painting = bench::threadCpuMs();
            web.render(&image);
            paintMs = bench::threadCpuMs() - painting;
        });
        afterTurn(paintMs);
    };
    clock.start();
    turn([&] { web.loadRequest(url); });
    while (!done.done() && clock.elapsed() < 60000)
        turn([] { QCoreApplication::processEvents(); });
    for (int i = 0; i < 5; ++i)
        turn([] { QCoreApplication::processEvents(); });
    web.setDelegate(nullptr);
    return done.atMs;
}

Opening openPage(const QUrl &url, bool readOn)
{
    ui::WebView web(QRectF(0, 0, 375, 667));
    web.show();
    int documents = 0;
    QTextBrowser *browser = web.findChild<QTextBrowser *>();
    QObject::connect(browser, &QTextBrowser::textChanged, [&documents] { ++documents; });
    auto *scroller = web.findChild<ui::ScrollView *>();
    const QTextDocument *firstShown = nullptr;
    QElapsedTimer clock;
    bench::Frames turns;
    Opening opening;
    loadTurnByTurn(web, url, clock, turns, [&](double paintMs) {
        if (opening.firstScreenMs < 0 && documents > 0) {
            opening.firstScreenMs = double(clock.nsecsElapsed()) / 1.0e6;
            firstShown = browser->document();
        }
        // With BENCH_SLOW set, every turn over half the target, and what was shown.
        if (qEnvironmentVariableIsSet("BENCH_SLOW") && turns.cpu.back() > kTurnCpuTargetMs / 2)
            std::printf("  slow turn %zu%s: CPU %.1f ms (painting %.1f), wall %.1f ms; %s, at %.0f of %.0f px\n",
                        turns.size(), readOn ? " (reading on)" : "", turns.cpu.back(), paintMs, turns.wall.back(),
                        !firstShown                         ? "nothing shown yet"
                        : browser->document() == firstShown ? "first document"
                                                            : "whole page",
                        scroller->contentOffset().y(), web.contentHeight());
        if (readOn && firstShown && browser->document() == firstShown)
            scroller->setContentOffset(QPointF(0, scroller->maximumContentOffset().y()));
    });
    opening.text = web.plainText();
    opening.worstCpuMs = bench::worst(turns.cpu);
    opening.worstWallMs = bench::worst(turns.wall);
    return opening;
}

bool runRealPages(zt::FakeServer &server, const QString &folder, const QString &only)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (QFileInfo(file).size() <= 2 * kMiB && file.contains(only))
            files << file;
    }
    files.sort();
    std::printf("real pages: %lld pages of up to 2 MB under %s\n", qlonglong(files.size()), qPrintable(folder));
    double worstFirst = 0, worstCpu = 0, worstWall = 0, worstPeak = 0;
    int differ = 0, missed = 0, cut = 0;
    for (int i = 0; i < files.size(); ++i) {
        QFile in(files.at(i));
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = in.readAll();
        const QString path = QStringLiteral("/real/%1.html").arg(i);
        server.route("GET", path, zt::Reply::text(bytes, 200, "text/html").encodedAs("identity"));
        resetPeakMemory();
        std::vector<Opening> openings;
        for (int n = 0; n < 3; ++n)
            openings.push_back(openPage(server.url(path), n == 2));
        const double peak = peakMemoryMb();
        bool same = true;
        double first = 0, cpu = 0, wall = 0;
        for (const Opening &o : openings) {
            same = same && o.text == openings.front().text;
            first = std::max(first, o.firstScreenMs < 0 ? 1.0e9 : o.firstScreenMs);
            cpu = std::max(cpu, o.worstCpuMs);
            wall = std::max(wall, o.worstWallMs);
        }
        cut += openings.front().text.endsWith(ui::WebView::partNote()) ? 1 : 0;
        differ += same ? 0 : 1;
        worstFirst = std::max(worstFirst, first);
        worstCpu = std::max(worstCpu, cpu);
        worstWall = std::max(worstWall, wall);
        worstPeak = std::max(worstPeak, peak);
        QStringList misses;
        if (!same)
            misses << QStringLiteral("text differs between openings");
        if (first > kFirstScreenTargetMs)
            misses << QStringLiteral("first screen in %1 ms").arg(first, 0, 'f', 0);
        if (cpu > kTurnCpuTargetMs)
            misses << QStringLiteral("a turn of %1 ms CPU (wall %2 ms)").arg(cpu, 0, 'f', 1).arg(wall, 0, 'f', 1);
        if (peak > kPagesPeakTargetMb)
            misses << QStringLiteral("peak %1 MB").arg(peak, 0, 'f', 0);
        if (!misses.isEmpty()) {
            ++missed;
            std::printf("  MISSED %s (%.0f KB, %lld characters shown): %s\n", qPrintable(files.at(i)),
                        double(bytes.size()) / 1024, qlonglong(openings.front().text.size()),
                        qPrintable(misses.join(QStringLiteral("; "))));
            std::fflush(stdout);
        }
    }
    const bool met = missed == 0;
    std::printf("real pages: %lld pages (%d shown in part), %d with text differing between openings; worst first "
                "screen %.0f ms (target %.0f); worst turn %.1f ms CPU, %.1f ms wall (target %.0f CPU); worst peak "
                "%.0f MB (target %.0f); %d pages missed a target; target: %s\n",
                qlonglong(files.size()), cut, differ, worstFirst, kFirstScreenTargetMs, worstCpu, worstWall,
                kTurnCpuTargetMs, worstPeak, kPagesPeakTargetMb, missed, met ? "met" : "NOT met");
    std::fflush(stdout);
    return met;
}

// ---- Long pages of text -----------------------------------------------------
// About 300 K characters of text each, loaded as the app's own text with a
// load-finished callback (which asks the page's height). Targets (plain
// build): no turn of the screen's loop over 50 ms of CPU from the request
// to the page laid out whole and for 2 s after, nor on the way to its end a
// screen a turn; its first screen within 500 ms.

constexpr double kLongTurnTargetMs = 50;

QString longPage(const QString &kind)
{
    const QString sentence = QStringLiteral("Drink eight glasses of water a day. 每天喝八杯水，早睡早起。");
    QString page;
    if (kind == QLatin1String("paragraphs")) {
        for (int n = 0; n < 2400; ++n)
            page += QStringLiteral("<p>%1. ").arg(n) + sentence.repeated(3) + QStringLiteral("</p>");
    } else if (kind == QLatin1String("<br>")) {
        page = QStringLiteral("<p>") + QStringLiteral("line<br>").repeated(100000) + QStringLiteral("</p>");
    } else if (kind == QLatin1String("emoji")) {
        page = QStringLiteral("<p>") + QStringLiteral("&#x1F600;").repeated(150000) + QStringLiteral("</p>");
    } else if (kind == QLatin1String("<pre>")) {
        page = QStringLiteral("<pre>");
        for (int n = 0; n < 6000; ++n)
            page += QStringLiteral("    int value%1 = compute(alpha, beta, gamma); // line %1\n").arg(n);
        page += QStringLiteral("</pre>");
    } else {
        for (int n = 0; n < 300; ++n) {
            page += QStringLiteral("<ul>");
            for (int item = 0; item < 4; ++item) {
                page += QStringLiteral("<li>%1 ").arg(item) + sentence + QStringLiteral("<ul>");
                page += (QStringLiteral("<li>") + sentence + QStringLiteral("</li>")).repeated(5);
                page += QStringLiteral("</ul></li>");
            }
            page += QStringLiteral("</ul>");
        }
    }
    return page;
}

bool runLongPageCases(int runs, bool smoke, const QString &only)
{
    // The fonts of a screen that is already up, its Chinese ones included.
    {
        ui::WebView warm(QRectF(0, 0, 375, 667));
        bool shown = false;
        warm.onLoadFinished([&shown](qreal) { shown = true; });
        warm.loadHTMLStringBaseURL(longPage(QStringLiteral("paragraphs")).left(2000));
        bench::waitFor([&shown] { return shown; });
        QImage frame(warm.size(), QImage::Format_ARGB32_Premultiplied);
        warm.render(&frame);
    }
    bool met = true;
    for (const QString &kind : {QStringLiteral("paragraphs"), QStringLiteral("<br>"), QStringLiteral("emoji"),
                                QStringLiteral("<pre>"), QStringLiteral("nested lists")}) {
        const QString page = longPage(kind);
        const QString title
            = QStringLiteral("long page, %1 (%2 K characters of markup)").arg(kind).arg(page.size() / 1000);
        if (!title.contains(only))
            continue;
        std::vector<double> loading, reading, first, whole;
        QString shown;
        for (int r = 0; r < runs; ++r) {
            ui::WebView web(QRectF(0, 0, 375, 667));
            web.show();
            QImage frame(web.size(), QImage::Format_ARGB32_Premultiplied);
            web.render(&frame);
            bool finished = false;
            web.onLoadFinished([&finished](qreal) { finished = true; });
            bench::Frames turns;
            QElapsedTimer clock;
            clock.start();
            double firstMs = -1;
            turns.time([&] {
                web.loadHTMLStringBaseURL(page);
                web.render(&frame);
            });
            while (!finished && clock.elapsed() < 120000) {
                turns.time([&] {
                    QCoreApplication::processEvents();
                    web.render(&frame);
                });
                if (firstMs < 0 && web.plainText().size() > 100)
                    firstMs = double(clock.nsecsElapsed()) / 1.0e6;
            }
            whole.push_back(double(clock.nsecsElapsed()) / 1.0e6);
            clock.restart();
            while (clock.elapsed() < (smoke ? 100 : 2000))
                turns.time([&] {
                    QCoreApplication::processEvents();
                    web.render(&frame);
                });
            // A finger down the page, a screen a turn, to its end.
            bench::Frames way;
            if (auto *scroll = web.findChild<ui::ScrollView *>()) {
                QPointF finger(180, 600);
                scroll->beginDrag(finger);
                for (int n = 0; n < (smoke ? 20 : 100000); ++n) {
                    const qreal before = scroll->contentOffset().y();
                    finger.ry() -= 600;
                    way.time([&] {
                        scroll->dragTo(finger);
                        QCoreApplication::processEvents();
                        web.render(&frame);
                    });
                    const qreal now = scroll->contentOffset().y();
                    if (now <= before + 1 || now >= scroll->maximumContentOffset().y() - 1)
                        break;
                }
                scroll->endDrag();
            }
            loading.push_back(bench::worst(turns.cpu));
            reading.push_back(bench::worst(way.cpu));
            first.push_back(firstMs);
            shown = finished ? whatShows(web) : QStringLiteral("never finished");
        }
        const bool ok = bench::worst(loading) <= kLongTurnTargetMs && bench::worst(reading) <= kLongTurnTargetMs
                        && bench::worst(first) >= 0 && bench::worst(first) <= kFirstScreenTargetMs;
        met = met && ok;
        std::printf("%s: worst turn CPU until laid out whole and 2 s after: median %.1f ms, worst %.1f ms; "
                    "to its end a screen a turn: worst %.1f ms; first screen in %.0f ms (worst %.0f ms); laid out "
                    "whole in %.0f ms; %s; target: %s\n",
                    qPrintable(title), bench::median(loading), bench::worst(loading), bench::worst(reading),
                    bench::median(first), bench::worst(first), bench::median(whole), qPrintable(shown),
                    ok ? "met" : "NOT met");
        std::fflush(stdout);
    }
    return met;
}

// ---- Photos --------------------------------------------------------------------
//
// Each case runs in a child process (this program with --photo-case NAME
// --server URL), the photos served by this one, so its peak memory is its
// own and its quit can be timed: the child prints its figures, then
// "quitting" with pictures still under way, and this process times from that
// line to the child's end.

constexpr double kPeakTargetMb = 300;
constexpr double kBackTargetMb = 50;
constexpr double kQuitTargetMs = 2000;

// A photo-like PNG: a gradient with a little noise, which deflate cannot take
// away (about 11 MB at 8 bits a channel, 14 MB at 16 at 4000 x 4000).
QByteArray photoPng(int side, bool deep)
{
    QImage image(side, side, deep ? QImage::Format_RGBX64 : QImage::Format_RGB888);
    quint32 state = 2463534242u;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int r = x * 200 / side + int(state & 1);
            const int g = y * 200 / side + int((state >> 8) & 1);
            const int b = 128 + int((state >> 16) & 1);
            if (deep) {
                auto *line = reinterpret_cast<quint16 *>(image.scanLine(y)) + 4 * x;
                line[0] = quint16(r * 257);
                line[1] = quint16(g * 257);
                line[2] = quint16(b * 257);
                line[3] = 0xffff;
            } else {
                uchar *line = image.scanLine(y) + 3 * x;
                line[0] = uchar(r);
                line[1] = uchar(g);
                line[2] = uchar(b);
            }
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 50);
    return bytes;
}

// A page of `count` photos at addresses of their own (all the same bytes).
QByteArray photoPage(const QString &prefix, int count)
{
    QByteArray page = "<p>" + kSentence + "</p>";
    for (int i = 0; i < count; ++i)
        page += "<p>" + QByteArray::number(i) + "</p><img src=\"" + prefix.toUtf8() + QByteArray::number(i) + "\">";
    return page;
}

struct PhotoFigures
{
    double worstTurnMs = 0;
    double shownMs = -1;
    double startMb = 0;
    double peakMb = 0;
    double afterMb = 0;
    QString note;
};

// The event loop turned and timed, the view painted each turn, until `done`
// or `ms` passed; whether `done`.
bool turnUntil(bench::Frames &turns, ui::WebView &web, QImage &frame, const std::function<bool()> &done, double ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && double(clock.elapsed()) < ms)
        turns.time([&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            web.render(&frame);
        });
    return done();
}

// In the child: one photo case against the parent's server.
int runPhotoCase(const QString &name, const QUrl &server, bool smoke)
{
    ui::WebView web(QRectF(0, 0, 320, 568));
    web.show();
    QImage frame(web.size(), QImage::Format_ARGB32_Premultiplied);
    web.render(&frame);
    bench::Frames turns;
    PhotoFigures figures;
    const auto shows = [&web](const QString &text) { return [&web, text] { return web.plainText().contains(text); }; };
    // The page's first words are up: its text shows, its pictures come after.
    const QString sentence = QString::fromUtf8(kSentence);
    const int pages = smoke ? 2 : 50;
    const int count = smoke ? 4 : 200;
    const double pictureWindowMs = smoke ? 2000 : 15000;
    figures.startMb = residentMb("VmRSS");
    QElapsedTimer clock;
    clock.start();
    bool finished = false;
    web.onLoadFinished([&finished](qreal) { finished = true; });
    if (name == QLatin1String("photos8") || name == QLatin1String("photos16")) {
        web.loadRequest(server.resolved(QUrl(QStringLiteral("/%1/page").arg(name))));
        if (turnUntil(turns, web, frame, shows(sentence), 60000))
            figures.shownMs = double(clock.nsecsElapsed()) / 1.0e6;
        turnUntil(
            turns, web, frame, [&] { return finished; }, pictureWindowMs);
        // The pictures in by now: each a picture of its own, not the page's dot.
        const QTextDocument *document = web.findChild<QTextBrowser *>()->document();
        int in = 0;
        for (int i = 0; i < count; ++i) {
            const QUrl url = server.resolved(QUrl(QStringLiteral("/%1/%2").arg(name).arg(i)));
            in += document->resource(QTextDocument::ImageResource, url).value<QImage>().width() > 1 ? 1 : 0;
        }
        figures.note = QStringLiteral("%1 of %2 pictures in after %3 s")
                           .arg(in)
                           .arg(count)
                           .arg(clock.elapsed() / 1000.0, 0, 'f', 1);
    } else if (name == QLatin1String("left")) {
        // Each page opened, shown, and left at once for the next.
        for (int i = 0; i < pages; ++i) {
            web.loadRequest(server.resolved(QUrl(QStringLiteral("/left/%1/page").arg(i))));
            clock.restart();
            if (turnUntil(turns, web, frame, shows(sentence), 60000))
                figures.shownMs = std::max(figures.shownMs, double(clock.nsecsElapsed()) / 1.0e6);
            turnUntil(
                turns, web, frame, [] { return false; }, 100);
        }
        figures.note = QStringLiteral("%1 pages, the slowest shown").arg(pages);
    } else if (name == QLatin1String("drip")) {
        // Twelve pictures a byte a second, left for a page of the same host.
        web.loadRequest(server.resolved(QUrl(QStringLiteral("/drip/page"))));
        turnUntil(turns, web, frame, shows(sentence), 60000);
        turnUntil(
            turns, web, frame, [] { return false; }, 500);
        finished = false;
        clock.restart();
        web.loadRequest(server.resolved(QUrl(QStringLiteral("/second"))));
        if (turnUntil(
                turns, web, frame, [&] { return finished; }, 60000))
            figures.shownMs = double(clock.nsecsElapsed()) / 1.0e6;
        figures.note = QStringLiteral("the second page, its picture in");
        // And with the first still shown in another view.
        ui::WebView first(QRectF(0, 0, 320, 568));
        first.loadRequest(server.resolved(QUrl(QStringLiteral("/drip/page?again"))));
        turnUntil(
            turns, web, frame, [] { return false; }, 1000);
        finished = false;
        clock.restart();
        web.loadRequest(server.resolved(QUrl(QStringLiteral("/second?again"))));
        const bool came = turnUntil(
            turns, web, frame, [&] { return finished; }, 60000);
        figures.note += QStringLiteral("; beside the first in another view: %1 ms")
                            .arg(came ? double(clock.nsecsElapsed()) / 1.0e6 : -1, 0, 'f', 0);
    }
    figures.peakMb = residentMb("VmHWM");
    // Left: memory 5 s later (a smoke run only walks the path).
    web.loadHTMLStringBaseURL(QStringLiteral("<p>left</p>"));
    turnUntil(
        turns, web, frame, [] { return false; }, smoke ? 500 : 5000);
    figures.afterMb = residentMb("VmRSS");
    figures.worstTurnMs = bench::worst(turns.wall);
    std::printf("figures %.1f %.0f %.1f %.1f %.1f %.1f %s\n", figures.worstTurnMs, figures.shownMs, figures.startMb,
                figures.peakMb, figures.afterMb, bench::worst(turns.cpu), qPrintable(figures.note));
    // Quit with a page of photos under way: decodes running, more queued.
    web.loadRequest(server.resolved(QUrl(QStringLiteral("/photos16/page?quit"))));
    // A smoke run's few small photos may all be decoded before this looks.
    bench::waitFor([] { return ui::WebPictureLoader::decodesUnderWay() > 0; }, smoke ? 2000 : 30000);
    std::printf("quitting\n");
    std::fflush(stdout);
    return 0;
}

// In the parent: serves the photos and runs each case in a child.
bool runPhotoCases(zt::FakeServer &server, bool smoke, const QString &only, const char *program)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("photos8"), QStringLiteral("200 photos of 4000 x 4000, 8 bits a channel")},
        {QStringLiteral("photos16"), QStringLiteral("200 photos of 4000 x 4000, 16 bits a channel")},
        {QStringLiteral("left"), QStringLiteral("50 pages of 200 photos opened and left")},
        {QStringLiteral("drip"), QStringLiteral("12 pictures a byte a second, then a page of the same host")},
    };
    bool any = false;
    for (const auto &c : cases)
        any = any || c.second.contains(only);
    if (!any)
        return true;
    const int side = smoke ? 400 : 4000;
    const int count = smoke ? 4 : 200;
    QElapsedTimer made;
    made.start();
    const QByteArray photo8 = photoPng(side, false);
    const QByteArray photo16 = photoPng(side, true);
    std::printf("photos: %d x %d, %.1f MB at 8 bits, %.1f MB at 16, made in %.1f s\n", side, side,
                double(photo8.size()) / double(kMiB), double(photo16.size()) / double(kMiB), made.elapsed() / 1000.0);
    for (const auto &[prefix, bytes] :
         {std::pair{QStringLiteral("photos8"), photo8}, std::pair{QStringLiteral("photos16"), photo16}}) {
        server.html("GET", QStringLiteral("/%1/page").arg(prefix),
                    photoPage(QStringLiteral("/%1/").arg(prefix), count));
        for (int i = 0; i < count; ++i)
            server.route("GET", QStringLiteral("/%1/%2").arg(prefix).arg(i), zt::Reply::text(bytes, 200, "image/png"));
    }
    // Pages of their own, each with photos at addresses of their own.
    for (int page = 0; page < (smoke ? 2 : 50); ++page) {
        const QString prefix = QStringLiteral("/left/%1/").arg(page);
        server.html("GET", prefix + QStringLiteral("page"), photoPage(prefix, count));
        for (int i = 0; i < count; ++i)
            server.route("GET", prefix + QString::number(i), zt::Reply::text(photo8, 200, "image/png"));
    }
    server.html("GET", "/drip/page", photoPage(QStringLiteral("/drip/"), 12));
    for (int i = 0; i < 12; ++i)
        server.route("GET", QStringLiteral("/drip/%1").arg(i), zt::Reply::dripped(1000));
    server.html("GET", "/second", "<p>" + kSentence + "</p><img src=\"/second.png\">");
    server.route("GET", "/second.png", zt::Reply::text(zt::pngBytes(300, 200, Qt::darkGreen), 200, "image/png"));

    bool met = true;
    for (const auto &[key, name] : cases) {
        if (!name.contains(only))
            continue;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QStringLiteral("--photo-case"), key, QStringLiteral("--server"),
                              server.baseUrl().toString()};
        if (smoke)
            arguments << QStringLiteral("--smoke");
        child.start(QString::fromLocal8Bit(program), arguments);
        QElapsedTimer quit;
        QByteArray out;
        while (child.state() != QProcess::NotRunning && !out.contains("quitting\n")) {
            child.waitForReadyRead(100);
            out += child.readAllStandardOutput();
        }
        quit.start();
        const bool ended = child.waitForFinished(30000);
        const double quitMs = double(quit.nsecsElapsed()) / 1.0e6;
        out += child.readAllStandardOutput();
        const bool crashed = !ended || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0;
        const QList<QByteArray> figures = out.mid(out.indexOf("figures ")).split('\n').value(0).split(' ');
        const double worst = figures.value(1).toDouble();
        const double shown = figures.value(2).toDouble();
        const double start = figures.value(3).toDouble();
        const double peak = figures.value(4).toDouble();
        const double after = figures.value(5).toDouble();
        const double worstCpu = figures.value(6).toDouble();
        const QByteArray note = figures.mid(7).join(' ');
        const bool ok = !crashed && worst <= kStallTargetMs && shown >= 0 && shown <= kShownTargetMs
                        && (key == QLatin1String("drip") || peak - start <= kPeakTargetMb)
                        && after - start <= kBackTargetMb && quitMs <= kQuitTargetMs;
        met = met && ok;
        std::printf("%s: worst turn %.1f ms (%.1f ms of CPU); shown in %.0f ms (%s); memory %.0f MB at the start, "
                    "peak %.0f MB, %.0f MB 5 s after leaving; quit in %.0f ms%s; target: %s\n",
                    qPrintable(name), worst, worstCpu, shown, note.constData(), start, peak, after, quitMs,
                    crashed ? QStringLiteral(", CRASHED (status %1)").arg(child.exitCode()).toUtf8().constData() : "",
                    ok ? "met" : "NOT met");
        std::fflush(stdout);
    }
    return met;
}

// ---- Scripts -------------------------------------------------------------------
//
// The first page of each script, in order, in a process of its own (this
// program with --scripts-case), so no case before has loaded its fonts: the
// screen's thread's worst turn in CPU from the request to the page painted.
// Each page has a heading, plain, bold and italic text and a listing (the
// code font), each a font of its own to find faces for.

constexpr double kFirstScriptTargetMs = 50;

const std::vector<std::pair<QString, QString>> &scriptTexts()
{
    static const std::vector<std::pair<QString, QString>> texts = {
        {QStringLiteral("Latin"), QStringLiteral("Drink eight glasses of water a day")},
        {QStringLiteral("Chinese"), QString::fromUtf8("每天喝八杯水，早睡早起，坚持运动")},
        {QStringLiteral("Korean"), QString::fromUtf8("하루에 물 여덟 잔을 마시세요")},
        {QStringLiteral("Hindi"), QString::fromUtf8("हर दिन आठ गिलास पानी पिएं")},
        {QStringLiteral("Tamil"), QString::fromUtf8("தினமும் எட்டு குவளை தண்ணீர் குடியுங்கள்")},
        {QStringLiteral("Arabic"), QString::fromUtf8("اشرب ثمانية أكواب من الماء يوميا")},
        {QStringLiteral("Hebrew"), QString::fromUtf8("שתו שמונה כוסות מים ביום")},
        {QStringLiteral("Thai"), QString::fromUtf8("ดื่มน้ำวันละแปดแก้ว")},
        {QStringLiteral("Cyrillic"), QString::fromUtf8("Пейте восемь стаканов воды в день")},
        {QStringLiteral("Greek"), QString::fromUtf8("Πίνετε οκτώ ποτήρια νερό την ημέρα")},
        {QStringLiteral("Bengali"), QString::fromUtf8("প্রতিদিন আট গ্লাস পানি পান করুন")},
        {QStringLiteral("emoji"), QString::fromUtf8("😀 💧 🏃‍♀️ 🥗 🍎")},
        // A shaped script few machines have a font for.
        {QStringLiteral("Maldivian"), QString::fromUtf8("ކޮންމެ ދުވަހަކު ފެން ބޯށެވެ")},
    };
    return texts;
}

QString scriptPage(const QString &text)
{
    return QStringLiteral("<h2>%1</h2><p>%1. <b>%1</b> <i>%1</i></p><pre>%1</pre>").arg(text.toHtmlEscaped());
}

// In the child: every script's first page, in order.
int runScriptsCase(bool smoke)
{
    // The screen up with its own text first, as the app shows before any page.
    {
        ui::WebView web(QRectF(0, 0, 320, 568));
        QImage image(web.size(), QImage::Format_ARGB32_Premultiplied);
        web.render(&image);
    }
    bool met = true;
    for (const auto &[name, text] : scriptTexts()) {
        const QString page = scriptPage(text);
        const Run run = loadOnce([page](ui::WebView &web) { web.loadHTMLStringBaseURL(page); });
        // The same script's second page: what every later one costs.
        const Run again = smoke ? run : loadOnce([page](ui::WebView &web) { web.loadHTMLStringBaseURL(page); });
        const bool ok = run.worstCpuMs <= kFirstScriptTargetMs && run.loadMs >= 0;
        met = met && ok;
        std::printf("first page in %s: worst turn CPU %.1f ms (wall %.1f ms), shown in %.0f ms; second page: worst "
                    "turn CPU %.1f ms; target: %s\n",
                    qPrintable(name), run.worstCpuMs, run.worstWallMs, run.loadMs, again.worstCpuMs,
                    ok ? "met" : "NOT met");
        std::fflush(stdout);
    }
    return met ? 0 : 1;
}

bool runScriptCases(bool smoke, const QString &only, const char *program)
{
    const auto &texts = scriptTexts();
    if (std::none_of(texts.cbegin(), texts.cend(),
                     [&only](const auto &t) { return QStringLiteral("first page in %1").arg(t.first).contains(only); }))
        return true;
    std::printf("first page of each script, in order, in a fresh process; target: no turn over %.0f ms of CPU\n",
                kFirstScriptTargetMs);
    std::fflush(stdout);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments{QStringLiteral("--scripts-case")};
    if (smoke)
        arguments << QStringLiteral("--smoke");
    child.start(QString::fromLocal8Bit(program), arguments);
    const bool ended = child.waitForFinished(-1);
    return ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

} // namespace

// ---- Pages that pile up ------------------------------------------------------
// 500 mixed pages opened one after another in one view, half left as soon as
// their work began, half once shown; then 100 long pages, twice. What the
// pages' workers held must be given back: the resident memory 5 s after the
// 500 within 50 MB of where it began, and the second round of long pages no
// higher than the first (flat).

constexpr double kChurnTargetMb = 50;
constexpr double kFlatTargetMb = 25;

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Opens `page` in `web` and leaves it at once, or once shown.
void openAndLeave(ui::WebView &web, const QString &page, bool leaveAtOnce)
{
    bool shown = false;
    web.onLoadFinished([&shown](qreal) { shown = true; });
    web.loadHTMLStringBaseURL(page);
    if (leaveAtOnce)
        bench::waitFor([] { return ui::WebPageLoader::pagesUnderWay() > 0; }, 5000);
    else
        bench::waitFor([&shown] { return shown; }, 120000);
    web.onLoadFinished(nullptr);
    web.stopLoading();
}

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    bench::waitFor([] { return ui::WebPageLoader::pagesUnderWay() == 0; }, 120000);
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool runChurnCases(bool smoke, const QString &only)
{
    if (!QStringLiteral("pages that pile up").contains(only))
        return true;
    std::vector<QString> pages;
    for (const char *kind : {"paragraphs", "<br>", "emoji", "<pre>", "lists"})
        pages.push_back(longPage(QString::fromLatin1(kind)));
    pages.push_back(QString::fromUtf8(nestedTables(16)));
    pages.push_back(QString::fromUtf8(nestedTables(10).repeated(50)));
    pages.push_back(QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(kSentence)));
    pages.push_back(captionPage(QStringLiteral("<td>")));
    // A smoke run opens each page once, and each long page once a round.
    const int mixed = smoke ? int(pages.size()) : 500;
    const int longOnes = smoke ? 5 : 100;

    ui::WebView web(QRectF(0, 0, 320, 568));
    web.show();
    openAndLeave(web, pages.front(), false);
    settle(smoke ? 0 : 5000);
    const double began = residentMb("VmRSS");
    const int threadsBefore = threadCount();
    for (int i = 0; i < mixed; ++i)
        openAndLeave(web, pages[size_t(i) % pages.size()], i % 2 == 0);
    const double right = residentMb("VmRSS");
    settle(smoke ? 0 : 5000);
    const double later = residentMb("VmRSS");
    const int threadsAfter = threadCount();
    const bool churnMet = later - began <= kChurnTargetMb;
    std::printf("%d mixed pages opened and left: resident %.0f MB before, %.0f MB right after, %.0f MB 5 s later "
                "(%+.0f MB; target within %.0f MB: %s); threads %d before, %d after\n",
                mixed, began, right, later, later - began, kChurnTargetMb, churnMet ? "met" : "NOT met",
                threadsBefore, threadsAfter);
    double rounds[2] = {0, 0};
    for (double &round : rounds) {
        for (int i = 0; i < longOnes; ++i)
            openAndLeave(web, pages[size_t(i) % 5], false);
        settle(smoke ? 0 : 2000);
        round = residentMb("VmRSS");
    }
    const bool flatMet = rounds[1] - rounds[0] <= kFlatTargetMb;
    std::printf("%d long pages twice: resident %.0f MB after the first round, %.0f MB after the second "
                "(%+.0f MB; target flat, within %.0f MB: %s)\n",
                longOnes, rounds[0], rounds[1], rounds[1] - rounds[0], kFlatTargetMb, flatMet ? "met" : "NOT met");
    std::fflush(stdout);
    return churnMet && flatMet;
}

// ---- Pictures placed -------------------------------------------------------------
// 1,000 pictures through a page of about 300 KB by address, 50 addresses each
// 20 times (a fragment of a page repeated), each after a paragraph: she
// reads its first screen, then goes down to its end, a screen a turn, and
// every picture goes in; or the page is loaded in a view not shown yet,
// where every picture is near. The screen's worst turn in CPU from the
// request until the last picture is in (sized in its format). Target: no
// turn over 50 ms of CPU.

constexpr double kPlacedTurnTargetMs = 50;

int sizedPictures(const QTextDocument &document)
{
    int sized = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() && format.hasProperty(QTextFormat::ImageWidth))
                sized += it.fragment().length();
        }
    return sized;
}

bool runPlacedCases(zt::FakeServer &server, int runs, const QString &only)
{
    const QByteArray png = zt::pngBytes(120, 80, Qt::darkGreen);
    QByteArray page;
    QByteArray words;
    while (words.size() < 240)
        words += kSentence;
    for (int i = 0; i < 1000; ++i) {
        const QByteArray path = "/placed/" + QByteArray::number(i % 50) + ".png";
        page += "<p>" + QByteArray::number(i) + ". " + words + "</p><img src=\"" + path + "\">";
    }
    for (int i = 0; i < 50; ++i)
        server.route("GET", QStringLiteral("/placed/%1.png").arg(i), zt::Reply::text(png, 200, "image/png"));
    server.html("GET", "/placed", page);
    const QUrl url = server.url("/placed");
    bool met = true;
    for (const bool shown : {true, false}) {
        const QString name = QStringLiteral("1,000 pictures placed (%1 KB), %2")
                                 .arg(page.size() / 1024)
                                 .arg(shown ? QStringLiteral("read to the end") : QStringLiteral("in a view not shown"));
        if (!name.contains(only))
            continue;
        std::vector<double> cpu, wall, placedMs;
        int placed = 0;
        for (int run = 0; run < runs; ++run) {
            ui::WebView::clearPictureCache();
            ui::WebView web(QRectF(0, 0, 320, 568));
            QImage image(web.size(), QImage::Format_ARGB32_Premultiplied);
            if (shown) {
                web.show();
                web.render(&image);
            }
            bool finished = false;
            web.onLoadFinished([&finished](qreal) { finished = true; });
            auto *scroller = web.findChild<ui::ScrollView *>();
            const QTextBrowser *browser = web.findChild<QTextBrowser *>();
            bench::Frames turns;
            QElapsedTimer clock;
            clock.start();
            bool atEnd = !shown;
            const auto turn = [&](const std::function<void()> &work) {
                turns.time([&] {
                    work();
                    if (shown)
                        web.render(&image);
                });
            };
            turn([&] { web.loadRequest(url); });
            while (clock.elapsed() < 120000) {
                placed = sizedPictures(*browser->document());
                if (finished && atEnd && placed == 1000)
                    break;
                // Down a screen a turn, as a quick reader flicks, to the end.
                if (finished && !atEnd) {
                    turn([&] {
                        const qreal end = scroller->maximumContentOffset().y();
                        const qreal y = std::min(end, scroller->contentOffset().y() + web.height());
                        scroller->setContentOffsetAnimated(QPointF(0, y), false);
                        atEnd = y >= end;
                        QCoreApplication::processEvents();
                    });
                    continue;
                }
                turn([] { QCoreApplication::processEvents(); });
            }
            placedMs.push_back(double(clock.nsecsElapsed()) / 1.0e6);
            for (int i = 0; i < 5; ++i)
                turn([] { QCoreApplication::processEvents(); });
            if (qEnvironmentVariableIsSet("BENCH_SLOW"))
                for (size_t i = 0; i < turns.size(); ++i)
                    if (turns.cpu[i] > kPlacedTurnTargetMs / 2)
                        std::printf("  slow turn %zu of %zu: wall %.1f ms, CPU %.1f ms\n", i, turns.size(),
                                    turns.wall[i], turns.cpu[i]);
            cpu.push_back(bench::worst(turns.cpu));
            wall.push_back(bench::worst(turns.wall));
        }
        const bool ok = bench::worst(cpu) <= kPlacedTurnTargetMs && placed == 1000;
        met = met && ok;
        std::printf("%s: worst turn CPU median %.1f ms, worst %.1f ms (wall worst %.1f ms); %d of 1000 placed in "
                    "%.0f ms; target: %s\n",
                    qPrintable(name), bench::median(cpu), bench::worst(cpu), bench::worst(wall), placed,
                    bench::median(placedMs), ok ? "met" : "NOT met");
        std::fflush(stdout);
    }
    return met;
}

// ---- Pictures in one block, and the whole page's arrival -------------------
// 2,000 and 8,000 pictures in one paragraph (`<img src="/pic.png" alt="a">`
// repeated, 56 and 224 KB), by address: the worst turn of the screen's loop
// in CPU until shown, the time until shown, and how long the page's work
// goes on once the view is left as soon as it began. Then pages whose whole
// document comes after their first screens (2 MB of paragraphs, a fragment
// of extreme attributes repeated 50, 200 and 1,000 times, Node's all.html
// when the machine has it) and a page refused for its size (8.5 MB), each
// in a fresh view: the worst turn in CPU, and the worst of the turns in
// which a document was handed to the view. Targets: no turn over 50 ms of
// CPU, shown within 5 s, a left page's work over within 100 ms.

constexpr double kHandOverTurnTargetMs = 50;
constexpr double kBlockShownTargetMs = 5000;
constexpr double kBlockLeftTargetMs = 100;

bool runPictureBlockCases(zt::FakeServer &server, int runs, const QString &only)
{
    server.route("GET", "/block/pic.png", zt::Reply::text(zt::pngBytes(16, 16, Qt::darkGreen), 200, "image/png"));
    bool met = true;
    for (const int count : {2000, 8000}) {
        const QByteArray page = "<p>" + QByteArray("<img src=\"/block/pic.png\" alt=\"a\">").repeated(count) + "</p>";
        const QString title = QStringLiteral("%1 pictures in one block (%2 KB)").arg(count).arg(page.size() / 1024);
        if (!title.contains(only))
            continue;
        const QString path = QStringLiteral("/block/%1.html").arg(count);
        server.html("GET", path, page);
        const QUrl url = server.url(path);
        const std::function<void(ui::WebView &)> start = [url](ui::WebView &web) {
            ui::WebView::clearPictureCache();
            web.loadRequest(url);
        };
        const Runs times = loadTimes(runs, start);
        const std::vector<double> &cpu = times.cpu, &load = times.load;
        const QString &shown = times.shown;
        std::vector<double> left;
        for (int r = 0; r < runs; ++r)
            left.push_back(leftPageEndsMs(start));
        const bool ok = bench::worst(cpu) <= kHandOverTurnTargetMs && bench::worst(load) <= kBlockShownTargetMs
                        && bench::worst(left) <= kBlockLeftTargetMs;
        met = met && ok;
        std::printf("%s: worst turn of CPU median %.1f ms, worst %.1f ms; shown in %.0f ms (worst %.0f ms); left at "
                    "once, its work over in %.0f ms (worst %.0f ms); %s; target: %s\n",
                    qPrintable(title), bench::median(cpu), bench::worst(cpu), bench::median(load), bench::worst(load),
                    bench::median(left), bench::worst(left), qPrintable(shown), ok ? "met" : "NOT met");
        std::fflush(stdout);
    }
    return met;
}

struct Arrival
{
    double worstCpuMs = 0;
    double worstHandOverCpuMs = 0; // the turns in which the view was handed a document
    int handOvers = 0;
    double shownMs = -1;
    QString shown;
};

// Opens `url` in a fresh phone-sized view, painted every turn, until loaded
// and five turns more.
Arrival openTimed(const QUrl &url)
{
    ui::WebView web(QRectF(0, 0, 375, 667));
    web.show();
    const QTextBrowser *browser = web.findChild<QTextBrowser *>();
    const QTextDocument *before = browser->document();
    QElapsedTimer clock;
    bench::Frames turns;
    Arrival arrival;
    arrival.shownMs = loadTurnByTurn(web, url, clock, turns, [&](double) {
        if (browser->document() != before) {
            before = browser->document();
            ++arrival.handOvers;
            arrival.worstHandOverCpuMs = std::max(arrival.worstHandOverCpuMs, turns.cpu.back());
        }
    });
    arrival.worstCpuMs = bench::worst(turns.cpu);
    arrival.shown = arrival.shownMs >= 0 ? whatShows(web) : QStringLiteral("never finished");
    return arrival;
}

bool runArrivalCases(zt::FakeServer &server, int runs, const QString &only)
{
    std::vector<std::pair<QString, QByteArray>> pages;
    pages.emplace_back(QStringLiteral("2 MB of paragraphs"), makeBody(Body::Paragraphs, 2 * kMiB));
    const QByteArray extreme
        = "<div style=\"margin:100000px; padding:100000px; line-height:100000%; font-size:100000px; "
          "letter-spacing:1000px; word-spacing:1000px; text-indent:-100000px\"><p align=\"justify\" "
          "style=\"-qt-block-indent:100000; text-indent:100000px\">"
          + kSentence
          + " Drink water.</p><table border=\"100000\" cellpadding=\"100000\" cellspacing=\"100000\" "
            "width=\"100000%\"><tr><td width=\"99999999\" colspan=\"99999\" style=\"padding:100000px\">"
          + kSentence
          + "</td><td rowspan=\"2147483648\">格子</td></tr></table><font size=\"100000\" "
            "face=\"f0,f1,f2,f3,f4,f5,f6,f7,f8,f9\">字 font</font><img src=\"/nowhere.png\" width=\"100000\" "
            "height=\"1e9\" alt=\"图\"><ol style=\"-qt-list-number-prefix:pppppppppppppppp; "
            "-qt-list-indent:100000\"><li>"
          + kSentence + "</li></ol></div>\n";
    for (const int times : {50, 200, 1000})
        pages.emplace_back(QStringLiteral("extreme attributes %1 times").arg(times), extreme.repeated(times));
    QFile node(QStringLiteral("/usr/share/doc/nodejs/api/all.html"));
    if (node.open(QIODevice::ReadOnly))
        pages.emplace_back(QStringLiteral("Node's all.html"), node.readAll());
    pages.emplace_back(QStringLiteral("8.5 MB, refused"), makeBody(Body::Paragraphs, 8 * kMiB + kMiB / 2));
    bool met = true;
    for (size_t i = 0; i < pages.size(); ++i) {
        const auto &[name, page] = pages[i];
        const QString title
            = QStringLiteral("whole page's arrival: %1 (%2 KB)").arg(name).arg(double(page.size()) / 1024, 0, 'f', 0);
        if (!title.contains(only))
            continue;
        const QString path = QStringLiteral("/arrival/%1.html").arg(i);
        server.route("GET", path, zt::Reply::text(page, 200, "text/html").encodedAs("identity"));
        std::vector<double> cpu, handOver, shownMs;
        Arrival last;
        for (int r = 0; r < runs; ++r) {
            last = openTimed(server.url(path));
            cpu.push_back(last.worstCpuMs);
            handOver.push_back(last.worstHandOverCpuMs);
            shownMs.push_back(last.shownMs);
        }
        const bool ok = bench::worst(cpu) <= kHandOverTurnTargetMs;
        met = met && ok;
        std::printf("%s: worst turn of CPU median %.1f ms, worst %.1f ms; worst turn handing a document over "
                    "(%d a load) median %.1f ms, worst %.1f ms; shown in %.0f ms; %s; target: %s\n",
                    qPrintable(title), bench::median(cpu), bench::worst(cpu), last.handOvers,
                    bench::median(handOver), bench::worst(handOver), bench::median(shownMs), qPrintable(last.shown),
                    ok ? "met" : "NOT met");
        std::fflush(stdout);
    }
    return met;
}

bool runSpansTableCases(zt::FakeServer &server, int runs, const QString &only);

int main(int argc, char **argv)
{
    const bool smoke = bench::isSmoke(argc, argv);
    const auto home = bench::prepareProcess();
    QApplication app(argc, argv);
    // The children quit with work under way: a quit that cannot wait for it
    // ends the process with the status told here.
    for (int i = 1; i + 3 < argc; ++i)
        if (!std::strcmp(argv[i], "--photo-case") && !std::strcmp(argv[i + 2], "--server")) {
            const int status
                = runPhotoCase(QString::fromUtf8(argv[i + 1]), QUrl(QString::fromUtf8(argv[i + 3])), smoke);
            sys::ExitStatus::set(status);
            return status;
        }
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--scripts-case")) {
            const int status = runScriptsCase(smoke);
            sys::ExitStatus::set(status);
            return status;
        }
    zt::FakeServer server;
    if (!server.isListening())
        return 1;
    // --only TEXT runs the cases whose name holds TEXT.
    QString only;
    QString pages;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--only"))
            only = QString::fromUtf8(argv[i + 1]);
        if (!std::strcmp(argv[i], "--pages"))
            pages = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (!pages.isEmpty())
        return runRealPages(server, pages, only) ? 0 : 1;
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

    bool met = true;
    for (const Case &c : cases) {
        if (!c.name.contains(only))
            continue;
        const Runs times = loadTimes(runs, c.start, c.second);
        const std::vector<double> &wall = times.wall, &cpu = times.cpu, &load = times.load,
                                  &secondLoad = times.second;
        const QString &shown = times.shown;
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
    met = runPlacedCases(server, runs, only) && met;
    met = runPictureBlockCases(server, runs, only) && met;
    met = runArrivalCases(server, runs, only) && met;
    met = runMarkupCases(server, runs, only) && met;
    met = runStylePageCases(runs, smoke, only) && met;
    met = runLongPageCases(runs, smoke, only) && met;
    met = runChurnCases(smoke, only) && met;
    met = runSpansTableCases(server, runs, only) && met;
    bench::printPeakMemory("web_page");
    met = runPhotoCases(server, smoke, only, argv[0]) && met;
    met = runScriptCases(smoke, only, argv[0]) && met;
    return smoke || met ? 0 : 1;
}

// ---- Tables of spans, and pages past Qt's tallest -----------------------------
// The page a fuzz found holding the screen for good ("the spans table": a
// table of spans and sizes of every odd spelling, then line breaks at three
// times their height past the tallest page Qt lays out), and tables as heavy
// as the bound keeps (bordered, with collapsed borders, many small ones), as
// text and by address. Each with the screen's worst turn of CPU from the
// request to the page laid out whole, and what it showed. Target: no turn
// over 50 ms of CPU.

namespace {

constexpr double kTableTurnTargetMs = 50;


} // namespace

bool runSpansTableCases(zt::FakeServer &server, int runs, const QString &only)
{
    const QString cell = QStringLiteral("<td>第%1格，每天喝八杯水。");
    const QString sentence = QString::fromUtf8(kSentence);
    std::vector<std::pair<QString, QString>> pages;
    pages.emplace_back(QStringLiteral("the spans table"), zt::spansTablePage());
    pages.emplace_back(QStringLiteral("a bordered table of 150 rows"),
                       zt::tableOfCells(QStringLiteral("<table border=1>"), 450, 3, cell));
    pages.emplace_back(QStringLiteral("a table of collapsed borders, 100 rows"),
                       zt::tableOfCells(QStringLiteral("<table style=\"border-collapse:collapse\" border=1>"), 300, 3,
                                    QStringLiteral("<td style=\"border:2px solid red\">第%1格，每天喝八杯水。")));
    pages.emplace_back(QStringLiteral("a table of 16 K characters"),
                       zt::tableOfCells(QStringLiteral("<table>"), 900, 6, QStringLiteral("<td>%1") + sentence));
    QString small;
    for (int n = 0; n < 300; ++n)
        small += zt::tableOfCells(QStringLiteral("<table style=\"border-collapse:collapse\" border=1>"), 6, 3,
                              QStringLiteral("<td>%1")) + QStringLiteral("<p>%1</p>").arg(n);
    pages.emplace_back(QStringLiteral("300 small tables of collapsed borders"), small);
    return measureBothWays(server, pages, QStringLiteral("spans"), 0, only,
                           [runs](const QString &title, const PageStart &start) {
                               const Runs times = loadTimes(runs, start);
                               const std::vector<double> &cpu = times.cpu, &load = times.load;
                               const QString &shown = times.shown;
                               const bool ok = bench::worst(cpu) <= kTableTurnTargetMs;
                               std::printf("%s: worst turn of CPU median %.1f ms, worst %.1f ms; laid out whole in "
                                           "%.0f ms; %s; target: %s\n",
                                           qPrintable(title), bench::median(cpu), bench::worst(cpu),
                                           bench::median(load), qPrintable(shown), ok ? "met" : "NOT met");
                               std::fflush(stdout);
                               return ok;
                           });
}
