// A page of a thousand frames in the app's web view (ui::WebView), as the
// screen's thread feels it while the page loads, once it is left, and once
// it is ended. Three pages from a local server on 127.0.0.1:
//   1,000 <object> frames, each a small HTML document of the same server;
//   1,000 iframes of the same server in a closed shadow root, which no
//   script of the app's reaches;
//   1,000 about:blank iframes, which the engine never asks the app about.
// Each page is shown by two children of this program (--frames-child), in
// a fresh phone-sized view of a window whose small clock a timer redraws
// every 16 ms, as a frame's ordinary work; the engine started ahead (as
// the app starts it at a still moment), so its start is not the page's.
// Both load the page and show it 2 s; then one leaves it (the view
// deleted, as a screen that closes deletes its view) and the other has it
// ended as the page guard ends a page that took too much
// (ui::WebView::endPageForResources()). Each then
// watches the next 30 s: a page of many frames lets go of them a few at a
// time (ui::FrameShedding), which can take seconds. The guard's bound on
// the app's own growth is set out of the way: the <object> page grows the
// app by some 400 MB as it loads, past that bound, and the guard would end
// it mid-load; any other ending by the guard before the bench's is told.
// Every turn of the screen's thread is timed as held (tools/pagefuzz's
// TurnWatch: turns between the event loop's waits, on the wall clock less
// the time the thread waited for a CPU, so a busy machine does not count
// against the code); the worst of each stretch is told: the view made and
// the load to its end, the 2 s shown, the leaving or ending and the 30 s
// after. The app's own memory (sys::Memory's resident figure, and the heap
// in use as the allocator counts it) before the page, with it open and at
// the end of the 30 s.
//
// Bound: no held turn of 50 ms or more while the page loads, when it is
// left or ended, or in the 30 s after, each on the median of the runs (a
// run's load: the worse of its two children's). The rest is told for
// reference. Prints a table with a yes or no for each bounded row and
// exits 1 when a bound is missed, except in a smoke run (--smoke, as ctest
// runs it: one run of 200 frames, 2 s after leaving or ending) or a
// sanitized build, which only print. No deadline in a smoke run, here or in
// the children: on a busy machine a child may be minutes slow and still
// sound, and ctest's time-out catches a hang; a child that breaks, in any
// run, tells why with the end of its error output. Under ThreadSanitizer
// it is left out, as bench_web_page is.
//
//   build/bench/bench_web_frames [--smoke] [--runs N]   (5 runs by default)
#include "BenchSupport.h"
#include "FakeServer.h"
#include "TurnWatch.h"
#include "bare/PageChild.h"
#include "launch/HeapAllocator.h"

#include "platform/sys/Memory.h"
#include "platform/ui/PageGuard.h"
#include "platform/ui/WebView.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 375;
constexpr int kHeight = 667;
constexpr int kFrames = 1000;
constexpr int kSmokeFrames = 200;
constexpr int kFrameMs = 16;
constexpr double kHeldTurnMs = 50;
// The page shown before it is left or ended, and the watch after.
constexpr int kShownMs = 2000;
constexpr int kAfterMs = 30000;
constexpr int kSmokeAfterMs = 2000;
// How still the screen is once the engine has started, before the page.
constexpr int kStillMs = 1000;
constexpr int kSmokeStillMs = 50;
// Deadlines of a full run (none in a smoke run): the engine's start, the
// load, and a whole child.
constexpr int kStartMs = 120000;
constexpr int kLoadMs = 180000;
constexpr int kChildMs = 15 * 60000;
// TurnWatch says a turn past its limit on stderr as a fuzz failure; here
// the worst turns are read and judged by the bench, so it never says one.
constexpr int kNeverSaidMs = 600000;

constexpr qint64 kMb = 1024 * 1024;
// The guard's bound on the app's own growth, out of the pages' way.
constexpr int kAppGrowthOutOfTheWayMb = 64 * 1024;

