// Web pages in the app's web view (ui::WebView, over Qt WebEngine) side by
// side with the bare engine: a plain QWebEngineView in a program that links
// Qt alone (bench_bare_web_page, bench/bare/bare_web_page.cpp), drawing in
// software with the app's Chromium switches. Both load the same pages from a
// local server on 127.0.0.1, each page in a fresh phone-sized view:
//   a small page; a documentation page of about 300 KB (headings, prose,
//   code blocks, tables, lists); 3,000 pictures that fail, with alt text;
//   38,000 emoji in links; 12 KB of emoji paragraphs at line-height 0px; a
//   3 MB page of paragraphs.
// Each view runs in a child process driven step by step: this program with
// --view-child for the app's view, the bare program for the engine's. Each
// case is a fresh process's first page in turn, and the two cases after it
// follow in the same process as later pages (each address made unique, so
// no cache answers). Every case's first page is loaded by four children, in
// an order that turns with the runs and cases so both kinds see the same
// machine: the app's and the bare engine's, each once with its engine cold
// (it starts with the first view; the app's child opens the engine's
// module first, as the bare program has the engine's libraries mapped from
// its start, and that opening is told for reference) and once warm (started ahead, as the app
// starts it at a still moment: the app's child calls
// ui::WebView::startEngine(), the bare one makes the engine's default
// profile, what the app's start makes its own of; each then runs its loop
// until the engine has started and the screen has been still for a second,
// and only then makes its first view). For each page the child reports:
//  - the first paint of the page's widget (WebView::pageWidget(), the bare
//    view's focus proxy) that shows the page's content: grabbed after the
//    turn it painted in, not one even colour;
//  - the load's end;
//  - the worst turn of its event loop while the page loads, making the view
//    included, counted as held: wall time less the time the thread waited
//    for a CPU (/proc/thread-self/schedstat), so a busy machine does not
//    count against the code. On a cold engine's first page the turn that
//    started the engine is told apart (both start it as the first view is
//    made), with the worst turn besides it.
// Between steps this process weighs the child: the proportional memory (Pss
// of smaps_rollup) of the child and of every QtWebEngineProcess under it,
// before the first page, with each page open, and (once a run, in the warm
// children of the last case) 30 s after its last view closed, when no
// page's process may be left. The residue is weighed warm: the engine's
// library and start are then in the figure before on both sides (the bare
// program maps the library as it starts, the app only with its engine), so
// what is left over is what the pages left. Then a child of each kind loads
// the five heavy pages at once and quits while they load: the time from its
// quit to its end, and whether its exit status came through. The bare
// program keeps its own copy of the app's switches; each child tells the
// switches its engine started with, and they must match.
//
// Then pages past a bound, each in a fresh app child (--bound-child) with
// its engine warm: 6 GB of ArrayBuffers, filled; canvases of 30000 x 8000
// px drawn on, one after another (one alone holds about 1 GB, under the
// bound); a storm of 3,000 boxes turning and changing their blurs and
// shadows for good; a 10 MB documentation page. The child tells its page's
// process and the bound ui::PageGuard holds it to; this process weighs that
// process's resident memory (/proc/<pid>/statm, as the guard does) every
// 20 ms until the view shows its error, or the 10 MB page's text is all
// there, or a while after the load ended. The app's own process is weighed
// before the page, at that end, and 20 s after its view closed (the engine
// lets go of what it composed of a page it ended about 10 s on). The bare
// engine loads each for its figure only (nothing ends its pages: it is left
// once well past the bound).
//
// The engine has a slow first-paint mode of its own: now and then, on the
// 3 MB page above all, it paints nothing until about when the load ends,
// 5 to 13 times later than it does otherwise; the bare engine falls into it
// as often as the app's view. A first paint within a small margin of its
// load's end and far later than the fastest first paint of the same figure
// and side, its load not that much slower than the side's fastest, is
// counted as in that mode: the counts are told for both sides, and the
// first-paint rows are judged on the runs outside it on both sides, so the
// engine's mode is charged to neither.
//
// Bounds (the app's figures, every bound on the median of the runs; the
// bare engine's in the same run are the yardstick):
//  - first page, cold or warm: first paint and load end at most 1.3 times
//    the bare engine's, cold or warm alike; later pages at most 1.2 times;
//  - cold: the turn that started the engine at most 1.1 times the bare
//    engine's, and the worst turn besides it under 50 ms; warm: the first
//    page's worst held turn under 50 ms; later pages' worst turn under 50 ms;
//  - with a page open, at most 1.1 times the bare engine's Pss;
//  - 30 s after the last view closed no page process left, and the residue
//    over the figure before at most the bare engine's residue + 30 MB;
//  - a quit with pages loading ends the process within 2 s, with its status;
//  - pages past a bound: the buffers and the canvases ended with the view's
//    error ("网页占用的资源太多，已被停止。"); the storm too, or, should
//    it stay under the bound, its peak told ("not ended: peak N MB under the
//    bound") and no failure; the 10 MB page shown (no error, load ended,
//    its title the engine's); for each, the page's process never more than
//    10% over its bound for more than 2 s, and the app's own Pss at most
//    60 MB over its figure before the page 20 s after its view closed; at
//    the page's end it is told for reference: a page ended for what the app
//    composed of it is ended past the app's growth bound. What must hold in
//    every run (ended, shown, the exit status) is judged on the median too,
//    so in most runs; the table tells in how many.
// Prints a table of each figure (app and bare, median and worst), its bound
// and PASS or FAIL, and exits 1 when a bound is missed, except with --smoke
// (a cold and a warm child of each kind, the cold ones loading every case
// once, the warm ones their first page; smaller heavy pages, each page past
// a bound small and under a bound of 384 MB; no waits), which only walks
// the paths and fails when one breaks. A smoke run has no deadlines either,
// here or in the children (--no-deadline): ctest runs it beside other
// suites, where a child may be minutes slow and still sound, and ctest's
// own time-out is what catches a hang. A child that fails tells why, with
// the end of its error output.
//
//   build/bench/bench_web_page [--smoke] [--runs N]   (5 runs by default)
#include "BenchSupport.h"
#include "bare/PageChild.h"
#include "DocumentationPage.h"
#include "FakeServer.h"
#include "WebPages.h"

#include "platform/sys/ExitStatus.h"
#include "platform/sys/Memory.h"
#include "platform/ui/PageGuard.h"
#include "platform/ui/WebEngineModule.h"
#include "platform/ui/WebView.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace {

constexpr int kWidth = 375;
constexpr int kHeight = 667;
constexpr int kQuitStatus = 3;
// Pages each child loads after its first.
constexpr int kLaterPages = 2;

constexpr double kFirstPageRatio = 1.3;
constexpr double kLaterPageRatio = 1.2;
constexpr double kEngineTurnRatio = 1.1;
constexpr double kHeldTurnMs = 50;
constexpr double kPageOpenRatio = 1.1;
constexpr double kResidueOverBareMb = 30;
constexpr int kReleaseWaitMs = 30000;
constexpr double kQuitMs = 2000;
// How still the screen is before a warm child's first view (smoke: barely).
constexpr int kStillMs = 1000;
constexpr int kSmokeStillMs = 50;
// From a page past a bound closed to the app weighed again.
constexpr int kSettleMs = 20000;
// Pages past a bound: how often the page's process is weighed, how far and
// how long it may be over its bound, and how much the app itself may grow.
constexpr int kSampleMs = 20;
constexpr double kOverBoundShare = 0.1;
constexpr double kOverBoundMs = 2000;
constexpr double kAppGrowthMb = 60;
// A page that should be ended is given this long after its load ended (the
// storm: its engine's own process grows some 20 to 30 s in); the whole case
// at most kMostBoundWaitMs. The bare engine's page, which nothing ends, is
// left once it holds kBareStopShare of the bound.
constexpr int kBombWatchMs = 60000;
constexpr int kStormWatchMs = 40000;
constexpr double kBareStopShare = 1.5;
constexpr int kSmokeWatchMs = 1000;
constexpr int kMostBoundWaitMs = 240000;
// What the view says of a page ended at a bound (its errorReason()).
const QString kTooMuch = QStringLiteral("网页占用的资源太多，已被停止。");
// The smoke's bound: small pages pass it quickly.
constexpr int kSmokeBoundMb = ui::PageGuard::kLeastPageBoundMb;

// Whether a step gives up after a time of its own. Not in a smoke run, in
// this process or its children (--no-deadline): on a busy machine a child
// may be minutes slow and still sound, and ctest's time-out catches a hang.
bool g_deadlines = true;

// `ms` to wait, or -1 (no end) without deadlines.
int deadline(int ms)
{
    return g_deadlines ? ms : -1;
}

bool past(const QElapsedTimer &waited, int ms)
{
    return g_deadlines && waited.elapsed() >= ms;
}

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// ---- The app's view, in a child process ------------------------------------
// Measured exactly as the bare program measures its view
// (bench/bare/bare_web_page.cpp), with the same pieces (bare/PageChild.h).

using namespace pagechild;

// Hears the view's load end, finished or failed, and when.
struct Ending : ui::WebViewDelegate
{
    const QElapsedTimer *clock = nullptr;
    double atMs = -1;
    bool ok = false;
    void end(bool success)
    {
        if (atMs >= 0)
            return;
        atMs = double(clock->nsecsElapsed()) / 1.0e6;
        ok = success;
    }
    void webViewDidFinishLoad(ui::WebView *) override { end(true); }
    void webViewDidFailLoadWithError(ui::WebView *, const QString &) override { end(false); }
};

