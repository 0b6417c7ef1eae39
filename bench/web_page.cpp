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
// --view-child for the app's view, the bare program for the engine's, the
// two kinds interleaved so both see the same machine. Each case is a fresh
// process's first page in turn, and the two cases after it follow in the
// same process as later pages (each address made unique, so no cache
// answers). For each page the child reports:
//  - the first paint of the page's widget (WebView::pageWidget(), the bare
//    view's focus proxy) that shows the page's content: grabbed after the
//    turn it painted in, not one even colour;
//  - the load's end;
//  - the worst turn of its event loop while the page loads, making the view
//    included, counted as held: wall time less the time the thread waited
//    for a CPU (/proc/thread-self/schedstat), so a busy machine does not
//    count against the code. On a first page the turn that started the
//    engine is also told apart (the app's view opens the engine's module on
//    a thread, then starts the engine in one turn; the bare engine starts
//    as its first view is made), with the worst turn besides it.
// Between steps this process weighs the child: the proportional memory (Pss
// of smaps_rollup) of the child and of every QtWebEngineProcess under it,
// before the first page, with each page open, and (once a run) 30 s after
// its last view closed, when no page's process may be left. Then a child of
// each kind loads the five heavy pages at once and quits while they load:
// the time from its quit to its end, and whether its exit status came
// through. The bare program keeps its own copy of the app's switches; each
// child tells the switches its engine started with, and they must match.
//
// Targets (the app's figures, medians over the runs; the bare engine's are
// the yardstick): first page, first paint and load end at most 1.3 times the
// bare engine's, later pages at most 1.2 times; the worst held turn while a
// page loads under 50 ms, for each case; at most 300 MB with a page open;
// 30 s after the last view closed no page process left and within 60 MB of
// the figure before the first page; a quit with pages loading ends the
// process within 2 s, with its status. Prints a table of each figure (app
// and bare, median and worst), its bound and PASS or FAIL, and exits 1 when
// a bound is missed, except with --smoke (one child of each kind loading
// every case once, smaller heavy pages, no waits), which only walks the
// paths and fails when one breaks.
//
//   build/bench/bench_web_page [--smoke] [--runs N]   (3 runs by default)
#include "BenchSupport.h"
#include "bare/PageChild.h"
#include "FakeServer.h"