bool g_deadlines = true;

bool past(const QElapsedTimer &clock, int ms)
{
    return g_deadlines && clock.elapsed() >= ms;
}

double msOf(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1.0e6;
}

// ---- The app's view, in a child process ------------------------------------

// The app's heap in use as the allocator counts it, in MB; -1 where it keeps
// no such count (launch/HeapAllocator.h).
double heapInUseMb()
{
    launch::HeapAllocator::Figures heap;
    return launch::HeapAllocator::figures(&heap) ? heap.inUseMb : -1;
}

double residentMb()
{
    return double(sys::Memory::ownResidentBytes()) / double(kMb);
}

// A frame's ordinary work: a small clock in the window's corner, drawn anew
// every kFrameMs.
class Clock : public QWidget
{
public:
    explicit Clock(QWidget *parent) : QWidget(parent)
    {
        setGeometry(kWidth - 60, 0, 60, 20);
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { update(); });
        m_timer.start(kFrameMs);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(++m_frames % 2 ? 0xf0f0f0 : 0xe8e8e8));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_frames % 1000));
    }

private:
    QTimer m_timer;
    int m_frames = 0;
};

// Hears the view's load end, finished or failed.
struct Ending : ui::WebViewDelegate
{
    std::function<void(bool ok)> ended;
    bool told = false;
    void end(bool ok)
    {
        if (!std::exchange(told, true) && ended)
            ended(ok);
    }
    void webViewDidFinishLoad(ui::WebView *) override { end(true); }
    void webViewDidFailLoadWithError(ui::WebView *, const QString &) override { end(false); }
};

// The guard's word that it ended a page ("a page took too much (memory):
// ended"): its bound is put back at once, so it ends the page only once.
QtMessageHandler g_previousHandler = nullptr;
std::function<void(const QString &why)> g_guardEnded;

void guardMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && !std::strcmp(context.category, "zelvara.pageguard")) {
        const qsizetype open = message.indexOf(QLatin1Char('(')), close = message.indexOf(QLatin1Char(')'));
        if (open >= 0 && close > open && g_guardEnded)
            g_guardEnded(message.mid(open + 1, close - open - 1));
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

struct Figures
{
    double loadHeldMs = -1, loadMs = -1, shownHeldMs = -1, afterHeldMs = -1;
    double errorMs = -1; // from the page ended to the view's error
    double goneMs = -1;  // from the page left or ended to its process gone
    double residentBeforeMb = 0, residentOpenMb = 0, residentAfterMb = 0;
    double heapBeforeMb = 0, heapOpenMb = 0, heapAfterMb = 0;
    int loaded = 0;
    QString guardWhileLoading; // why the guard ended the page while it loaded, if it did
};

using pagefuzz::TurnWatch;

// The child's steps, each on a turn of the screen's own loop: the page
// loaded in a fresh view, shown, then left or ended, then watched.
class FramesChild : public QObject
{
public:
    FramesChild(const QUrl &url, bool end, int afterMs) : m_url(url), m_end(end), m_afterMs(afterMs)
    {
        m_window.resize(kWidth, kHeight);
        m_clock = new Clock(&m_window);
        m_window.show();
        m_ending.ended = [this](bool ok) { loadEnded(ok); };
        g_guardEnded = [this](const QString &why) { guardEnded(why); };
        QObject::connect(&m_look, &QTimer::timeout, this, [this] { TurnWatch::notTheApps([this] { look(); }); });
    }
    ~FramesChild() override { g_guardEnded = nullptr; }

    // Runs the steps; what broke, or empty.
    QString run()
    {
        // The window drawn a while before the page.
        QTimer::singleShot(500, this, [this] { begin(); });
        m_loop.exec();
        return m_broke;
    }
    const Figures &figures() const { return m_figures; }
    QString turnMethod() const { return m_watch.method(); }

private:
    enum class Step { Starting, Loading, Shown, After };

    double worstMs() { return double(m_watch.takeWorstSinceLast().heldNs) / 1.0e6; }

    void fail(const QString &why)
    {
        m_broke = why;
        m_loop.quit();
    }

    void begin()
    {
        m_figures.residentBeforeMb = residentMb();
        m_figures.heapBeforeMb = heapInUseMb();
        m_watch.start();
        m_look.start(100);
        // The next turn is the first one timed.
        QTimer::singleShot(0, this, [this] { load(); });
    }

    void load()
    {
        m_step = Step::Loading;
        worstMs();
        m_stepClock.start();
        m_view = new ui::WebView(QRectF(0, 0, kWidth, kHeight), &m_window);
        m_view->setDelegate(&m_ending);
        m_view->show();
        m_clock->raise();
        m_view->loadRequest(m_url);
    }

    void loadEnded(bool ok)
    {
        m_figures.loadMs = msOf(m_stepClock);
        m_figures.loaded = ok && !m_view->isShowingError() ? 1 : 0;
        // Taken on a later turn: the one that told the end is the load's.
        QTimer::singleShot(0, this, [this] {
            m_figures.loadHeldMs = worstMs();
            m_step = Step::Shown;
            TurnWatch::notTheApps([this] {
                m_figures.residentOpenMb = residentMb();
                m_figures.heapOpenMb = heapInUseMb();
            });
            QTimer::singleShot(kShownMs, this, [this] { m_end ? endPage() : leave(); });
        });
    }

    void leave()
    {
        m_figures.shownHeldMs = worstMs();
        m_pid = m_view->renderProcessPid();
        // As a screen that closes deletes its view, in this turn.
        delete std::exchange(m_view, nullptr);
        watchAfter();
    }

    void endPage()
    {
        m_figures.shownHeldMs = worstMs();
        m_pid = m_view->renderProcessPid();
        // A page the guard has ended already, or one that failed, has no
        // process left to end: the stretch after is watched all the same.
        if (m_pid <= 0 || m_view->isShowingError()) {
            watchAfter();
            return;
        }
        // As the guard ends a page that grew the app or flooded it (one
        // past its own process's bound is killed at once, and asked again
        // at each look).
        m_view->endPageForResources();
        watchAfter();
    }

    void guardEnded(const QString &why)
    {
        if (m_step == Step::Loading || m_step == Step::Shown) {
            m_figures.guardWhileLoading = why;
            return;
        }
    }

    void watchAfter()
    {
        m_step = Step::After;
        m_stepClock.start();
        QTimer::singleShot(m_afterMs, this, [this] {
            m_figures.afterHeldMs = worstMs();
            m_look.stop();
            m_figures.residentAfterMb = residentMb();
            m_figures.heapAfterMb = heapInUseMb();
            delete std::exchange(m_view, nullptr);
            m_loop.quit();
        });
    }

    // What the harness looks at between the app's turns, not counted in them.
    void look()
    {
        switch (m_step) {
        case Step::Loading:
            if (past(m_stepClock, kLoadMs))
                fail(QStringLiteral("the page's load never ended"));
            break;
        case Step::After:
            if (m_figures.goneMs < 0 && sys::Memory::residentBytes(m_pid) == 0)
                m_figures.goneMs = msOf(m_stepClock);
            if (m_end && m_figures.errorMs < 0 && m_view && m_view->isShowingError())
                m_figures.errorMs = msOf(m_stepClock);
            break;
        default:
            break;
        }
    }

    const QUrl m_url;
    const bool m_end;
    const int m_afterMs;
    QWidget m_window;
    Clock *m_clock = nullptr;
    ui::WebView *m_view = nullptr;
    Ending m_ending;
    Step m_step = Step::Starting;
    // The step's name is not needed: the watch never says a turn.
    TurnWatch m_watch{[] { return QString(); }, [] { return QString(); }, kNeverSaidMs};
    QElapsedTimer m_stepClock;
    QTimer m_look;
    qint64 m_pid = 0;
    Figures m_figures;
    QEventLoop m_loop;
    QString m_broke;
};

int runFramesChild(const QUrl &url, bool end, int afterMs, int stillMs)
{
    QLoggingCategory::setFilterRules(QStringLiteral("zelvara.pageguard.info=true"));
    g_previousHandler = qInstallMessageHandler(guardMessages);
    // A page of a thousand <object> frames grows the app past the guard's
    // bound on its heap while it loads, and the guard would end it there:
    // the page is ended here at a moment of the bench's, so each stretch
    // is the one it names.
    ui::PageGuard::setAppGrowthMb(kAppGrowthOutOfTheWayMb);
    const double startMs = pagechild::startEngineAhead(&ui::WebView::startEngine, &ui::WebView::isEngineStarted,
                                                       stillMs, g_deadlines ? kStartMs : -1);
    if (startMs < 0) {
        std::fprintf(stderr, "the engine never started\n");
        return 3;
    }
    FramesChild child(url, end, afterMs);
    const QString broke = child.run();
    if (!broke.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(broke));
        return 3;
    }
    const Figures &f = child.figures();
    std::printf("turns: %s\n", qPrintable(child.turnMethod()));
    std::printf("figures loadHeld=%.3f load=%.3f shownHeld=%.3f afterHeld=%.3f error=%.3f gone=%.3f "
                "residentBefore=%.3f residentOpen=%.3f residentAfter=%.3f heapBefore=%.3f heapOpen=%.3f "
                "heapAfter=%.3f loaded=%d guardWhileLoading=%s\n",
                f.loadHeldMs, f.loadMs, f.shownHeldMs, f.afterHeldMs, f.errorMs, f.goneMs, f.residentBeforeMb,
                f.residentOpenMb, f.residentAfterMb, f.heapBeforeMb, f.heapOpenMb, f.heapAfterMb, f.loaded,
                f.guardWhileLoading.isEmpty() ? "-" : qPrintable(QString(f.guardWhileLoading).replace(' ', '-')));
    std::fflush(stdout);
    return 0;
}

