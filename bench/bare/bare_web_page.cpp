// The web page bench's yardstick (bench_web_page): a plain QWebEngineView of
// the phone's size, in a program that links Qt and nothing of the app's, on
// the engine's default profile, drawing as the app's web view draws: in
// software, with the app's Chromium switches and the sandbox off for root
// (as ui::WebEngine's start sets them, src/platform/webengine/WebEngine.cpp).
//
// It is driven as the bench's app child is (bench/web_page.cpp, runViewChild)
// and times its pages the same way; keep the two alike:
//  - each page in a fresh view, shown, from the turn that makes the view and
//    asks for the page: the first paint of the engine's widget (its focus
//    proxy) that shows the page's content (grabbed after the turn it painted
//    in: not one even colour, the scroll bars' edges left out), the load's
//    end, and the longest turn of the event loop the thread held while the
//    page loaded, making the view included (wall time less the time it
//    waited for a CPU, from /proc/thread-self/schedstat); the turn that
//    started the engine (here: making the first view) is told apart too;
//  - with --warm, the engine starts before the first view, as the app's
//    child starts it (ui::WebView::startEngine): the default profile made
//    (what the app's start makes is its profile), then the screen still for
//    a moment; "ready" tells the longest turn that took (-1 when cold);
//  - it prints a line after each step ("ready", "loaded ...", "closed ...")
//    and waits for a line on stdin before the next, so the bench can weigh
//    its memory and its engine's processes in between; at the end, the
//    switches its engine started with ("flags ..."), which the bench holds
//    against the app's.
//
//   bench_bare_web_page [--warm] [--still-ms N] URL...   each page in turn
//   bench_bare_web_page --quit URL...   all at once ("loading"), then, told,
//       quits with status 3 while they load ("quitting <monotonic ns> <pages loading>")
//   --no-deadline: no step gives up after a time of its own (a page after
//       120 s, the quit's pages after 30 s), as the app's child in the
//       bench's smoke run, which a busy machine may make minutes slow
#include "PageChild.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 375;
constexpr int kHeight = 667;
constexpr int kQuitStatus = 3;

// Whether a step gives up after a time of its own (not with --no-deadline).
bool g_deadlines = true;

bool past(const QElapsedTimer &waited, int ms)
{
    return g_deadlines && waited.elapsed() >= ms;
}

// The app's Chromium switches, copied from ui::WebEngine::chromiumFlags()
// (src/platform/webengine/WebEngine.cpp, the script heap's bound from
// WebEngine::kScriptHeapMb): this program links nothing of the app's.
const QByteArray kAppFlags = "--disable-gpu --disable-gpu-compositing --disable-background-networking"
                             " --disable-component-update --disable-domain-reliability --no-pings"
                             " --js-flags=--max-old-space-size=768";

using namespace pagechild;