#include "platform/sys/ExitStatus.h"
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
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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
constexpr double kHeldTurnMs = 50;
constexpr double kPageOpenMb = 300;
constexpr double kReleasedMb = 60;
constexpr int kReleaseWaitMs = 30000;
constexpr double kQuitMs = 2000;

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
    // Making the view counts too. The turn that starts the engine (its
    // module open, the first page made) is told apart as well.
    double worstHeldMs = 0, engineTurnMs = -1, worstOtherMs = 0;
    const auto count = [&](double turnMs, bool engineWasOpen) {
        worstHeldMs = std::max(worstHeldMs, turnMs);
        if (!engineWasOpen && ui::WebEngineModule::api())
            engineTurnMs = turnMs;
        else
            worstOtherMs = std::max(worstOtherMs, turnMs);
    };
    clock.start();
    const bool openBefore = ui::WebEngineModule::api();
    const double startTurnMs = held([&] {
        web = std::make_unique<ui::WebView>(QRectF(0, 0, kWidth, kHeight));
        web->setDelegate(&ending);
        web->show();
        web->loadRequest(url);
    });
    count(startTurnMs, openBefore);
    int turns = 0;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // Each turn's paints are looked at after it, loading or not.
    while (!(content.check() && ending.atMs >= 0) && clock.elapsed() < 120000) {
        content.watch(web->pageWidget());
        bool busy = false;
        const bool open = ui::WebEngineModule::api();
        count(held([&] { busy = dispatcher->processEvents(QEventLoop::AllEvents); }), open);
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

int runViewChild(const std::vector<QUrl> &urls)
{
    say("ready\n");
    awaitWord();
    for (size_t i = 0; i < urls.size(); ++i)
        loadPage(int(i), urls[i]);
    // The switches the engine started with, for the bench to hold against
    // the bare engine's.
    say("flags %s\n", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").constData());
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
            if ((ui::WebView::pagesUnderWay() < int(views.size()) || !processes) && waited.elapsed() < 30000)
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

// A reference manual's page: a table of contents, then sections of prose
// with inline code and links, a code listing, a table of options and a list.
QByteArray documentationPage(qsizetype size)
{
    static const char *const words[] = {
        "the",      "request",  "returns", "a",       "buffer",   "when",   "handler", "is",      "called",
        "with",     "options",  "stream",  "value",   "of",       "each",   "object",  "timeout", "default",
        "server",   "client",   "event",   "emitted", "after",    "socket", "closed",  "data",    "encoding",
        "string",   "callback", "error",   "thrown",  "if",       "not",    "set",     "method",  "property",
        "instance", "created",  "module",  "exports", "function", "array",  "length",  "bytes",   "read",
    };
    constexpr int wordCount = int(sizeof words / sizeof *words);
    quint32 state = 12345;
    const auto next = [&state](int bound) {
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % quint32(bound));
    };
    const auto sentence = [&] {
        QByteArray text;
        const int length = 8 + next(14);
        for (int w = 0; w < length; ++w) {
            if (w)
                text += ' ';
            if (next(12) == 0)
                text += QByteArray("<code>") + words[next(wordCount)] + "." + words[next(wordCount)] + "()</code>";
            else if (next(25) == 0)
                text += QByteArray("<a href=\"#s") + QByteArray::number(next(60)) + "\">" + words[next(wordCount)]
                        + "</a>";
            else
                text += words[next(wordCount)];
        }
        text[0] = char(std::toupper(text[0]));
        return text + ". ";
    };
    QByteArray page = kHead
                      + "<title>API reference</title><style>body{font-family:sans-serif;line-height:1.5;margin:0 "
                        "12px;color:#333}nav{font-size:14px;border-bottom:1px solid #ddd}h2{border-bottom:1px solid "
                        "#eee;padding-bottom:4px}pre{background:#f6f8fa;padding:8px;overflow-x:auto}code{font-family:"
                        "monospace;background:#f3f3f3}table{border-collapse:collapse;font-size:14px}td,th{border:1px "
                        "solid #ddd;padding:4px 6px;text-align:left}</style></head><body><h1>API reference</h1><nav>";
    for (int s = 0; s < 60; ++s)
        page += "<a href=\"#s" + QByteArray::number(s) + "\">" + QByteArray::number(s + 1) + ". " + words[s % wordCount]
                + "</a> ";
    page += "</nav>";
    for (int s = 0; page.size() < size; ++s) {
        page += "<h2 id=\"s" + QByteArray::number(s) + "\">" + QByteArray::number(s + 1) + ". " + words[next(wordCount)]
                + "." + words[next(wordCount)] + "(options)</h2>";
        for (int p = 0; p < 3; ++p) {
            page += "<p>";
            for (int n = 0; n < 4; ++n)
                page += sentence();
            page += "</p>";
        }
        page += "<h3>Example</h3><pre><code>";
        for (int line = 0; line < 12; ++line)
            page += QByteArray("  const ") + words[next(wordCount)] + " = " + words[next(wordCount)] + "."
                    + words[next(wordCount)] + "({ " + words[next(wordCount)] + ": " + QByteArray::number(next(1000))
                    + " });\n";
        page += "</code></pre><h3>Options</h3><table><tr><th>Name</th><th>Type</th><th>Default</th>"
                "<th>Description</th></tr>";
        for (int row = 0; row < 8; ++row)
            page += QByteArray("<tr><td><code>") + words[next(wordCount)] + "</code></td><td>"
                    + (next(2) ? "number" : "string") + "</td><td>" + QByteArray::number(next(100)) + "</td><td>"
                    + sentence() + "</td></tr>";
        page += "</table><ul>";
        for (int item = 0; item < 5; ++item)
            page += "<li>" + sentence() + "</li>";
        page += "</ul>";
    }
    return page + "</body></html>";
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
    double beforeMb = 0;
    std::vector<Load> loads;
    double releasedMb = -1;
    int pagesLeft = -1;
    QByteArray flags; // the engine's Chromium switches
};

// A child driven step by step: the line it says, then our word on stdin.
class Child
{
public:
    Child(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
    {
        m_process.setProcessEnvironment(environment);
        // The engine's own messages go to a file, read when something broke:
        // a pipe nobody reads while the child waits would hold it.
        m_process.setStandardErrorFile(m_folder.filePath(QStringLiteral("stderr.txt")));
        m_process.start(program, arguments);
        m_started = m_process.waitForStarted(30000);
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

    // The next line, empty when none came within `timeoutMs`.
    QByteArray line(int timeoutMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (!m_process.canReadLine()) {
            const int left = timeoutMs - int(waited.elapsed());
            if (left <= 0 || m_process.state() == QProcess::NotRunning
                || (!m_process.waitForReadyRead(std::min(left, 1000)) && m_process.state() == QProcess::NotRunning))
                return m_process.canReadLine() ? m_process.readLine().trimmed() : QByteArray();
        }
        return m_process.readLine().trimmed();
    }
    void goOn()
    {
        m_process.write("\n");
        m_process.waitForBytesWritten(5000);
    }
    // The end of its error output, to show what broke.
    QString errorTail()
    {
        QFile file(m_folder.filePath(QStringLiteral("stderr.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray all = file.readAll();
        return QString::fromUtf8(all.right(2000));
    }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    bool m_started = false;
};

ViewRun runViewChild(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                     int pages, bool releaseWait, bool smoke)
{
    ViewRun run;
    Child child(program, arguments, environment);
    const auto fail = [&](const QString &what) {
        run.error
            = what + QStringLiteral(" (") + QFileInfo(program).fileName() + QStringLiteral(")\n") + child.errorTail();
        return run;
    };
    if (!child.started())
        return fail(QStringLiteral("did not start"));
    if (child.line(60000) != "ready")
        return fail(QStringLiteral("never ready"));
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
    if (!child.process().waitForFinished(60000))
        return fail(QStringLiteral("did not end"));
    if (child.process().exitStatus() != QProcess::NormalExit || child.process().exitCode() != 0)
        return fail(QStringLiteral("ended with status %1").arg(child.process().exitCode()));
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
    if (!child.started()) {
        run.error = QStringLiteral("did not start");
        return run;
    }
    if (child.line(180000) != "loading") {
        run.error = QStringLiteral("never loading (%1)\n%2").arg(QFileInfo(program).fileName(), child.errorTail());
        return run;
    }
    std::vector<qint64> engine;
    for (const qint64 pid : descendants(child.pid()))
        if (isEngineProcess(pid))
            engine.push_back(pid);
    child.goOn();
    const QList<QByteArray> fields = child.line(60000).split(' ');
    if (fields.size() < 3 || fields.at(0) != "quitting") {
        run.error = QStringLiteral("never quit (%1)\n%2").arg(QFileInfo(program).fileName(), child.errorTail());
        return run;
    }
    const qint64 quitNs = fields.at(1).toLongLong();
    run.loading = fields.at(2).toInt();
    const bool ended = child.process().waitForFinished(30000);
    run.quitMs = double(monotonicNs() - quitNs) / 1.0e6;
    if (!ended) {
        run.error = QStringLiteral("still running 30 s after its quit (%1)").arg(QFileInfo(program).fileName());
        return run;
    }
    run.status = child.process().exitStatus() == QProcess::NormalExit ? child.process().exitCode() : -1;
    run.statusKept = run.status == kQuitStatus;
    QThread::msleep(1000);
    run.engineLeft = int(std::count_if(engine.begin(), engine.end(), isAlive));
    run.ok = true;
    return run;
}

// ---- The table -------------------------------------------------------------

enum Kind { App, Bare };

struct CaseFigures
{
    std::vector<double> firstPaint, firstFinished, laterPaint, laterFinished, firstHeld, laterHeld, openMb;
    std::vector<double> engineTurn, firstOtherHeld; // first pages
};

struct Figures
{
    std::vector<CaseFigures> cases;
    std::vector<double> startTurn, gone, releasedDelta, pagesLeft, before;
    std::vector<double> quitMs, statusKept, quitLoading, engineLeft;
    std::set<QByteArray> flags;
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
    std::printf("  %-46s %-22s %-22s %-15s %s\n", qPrintable(name), qPrintable(app), qPrintable(bare),
                qPrintable(bound), qPrintable(result));
}

QString verdict(bool pass, const QString &figure = QString())
{
    g_met = g_met && pass;
    return (figure.isEmpty() ? QString() : figure + QLatin1Char(' ')) + (pass ? "PASS" : "FAIL");
}

// The app's time against the bare engine's, medians.
void ratioRow(const QString &name, const std::vector<double> &app, const std::vector<double> &bare, double bound)
{
    // A page never painted or never loaded counts -1: no figure to weigh.
    const bool missing = app.empty() || bare.empty() || *std::min_element(app.begin(), app.end()) < 0
                         || *std::min_element(bare.begin(), bare.end()) < 0;
    const double b = bench::median(bare);
    const double ratio = b > 0 ? bench::median(app) / b : 0;
    row(name, spread(app, ms), spread(bare, ms), QStringLiteral("<= %1x bare").arg(bound, 0, 'f', 1),
        verdict(!missing && ratio <= bound, QStringLiteral("%1x").arg(ratio, 0, 'f', 2)));
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::isSmoke(argc, argv);
    std::vector<QUrl> urls;
    enum class Role { Bench, View, Quit } role = Role::Bench;
    int runs = smoke ? 1 : 3;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--view-child"))
            role = Role::View;
        else if (!std::strcmp(argv[i], "--quit-child"))
            role = Role::Quit;
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strncmp(argv[i], "http", 4))
            urls.emplace_back(QString::fromUtf8(argv[i]));
    }
    const auto home = bench::prepareProcess();
    if (role != Role::Bench) {
        QApplication app(argc, argv);
        if (role == Role::View)
            return runViewChild(urls);
        return runQuitChild(app, urls);
    }

    QCoreApplication app(argc, argv);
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
        {{QStringLiteral("documentation page"), QStringLiteral("/docs")}, documentationPage(300 * 1024)},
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
    // Each load its own address: neither the app's disk cache nor the
    // engine's memory one answers a page twice.
    int loadNumber = 0;
    const auto address = [&](int c) {
        return server.url(cases[size_t(c)].path).toString() + QStringLiteral("?load=%1").arg(++loadNumber);
    };

    // A child of either kind: its program, its arguments after `role` (the
    // app's child's) and its environment. The bare engine gets a fresh home
    // of its own, as the app's child makes itself one.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto child = [&](Kind kind, const char *role, QStringList arguments, const QTemporaryDir &home) {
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
    std::printf("web_page: the app's web view against the bare engine, each page in a fresh %dx%d view; "
                "%d run%s, each child's first page in a fresh process%s\n",
                kWidth, kHeight, runs, runs == 1 ? "" : "s", smoke ? " (smoke: smaller heavy pages, no waits)" : "");
    std::fflush(stdout);

    Figures figures[2];
    for (Figures &f : figures)
        f.cases.resize(size_t(caseCount));
    bool broke = false;
    // Each case in turn as a fresh process's first page (a smoke run: the first).
    std::vector<int> firsts{0};
    for (int c = 1; c < caseCount && !smoke; ++c)
        firsts.push_back(c);
    for (int r = 0; r < runs && !broke; ++r) {
        for (const int first : firsts) {
            for (const int k : {(r + first) % 2, 1 - (r + first) % 2}) {
                const Kind kind = Kind(k);
                QStringList arguments;
                // Its first page, then the next cases as later pages (every
                // case in a smoke run).
                std::vector<int> order{first};
                for (int later = 1; later <= (smoke ? caseCount - 1 : kLaterPages); ++later)
                    order.push_back((first + later) % caseCount);
                for (const int c : order)
                    arguments << address(c);
                const QTemporaryDir home;
                const auto [program, childArguments, childEnvironment] = child(kind, "--view-child", arguments, home);
                const bool releaseWait = !smoke && first == caseCount - 1;
                const ViewRun run
                    = runViewChild(program, childArguments, childEnvironment, int(order.size()), releaseWait, smoke);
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
                    if (!load.ok) {
                        std::fprintf(stderr, "%s: %s did not load\n", kind == App ? "app" : "bare",
                                     qPrintable(cases[size_t(order[i])].name));
                        broke = true;
                    }
                    (i == 0 ? c.firstPaint : c.laterPaint).push_back(load.paintMs);
                    (i == 0 ? c.firstFinished : c.laterFinished).push_back(load.finishedMs);
                    (i == 0 ? c.firstHeld : c.laterHeld).push_back(load.heldMs);
                    if (i == 0) {
                        c.engineTurn.push_back(load.engineTurnMs);
                        c.firstOtherHeld.push_back(load.otherHeldMs);
                    }
                    c.openMb.push_back(load.openMb);
                    if (i == 0)
                        f.startTurn.push_back(load.startTurnMs);
                    if (load.goneMs >= 0)
                        f.gone.push_back(load.goneMs);
                }
                f.before.push_back(run.beforeMb);
                f.flags.insert(run.flags);
                if (releaseWait || smoke) {
                    f.releasedDelta.push_back(run.releasedMb - run.beforeMb);
                    f.pagesLeft.push_back(run.pagesLeft);
                }
                std::printf("run %d, %s, first page %s: first paint %s, loaded %s; %.0f MB before, %.0f MB at the "
                            "end%s\n",
                            r + 1, kind == App ? "app " : "bare", qPrintable(cases[size_t(first)].name),
                            qPrintable(ms(run.loads[0].paintMs)), qPrintable(ms(run.loads[0].finishedMs)), run.beforeMb,
                            run.releasedMb, releaseWait ? " (30 s after the last view closed)" : "");
                std::fflush(stdout);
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
                arguments << address(c);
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
    }
    if (broke) {
        std::printf("web_page: a child broke, no table\n");
        return 1;
    }

    const Figures &a = figures[App], &b = figures[Bare];
    std::printf("\nweb_page: medians of %d run%s, the worst in brackets; bounds on the app's medians\n", runs,
                runs == 1 ? "" : "s");
    row(QStringLiteral("figure"), QStringLiteral("app"), QStringLiteral("bare"), QStringLiteral("bound"),
        QStringLiteral("result"));
    for (int c = 0; c < caseCount; ++c) {
        const CaseFigures &ac = a.cases[size_t(c)], &bc = b.cases[size_t(c)];
        std::printf("%s\n", qPrintable(cases[size_t(c)].name));
        if (!ac.firstPaint.empty()) {
            ratioRow(QStringLiteral("first page: first paint"), ac.firstPaint, bc.firstPaint, kFirstPageRatio);
            ratioRow(QStringLiteral("first page: load finished"), ac.firstFinished, bc.firstFinished, kFirstPageRatio);
            row(QStringLiteral("first page: worst held turn while it loads"), spread(ac.firstHeld, ms),
                spread(bc.firstHeld, ms), QStringLiteral("< %1 ms").arg(kHeldTurnMs),
                verdict(bench::median(ac.firstHeld) < kHeldTurnMs));
            row(QStringLiteral("  of which the turn that started the engine"), spread(ac.engineTurn, ms),
                spread(bc.engineTurn, ms), QStringLiteral("-"), QStringLiteral("(for reference)"));
            row(QStringLiteral("  the worst turn besides it"), spread(ac.firstOtherHeld, ms),
                spread(bc.firstOtherHeld, ms), QStringLiteral("-"), QStringLiteral("(for reference)"));
        }
        if (!ac.laterPaint.empty()) {
            ratioRow(QStringLiteral("later page: first paint"), ac.laterPaint, bc.laterPaint, kLaterPageRatio);
            ratioRow(QStringLiteral("later page: load finished"), ac.laterFinished, bc.laterFinished, kLaterPageRatio);
            row(QStringLiteral("later page: worst held turn while it loads"), spread(ac.laterHeld, ms),
                spread(bc.laterHeld, ms), QStringLiteral("< %1 ms").arg(kHeldTurnMs),
                verdict(bench::median(ac.laterHeld) < kHeldTurnMs));
        }
        row(QStringLiteral("process and engine, the page open (Pss)"), spread(ac.openMb, mb), spread(bc.openMb, mb),
            QStringLiteral("<= %1 MB").arg(kPageOpenMb), verdict(bench::median(ac.openMb) <= kPageOpenMb));
    }
    const QString after = smoke ? QStringLiteral("at once") : QStringLiteral("30 s");
    std::printf("every view closed\n");
    row(QStringLiteral("before the first page (Pss)"), spread(a.before, mb), spread(b.before, mb), QStringLiteral("-"),
        QStringLiteral("(for reference)"));
    row(QStringLiteral("%1 after: page processes left").arg(after), QString::number(bench::worst(a.pagesLeft)),
        QString::number(bench::worst(b.pagesLeft)), QStringLiteral("0"),
        smoke ? QStringLiteral("(smoke)") : verdict(bench::worst(a.pagesLeft) == 0));
    row(QStringLiteral("%1 after: Pss over the figure before").arg(after), spread(a.releasedDelta, mb),
        spread(b.releasedDelta, mb), QStringLiteral("<= %1 MB").arg(kReleasedMb),
        smoke ? QStringLiteral("(smoke)") : verdict(bench::median(a.releasedDelta) <= kReleasedMb));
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
    row(QStringLiteral("first view: the turn that made it and asked"), spread(a.startTurn, ms), spread(b.startTurn, ms),
        QStringLiteral("-"), QStringLiteral("(for reference: the bare engine starts in it)"));
    std::printf("quit with %.0f pages loading\n", bench::median(a.quitLoading));
    const double quit = bench::median(a.quitMs);
    row(QStringLiteral("quit to the process ended"), spread(a.quitMs, ms), spread(b.quitMs, ms),
        QStringLiteral("< %1 ms").arg(kQuitMs), verdict(quit < kQuitMs && bench::median(a.quitLoading) > 0));
    const auto allKept = [](const std::vector<double> &kept) {
        return std::all_of(kept.begin(), kept.end(), [](double k) { return k > 0; });
    };
    row(QStringLiteral("exit status %1 kept").arg(kQuitStatus), allKept(a.statusKept) ? "yes" : "no",
        allKept(b.statusKept) ? "yes" : "no", QStringLiteral("every run"), verdict(allKept(a.statusKept)));
    row(QStringLiteral("engine processes left a second after"), QString::number(bench::worst(a.engineLeft)),
        QString::number(bench::worst(b.engineLeft)), QStringLiteral("-"), QStringLiteral("(for reference)"));
    bench::printPeakMemory("web_page (this process)");
    std::printf("web_page: %s\n", g_met ? "every bound met" : "a bound NOT met");
    return smoke || g_met ? 0 : 1;
}