// ---- The pages -------------------------------------------------------------

const QByteArray kHead = "<!doctype html><html><head><meta charset=\"utf-8\">"
                         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";

// What each frame of the server shows.
QByteArray frameDocument()
{
    return kHead + "<title>框</title></head><body><p>每天喝八杯水。</p></body></html>";
}

QByteArray objectFrames(int count)
{
    QByteArray page = kHead + "<title>对象</title></head><body>";
    for (int i = 0; i < count; ++i)
        page += "<object type=\"text/html\" data=\"/frame?i=" + QByteArray::number(i)
                + "\" width=\"40\" height=\"40\"></object>";
    return page + "</body></html>";
}

QByteArray shadowFrames(int count)
{
    return kHead
           + "<title>影</title></head><body><div id=\"h\"></div><script>"
             "var s=document.getElementById('h').attachShadow({mode:'closed'});for(var i=0;i<"
           + QByteArray::number(count)
           + ";i++){var f=document.createElement('iframe');f.width=f.height=40;f.src='/frame?i='+i;"
             "s.appendChild(f)}s=null;</script></body></html>";
}

QByteArray blankFrames(int count)
{
    QByteArray page = kHead + "<title>空白</title></head><body>";
    for (int i = 0; i < count; ++i)
        page += "<iframe src=\"about:blank\" width=\"40\" height=\"40\"></iframe>";
    return page + "</body></html>";
}

// ---- The children, driven from here ----------------------------------------

struct ChildRun
{
    QString error; // empty when it worked
    QHash<QByteArray, double> figures;
    QString guardWhileLoading;
    QString turnMethod;
};

// The end of a child's error output.
QString tail(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(none)");
    const QString text = QString::fromUtf8(file.readAll().right(2000)).trimmed();
    return text.isEmpty() ? QStringLiteral("(nothing)") : text;
}