// Loads `url` in a fresh view, times it, and closes it when told.
void loadPage(int index, const QUrl &url)
{
    const RunQueueWait runQueue;
    QElapsedTimer clock;
    FirstContent content(clock);
    Ending ending;
    ending.clock = &clock;
    std::unique_ptr<ui::WebView> web;
    const auto held = [&runQueue](auto &&work) { return runQueue.heldMs(work); };
    // Making the view counts too. The turn that starts the engine (the
    // first page made) is told apart as well.
    double worstHeldMs = 0, engineTurnMs = -1, worstOtherMs = 0;
    const auto count = [&](double turnMs, bool engineWasStarted) {
        worstHeldMs = std::max(worstHeldMs, turnMs);
        if (!engineWasStarted && ui::WebView::isEngineStarted())
            engineTurnMs = turnMs;
        else
            worstOtherMs = std::max(worstOtherMs, turnMs);
    };
    clock.start();
    const bool startedBefore = ui::WebView::isEngineStarted();
    const double startTurnMs = held([&] {
        web = std::make_unique<ui::WebView>(QRectF(0, 0, kWidth, kHeight));
        web->setDelegate(&ending);
        web->show();
        web->loadRequest(url);
    });
    count(startTurnMs, startedBefore);
    int turns = 0;
    qint64 toldAtMs = 0;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // Each turn's paints are looked at after it, loading or not.
    while (!(content.check() && ending.atMs >= 0) && !past(clock, 120000)) {
        tellIfLong(clock, toldAtMs, index, content.atMs(), ending.atMs);
        content.watch(web->pageWidget());
        bool busy = false;
        const bool started = ui::WebView::isEngineStarted();
        count(held([&] { busy = dispatcher->processEvents(QEventLoop::AllEvents); }), started);
        ++turns;
        if (!busy)
            ::usleep(200);
    }
    content.check();
    say("loaded %d %.3f %.3f %.3f %.3f %d %lld %d %.3f %.3f\n", index, startTurnMs, content.atMs(), ending.atMs,
        worstHeldMs, turns, static_cast<long long>(web->renderProcessPid()), ending.ok ? 1 : 0, engineTurnMs,
        worstOtherMs);
    awaitWord();
    content.watch(nullptr);
    web->setDelegate(nullptr);
    web.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    say("closed %d\n", index);
    awaitWord();
}

// The engine's module opened, not the engine started: the bare program
// has the engine's libraries mapped from its start, and a cold engine is
// weighed against it from there. How long the opening took (on its own
// thread), in ms.
double openModule()
{
    QElapsedTimer clock;
    clock.start();
    double openMs = -1;
    QEventLoop opening;
    ui::WebEngineModule::whenOpen(&opening, [&](const ui::WebEngineApi *) {
        openMs = double(clock.nsecsElapsed()) / 1.0e6;
        opening.quit();
    });
    if (openMs < 0)
        opening.exec();
    return openMs;
}

int runViewChild(const std::vector<QUrl> &urls, bool warm, int stillMs)
{
    const double warmTurnMs
        = warm ? startEngineAhead(&ui::WebView::startEngine, &ui::WebView::isEngineStarted, stillMs, deadline(120000))
               : -1;
    const double moduleMs = warm ? -1 : openModule();
    say("ready %.3f %.3f\n", warmTurnMs, moduleMs);
    awaitWord();
    for (size_t i = 0; i < urls.size(); ++i)
        loadPage(int(i), urls[i]);
    // The switches the engine started with, for the bench to hold against
    // the bare engine's.
    say("flags %s\n", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").constData());
    return 0;
}

// One page past a bound, or near one, in a fresh view of a warm engine
// (what the app holds before it is then the app's alone). Tells the page's
// process and its bound as soon as it has one, so the bench can sample it,
// and ends once the view shows its error, or, with `text`, once the load
// has ended and the page's title is it; else `watchMs` after the load
// ended.
// Why the app's guard ended a page, as it logs it ("a page took too much
// (memory): ended"): memory, the app's heap or traffic.
QByteArray g_guardWhy = "-";
QtMessageHandler g_previousHandler = nullptr;

void guardMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && !std::strcmp(context.category, "zelvara.pageguard")) {
        const qsizetype open = message.indexOf(QLatin1Char('(')), close = message.indexOf(QLatin1Char(')'));
        if (open >= 0 && close > open)
            g_guardWhy = message.mid(open + 1, close - open - 1).toUtf8().replace(' ', '-');
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

int runBoundChild(const QUrl &url, const QString &text, int boundMb, int watchMs, int stillMs, int settleMs)
{
    if (boundMb > 0)
        ui::PageGuard::setPageBoundMb(boundMb);
    QLoggingCategory::setFilterRules(QStringLiteral("zelvara.pageguard.info=true"));
    g_previousHandler = qInstallMessageHandler(guardMessages);
    const double warmTurnMs
        = startEngineAhead(&ui::WebView::startEngine, &ui::WebView::isEngineStarted, stillMs, deadline(120000));
    say("ready %.3f\n", warmTurnMs);
    awaitWord();
    QElapsedTimer clock;
    clock.start();
    Ending ending;
    ending.clock = &clock;
    auto web = std::make_unique<ui::WebView>(QRectF(0, 0, kWidth, kHeight));
    web->setDelegate(&ending);
    web->show();
    web->loadRequest(url);
    // The page's title as the engine's view tells it: reading the page's
    // whole text instead (toPlainText) costs a 10 MB page's process more
    // than its bound.
    bool found = false;
    qint64 pid = 0;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const qint64 now = web->renderProcessPid();
        if (now > 0 && now != pid) {
            pid = now;
            say("page %lld %lld\n", static_cast<long long>(pid),
                static_cast<long long>(ui::PageGuard::pageBoundBytes() / (1024 * 1024)));
        }
        const bool loaded = ending.atMs >= 0;
        found = found
                || (loaded && !text.isEmpty() && !web->isShowingError() && !web->isShowingNoAnswer()
                    && zt::engineSays(web.get(), "title").toString() == text);
        if (web->isShowingError() || found || past(clock, kMostBoundWaitMs)
            || (loaded && double(clock.elapsed()) - ending.atMs > watchMs))
            loop.quit();
    });
    poll.start(10);
    loop.exec();
    poll.stop();
    say("ended %d %d %d %.3f %lld %s %s\n", web->isShowingError() ? 1 : 0, ending.atMs >= 0 ? 1 : 0, found ? 1 : 0,
        ending.atMs, static_cast<long long>(pid), g_guardWhy.constData(), web->errorReason().toUtf8().constData());
    awaitWord();
    // Closed, the app gives back what it held for the page, what the engine
    // composed of it once the engine lets go of it (about 10 s after a page
    // it ended, in Qt WebEngine 6.4): weighed `settleMs` after the view
    // closed.
    web->setDelegate(nullptr);
    web.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QElapsedTimer closedFor;
    closedFor.start();
    // The loop runs (and sleeps) between looks, so this child takes no core
    // while it is weighed.
    QEventLoop resting;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &resting, [&] {
        if (closedFor.elapsed() >= settleMs)
            resting.quit();
    });
    look.start(100);
    resting.exec();
    say("closed 0 %lld\n", static_cast<long long>(closedFor.elapsed()));
    awaitWord();
    return 0;
}

// Every page at once in views stacked in one window, then a quit while they
// load, ended as the app's main ends (src/launch/main.cpp): the status told
// to sys::ExitStatus, the windows gone, then the application.
int runQuitChild(QApplication &app, const std::vector<QUrl> &urls)
{
    int status = 0;
    {
        QWidget window;
        window.resize(kWidth, kHeight);
        std::vector<ui::WebView *> views;
        for (const QUrl &url : urls) {
            auto *web = new ui::WebView(QRectF(0, 0, kWidth, kHeight), &window);
            web->loadRequest(url);
            views.push_back(web);
        }
        window.show();
        QElapsedTimer waited;
        waited.start();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const bool processes
                = std::all_of(views.begin(), views.end(), [](ui::WebView *web) { return web->renderProcessPid() > 0; });
            if ((ui::WebView::pagesUnderWay() < int(views.size()) || !processes) && !past(waited, 30000))
                return;
            poll.stop();
            // The bench notes the engine's processes, then says when.
            say("loading\n");
            awaitWord();
            say("quitting %lld %d\n", static_cast<long long>(monotonicNs()), ui::WebView::pagesUnderWay());
            QCoreApplication::exit(kQuitStatus);
        });
        poll.start(10);
        status = app.exec();
        sys::ExitStatus::set(status);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}

// ---- The pages -------------------------------------------------------------

const QByteArray kHead = "<!doctype html><html><head><meta charset=\"utf-8\">"
                         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";
const QByteArray kSentence
    = QStringLiteral("每天喝八杯水，早睡早起，坚持运动。Drink eight glasses of water a day. ").toUtf8();

QByteArray smallPage()
{
    QByteArray page = kHead + "<title>今日提示</title></head><body><h1>今天的健康提示</h1>";
    for (int i = 1; i <= 4; ++i)
        page += "<p>" + QByteArray::number(i) + ". " + kSentence + kSentence + "</p>";
    return page + "<p><a href=\"/\">更多提示</a></p></body></html>";
}

// Pictures that fail, each with its alt text; every other one has its size
// given, so its alt text shows in a box of that size. They fail at once
// (`base` refuses): a server answering thousands of 404s one connection at
// a time would time itself, not the view.
QByteArray failingPictures(int count, const QUrl &base)
{
    const QByteArray prefix = base.toEncoded() + "missing/";
    QByteArray page = kHead + "<title>相册</title></head><body><h1>早餐相册</h1>";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        page += "<p><img src=\"" + prefix + n + ".jpg\" alt=\"第" + n + "张：早餐的照片 Breakfast photo " + n + "\""
                + (i % 2 ? QByteArray() : QByteArray(" width=\"160\" height=\"120\"")) + "> 第" + n + "天</p>";
    }
    return page + "</body></html>";
}