// Loads `url` in a fresh view, times it, and closes it when told; the
// first view of a cold engine starts it.
void loadPage(int index, const QUrl &url, bool engineStarted)
{
    const RunQueueWait runQueue;
    QElapsedTimer clock;
    FirstContent content(clock);
    std::unique_ptr<QWebEngineView> view;
    double finishedMs = -1;
    bool ok = false;
    const auto held = [&runQueue](auto &&work) { return runQueue.heldMs(work); };
    clock.start();
    const double startTurnMs = held([&] {
        view = std::make_unique<QWebEngineView>();
        view->resize(kWidth, kHeight);
        QObject::connect(view->page(), &QWebEnginePage::loadFinished, view.get(), [&](bool success) {
            if (finishedMs < 0) {
                finishedMs = double(clock.nsecsElapsed()) / 1.0e6;
                ok = success;
            }
        });
        view->show();
        view->load(url);
    });
    // Making the view counts too. A cold engine starts with the first view:
    // that turn is told apart as well.
    double worstHeldMs = startTurnMs;
    const bool startsEngine = index == 0 && !engineStarted;
    const double engineTurnMs = startsEngine ? startTurnMs : -1;
    double worstOtherMs = startsEngine ? 0 : startTurnMs;
    int turns = 0;
    qint64 toldAtMs = 0;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // Each turn's paints are looked at after it, loading or not.
    while (!(content.check() && finishedMs >= 0) && !past(clock, 120000)) {
        tellIfLong(clock, toldAtMs, index, content.atMs(), finishedMs);
        content.watch(view->focusProxy());
        bool busy = false;
        const double turnMs = held([&] { busy = dispatcher->processEvents(QEventLoop::AllEvents); });
        worstHeldMs = std::max(worstHeldMs, turnMs);
        worstOtherMs = std::max(worstOtherMs, turnMs);
        ++turns;
        if (!busy)
            ::usleep(200);
    }
    content.check();
    say("loaded %d %.3f %.3f %.3f %.3f %d %lld %d %.3f %.3f\n", index, startTurnMs, content.atMs(), finishedMs,
        worstHeldMs, turns, static_cast<long long>(view->page()->renderProcessPid()), ok ? 1 : 0, engineTurnMs,
        worstOtherMs);
    awaitWord();
    content.watch(nullptr);
    view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    say("closed %d\n", index);
    awaitWord();
}

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

int main(int argc, char **argv)
{
    bool quit = false, warm = false;
    int stillMs = 1000;
    std::vector<const char *> urls;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--quit"))
            quit = true;
        else if (!std::strcmp(argv[i], "--warm"))
            warm = true;
        else if (!std::strcmp(argv[i], "--no-deadline"))
            g_deadlines = false;
        else if (!std::strcmp(argv[i], "--still-ms") && i + 1 < argc)
            stillMs = std::max(0, std::atoi(argv[++i]));
        else if (!std::strncmp(argv[i], "http", 4))
            urls.push_back(argv[i]);
    }
    // What the app's engine start sets (ui::WebEngine's prepareEngine).
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    const QByteArray given = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", given.isEmpty() ? kAppFlags : given + ' ' + kAppFlags);
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);

    if (!quit) {
        bool started = false;
        const double warmTurnMs = warm ? startEngineAhead(
                                      [&started] {
                                          QWebEngineProfile::defaultProfile();
                                          started = true;
                                      },
                                      [&started] { return started; }, stillMs, g_deadlines ? 120000 : -1)
                                       : -1;
        say("ready %.3f\n", warmTurnMs);
        awaitWord();
        for (size_t i = 0; i < urls.size(); ++i)
            loadPage(int(i), QUrl(QString::fromUtf8(urls[i])), warm);
        say("flags %s\n", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").constData());
        return 0;
    }

    // Every page at once in views stacked in one window, and a quit while
    // they load. The counts outlive the window: its pages may signal as
    // they go.
    int started = 0, finished = 0;
    QWidget window;
    window.resize(kWidth, kHeight);
    std::vector<QWebEngineView *> views;
    for (const char *url : urls) {
        auto *view = new QWebEngineView(&window);
        view->setGeometry(0, 0, kWidth, kHeight);
        QObject::connect(view->page(), &QWebEnginePage::loadStarted, [&started] { ++started; });
        QObject::connect(view->page(), &QWebEnginePage::loadFinished, [&finished] { ++finished; });
        view->load(QUrl(QString::fromUtf8(url)));
        views.push_back(view);
    }
    window.show();
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const bool processes = std::all_of(views.begin(), views.end(),
                                           [](QWebEngineView *v) { return v->page()->renderProcessPid() > 0; });
        if ((started < int(views.size()) || !processes) && !past(waited, 30000))
            return;
        poll.stop();
        // The bench notes the engine's processes, then says when.
        say("loading\n");
        awaitWord();
        say("quitting %lld %d\n", static_cast<long long>(monotonicNs()), started - finished);
        QCoreApplication::exit(kQuitStatus);
    });
    poll.start(10);
    return app.exec();
}