ChildRun runChild(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    ChildRun run;
    QTemporaryDir folder;
    const QString errors = folder.filePath(QStringLiteral("stderr.txt"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(errors);
    process.start(program, arguments);
    const auto fail = [&](const QString &what) {
        QString state;
        if (process.state() != QProcess::NotRunning)
            state = QStringLiteral("still running");
        else if (process.exitStatus() == QProcess::CrashExit)
            state = QStringLiteral("ended by a signal");
        else
            state = QStringLiteral("ended with status %1").arg(process.exitCode());
        run.error = QStringLiteral("%1 (%2); the end of its error output:\n%3").arg(what, state, tail(errors));
        return run;
    };
    if (!process.waitForStarted(g_deadlines ? 30000 : -1))
        return fail(QStringLiteral("did not start: ") + process.errorString());
    // A long wait (a child takes a minute or two) is told every minute, with
    // the child's last word: without a deadline, should it hang, what ends
    // the run (ctest's time-out) then shows where.
    QElapsedTimer waited;
    waited.start();
    while (!process.waitForFinished(60000)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (waited.elapsed() < 3 * 60000)
            continue;
        if (past(waited, kChildMs)) {
            const ChildRun failed = fail(QStringLiteral("took longer than %1 min").arg(kChildMs / 60000));
            process.kill();
            process.waitForFinished(5000);
            return failed;
        }
        const QString last = tail(errors);
        std::fprintf(stderr, "web_frames: a child has run for %lld s; the last of its error output: %s\n",
                     static_cast<long long>(waited.elapsed() / 1000),
                     qPrintable(last.mid(last.lastIndexOf(QLatin1Char('\n')) + 1)));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return fail(QStringLiteral("broke"));
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("turns: "))
            run.turnMethod = QString::fromUtf8(line.mid(7));
        if (!line.startsWith("figures "))
            continue;
        for (const QByteArray &pair : line.mid(8).split(' ')) {
            const qsizetype at = pair.indexOf('=');
            if (at <= 0)
                continue;
            const QByteArray key = pair.left(at), value = pair.mid(at + 1);
            if (key == "guardWhileLoading")
                run.guardWhileLoading = value == "-" ? QString() : QString::fromUtf8(value);
            else
                run.figures.insert(key, value.toDouble());
        }
    }
    if (run.figures.isEmpty())
        return fail(QStringLiteral("told no figures"));
    return run;
}

// ---- The table -------------------------------------------------------------

QString ms(double value)
{
    return value < 0 ? QStringLiteral("none") : QStringLiteral("%1 ms").arg(value, 0, 'f', value < 100 ? 1 : 0);
}

QString mb(double value)
{
    return QStringLiteral("%1 MB").arg(value, 0, 'f', 1);
}

// "median (worst)" of the runs' figures; a figure of -1 is none (a page
// process not gone within the watch), and how many came is told then.
QString spread(const std::vector<double> &values, QString (*unit)(double))
{
    std::vector<double> came;
    std::copy_if(values.begin(), values.end(), std::back_inserter(came), [](double v) { return v >= 0; });
    if (came.empty())
        return QStringLiteral("none");
    const QString figure = came.size() == 1 ? unit(came.front())
                                            : QStringLiteral("%1 (%2)").arg(unit(bench::median(came)),
                                                                            unit(bench::worst(came)));
    if (came.size() == values.size())
        return figure;
    return figure + QStringLiteral(", %1 of %2").arg(came.size()).arg(values.size());
}

void row(const QString &name, const QString &figure, const QString &bound, const QString &result)
{
    std::printf("  %-60s %-24s %-10s %s\n", qPrintable(name), qPrintable(figure), qPrintable(bound),
                qPrintable(result));
}

struct Page
{
    QString name;
    QString path;
};

struct PageFigures
{
    // By run: the worse of its two loads, then each child's own figures.
    std::vector<double> loadHeld, loadMs, shownHeld, leftHeld, endedHeld, leftGone, endedGone, endedError;
    std::vector<double> residentBefore, residentOpen, residentLeft, residentEnded;
    std::vector<double> heapBefore, heapLeft, heapEnded;
    int loaded = 0, loads = 0;
    QStringList guardWhileLoading;
};

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::isSmoke(argc, argv);
    bool child = false, end = false;
    int runs = smoke ? 1 : 5, afterMs = kAfterMs, stillMs = kStillMs;
    QUrl url;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames-child"))
            child = true;
        else if (!std::strcmp(argv[i], "--end"))
            end = true;
        else if (!std::strcmp(argv[i], "--no-deadline"))
            g_deadlines = false;
        else if (!std::strcmp(argv[i], "--after-ms") && i + 1 < argc)
            afterMs = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--still-ms") && i + 1 < argc)
            stillMs = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strncmp(argv[i], "http", 4))
            url = QUrl(QString::fromUtf8(argv[i]));
    }