// Faces and gestures, then food and sport, as a diary's comments use them.
QList<QByteArray> emojiSet()
{
    QString all = QStringLiteral("😀😃😄😁😆😅😂🙂😉😊😍😘😋😎");
    all += QStringLiteral("🤔😴😭😡👍👏💪🙏❤🔥🎉");
    all += QStringLiteral("🍎🍌🍉🥗🍚🍜🥛☕🏃🚴🏊⚽🌞🌙⭐");
    QList<QByteArray> set;
    for (const uint code : all.toUcs4()) {
        const char32_t one = code;
        set.append(QString::fromUcs4(&one, 1).toUtf8());
    }
    return set;
}

// `count` emoji, each a link of its own, 40 to a paragraph.
QByteArray emojiLinks(int count)
{
    const QList<QByteArray> emoji = emojiSet();
    QByteArray page = kHead + "<title>表情</title></head><body><p>";
    for (int i = 0; i < count; ++i) {
        page += "<a href=\"/emoji/" + QByteArray::number(i) + "\">" + emoji.at(i % emoji.size()) + "</a>";
        if (i % 40 == 39)
            page += "</p>\n<p>";
    }
    return page + "</p></body></html>";
}

// Paragraphs of emoji and words whose lines have no height: the glyphs
// overlap, drawn over one another.
QByteArray zeroLineHeightEmoji(qsizetype size)
{
    const QList<QByteArray> emoji = emojiSet();
    QByteArray page = kHead + "<title>表情</title></head><body>";
    for (int i = 0; page.size() < size - 200; ++i) {
        page += "<p style=\"line-height:0px\">";
        for (int e = 0; e < 12; ++e)
            page += emoji.at((i + e) % emoji.size());
        page += " " + kSentence + "</p>";
    }
    return page + "</body></html>";
}

QByteArray paragraphs(qsizetype size)
{
    QByteArray page = kHead + "<title>长文</title></head><body>";
    page.reserve(size + 4096);
    for (int n = 1; page.size() + 4 * kSentence.size() < size; ++n)
        page += "<p>" + QByteArray::number(n) + ". " + kSentence + kSentence + kSentence + "</p>\n";
    return page + "</body></html>";
}

// `totalMb` of ArrayBuffers in 64 MB pieces, each filled so it is resident,
// a piece a turn, all kept: outside the script heap's own bound.
QByteArray arrayBuffers(int totalMb)
{
    return kHead
           + "<title>缓冲</title></head><body><p id=\"held\">0 MB</p><script>var kept=[],mb=0;"
             "function more(){if(mb>="
           + QByteArray::number(totalMb)
           + ")return;var b=new ArrayBuffer(64<<20);"
             "new Uint8Array(b).fill((mb&254)+1);kept.push(b);mb+=64;"
             "document.getElementById('held').textContent=mb+' MB';setTimeout(more,0);}onload=more;"
             "</script></body></html>";
}

// Canvases `width` px wide, each drawn on whole (a fill, a gradient, text)
// and shown, one a turn, `count` of them. One 30000 x 8000 canvas alone
// holds about 1 GB, under the page's bound: the next ones take it past.
QByteArray canvases(int width, int height, int count)
{
    const QByteArray w = QByteArray::number(width), h = QByteArray::number(height);
    return kHead
           + "<title>画布</title></head><body><p>画布</p><script>var kept=[];function more(){"
             "if(kept.length>="
           + QByteArray::number(count)
           + ")return;var c=document.createElement('canvas');"
             "c.width="
           + w + ";c.height=" + h
           + ";var g=c.getContext('2d');if(!g)return;"
             "g.fillStyle='#fafafa';g.fillRect(0,0,"
           + w + "," + h
           + ");"
             "var grad=g.createLinearGradient(0,0,"
           + w + "," + h
           + ");grad.addColorStop(0,'#f0a');"
             "grad.addColorStop(1,'#0af');g.fillStyle=grad;g.fillRect(0,0,"
           + w + "," + h
           + "/2);"
             "g.fillStyle='#333';g.font='200px sans-serif';for(var x=0;x<"
           + w
           + ";x+=2000)"
             "g.fillText('画布 '+kept.length,x,"
           + h
           + "*3/4);document.body.appendChild(c);kept.push(c);"
             "setTimeout(more,0);}onload=more;</script></body></html>";
}

// Thousands of boxes over a long page, each turning, growing and changing
// its filter for good, with big box-shadows and blurs: every one a layer
// of its own, drawn anew each frame.
QByteArray cssStorm(int count)
{
    QByteArray page
        = kHead
          + "<title>动画</title><style>body{margin:0;background:#fff}.b{position:absolute;width:160px;"
            "height:160px;border-radius:24px;background:linear-gradient(45deg,#f0a,#0af);box-shadow:0 0 "
            "80px 40px rgba(255,0,128,.5),0 0 160px 80px rgba(0,128,255,.4);filter:blur(6px) drop-shadow(0 "
            "0 40px #0f0);will-change:transform,filter;animation:spin 1.3s linear infinite,hue 2.1s "
            "ease-in-out infinite alternate}@keyframes spin{from{transform:rotate(0) scale(1)}50%{transform:"
            "rotate(180deg) scale(3)}to{transform:rotate(360deg) scale(1)}}@keyframes hue{from{filter:"
            "blur(2px) hue-rotate(0deg) drop-shadow(0 0 20px #0f0)}to{filter:blur(12px) hue-rotate(360deg) "
            "drop-shadow(0 0 60px #f00)}}</style></head><body>";
    quint32 state = 4242;
    const auto next = [&state](int bound) {
        state = state * 1103515245u + 12345u;
        return int((state >> 8) % quint32(bound));
    };
    for (int i = 0; i < count; ++i)
        page += "<div class=\"b\" style=\"left:" + QByteArray::number(next(kWidth + 80) - 80)
                + "px;top:" + QByteArray::number(next(3000)) + "px;animation-delay:-" + QByteArray::number(next(2000))
                + "ms,-" + QByteArray::number(next(2000)) + "ms\">" + QByteArray::number(i) + "</div>";
    return page + "</body></html>";
}

// An address on this machine that refuses at once: a port just given up.
QUrl refusingAddress()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
}

struct Case
{
    QString name;
    QString path;
};

// ---- The children, weighed from here ---------------------------------------

// Every process under `root`, with its parent's.
std::vector<qint64> descendants(qint64 root)
{
    QHash<qint64, std::vector<qint64>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children[fields.at(1).toLongLong()].push_back(pid);
    }
    std::vector<qint64> found;
    std::vector<qint64> next{root};
    while (!next.empty()) {
        const qint64 pid = next.back();
        next.pop_back();
        for (const qint64 child : children.value(pid)) {
            found.push_back(child);
            next.push_back(child);
        }
    }
    return found;
}

bool isEngineProcess(qint64 pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid))
        .symLinkTarget()
        .endsWith(QLatin1String("/QtWebEngineProcess"));
}

// Still there and not only a zombie waiting for its parent.
bool isAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) != "Z";
}

double pssMb(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : rollup.readAll().split('\n'))
        if (line.startsWith("Pss:"))
            return line.mid(4).simplified().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// The child's process and its engine's, together.
double totalPssMb(qint64 pid)
{
    double total = pssMb(pid);
    for (const qint64 child : descendants(pid))
        if (isEngineProcess(child))
            total += pssMb(child);
    return total;
}

struct Load
{
    int index = 0;
    double startTurnMs = 0;
    double paintMs = -1;
    double finishedMs = -1;
    double heldMs = 0;
    double engineTurnMs = -1; // the turn that started the engine, if it did
    double otherHeldMs = 0;   // the worst turn besides that one
    qint64 pid = 0;
    bool ok = false;
    double openMb = 0;
    double goneMs = -1; // from the view closed to its page process gone
};

struct ViewRun
{
    bool ok = false;
    QString error;
    double warmTurnMs = -1; // the longest turn starting the engine ahead, if it was
    double moduleMs = -1;   // the app's engine module opened ahead of a cold engine, if it was
    double beforeMb = 0;
    std::vector<Load> loads;
    double releasedMb = -1;
    int pagesLeft = -1;
    QByteArray flags; // the engine's Chromium switches
};