#if defined(__SANITIZE_THREAD__)
    // As bench_web_page: the engine is Chromium, uninstrumented, with
    // threads and processes of its own; ThreadSanitizer would time only it.
    std::printf("web_frames: left out under ThreadSanitizer\n");
    return 0;
#endif
    const auto home = bench::prepareProcess();
    if (child) {
        QApplication app(argc, argv);
        return url.isValid() ? runFramesChild(url, end, afterMs, stillMs) : 2;
    }

    QCoreApplication app(argc, argv);
    if (smoke)
        g_deadlines = false;
    const bool sanitized = sys::Memory::isHeapSanitized();
    const bool judged = !smoke && !sanitized;
    zt::FakeServer server;
    if (!server.isListening())
        return 2;
    const int frames = smoke ? kSmokeFrames : kFrames;
    const std::vector<std::pair<Page, QByteArray>> served = {
        {{QStringLiteral("%1 <object> frames, documents of this server").arg(frames), QStringLiteral("/objects")},
         objectFrames(frames)},
        {{QStringLiteral("%1 iframes of this server in a closed shadow root").arg(frames), QStringLiteral("/shadow")},
         shadowFrames(frames)},
        {{QStringLiteral("%1 about:blank iframes").arg(frames), QStringLiteral("/blank")}, blankFrames(frames)},
    };
    std::vector<Page> pages;
    for (const auto &[page, html] : served) {
        server.route("GET", page.path, zt::Reply::text(html, 200, "text/html; charset=utf-8").encodedAs("identity"));
        pages.push_back(page);
    }
    server.route("GET", QStringLiteral("/frame"),
                 zt::Reply::text(frameDocument(), 200, "text/html; charset=utf-8").encodedAs("identity"));

    // The children's environment: what the app reads of its servers refuses
    // at once unless told otherwise, as in ctest, so no child reaches a
    // server a developer runs by hand.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"ZELVARA_API_BASE", "ZELVARA_NOTICE_BASE", "ZELVARA_SHOP_BASE"})
        if (!environment.contains(QString::fromLatin1(name)))
            environment.insert(QString::fromLatin1(name), QStringLiteral("http://127.0.0.1:1/"));
    if (!environment.contains(QStringLiteral("QT_QUICK_BACKEND")))
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    const QString self = QCoreApplication::applicationFilePath();
    const int after = smoke ? kSmokeAfterMs : kAfterMs;

    std::printf("web_frames: pages of %d frames, each in a fresh %dx%d view of the app's, a clock redrawn every %d "
                "ms; %d run%s, each page loaded by two children: one leaves it, one has it ended; %d s watched "
                "after%s\n",
                frames, kWidth, kHeight, kFrameMs, runs, runs == 1 ? "" : "s", after / 1000,
                smoke ? " (smoke: no deadlines, no bounds)" : sanitized ? " (sanitized: no bounds)" : "");
    std::fflush(stdout);

    std::vector<PageFigures> figures(pages.size());
    QString turnMethod;
    int loadNumber = 0;
    for (int r = 0; r < runs; ++r) {
        for (size_t p = 0; p < pages.size(); ++p) {
            // Left first or ended first, turning with the runs and pages.
            const bool endFirst = (r + int(p)) % 2;
            ChildRun children[2]; // 0 left, 1 ended
            for (const bool ending : {endFirst, !endFirst}) {
                QStringList arguments{QStringLiteral("--frames-child"), QStringLiteral("--after-ms"),
                                      QString::number(after), QStringLiteral("--still-ms"),
                                      QString::number(smoke ? kSmokeStillMs : kStillMs)};
                if (!g_deadlines)
                    arguments << QStringLiteral("--no-deadline");
                if (ending)
                    arguments << QStringLiteral("--end");
                // Its own address each load: no cache answers a page twice.
                arguments << server.url(pages[p].path).toString() + QStringLiteral("?load=%1").arg(++loadNumber);
                ChildRun run = runChild(self, arguments, environment);
                server.clearRequests();
                if (!run.error.isEmpty()) {
                    std::fprintf(stderr, "run %d, %s, %s: a child broke: %s\n", r + 1, qPrintable(pages[p].name),
                                 ending ? "ended" : "left", qPrintable(run.error));
                    std::printf("web_frames: a child broke, no table\n");
                    return 1;
                }
                const auto &f = run.figures;
                std::printf("run %d, %s, %s: loaded in %s%s, worst held turn %s; shown, %s; %s and %d s after, "
                            "%s; its page process gone after %s; the app %.0f MB before, %.0f MB open, %.0f MB "
                            "after%s\n",
                            r + 1, qPrintable(pages[p].name), ending ? "ended" : "left", qPrintable(ms(f["load"])),
                            f["loaded"] > 0 ? "" : " (with the view's error)", qPrintable(ms(f["loadHeld"])),
                            qPrintable(ms(f["shownHeld"])), ending ? "ended" : "left", after / 1000,
                            qPrintable(ms(f["afterHeld"])), qPrintable(ms(f["gone"])), f["residentBefore"],
                            f["residentOpen"], f["residentAfter"],
                            run.guardWhileLoading.isEmpty()
                                ? ""
                                : qPrintable(QStringLiteral("; the guard ended it while it loaded (%1)")
                                                 .arg(run.guardWhileLoading)));
                std::fflush(stdout);
                turnMethod = run.turnMethod;
                children[ending ? 1 : 0] = std::move(run);
            }
            PageFigures &pf = figures[p];
            const auto &left = children[0].figures, &ended = children[1].figures;
            pf.loadHeld.push_back(std::max(left["loadHeld"], ended["loadHeld"]));
            pf.loadMs.push_back(std::max(left["load"], ended["load"]));
            pf.shownHeld.push_back(std::max(left["shownHeld"], ended["shownHeld"]));
            pf.leftHeld.push_back(left["afterHeld"]);
            pf.endedHeld.push_back(ended["afterHeld"]);
            pf.leftGone.push_back(left["gone"]);
            pf.endedGone.push_back(ended["gone"]);
            pf.endedError.push_back(ended["error"]);
            for (const auto *f : {&left, &ended}) {
                pf.residentBefore.push_back((*f)["residentBefore"]);
                pf.residentOpen.push_back((*f)["residentOpen"]);
                pf.heapBefore.push_back((*f)["heapBefore"]);
                pf.loaded += int((*f)["loaded"]);
                ++pf.loads;
            }
            pf.residentLeft.push_back(left["residentAfter"] - left["residentBefore"]);
            pf.residentEnded.push_back(ended["residentAfter"] - ended["residentBefore"]);
            pf.heapLeft.push_back(left["heapAfter"] - left["heapBefore"]);
            pf.heapEnded.push_back(ended["heapAfter"] - ended["heapBefore"]);
            for (const ChildRun &run : children)
                if (!run.guardWhileLoading.isEmpty())
                    pf.guardWhileLoading << run.guardWhileLoading;
        }
    }

    bool met = true;
    const auto bounded = [&](const QString &name, const std::vector<double> &held) {
        const double median = bench::median(held);
        const bool missing = std::any_of(held.begin(), held.end(), [](double v) { return v < 0; });
        const bool pass = !missing && median < kHeldTurnMs;
        if (judged)
            met = met && pass;
        row(name, spread(held, ms), QStringLiteral("< %1 ms").arg(kHeldTurnMs),
            judged ? (pass ? QStringLiteral("yes") : QStringLiteral("no"))
                   : QStringLiteral("(%1 not judged)").arg(pass ? "yes," : "no,"));
    };
    const auto told = [](const QString &name, const QString &figure) {
        row(name, figure, QStringLiteral("-"), QStringLiteral("-"));
    };
    const QString afterText = QStringLiteral("%1 s").arg(after / 1000);
    std::printf("\nweb_frames: medians of %d run%s, the worst in brackets; held turns: %s\n", runs,
                runs == 1 ? "" : "s", qPrintable(turnMethod));
    row(QStringLiteral("figure"), QStringLiteral("median (worst)"), QStringLiteral("bound"), QStringLiteral("met"));
    for (size_t p = 0; p < pages.size(); ++p) {
        const PageFigures &pf = figures[p];
        std::printf("%s\n", qPrintable(pages[p].name));
        bounded(QStringLiteral("worst held turn, the view made and the load to its end"), pf.loadHeld);
        told(QStringLiteral("load finished (the slower of a run's two)"), spread(pf.loadMs, ms));
        told(QStringLiteral("loaded whole (no error), loads"), QStringLiteral("%1 of %2").arg(pf.loaded).arg(pf.loads));
        if (!pf.guardWhileLoading.isEmpty())
            told(QStringLiteral("ended by the guard while it loaded or was shown"),
                 QStringLiteral("%1 (%2)").arg(pf.guardWhileLoading.size()).arg(pf.guardWhileLoading.join(", ")));
        told(QStringLiteral("worst held turn, shown %1 s").arg(kShownMs / 1000), spread(pf.shownHeld, ms));
        bounded(QStringLiteral("worst held turn, left (view deleted) and %1 after").arg(afterText), pf.leftHeld);
        told(QStringLiteral("left: its page process gone after"), spread(pf.leftGone, ms));
        bounded(QStringLiteral("worst held turn, ended (endPageForResources) and %1 after").arg(afterText),
                pf.endedHeld);
        told(QStringLiteral("ended: the view's error shown after"), spread(pf.endedError, ms));
        told(QStringLiteral("ended: its page process gone after"), spread(pf.endedGone, ms));
        told(QStringLiteral("the app's resident memory before the page"), spread(pf.residentBefore, mb));
        told(QStringLiteral("the app's resident memory with the page open"), spread(pf.residentOpen, mb));
        told(QStringLiteral("  over before, %1 after leaving").arg(afterText), spread(pf.residentLeft, mb));
        told(QStringLiteral("  over before, %1 after ending").arg(afterText), spread(pf.residentEnded, mb));
        if (!sanitized) {
            told(QStringLiteral("the app's heap in use before the page"), spread(pf.heapBefore, mb));
            told(QStringLiteral("  over before, %1 after leaving").arg(afterText), spread(pf.heapLeft, mb));
            told(QStringLiteral("  over before, %1 after ending").arg(afterText), spread(pf.heapEnded, mb));
        }
    }
    bench::printPeakMemory("web_frames (this process)");
    if (!judged) {
        std::printf("web_frames: bounds not judged (%s)\n", smoke ? "smoke" : "sanitized build");
        return 0;
    }
    std::printf("web_frames: %s\n", met ? "every bound met" : "a bound NOT met");
    return met ? 0 : 1;
}