// A child driven step by step: the line it says, then our word on stdin.
// Its waits end at their deadline only where there are deadlines (not in a
// smoke run).
class Child
{
public:
    Child(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
        : m_name(QFileInfo(program).fileName())
    {
        m_process.setProcessEnvironment(environment);
        // The engine's own messages go to a file, read when something broke:
        // a pipe nobody reads while the child waits would hold it.
        m_process.setStandardErrorFile(m_folder.filePath(QStringLiteral("stderr.txt")));
        m_process.start(program, arguments);
        m_started = m_process.waitForStarted(deadline(30000));
    }
    ~Child()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    bool started() const { return m_started; }
    qint64 pid() const { return m_process.processId(); }
    QProcess &process() { return m_process; }

    // The next line, empty when the child ended first or none came within
    // `timeoutMs`. A long wait is told every minute: without a deadline,
    // should the child hang, what ends the run (ctest's time-out) then
    // finds which step it hung in.
    QByteArray line(int timeoutMs)
    {
        QElapsedTimer waited;
        waited.start();
        qint64 toldAt = 0;
        while (!m_process.canReadLine()) {
            m_waitedMs = waited.elapsed();
            if (past(waited, timeoutMs) || m_process.state() == QProcess::NotRunning)
                return said(m_process.canReadLine() ? m_process.readLine().trimmed() : QByteArray());
            if (m_waitedMs - toldAt >= 60000) {
                toldAt = m_waitedMs;
                const QString error = errorTail().trimmed();
                std::fprintf(stderr,
                             "web_page: %s (pid %lld) has said nothing for %lld s; its last line: %s; the last of "
                             "its error output: %s\n",
                             qPrintable(m_name), static_cast<long long>(pid()),
                             static_cast<long long>(m_waitedMs / 1000), m_lastLine.constData(),
                             qPrintable(error.mid(error.lastIndexOf(QLatin1Char('\n')) + 1)));
            }
            m_process.waitForReadyRead(1000);
        }
        return said(m_process.readLine().trimmed());
    }
    // Whether it ended within `timeoutMs`.
    bool finished(int timeoutMs)
    {
        QElapsedTimer waited;
        waited.start();
        const bool ended = m_process.waitForFinished(deadline(timeoutMs)) || m_process.state() == QProcess::NotRunning;
        m_waitedMs = waited.elapsed();
        return ended;
    }
    void goOn()
    {
        m_process.write("\n");
        m_process.waitForBytesWritten(5000);
    }
    // Why a step failed: `what`, how the child stands (ended and how, or
    // still running after the wait) and the end of its error output.
    QString failure(const QString &what)
    {
        QString state;
        if (!m_started)
            state = QStringLiteral("did not start: ") + m_process.errorString();
        else if (m_process.state() != QProcess::NotRunning)
            state = QStringLiteral("still running after %1 s").arg(double(m_waitedMs) / 1000, 0, 'f', 0);
        else if (m_process.exitStatus() == QProcess::CrashExit)
            state = QStringLiteral("ended by signal %1").arg(m_process.exitCode());
        else
            state = QStringLiteral("ended with status %1").arg(m_process.exitCode());
        const QString tail = errorTail().trimmed();
        return QStringLiteral("%1 (%2, %3); the end of its error output:\n%4")
            .arg(what, m_name, state, tail.isEmpty() ? QStringLiteral("(nothing)") : tail);
    }

private:
    QByteArray said(const QByteArray &line)
    {
        if (!line.isEmpty())
            m_lastLine = line.left(200);
        return line;
    }
    QString errorTail()
    {
        QFile file(m_folder.filePath(QStringLiteral("stderr.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray all = file.readAll();
        return QString::fromUtf8(all.right(2000));
    }

    QString m_name;
    QTemporaryDir m_folder;
    QProcess m_process;
    bool m_started = false;
    qint64 m_waitedMs = 0;
    QByteArray m_lastLine = "(none yet)";
};

ViewRun runViewChild(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                     int pages, bool releaseWait, bool smoke)
{
    ViewRun run;
    Child child(program, arguments, environment);
    const auto fail = [&](const QString &what) {
        run.error = child.failure(what);
        return run;
    };
    if (!child.started())
        return fail(QStringLiteral("did not start"));
    const QList<QByteArray> ready = child.line(180000).split(' ');
    if (ready.size() < 2 || ready.at(0) != "ready")
        return fail(QStringLiteral("never ready"));
    run.warmTurnMs = ready.at(1).toDouble();
    run.moduleMs = ready.size() > 2 ? ready.at(2).toDouble() : -1;
    run.beforeMb = totalPssMb(child.pid());
    child.goOn();
    for (int i = 0; i < pages; ++i) {
        const QList<QByteArray> fields = child.line(180000).split(' ');
        if (fields.size() < 11 || fields.at(0) != "loaded")
            return fail(QStringLiteral("page %1 never reported").arg(i));
        Load load;
        load.index = fields.at(1).toInt();
        load.startTurnMs = fields.at(2).toDouble();
        load.paintMs = fields.at(3).toDouble();
        load.finishedMs = fields.at(4).toDouble();
        load.heldMs = fields.at(5).toDouble();
        load.pid = fields.at(7).toLongLong();
        load.ok = fields.at(8) == "1";
        load.engineTurnMs = fields.at(9).toDouble();
        load.otherHeldMs = fields.at(10).toDouble();
        // The child gives a page 120 s where there are deadlines.
        if (!load.ok)
            return fail(load.finishedMs < 0 ? QStringLiteral("page %1's load never ended").arg(i)
                                            : QStringLiteral("page %1 failed to load").arg(i));
        load.openMb = totalPssMb(child.pid());
        child.goOn();
        if (!child.line(60000).startsWith("closed"))
            return fail(QStringLiteral("page %1 never closed").arg(i));
        // The next page starts once this one's process has gone, so the
        // memory weighed with a page open is that page's alone.
        QElapsedTimer gone;
        gone.start();
        while (!smoke && isAlive(load.pid) && gone.elapsed() < 10000)
            QThread::msleep(10);
        if (!isAlive(load.pid))
            load.goneMs = double(gone.nsecsElapsed()) / 1.0e6;
        run.loads.push_back(load);
        if (i + 1 < pages)
            child.goOn();
    }
    // Every view closed: the engine lets go of what the pages held.
    if (releaseWait)
        QThread::msleep(kReleaseWaitMs);
    run.releasedMb = totalPssMb(child.pid());
    run.pagesLeft
        = int(std::count_if(run.loads.begin(), run.loads.end(), [](const Load &l) { return isAlive(l.pid); }));
    child.goOn();
    const QByteArray flags = child.line(60000);
    if (!flags.startsWith("flags"))
        return fail(QStringLiteral("never told its engine's switches"));
    run.flags = flags.mid(5).trimmed();
    if (!child.finished(60000))
        return fail(QStringLiteral("did not end"));
    if (child.process().exitStatus() != QProcess::NormalExit || child.process().exitCode() != 0)
        return fail(QStringLiteral("did not end well"));
    run.ok = true;
    return run;
}

struct BoundRun
{
    bool ok = false;
    QString error;
    bool errorShown = false;
    bool loadEnded = false;
    bool textFound = false;
    QString reason;
    QString why; // the app's guard's reason to end it, "-" for none
    double loadMs = -1;
    double boundMb = 0;                     // the page's bound, as the app's guard has it
    double peakMb = 0;                      // the page's process, resident
    double overMs = 0;                      // the longest it stayed over the bound by more than kOverBoundShare
    double appBeforeMb = 0, appAfterMb = 0; // the app's own process (Pss)
    double appClosedMb = 0;                 // the same kSettleMs after its view closed
    double closedMs = 0;                    // from its view closed to appClosedMb
    double exitMs = -1;                     // from its view closed to its process's end
};

// Waits until a bound child is ready and weighs it before its page, then
// lets it go on; what went wrong, if anything.
std::optional<QString> readyBoundChild(Child &child, BoundRun &run)
{
    if (!child.started())
        return child.failure(QStringLiteral("did not start"));
    if (!child.line(180000).startsWith("ready"))
        return child.failure(QStringLiteral("never ready"));
    run.appBeforeMb = pssMb(child.pid());
    child.goOn();
    return std::nullopt;
}

// A bound child: its page's process weighed every kSampleMs from here
// (/proc/<pid>/statm, as the app's guard weighs it) until the child is done.
BoundRun runBoundChild(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    BoundRun run;
    Child child(program, arguments, environment);
    const auto fail = [&](const QString &what) {
        run.error = child.failure(what);
        return run;
    };
    if (const std::optional<QString> failed = readyBoundChild(child, run)) {
        run.error = *failed;
        return run;
    }
    QProcess &process = child.process();
    qint64 pid = 0;
    QElapsedTimer clock;
    clock.start();
    double overSince = -1;
    QList<QByteArray> ended;
    while (ended.isEmpty()) {
        while (process.canReadLine()) {
            const QList<QByteArray> fields = process.readLine().trimmed().split(' ');
            if (fields.at(0) == "page" && fields.size() >= 3) {
                pid = fields.at(1).toLongLong();
                run.boundMb = fields.at(2).toDouble();
            } else if (fields.at(0) == "ended" && fields.size() >= 7) {
                ended = fields;
            }
        }
        if (!ended.isEmpty())
            break;
        if (process.state() == QProcess::NotRunning)
            return fail(QStringLiteral("ended before its page did"));
        if (past(clock, kMostBoundWaitMs + 60000))
            return fail(QStringLiteral("never told its page's end"));
        const double residentMb = double(sys::Memory::residentBytes(pid)) / (1024 * 1024);
        const double nowMs = double(clock.nsecsElapsed()) / 1.0e6;
        run.peakMb = std::max(run.peakMb, residentMb);
        if (run.boundMb > 0 && residentMb > run.boundMb * (1 + kOverBoundShare)) {
            if (overSince < 0)
                overSince = nowMs;
            run.overMs = std::max(run.overMs, nowMs - overSince);
        } else {
            overSince = -1;
        }
        process.waitForReadyRead(kSampleMs);
    }
    run.errorShown = ended.at(1) == "1";
    run.loadEnded = ended.at(2) == "1";
    run.textFound = ended.at(3) == "1";
    run.loadMs = ended.at(4).toDouble();
    run.why = QString::fromUtf8(ended.at(6));
    run.reason = QString::fromUtf8(ended.mid(7).join(' '));
    run.appAfterMb = pssMb(child.pid());
    child.goOn();
    // "closed 0 <ms since its view closed>", the app settled by then.
    const QList<QByteArray> closed = child.line(60000 + kSettleMs).split(' ');
    if (closed.at(0) != "closed" || closed.size() < 3)
        return fail(QStringLiteral("never closed its view"));
    run.appClosedMb = pssMb(child.pid());
    run.closedMs = closed.at(2).toDouble();
    child.goOn();
    QElapsedTimer ending;
    ending.start();
    if (!child.finished(kMostBoundWaitMs))
        return fail(QStringLiteral("still running long after its view closed"));
    run.exitMs = double(ending.nsecsElapsed()) / 1.0e6;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return fail(QStringLiteral("did not end well"));
    run.ok = true;
    return run;
}

// The bare engine on the same page, for its figure: nothing ends its page,
// so its process is weighed for as long as the app's child watched its own,
// or until it is well past the bound (it would take the machine's memory).
BoundRun runBareBoundChild(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                           int watchMs, double stopMb)
{
    BoundRun run;
    Child child(program, arguments, environment);
    const auto fail = [&](const QString &what) {
        run.error = child.failure(what);
        return run;
    };
    if (const std::optional<QString> failed = readyBoundChild(child, run)) {
        run.error = *failed;
        return run;
    }
    const QList<QByteArray> loaded = child.line(kMostBoundWaitMs).split(' ');
    if (loaded.size() < 11 || loaded.at(0) != "loaded")
        return fail(QStringLiteral("never loaded"));
    run.loadMs = loaded.at(4).toDouble();
    run.loadEnded = loaded.at(8) == "1";
    const qint64 pid = loaded.at(7).toLongLong();
    QElapsedTimer clock;
    clock.start();
    do {
        run.peakMb = std::max(run.peakMb, double(sys::Memory::residentBytes(pid)) / (1024 * 1024));
        QThread::msleep(kSampleMs);
    } while (clock.elapsed() < watchMs && run.peakMb < stopMb);
    run.appAfterMb = pssMb(child.pid());
    child.goOn();
    if (!child.line(60000).startsWith("closed"))
        return fail(QStringLiteral("never closed its view"));
    child.goOn();
    QElapsedTimer ending;
    ending.start();
    if (!child.line(60000).startsWith("flags") || !child.finished(kMostBoundWaitMs))
        return fail(QStringLiteral("did not end"));
    run.exitMs = double(ending.nsecsElapsed()) / 1.0e6;
    run.ok = true;
    return run;
}

struct QuitRun
{
    bool ok = false;
    QString error;
    double quitMs = -1;
    int loading = 0;
    bool statusKept = false;
    int status = -1;
    int engineLeft = 0; // its engine's processes still there a second after it ended
};

QuitRun runQuitChild(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QuitRun run;
    Child child(program, arguments, environment);
    const auto fail = [&](const QString &what) {
        run.error = child.failure(what);
        return run;
    };
    if (!child.started())
        return fail(QStringLiteral("did not start"));
    if (child.line(180000) != "loading")
        return fail(QStringLiteral("never loading"));
    std::vector<qint64> engine;
    for (const qint64 pid : descendants(child.pid()))
        if (isEngineProcess(pid))
            engine.push_back(pid);
    child.goOn();
    const QList<QByteArray> fields = child.line(60000).split(' ');
    if (fields.size() < 3 || fields.at(0) != "quitting")
        return fail(QStringLiteral("never quit"));
    const qint64 quitNs = fields.at(1).toLongLong();
    run.loading = fields.at(2).toInt();
    const bool ended = child.finished(30000);
    run.quitMs = double(monotonicNs() - quitNs) / 1.0e6;
    if (!ended)
        return fail(QStringLiteral("still running after its quit"));
    run.status = child.process().exitStatus() == QProcess::NormalExit ? child.process().exitCode() : -1;
    run.statusKept = run.status == kQuitStatus;
    QThread::msleep(1000);
    run.engineLeft = int(std::count_if(engine.begin(), engine.end(), isAlive));
    run.ok = true;
    return run;
}

// ---- The table -------------------------------------------------------------

enum Kind { App, Bare };
// Whether the child's engine started with its first view or ahead of it.
enum Warmth { Cold, Warm };

struct FirstFigures
{
    std::vector<double> paint, finished, held;
    std::vector<double> engineTurn, otherHeld; // a cold engine's start, and the worst turn besides it
};

struct CaseFigures
{
    FirstFigures first[2]; // by Warmth
    std::vector<double> laterPaint, laterFinished, laterHeld, openMb;
};

struct Figures
{
    std::vector<CaseFigures> cases;
    std::vector<double> startTurn, warmTurn, moduleOpen, gone, releasedDelta, pagesLeft;
    std::vector<double> before[2]; // by Warmth
    std::vector<double> quitMs, statusKept, quitLoading, engineLeft;
    std::set<QByteArray> flags;
};

// A page past a bound, or near one, in the app alone: the bare engine has
// no bound to end it.
struct BoundCase
{
    enum Expect {
        Ended,       // ended at its bound, with the view's error
        EndedOrPeak, // the same, or it stays under the bound: its peak told
        Shown,       // shown whole, no error
    };
    QString name;
    QString path;
    Expect expect;
    QString text; // Shown: the page's title
    int watchMs;
};

bool g_met = true;

QString ms(double value)
{
    return value < 0 ? QStringLiteral("none") : QStringLiteral("%1 ms").arg(value, 0, 'f', value < 100 ? 1 : 0);
}

QString mb(double value)
{
    return QStringLiteral("%1 MB").arg(value, 0, 'f', 0);
}

QString number(double value)
{
    return QString::number(value, 'f', value == std::floor(value) ? 0 : 1);
}

// "median (worst)" of the runs' figures.
QString spread(const std::vector<double> &values, QString (*unit)(double))
{
    if (values.empty())
        return QStringLiteral("none");
    if (values.size() == 1)
        return unit(values.front());
    return QStringLiteral("%1 (%2)").arg(unit(bench::median(values)), unit(bench::worst(values)));
}

void row(const QString &name, const QString &app, const QString &bare, const QString &bound, const QString &result)
{
    std::printf("  %-50s %-22s %-22s %-18s %s\n", qPrintable(name), qPrintable(app), qPrintable(bare),
                qPrintable(bound), qPrintable(result));
}

QString verdict(bool pass, const QString &figure = QString())
{
    g_met = g_met && pass;
    return (figure.isEmpty() ? QString() : figure + QLatin1Char(' ')) + (pass ? "PASS" : "FAIL");
}

// The app's figure against the bare engine's, medians.
void ratioRow(const QString &name, const std::vector<double> &app, const std::vector<double> &bare, double bound,
              QString (*unit)(double) = ms)
{
    // A page never painted or never loaded counts -1: no figure to weigh.
    const bool missing = app.empty() || bare.empty() || *std::min_element(app.begin(), app.end()) < 0
                         || *std::min_element(bare.begin(), bare.end()) < 0;
    const double b = bench::median(bare);
    const double ratio = b > 0 ? bench::median(app) / b : 0;
    row(name, spread(app, unit), spread(bare, unit), QStringLiteral("<= %1x bare").arg(bound, 0, 'f', 1),
        verdict(!missing && ratio <= bound, QStringLiteral("%1x").arg(ratio, 0, 'f', 2)));
}

// A yes or no of every run (1 or 0), judged as every bound is, on the
// median: held in more than half the runs.
bool inMost(const std::vector<double> &held)
{
    return !held.empty() && bench::median(held) > 0.5;
}

QString ofRuns(const std::vector<double> &held)
{
    return QStringLiteral("%1 of %2").arg(std::count(held.begin(), held.end(), 1.0)).arg(held.size());
}

// The engine's slow first-paint mode (see the top): a first paint within
// max(kLateMarginMs, kLateMarginShare of the load) of its load's end, at
// least kLateFactor times and kLateLeastMs later than the fastest first
// paint of the same figure and side, while its load took less than
// kLateFactor times the side's fastest: the paint alone came late. A run
// the machine slowed throughout (a small page paints as it ends loading)
// is not in it, nor is a side always in it (its fastest is in it too):
// that would be the side's own doing.
constexpr double kLateMarginMs = 100;
constexpr double kLateMarginShare = 0.1;
constexpr double kLateFactor = 3;
constexpr double kLateLeastMs = 500;

std::vector<bool> inLateMode(const std::vector<double> &paint, const std::vector<double> &finished)
{
    const auto fastest = [](const std::vector<double> &values) {
        double least = -1;
        for (const double v : values)
            if (v >= 0 && (least < 0 || v < least))
                least = v;
        return least;
    };
    const double fastestPaint = fastest(paint), fastestLoad = fastest(finished);
    std::vector<bool> late(paint.size(), false);
    for (size_t i = 0; i < paint.size() && i < finished.size(); ++i) {
        const double p = paint[i], f = finished[i];
        late[i] = p >= 0 && f >= 0 && std::abs(p - f) <= std::max(kLateMarginMs, kLateMarginShare * f)
                  && p >= fastestPaint * kLateFactor && p - fastestPaint >= kLateLeastMs
                  && f < fastestLoad * kLateFactor;
    }
    return late;
}

// First paints in the engine's late mode, over every first-paint row, by Kind.
int g_late[2] = {0, 0};
int g_paints[2] = {0, 0};

// A first-paint row against the bare engine's, judged on the runs outside
// the engine's late mode on both sides; when any run fell into it, a row
// after it tells how many on each side.
void paintRow(const QString &name, const std::vector<double> &appPaint, const std::vector<double> &appFinished,
              const std::vector<double> &barePaint, const std::vector<double> &bareFinished, double bound)
{
    const std::vector<double> *paint[2] = {&appPaint, &barePaint};
    const std::vector<bool> late[2] = {inLateMode(appPaint, appFinished), inLateMode(barePaint, bareFinished)};
    std::vector<double> kept[2], left[2];
    for (const int k : {0, 1}) {
        for (size_t i = 0; i < paint[k]->size(); ++i)
            (late[k][i] ? left[k] : kept[k]).push_back((*paint[k])[i]);
        g_late[k] += int(left[k].size());
        g_paints[k] += int(paint[k]->size());
    }
    if (left[App].empty() && left[Bare].empty()) {
        ratioRow(name, appPaint, barePaint, bound);
        return;
    }
    ratioRow(name + QStringLiteral(", outside the late mode"), kept[App], kept[Bare], bound);
    const auto told = [&](int k) {
        return QStringLiteral("%1 of %2%3")
            .arg(left[k].size())
            .arg(paint[k]->size())
            .arg(left[k].empty() ? QString() : QStringLiteral(", ") + ms(bench::median(left[k])));
    };
    row(QStringLiteral("  in the engine's late first-paint mode"), told(App), told(Bare), QStringLiteral("-"),
        QStringLiteral("(left out above)"));
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::isSmoke(argc, argv);
    std::vector<QUrl> urls;
    enum class Role { Bench, View, Quit, Bound } role = Role::Bench;
    int runs = smoke ? 1 : 5;
    bool warm = false;
    int stillMs = kStillMs, boundMb = 0, watchMs = kBombWatchMs, settleMs = 0;
    QString text;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--view-child"))
            role = Role::View;
        else if (!std::strcmp(argv[i], "--quit-child"))
            role = Role::Quit;
        else if (!std::strcmp(argv[i], "--bound-child"))
            role = Role::Bound;
        else if (!std::strcmp(argv[i], "--warm"))
            warm = true;
        else if (!std::strcmp(argv[i], "--no-deadline"))
            g_deadlines = false;
        else if (!std::strcmp(argv[i], "--still-ms") && i + 1 < argc)
            stillMs = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--bound-mb") && i + 1 < argc)
            boundMb = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--watch-ms") && i + 1 < argc)
            watchMs = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--settle-ms") && i + 1 < argc)
            settleMs = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--text") && i + 1 < argc)
            text = QString::fromUtf8(argv[++i]);
        else if (!std::strncmp(argv[i], "http", 4))
            urls.emplace_back(QString::fromUtf8(argv[i]));
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    const auto home = bench::prepareProcess();
    if (role != Role::Bench) {
        QApplication app(argc, argv);
        if (role == Role::View)
            return runViewChild(urls, warm, stillMs);
        if (role == Role::Bound)
            return urls.empty() ? 2 : runBoundChild(urls.front(), text, boundMb, watchMs, stillMs, settleMs);
        return runQuitChild(app, urls);
    }

    QCoreApplication app(argc, argv);
    if (smoke)
        g_deadlines = false;
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_bare_web_page"));
    if (!QFileInfo(bare).isExecutable()) {
        std::fprintf(stderr, "no %s (build the bench_bare_web_page target)\n", qPrintable(bare));
        return 2;
    }
    zt::FakeServer server;
    if (!server.isListening())
        return 2;

    const std::vector<std::pair<Case, QByteArray>> served = {
        {{QStringLiteral("small page"), QStringLiteral("/small")}, smallPage()},
        {{QStringLiteral("documentation page"), QStringLiteral("/docs")}, zt::documentationPage(300 * 1024)},
        {{QStringLiteral("%1 failing pictures").arg(smoke ? 300 : 3000), QStringLiteral("/pictures")},
         failingPictures(smoke ? 300 : 3000, refusingAddress())},
        {{QStringLiteral("%1 emoji in links").arg(smoke ? 3800 : 38000), QStringLiteral("/emoji")},
         emojiLinks(smoke ? 3800 : 38000)},
        {{QStringLiteral("emoji at line-height:0px"), QStringLiteral("/zero")}, zeroLineHeightEmoji(12 * 1024)},
        {{QStringLiteral("paragraphs"), QStringLiteral("/paragraphs")},
         paragraphs(smoke ? 300 * 1024 : 3 * 1024 * 1024)},
    };
    std::vector<Case> cases;
    for (const auto &[c, page] : served) {
        // Sent as they are: packed by the server itself (brotli at its best,
        // seconds for 3 MB) a page would time the server, not the view.
        server.route("GET", c.path, zt::Reply::text(page, 200, "text/html; charset=utf-8").encodedAs("identity"));
        cases.push_back({QStringLiteral("%1 (%2 KB)").arg(c.name).arg(double(page.size()) / 1024, 0, 'f', 0), c.path});
    }
    const int caseCount = int(cases.size());

    // The pages past a bound, smaller in a smoke run, under a smaller bound.
    const int bufferMb = smoke ? 1024 : 6 * 1024;
    const int canvasHeight = smoke ? 1000 : 8000;
    const int stormBoxes = smoke ? 200 : 3000;
    const QByteArray longDocs = zt::documentationPage(smoke ? 1024 * 1024 : 10 * 1024 * 1024);
    const std::vector<std::pair<BoundCase, QByteArray>> boundServed = {
        {{QStringLiteral("%1 GB of ArrayBuffers").arg(bufferMb / 1024), QStringLiteral("/buffers"), BoundCase::Ended,
          QString(), smoke ? kSmokeWatchMs : kBombWatchMs},
         arrayBuffers(bufferMb)},
        {{QStringLiteral("canvases of 30000 x %1 px, up to 6").arg(canvasHeight), QStringLiteral("/canvases"),
          BoundCase::Ended, QString(), smoke ? kSmokeWatchMs : kBombWatchMs},
         canvases(30000, canvasHeight, 6)},
        {{QStringLiteral("CSS animation storm, %1 boxes").arg(stormBoxes), QStringLiteral("/storm"),
          BoundCase::EndedOrPeak, QString(), smoke ? kSmokeWatchMs : kStormWatchMs},
         cssStorm(stormBoxes)},
        {{QStringLiteral("documentation page (%1 MB)").arg(double(longDocs.size()) / (1024 * 1024), 0, 'f', 0),
          QStringLiteral("/long-docs"), BoundCase::Shown, QStringLiteral("API reference"),
          smoke ? kSmokeWatchMs : kBombWatchMs},
         longDocs},
    };
    std::vector<BoundCase> boundCases;
    for (const auto &[c, page] : boundServed) {
        server.route("GET", c.path, zt::Reply::text(page, 200, "text/html; charset=utf-8").encodedAs("identity"));
        boundCases.push_back(c);
    }

    // Each load its own address: neither the app's disk cache nor the
    // engine's memory one answers a page twice.
    int loadNumber = 0;
    const auto address = [&](const QString &path) {
        return server.url(path).toString() + QStringLiteral("?load=%1").arg(++loadNumber);
    };

    // A child of either kind: its program, its arguments after `role` (the
    // app's child's) and its environment. The bare engine gets a fresh home
    // of its own, as the app's child makes itself one. Where this process
    // has no deadlines, neither has the child.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto child = [&](Kind kind, const char *role, QStringList arguments, const QTemporaryDir &home) {
        if (!g_deadlines)
            arguments.prepend(QStringLiteral("--no-deadline"));
        if (kind == App)
            return std::make_tuple(self, QStringList{QString::fromLatin1(role)} + arguments, environment);
        QProcessEnvironment bareEnvironment = environment;
        bareEnvironment.insert(QStringLiteral("HOME"), home.path());
        for (const char *name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
            bareEnvironment.insert(QString::fromLatin1(name), home.filePath(QString::fromLatin1(name)));
        if (!std::strcmp(role, "--quit-child"))
            arguments.prepend(QStringLiteral("--quit"));
        return std::make_tuple(bare, arguments, bareEnvironment);
    };
    const QStringList still{QStringLiteral("--still-ms"), QString::number(smoke ? kSmokeStillMs : kStillMs)};
    std::printf("web_page: the app's web view against the bare engine, each page in a fresh %dx%d view; "
                "%d run%s, each child's first page in a fresh process, its engine cold or warm%s\n",
                kWidth, kHeight, runs, runs == 1 ? "" : "s", smoke ? " (smoke: smaller heavy pages, no waits)" : "");
    std::fflush(stdout);

    Figures figures[2];
    for (Figures &f : figures)
        f.cases.resize(size_t(caseCount));
    std::vector<std::vector<BoundRun>> boundRuns(boundCases.size()), bareBoundRuns(boundCases.size());
    bool broke = false;
    // Each case in turn as a fresh process's first page (a smoke run: the first).
    std::vector<int> firsts{0};
    for (int c = 1; c < caseCount && !smoke; ++c)
        firsts.push_back(c);
    for (int r = 0; r < runs && !broke; ++r) {
        for (const int first : firsts) {
            // Cold and warm, app and bare, in an order that turns with the
            // runs and cases, so none is always first on the machine.
            const int flip = (r + first) % 2;
            for (const Warmth warmth : r % 2 ? std::vector<Warmth>{Warm, Cold} : std::vector<Warmth>{Cold, Warm}) {
                for (const int k : {flip, 1 - flip}) {
                    const Kind kind = Kind(k);
                    // Its first page, then the next cases as later pages (a
                    // smoke run: every case in its cold children; a warm
                    // engine changes only the first page).
                    std::vector<int> order{first};
                    const int laterPages = smoke ? (warmth == Cold ? caseCount - 1 : 0) : kLaterPages;
                    for (int later = 1; later <= laterPages; ++later)
                        order.push_back((first + later) % caseCount);
                    QStringList arguments = still;
                    if (warmth == Warm)
                        arguments << QStringLiteral("--warm");
                    for (const int c : order)
                        arguments << address(cases[size_t(c)].path);
                    const QTemporaryDir home;
                    const auto [program, childArguments, childEnvironment]
                        = child(kind, "--view-child", arguments, home);
                    // The residue is weighed in warm children: the engine's
                    // library and start are in the figure before on both
                    // sides, so what is left is what the pages left.
                    const bool releaseWait = !smoke && warmth == Warm && first == caseCount - 1;
                    const ViewRun run = runViewChild(program, childArguments, childEnvironment, int(order.size()),
                                                     releaseWait, smoke);
                    server.clearRequests();
                    if (!run.ok) {
                        std::fprintf(stderr, "run %d, first page %d: %s\n", r + 1, first, qPrintable(run.error));
                        broke = true;
                        break;
                    }
                    Figures &f = figures[kind];
                    for (size_t i = 0; i < run.loads.size(); ++i) {
                        const Load &load = run.loads[i];
                        CaseFigures &c = f.cases[size_t(order[i])];
                        if (i == 0) {
                            FirstFigures &firstPage = c.first[warmth];
                            firstPage.paint.push_back(load.paintMs);
                            firstPage.finished.push_back(load.finishedMs);
                            firstPage.held.push_back(load.heldMs);
                            if (warmth == Cold) {
                                firstPage.engineTurn.push_back(load.engineTurnMs);
                                firstPage.otherHeld.push_back(load.otherHeldMs);
                                f.startTurn.push_back(load.startTurnMs);
                            }
                        } else {
                            c.laterPaint.push_back(load.paintMs);
                            c.laterFinished.push_back(load.finishedMs);
                            c.laterHeld.push_back(load.heldMs);
                        }
                        c.openMb.push_back(load.openMb);
                        if (load.goneMs >= 0)
                            f.gone.push_back(load.goneMs);
                    }
                    f.before[warmth].push_back(run.beforeMb);
                    if (warmth == Warm)
                        f.warmTurn.push_back(run.warmTurnMs);
                    else if (run.moduleMs >= 0)
                        f.moduleOpen.push_back(run.moduleMs);
                    f.flags.insert(run.flags);
                    if (warmth == Warm && (releaseWait || smoke)) {
                        f.releasedDelta.push_back(run.releasedMb - run.beforeMb);
                        f.pagesLeft.push_back(run.pagesLeft);
                    }
                    std::printf("run %d, %s, %s engine, first page %s: first paint %s, loaded %s; %.0f MB before, "
                                "%.0f MB at the end%s\n",
                                r + 1, kind == App ? "app " : "bare", warmth == Warm ? "warm" : "cold",
                                qPrintable(cases[size_t(first)].name), qPrintable(ms(run.loads[0].paintMs)),
                                qPrintable(ms(run.loads[0].finishedMs)), run.beforeMb, run.releasedMb,
                                releaseWait ? " (30 s after the last view closed)" : "");
                    std::fflush(stdout);
                }
                if (broke)
                    break;
            }
            if (broke)
                break;
        }
        if (broke)
            break;
        // The heavy pages at once, and a quit while they load.
        for (const int k : {r % 2, 1 - r % 2}) {
            const Kind kind = Kind(k);
            QStringList arguments;
            for (int c = 1; c < caseCount; ++c)
                arguments << address(cases[size_t(c)].path);
            const QTemporaryDir home;
            const auto [program, childArguments, childEnvironment] = child(kind, "--quit-child", arguments, home);
            const QuitRun run = runQuitChild(program, childArguments, childEnvironment);
            server.clearRequests();
            if (!run.ok) {
                std::fprintf(stderr, "run %d, quit: %s\n", r + 1, qPrintable(run.error));
                broke = true;
                break;
            }
            Figures &f = figures[kind];
            f.quitMs.push_back(run.quitMs);
            f.statusKept.push_back(run.statusKept ? 1 : 0);
            f.quitLoading.push_back(run.loading);
            f.engineLeft.push_back(run.engineLeft);
            std::printf("run %d, %s, quit with %d pages loading: ended in %.0f ms, status %d\n", r + 1,
                        kind == App ? "app " : "bare", run.loading, run.quitMs, run.status);
            std::fflush(stdout);
        }
        if (broke)
            break;
        // The pages past a bound, each in a fresh app child.
        for (size_t b = 0; b < boundCases.size(); ++b) {
            const BoundCase &c = boundCases[b];
            QStringList arguments = still;
            arguments << QStringLiteral("--watch-ms") << QString::number(c.watchMs);
            arguments << QStringLiteral("--settle-ms") << QString::number(smoke ? 0 : kSettleMs);
            if (smoke)
                arguments << QStringLiteral("--bound-mb") << QString::number(kSmokeBoundMb);
            if (!c.text.isEmpty())
                arguments << QStringLiteral("--text") << c.text;
            arguments << address(c.path);
            const QTemporaryDir home;
            const auto [program, childArguments, childEnvironment] = child(App, "--bound-child", arguments, home);
            const BoundRun run = runBoundChild(program, childArguments, childEnvironment);
            server.clearRequests();
            if (!run.ok) {
                std::fprintf(stderr, "run %d, %s: %s\n", r + 1, qPrintable(c.name), qPrintable(run.error));
                broke = true;
                break;
            }
            boundRuns[b].push_back(run);
            std::printf("run %d, app , %s: %s; page process at most %.0f MB (its bound %.0f MB), %.0f ms over it "
                        "by %.0f%%; the app %+.0f MB at the end, %+.0f MB %s after its view closed\n",
                        r + 1, qPrintable(c.name),
                        run.errorShown ? qPrintable(QStringLiteral("ended (%1: %2)").arg(run.why, run.reason))
                                       : qPrintable(QStringLiteral("shown, loaded %1").arg(ms(run.loadMs))),
                        run.peakMb, run.boundMb, run.overMs, kOverBoundShare * 100, run.appAfterMb - run.appBeforeMb,
                        run.appClosedMb - run.appBeforeMb, qPrintable(ms(run.closedMs)));
            std::fflush(stdout);

            // The bare engine on it, as long as the app's child watched.
            const double watchedMs = c.expect == BoundCase::Shown ? 0 : c.watchMs;
            const auto [bareProgram, bareArguments, bareEnvironment]
                = child(Bare, "--view-child", still + QStringList{QStringLiteral("--warm"), address(c.path)}, home);
            const BoundRun bareRun = runBareBoundChild(bareProgram, bareArguments, bareEnvironment, int(watchedMs),
                                                       (run.boundMb > 0 ? run.boundMb : 1) * kBareStopShare);
            server.clearRequests();
            if (!bareRun.ok) {
                std::fprintf(stderr, "run %d, %s: %s\n", r + 1, qPrintable(c.name), qPrintable(bareRun.error));
                broke = true;
                break;
            }
            bareBoundRuns[b].push_back(bareRun);
            std::printf("run %d, bare, %s: loaded %s; page process at most %.0f MB%s; the bare program %+.0f MB\n",
                        r + 1, qPrintable(c.name), qPrintable(ms(bareRun.loadMs)), bareRun.peakMb,
                        bareRun.peakMb >= run.boundMb * kBareStopShare ? " (left there)" : "",
                        bareRun.appAfterMb - bareRun.appBeforeMb);
            std::fflush(stdout);
        }
    }
    if (broke) {
        std::printf("web_page: a child broke, no table\n");
        return 1;
    }

    const Figures &a = figures[App], &b = figures[Bare];
    std::printf("\nweb_page: medians of %d run%s, the worst in brackets; every bound on the app's median, first "
                "paints in the engine's late mode left out on both sides\n",
                runs, runs == 1 ? "" : "s");
    row(QStringLiteral("figure"), QStringLiteral("app"), QStringLiteral("bare"), QStringLiteral("bound"),
        QStringLiteral("result"));
    for (int c = 0; c < caseCount; ++c) {
        const CaseFigures &ac = a.cases[size_t(c)], &bc = b.cases[size_t(c)];
        std::printf("%s\n", qPrintable(cases[size_t(c)].name));
        const FirstFigures &aCold = ac.first[Cold], &bCold = bc.first[Cold];
        if (!aCold.paint.empty()) {
            paintRow(QStringLiteral("cold engine, first page: first paint"), aCold.paint, aCold.finished, bCold.paint,
                     bCold.finished, kFirstPageRatio);
            ratioRow(QStringLiteral("cold engine, first page: load finished"), aCold.finished, bCold.finished,
                     kFirstPageRatio);
            ratioRow(QStringLiteral("cold engine: the turn that started it"), aCold.engineTurn, bCold.engineTurn,
                     kEngineTurnRatio);
            row(QStringLiteral("cold engine: the worst turn besides it"), spread(aCold.otherHeld, ms),
                spread(bCold.otherHeld, ms), QStringLiteral("< %1 ms").arg(kHeldTurnMs),
                verdict(bench::median(aCold.otherHeld) < kHeldTurnMs));
        }
        const FirstFigures &aWarm = ac.first[Warm], &bWarm = bc.first[Warm];
        if (!aWarm.paint.empty()) {
            paintRow(QStringLiteral("warm engine, first page: first paint"), aWarm.paint, aWarm.finished, bWarm.paint,
                     bWarm.finished, kFirstPageRatio);
            ratioRow(QStringLiteral("warm engine, first page: load finished"), aWarm.finished, bWarm.finished,
                     kFirstPageRatio);
            row(QStringLiteral("warm engine, first page: worst held turn"), spread(aWarm.held, ms),
                spread(bWarm.held, ms), QStringLiteral("< %1 ms").arg(kHeldTurnMs),
                verdict(bench::median(aWarm.held) < kHeldTurnMs));
        }
        if (!ac.laterPaint.empty()) {
            paintRow(QStringLiteral("later page: first paint"), ac.laterPaint, ac.laterFinished, bc.laterPaint,
                     bc.laterFinished, kLaterPageRatio);
            ratioRow(QStringLiteral("later page: load finished"), ac.laterFinished, bc.laterFinished, kLaterPageRatio);
            row(QStringLiteral("later page: worst held turn while it loads"), spread(ac.laterHeld, ms),
                spread(bc.laterHeld, ms), QStringLiteral("< %1 ms").arg(kHeldTurnMs),
                verdict(bench::median(ac.laterHeld) < kHeldTurnMs));
        }
        ratioRow(QStringLiteral("process and engine, the page open (Pss)"), ac.openMb, bc.openMb, kPageOpenRatio, mb);
    }
    const QString after = smoke ? QStringLiteral("at once") : QStringLiteral("30 s");
    std::printf("every view closed (warm engine)\n");
    row(QStringLiteral("before the first page, cold engine (Pss)"), spread(a.before[Cold], mb),
        spread(b.before[Cold], mb), QStringLiteral("-"), QStringLiteral("(for reference)"));
    row(QStringLiteral("before the first page, warm engine (Pss)"), spread(a.before[Warm], mb),
        spread(b.before[Warm], mb), QStringLiteral("-"), QStringLiteral("(for reference)"));
    row(QStringLiteral("%1 after: page processes left").arg(after), spread(a.pagesLeft, number),
        spread(b.pagesLeft, number), QStringLiteral("0"),
        smoke ? QStringLiteral("(smoke)") : verdict(!a.pagesLeft.empty() && bench::median(a.pagesLeft) == 0));
    const double residue = bench::median(a.releasedDelta), bareResidue = bench::median(b.releasedDelta);
    row(QStringLiteral("%1 after: Pss over the figure before").arg(after), spread(a.releasedDelta, mb),
        spread(b.releasedDelta, mb), QStringLiteral("<= bare + %1 MB").arg(kResidueOverBareMb),
        smoke ? QStringLiteral("(smoke)")
              : verdict(!a.releasedDelta.empty() && !b.releasedDelta.empty()
                            && residue <= bareResidue + kResidueOverBareMb,
                        QStringLiteral("%1 MB over bare").arg(residue - bareResidue, 0, 'f', 0)));
    row(QStringLiteral("a view closed to its page process gone"), spread(a.gone, ms), spread(b.gone, ms),
        QStringLiteral("-"), QStringLiteral("(for reference)"));
    std::printf("the engine\n");
    // The yardstick holds its own copy of the app's switches: a copy that
    // drifted would measure another engine.
    const bool alike = a.flags == b.flags && a.flags.size() == 1;
    row(QStringLiteral("Chromium switches"), QStringLiteral("the app's"),
        alike ? QStringLiteral("the same") : QStringLiteral("differ"), QStringLiteral("the same"), verdict(alike));
    for (const Figures *f : alike ? std::vector<const Figures *>{&a} : std::vector<const Figures *>{&a, &b})
        for (const QByteArray &flags : f->flags)
            std::printf("    %s%s\n", alike ? "" : f == &a ? "app:  " : "bare: ", flags.constData());
    row(QStringLiteral("cold: the turn that made the first view and asked"), spread(a.startTurn, ms),
        spread(b.startTurn, ms), QStringLiteral("-"), QStringLiteral("(for reference: the bare engine starts in it)"));
    row(QStringLiteral("cold: the app's engine module opened ahead"), spread(a.moduleOpen, ms),
        QStringLiteral("at its start"), QStringLiteral("-"), QStringLiteral("(for reference: on a thread of its own)"));
    row(QStringLiteral("warm: the longest turn starting it ahead"), spread(a.warmTurn, ms), spread(b.warmTurn, ms),
        QStringLiteral("-"), QStringLiteral("(for reference: at a still moment)"));
    std::printf("quit with %.0f pages loading\n", bench::median(a.quitLoading));
    const double quit = bench::median(a.quitMs);
    row(QStringLiteral("quit to the process ended"), spread(a.quitMs, ms), spread(b.quitMs, ms),
        QStringLiteral("< %1 ms").arg(kQuitMs), verdict(quit < kQuitMs && bench::median(a.quitLoading) > 0));
    row(QStringLiteral("exit status %1 kept, runs").arg(kQuitStatus), ofRuns(a.statusKept), ofRuns(b.statusKept),
        QStringLiteral("most runs"), verdict(inMost(a.statusKept)));
    row(QStringLiteral("engine processes left a second after"), spread(a.engineLeft, number),
        spread(b.engineLeft, number), QStringLiteral("-"), QStringLiteral("(for reference)"));

    // Pages past a bound: judged as every figure is, on the median of the
    // runs; the worst is told beside it.
    std::printf("pages past a bound, in the app alone (the bare engine's figures for reference: nothing ends its "
                "pages), each in a fresh child, its engine warm%s\n",
                smoke ? qPrintable(QStringLiteral("; a bound of %1 MB").arg(kSmokeBoundMb)) : "");
    const QString none = QStringLiteral("-");
    const auto gated = [smoke](bool pass) { return smoke ? QStringLiteral("(smoke)") : verdict(pass); };
    for (size_t i = 0; i < boundCases.size(); ++i) {
        const BoundCase &c = boundCases[i];
        std::printf("%s\n", qPrintable(c.name));
        std::vector<double> peak[2], over, growth[2], loadMs[2], exitMs[2], bound, closedGrowth, ended, shown;
        QStringList whys;
        for (const BoundRun &run : boundRuns[i]) {
            over.push_back(run.overMs);
            bound.push_back(run.boundMb);
            closedGrowth.push_back(run.appClosedMb - run.appBeforeMb);
            ended.push_back(run.errorShown && run.reason == kTooMuch ? 1 : 0);
            shown.push_back(!run.errorShown && run.loadEnded && run.textFound ? 1 : 0);
            if (run.errorShown && !whys.contains(run.why))
                whys << (run.reason == kTooMuch ? run.why : run.reason);
        }
        for (const Kind kind : {App, Bare})
            for (const BoundRun &run : kind == App ? boundRuns[i] : bareBoundRuns[i]) {
                peak[kind].push_back(run.peakMb);
                growth[kind].push_back(run.appAfterMb - run.appBeforeMb);
                loadMs[kind].push_back(run.loadMs);
                exitMs[kind].push_back(run.exitMs);
            }
        const double boundMb = bound.empty() ? 0 : *std::min_element(bound.begin(), bound.end());
        const QString endedRuns
            = ofRuns(ended) + (whys.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(whys.join(", ")));
        if (c.expect == BoundCase::Shown) {
            row(QStringLiteral("shown: no error, load ended, its title; runs"), ofRuns(shown), none,
                QStringLiteral("most runs"), gated(inMost(shown)));
            row(QStringLiteral("load finished"), spread(loadMs[App], ms), spread(loadMs[Bare], ms), none,
                QStringLiteral("(for reference)"));
        } else if (c.expect == BoundCase::EndedOrPeak && !inMost(ended) && bench::median(peak[App]) <= boundMb) {
            row(QStringLiteral("ended with the view's error, runs"), endedRuns, QStringLiteral("no bound"),
                QStringLiteral("most runs"),
                QStringLiteral("not ended: peak %1 MB under the bound").arg(bench::median(peak[App]), 0, 'f', 0));
        } else {
            row(QStringLiteral("ended with the view's error, runs"), endedRuns, QStringLiteral("no bound"),
                QStringLiteral("most runs"), gated(inMost(ended)));
        }
        row(QStringLiteral("page process: peak resident (its bound %1)").arg(mb(boundMb)), spread(peak[App], mb),
            spread(peak[Bare], mb), none, QStringLiteral("(for reference)"));
        row(QStringLiteral("page process: longest over the bound by %1%").arg(kOverBoundShare * 100, 0, 'f', 0),
            spread(over, ms), none, QStringLiteral("<= %1 ms").arg(kOverBoundMs),
            gated(bench::median(over) <= kOverBoundMs));
        row(QStringLiteral("its own process's Pss over the figure before, at the end"), spread(growth[App], mb),
            spread(growth[Bare], mb), none, QStringLiteral("(for reference)"));
        row(smoke ? QStringLiteral("the app's Pss over the figure before, its view just closed")
                  : QStringLiteral("the app's Pss over the figure before, %1 s after it closed").arg(kSettleMs / 1000),
            spread(closedGrowth, mb), none, QStringLiteral("<= %1 MB").arg(kAppGrowthMb),
            gated(bench::median(closedGrowth) <= kAppGrowthMb));
        row(QStringLiteral("its view closed to its process's end"), spread(exitMs[App], ms), spread(exitMs[Bare], ms),
            none, QStringLiteral("(for reference)"));
    }
    // The engine's late first-paint mode, over every first-paint row above.
    std::printf("the engine's late first-paint mode (first paint about at the load's end, %.0fx and more the "
                "fastest, the load itself not as slow): app %d of %d first paints, bare %d of %d; the first-paint "
                "rows are judged on the runs outside it on both sides\n",
                kLateFactor, g_late[App], g_paints[App], g_late[Bare], g_paints[Bare]);
    bench::printPeakMemory("web_page (this process)");
    std::printf("web_page: %s\n", g_met ? "every bound met" : "a bound NOT met");
    return smoke || g_met ? 0 : 1;
}
